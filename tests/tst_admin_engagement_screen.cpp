// The engagement page's state without a window, over a scripted repository: the five figures,
// the weekly meters and the join panel with their exact texts, the waiting time, the cards of
// stale requests, drifting mentees and mentors, the sections' counts from the report, a failed
// load and where the cards lead.
#include "screens/admin/admin_engagement_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/notify_watch.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QTest>

namespace {

// 09:30 UTC is 11:30 in South Africa (UTC+2). Ages in the expected texts count back from here: a
// last session three days earlier reads "3 d ago".
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

PersonSummary person(const QString &id, const QString &name)
{
    PersonSummary p;
    p.id = id;
    p.name = name;
    return p;
}

// The day is a day of January 2026. Midnight UTC is 02:00 in South Africa, so the week's label
// shows the same date in either zone.
WeeklyActivity week(int day, qint64 completed, qint64 noShow)
{
    return WeeklyActivity { Instant::fromUtc(2026, 1, day, 0, 0), completed, noShow };
}

// The baseline that tests copy and then change field by field. Its figures agree with each other:
// 8 completed of 10 held gives the rate of 80, and the 2 missed make up the rest. Changing a
// number here changes the captions expected in figuresSayTheReportsNumbers.
PlatformEngagement report()
{
    PlatformEngagement r;
    // Positional, so the order matters: held, completed, missed, rate in percent, sessions with a
    // join record, mentee absences, mentor absences, minutes. Most of these are plain integers,
    // and two swapped values would still compile.
    r.attendance = AttendanceStats { 10, 8, 2, 80, 8, 1, 3, 90 };
    r.northStar = NorthStar { 4, 30, 0 };
    r.pairs = 5;
    r.pairsMet = 3;
    r.waitingRequests = 5;
    r.waitingTooLong = 2;
    r.activeMentees = 12;
    r.driftingCount = 1;
    return r;
}

// The parameters run pending, waiting, missed, while the struct takes missed, pending, waiting.
// They share one integer type, so a mix-up compiles and shows only as a wrong pill. The mentee and
// session counts are fixed at 1 to exercise the singular wording, and the last session is left
// unset.
MentorEngagement mentor(qint64 pending, qint64 waitingTooLong, qint64 noShow,
    std::optional<double> rating = std::nullopt)
{
    return MentorEngagement { MockFixtures::mentorId(), QStringLiteral("Thandi Mokoena"), 1, 1,
        noShow, pending, waitingTooLong, std::nullopt, rating };
}

struct AdminScope : ScreenScope
{
    AdminScope()
    {
        at(kNow)
            .fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin/engagement"))
            .start();
    }

    // Member initialisers run before the constructor body, so the fake repository already exists
    // when start() is called there.
    FakeRepository &repository = own<FakeRepository>();
};

// Ties one scripted report to one finished load. Taking the scope by reference makes the caller
// build it first, and declaring it first also makes it outlive the page.
struct LoadedPage
{
    LoadedPage(AdminScope &scope, const PlatformEngagement &r)
    {
        // The state member is built before this body runs, so the answer is scripted after
        // construction but before the reload that consumes it.
        scope.repository.scripts.platformEngagement.answer(r);
        runTask(state.view()->doReload());
    }
    AdminEngagementScreenState state;
};

// A template because the week, request and mentee models are separate types with their own role
// enums.
template<typename Model> QVariant cell(const Model &model, int row, int role)
{
    return model.data(model.index(row), role);
}

} // namespace

// Slots with a _data partner run once per row. Those that touch the screen state build their own
// AdminScope, so no script, route or clock carries over from one run to the next. The waiting-time
// and pill tests call static functions and need no scope.
class AdminEngagementScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void figuresSayTheReportsNumbers_data();
    void figuresSayTheReportsNumbers();
    void waitingTimeInHoursThenWholeDays_data();
    void waitingTimeInHoursThenWholeDays();
    void weeklyMetersShareTheBusiestWeek();
    void weeksWithoutSessionsShowNoMeters();
    void joinPanelSaysWhoDidNotJoin_data();
    void joinPanelSaysWhoDidNotJoin();
    void staleRequestAndDriftingMenteeCards();
    void mentorCardPills_data();
    void mentorCardPills();
    void sectionCountsAreTheReportsNumbers();
    void failedLoadShowsItsText();
    void cardsLeadToProgressAndAccounts();
    void everyChangeALoadMakesIsAnnounced_data();
    void everyChangeALoadMakesIsAnnounced();
};

void AdminEngagementScreenTest::figuresSayTheReportsNumbers_data()
{
    // The rate is optional because a platform without an attendance rate must read "None yet" and
    // not "0%".
    QTest::addColumn<std::optional<qint64>>("rate");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<qint64>("tooLong");
    QTest::addColumn<qint64>("drifting");
    QTest::addColumn<QString>("attendance");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<bool>("warns");
    // 90 minutes divided by 60 is 1.5 hours. The next row's 120 minutes give "2", without a
    // trailing ".0".
    QTest::newRow("ninety minutes")
        << std::optional<qint64>(80) << qint64(90) << qint64(2) << qint64(1)
        << QStringLiteral("80%") << QStringLiteral("1.5") << true;
    QTest::newRow("two hours, nothing held")
        << std::optional<qint64>() << qint64(120) << qint64(0) << qint64(0)
        << QStringLiteral("None yet") << QStringLiteral("2") << false;
}

void AdminEngagementScreenTest::figuresSayTheReportsNumbers()
{
    QFETCH(std::optional<qint64>, rate);
    QFETCH(qint64, minutes);
    QFETCH(qint64, tooLong);
    QFETCH(qint64, drifting);
    QFETCH(QString, attendance);
    QFETCH(QString, hours);
    QFETCH(bool, warns);
    AdminScope f;
    // Four fields are replaced and the rest stay at the baseline, so the captions are the same
    // literals in both rows: "10 held, 2 missed" is expected even where the rate is absent.
    PlatformEngagement r = report();
    r.attendance.rate = rate;
    r.attendance.minutes = minutes;
    r.waitingTooLong = tooLong;
    r.driftingCount = drifting;
    LoadedPage page(f, r);
    const AdminEngagementScreenState &s = page.state;
    QCOMPARE(s.attendanceValue(), attendance);
    QCOMPARE(s.attendanceCaption(), QStringLiteral("10 held, 2 missed"));
    QCOMPARE(s.goalLabel(), QStringLiteral("4 sessions in 30 days"));
    // Pairs that met the goal, out of the pairs there are: 3 of 5.
    QCOMPARE(s.goalValue(), QStringLiteral("3 of 5"));
    QCOMPARE(s.waitingValue(), QString::number(tooLong));
    QCOMPARE(s.waitingCaption(), QStringLiteral("5 waiting in all"));
    // One expected flag serves both warnings, because each row sets the two counts either both
    // above zero or both to zero. A row that mixes them would need a second column.
    QCOMPARE(s.waitingWarns(), warns);
    QCOMPARE(s.driftingValue(), QString::number(drifting));
    QCOMPARE(s.driftingCaption(), QStringLiteral("of 12 active"));
    QCOMPARE(s.driftingWarns(), warns);
    QCOMPARE(s.hoursValue(), hours);
    QCOMPARE(s.hoursCaption(), QStringLiteral("8 completed sessions"));
}

void AdminEngagementScreenTest::waitingTimeInHoursThenWholeDays_data()
{
    QTest::addColumn<qint64>("hours");
    QTest::addColumn<QString>("text");
    QTest::newRow("47 hours") << qint64(47) << QStringLiteral("47 h");
    // The switch to days comes at exactly 48 hours, and days are rounded down: 71 / 24 is 2 with
    // 23 hours dropped, and the third day appears only at 72.
    QTest::newRow("48 hours") << qint64(48) << QStringLiteral("2 days");
    QTest::newRow("71 hours") << qint64(71) << QStringLiteral("2 days");
    QTest::newRow("72 hours") << qint64(72) << QStringLiteral("3 days");
}

void AdminEngagementScreenTest::waitingTimeInHoursThenWholeDays()
{
    QFETCH(qint64, hours);
    QFETCH(QString, text);
    QCOMPARE(StaleRequestCard::waitTextOf(hours), text);
}

void AdminEngagementScreenTest::weeklyMetersShareTheBusiestWeek()
{
    AdminScope f;
    PlatformEngagement r = report();
    // The busiest week completed 3, so the fractions are 3/3, 0/3 and 2/3. The missed session in
    // the first week is left out of the scale: counted in, the last week would be 2/4.
    r.weekly = { week(5, 3, 1), week(12, 0, 0), week(19, 2, 0) };
    LoadedPage page(f, r);
    QVERIFY(!page.state.weeksEmpty());
    const WeekMeterModel &weeks = *page.state.weeks();
    QCOMPARE(weeks.rowCount(), 3);
    QCOMPARE(cell(weeks, 0, WeekMeterModel::LabelRole).toString(), QStringLiteral("Week of 5 Jan"));
    QCOMPARE(cell(weeks, 0, WeekMeterModel::ValueRole).toString(), QStringLiteral("3 (1 missed)"));
    QCOMPARE(cell(weeks, 0, WeekMeterModel::FractionRole).toDouble(), 1.0);
    // With nothing missed the brackets are dropped, so an empty week reads "0" and not "0 (0
    // missed)".
    QCOMPARE(cell(weeks, 1, WeekMeterModel::ValueRole).toString(), QStringLiteral("0"));
    QCOMPARE(cell(weeks, 1, WeekMeterModel::FractionRole).toDouble(), 0.0);
    QCOMPARE(
        cell(weeks, 2, WeekMeterModel::LabelRole).toString(), QStringLiteral("Week of 19 Jan"));
    QCOMPARE(cell(weeks, 2, WeekMeterModel::ValueRole).toString(), QStringLiteral("2"));
    // QCOMPARE compares doubles with a small relative tolerance, so the division need not match to
    // the last bit.
    QCOMPARE(cell(weeks, 2, WeekMeterModel::FractionRole).toDouble(), 2.0 / 3.0);
}

void AdminEngagementScreenTest::weeksWithoutSessionsShowNoMeters()
{
    AdminScope f;
    PlatformEngagement r = report();
    // Eight weeks that are present but hold only zeros: emptiness is judged by the counts and not
    // by the length of the list. The dates are a day apart because nothing here reads them.
    for (int i = 0; i < 8; ++i)
        r.weekly.append(week(1 + i, 0, 0));
    LoadedPage page(f, r);
    QVERIFY(page.state.weeksEmpty());
    // A week with only a no-show is not empty.
    r.weekly[7].noShow = 1;
    // The same state is loaded again, which shows that the empty flag is worked out afresh and
    // does not stick from the first report.
    f.repository.scripts.platformEngagement.answer(r);
    runTask(page.state.view()->doReload());
    QVERIFY(!page.state.weeksEmpty());
    // No week completed a session, so the scale's largest count is 0. The fraction has to come out
    // as 0 and not as the NaN that 0 / 0 would give.
    QCOMPARE(cell(*page.state.weeks(), 7, WeekMeterModel::FractionRole).toDouble(), 0.0);
}

void AdminEngagementScreenTest::joinPanelSaysWhoDidNotJoin_data()
{
    QTest::addColumn<qint64>("tracked");
    QTest::addColumn<bool>("meters");
    QTest::addColumn<QString>("mentee");
    QTest::addColumn<QString>("untracked");
    // With no join record at all the meters are hidden and the mentee text is empty. The untracked
    // count is completed minus tracked: 5 - 0 = 5.
    QTest::newRow("nothing tracked") << qint64(0) << false << QString()
                                     << QStringLiteral("5 earlier sessions have no join record.");
    // 5 completed minus 4 tracked leaves 1. The line keeps its plural wording for a single
    // session.
    QTest::newRow("one untracked") << qint64(4) << true << QStringLiteral("1 of 4")
                                   << QStringLiteral("1 earlier sessions have no join record.");
    // 5 - 5 = 0, and a count of zero gives an empty line instead of a sentence about 0 sessions.
    QTest::newRow("all tracked") << qint64(5) << true << QStringLiteral("1 of 5") << QString();
}

void AdminEngagementScreenTest::joinPanelSaysWhoDidNotJoin()
{
    QFETCH(qint64, tracked);
    QFETCH(bool, meters);
    QFETCH(QString, mentee);
    QFETCH(QString, untracked);
    AdminScope f;
    PlatformEngagement r = report();
    // Completed is fixed at 5, the number the tracked column is measured against. One mentee and
    // two mentors were absent, so a swap of the two shows in the texts.
    r.attendance = AttendanceStats { 7, 5, 2, 71, tracked, 1, 2, 300 };
    LoadedPage page(f, r);
    QCOMPARE(page.state.joinsTracked(), meters);
    QCOMPARE(page.state.menteeAbsentValue(), mentee);
    // Without tracked sessions the expected fraction would divide by zero, so the meter values are
    // compared only where the meters show.
    if (meters) {
        QCOMPARE(page.state.menteeAbsentFraction(), 1.0 / double(tracked));
        QCOMPARE(
            page.state.mentorAbsentValue(), QStringLiteral("2 of ") + QString::number(tracked));
    }
    QCOMPARE(page.state.untrackedLine(), untracked);
    // Taken from the 2 missed sessions and independent of the join records, so it reads the same
    // in all three rows.
    QCOMPARE(page.state.missedLine(),
        QStringLiteral("A missed session is one nobody joined: 2 so far."));
}

void AdminEngagementScreenTest::staleRequestAndDriftingMenteeCards()
{
    AdminScope f;
    PlatformEngagement r = report();
    // From 23:00 on 3 January to 09:30 on the 6th is 58.5 hours, which the report gives as 58. 58
    // / 24 rounds down to the "2 days" expected below.
    r.staleRequests = { StaleRequest { Instant::fromUtc(2026, 1, 3, 23, 0),
        QStringLiteral("Help with <b>CV</b>"),
        person(MockFixtures::menteeId(), QStringLiteral("Lerato Nkosi")),
        person(MockFixtures::mentorId(), QStringLiteral("Thandi Mokoena")), 58 } };
    // The first mentee has no last session and two reasons, the second a dated session and one
    // reason. Together they cover both forms of the last line and the joining of several reasons.
    r.driftingMentees = {
        DriftingMentee { person(MockFixtures::otherMenteeId(), QStringLiteral("Ayesha Patel")),
            std::nullopt, { AttentionReason::inactive, AttentionReason::missedSession } },
        DriftingMentee { person(MockFixtures::menteeId(), QStringLiteral("Lerato Nkosi")),
            kNow.addDays(-3), { AttentionReason::neverBooked } },
    };
    LoadedPage page(f, r);

    const StaleRequestModel &stale = *page.state.staleRequests();
    QCOMPARE(stale.rowCount(), 1);
    QCOMPARE(cell(stale, 0, StaleRequestModel::MenteeNameRole).toString(),
        QStringLiteral("Lerato Nkosi"));
    QCOMPARE(cell(stale, 0, StaleRequestModel::WaitTextRole).toString(), QStringLiteral("2 days"));
    // The request time in South Africa: already 4 January there.
    QCOMPARE(cell(stale, 0, StaleRequestModel::AskedLineRole).toString(),
        QStringLiteral("Asked Thandi Mokoena on 4 Jan 2026"));
    // The tags must come through unchanged: the model neither strips nor escapes them, and showing
    // them as plain text is left to the view.
    QCOMPARE(cell(stale, 0, StaleRequestModel::NoteRole).toString(),
        QStringLiteral("Help with <b>CV</b>"));
    // One sentence built from both names and the waiting text. The card in the window carries the
    // same words as its accessible label.
    QCOMPARE(cell(stale, 0, StaleRequestModel::LabelRole).toString(),
        QStringLiteral("Lerato Nkosi asked Thandi Mokoena, waiting 2 days"));

    const DriftingMenteeModel &drifting = *page.state.driftingMentees();
    QCOMPARE(drifting.rowCount(), 2);
    QCOMPARE(cell(drifting, 0, DriftingMenteeModel::LastLineRole).toString(),
        QStringLiteral("Last session: none yet"));
    // This role gives the reasons' enum names, while the label role below spells the same reasons
    // out as sentences, in the same order.
    QCOMPARE(cell(drifting, 0, DriftingMenteeModel::ReasonsRole).toStringList(),
        (QStringList { QStringLiteral("inactive"), QStringLiteral("missedSession") }));
    QCOMPARE(cell(drifting, 0, DriftingMenteeModel::LabelRole).toString(),
        QStringLiteral("Ayesha Patel, No session in 14 days, Missed a session"));
    QCOMPARE(cell(drifting, 1, DriftingMenteeModel::LastLineRole).toString(),
        QStringLiteral("Last session: 3 d ago"));
    QCOMPARE(cell(drifting, 1, DriftingMenteeModel::LabelRole).toString(),
        QStringLiteral("Lerato Nkosi, Never booked a session"));
}

void AdminEngagementScreenTest::mentorCardPills_data()
{
    QTest::addColumn<qint64>("pending");
    QTest::addColumn<qint64>("tooLong");
    QTest::addColumn<qint64>("noShow");
    QTest::addColumn<std::optional<double>>("rating");
    QTest::addColumn<QStringList>("pills");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QString>("label");
    const QString none = QStringLiteral("Last session none yet");
    // The label states completed and missed counts but nothing of waiting or pending requests, so
    // the first two rows can share it.
    const QString clean = QStringLiteral("Thandi Mokoena, 1 session completed, 0 missed");
    QTest::newRow("up to date") << qint64(0) << qint64(0) << qint64(0) << std::optional<double>()
                                << QStringList { QStringLiteral("Up to date") } << none << clean;
    // Three are pending and one of them has waited too long. Only the waiting pill appears, since
    // it takes the place of the pending one.
    QTest::newRow("waiting hides pending")
        << qint64(3) << qint64(1) << qint64(0) << std::optional<double>(4.5)
        << QStringList { QStringLiteral("1 waiting 48 h+") }
        << QStringLiteral("Last session none yet · rated 4.5") << clean;
    // Without a long wait the pending pill returns, after the missed one. A rating of 4.0 keeps
    // its decimal, and the label now counts the missed session.
    QTest::newRow("pending and missed")
        << qint64(2) << qint64(0) << qint64(1) << std::optional<double>(4.0)
        << QStringList { QStringLiteral("1 missed"), QStringLiteral("2 pending") }
        << QStringLiteral("Last session none yet · rated 4.0")
        << QStringLiteral("Thandi Mokoena, 1 session completed, 1 missed");
}

void AdminEngagementScreenTest::mentorCardPills()
{
    QFETCH(qint64, pending);
    QFETCH(qint64, tooLong);
    QFETCH(qint64, noShow);
    QFETCH(std::optional<double>, rating);
    QFETCH(QStringList, pills);
    QFETCH(QString, lastLine);
    QFETCH(QString, label);
    // The card is built straight from one mentor and a fixed clock, without a scope, a repository
    // or a load.
    const MentorEngagementCard card
        = MentorEngagementCard::of(mentor(pending, tooLong, noShow, rating), FixedClock(kNow));
    QStringList shown;
    // Collects the non-empty pills in a fixed order. The up-to-date mark is added last, so a card
    // that set it beside another pill would fail the comparison.
    for (const QString &pill : { card.waitingPill, card.missedPill, card.pendingPill })
        if (!pill.isEmpty()) shown << pill;
    if (card.upToDate) shown << QStringLiteral("Up to date");
    QCOMPARE(shown, pills);
    QCOMPARE(card.countsLine, QStringLiteral("1 mentee · 1 session completed"));
    QCOMPARE(card.lastLine, lastLine);
    QCOMPARE(card.label, label);
}

void AdminEngagementScreenTest::sectionCountsAreTheReportsNumbers()
{
    AdminScope f;
    // The report states 3 stale requests and 4 drifting mentees but lists neither. The section
    // counts must follow the stated totals and not the number of rows, which is 0 for both. The
    // mentors are counted from the single entry given.
    PlatformEngagement r = report();
    r.waitingTooLong = 3;
    r.driftingCount = 4;
    r.mentors = { mentor(0, 0, 0) };
    LoadedPage page(f, r);
    QCOMPARE(page.state.staleCount(), 3);
    QCOMPARE(page.state.staleRequests()->rowCount(), 0);
    QCOMPARE(page.state.driftingCount(), 4);
    QCOMPARE(page.state.driftingMentees()->rowCount(), 0);
    QCOMPARE(page.state.mentorCount(), 1);
}

void AdminEngagementScreenTest::failedLoadShowsItsText()
{
    AdminScope f;
    f.repository.scripts.platformEngagement.failWith(ConnectionFailure(
        QStringLiteral("We could not reach Tandrel. Check your connection and try again.")));
    // LoadedPage would script a successful answer, so the state is built and reloaded by hand
    // here.
    AdminEngagementScreenState state;
    runTask(state.view()->doReload());
    QCOMPARE(state.view()->status(), QStringLiteral("error"));
    QCOMPARE(state.view()->errorText(),
        QStringLiteral("We could not reach Tandrel. Check your connection and try again."));
}

void AdminEngagementScreenTest::cardsLeadToProgressAndAccounts()
{
    AdminScope f;
    // No report is loaded: both calls build the route from the id they are given.
    AdminEngagementScreenState state;
    state.openMentee(MockFixtures::menteeId());
    QCOMPARE(f.router->location(),
        QStringLiteral("/admin/engagement/mentees/") + MockFixtures::menteeId());
    state.openMentor(MockFixtures::mentorId());
    QCOMPARE(f.router->location(), QStringLiteral("/admin/users/") + MockFixtures::mentorId());
}

void AdminEngagementScreenTest::everyChangeALoadMakesIsAnnounced_data()
{
    QTest::addColumn<bool>("loadedBefore");
    QTest::newRow("first load") << false;
    QTest::newRow("a later report") << true;
}

void AdminEngagementScreenTest::everyChangeALoadMakesIsAnnounced()
{
    QFETCH(bool, loadedBefore);
    AdminScope f;
    AdminEngagementScreenState state;
    if (loadedBefore) {
        PlatformEngagement quiet;
        // A week of zeros leaves the meters empty, so the second load has a visible change to
        // announce.
        quiet.weekly = { week(5, 0, 0) };
        f.repository.scripts.platformEngagement.answer(quiet);
        runTask(state.view()->doReload());
    }
    // The watch must start after the quiet load and before the one under test. Started earlier, it
    // would mix in the first load's changes.
    const NotifyWatch watch(&state);
    // A watch that covered next to nothing would report no silent changes and pass without proving
    // anything.
    QVERIFY(watch.size() > 20);

    PlatformEngagement r = report();
    r.weekly = { week(5, 3, 1), week(12, 1, 0) };
    r.driftingCount = 4;
    r.mentors = { mentor(1, 0, 0) };
    f.repository.scripts.platformEngagement.answer(r);
    runTask(state.view()->doReload());

    // These two confirm that the load really changed the state, so the empty list of silent
    // changes means something.
    QVERIFY(state.joinsTracked());
    QVERIFY(!state.weeksEmpty());
    QCOMPARE(watch.silentChanges(), QStringList());
}

// No test here needs a window, so the main function starts without a GUI application. The moc
// include after it is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(AdminEngagementScreenTest)
#include "tst_admin_engagement_screen.moc"

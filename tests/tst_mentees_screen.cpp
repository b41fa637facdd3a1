// The mentees page without a window, over a scripted repository: the six figures with their
// tones and captions, each mentee's card (goal meter, facts, accessible label, evidence
// link), the rating note, the empty and failed loads, and where the cards lead.
#include "screens/mentor/mentees_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/notify_spies.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QTest>
#include <memory>

namespace {

// Tue 6 Jan 2026 09:30 UTC, 11:30 in South Africa.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

// A screen scope with a scripted repository, a signed-in mentor and a clock fixed at kNow,
// starting on the mentees page. A test creates it before any screen state and scripts the
// repository's answer before loading.
struct MentorScope : ScreenScope
{
    MentorScope()
    {
        at(kNow)
            .fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .signedIn(MockFixtures::mentor())
            .on(QStringLiteral("/mentees"))
            .start();
    }

    // This initialiser runs after the base class is built but before the constructor body, so the
    // repository already exists when start() is called. The scope owns it, and this is just a
    // reference for the tests to script.
    FakeRepository &repository = own<FakeRepository>();
};

// A mentee with an id and a name and nothing else: counts, times, reasons and programme keep their
// defaults, so each test sets just the fields it is about.
MentorMenteeStat stat(const QString &id, const QString &name)
{
    MentorMenteeStat s;
    s.mentee.id = id;
    s.mentee.name = name;
    return s;
}

QVariantList roleValues(const QAbstractItemModel &model, const QByteArray &role)
{
    const int key = model.roleNames().key(role, -1);
    QVariantList values;
    // Gives one value for each row even when the role is unknown. Those values are then invalid
    // variants, so a misspelt role shows up as a row of empty texts in a comparison instead of a
    // read with key -1.
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(key < 0 ? QVariant() : model.data(model.index(row, 0), key));
    return values;
}

QVariant roleAt(const QAbstractItemModel &model, int row, const QByteArray &role)
{
    // value() returns an invalid variant for a row past the end, where at() would stop the test
    // run with an assertion.
    return roleValues(model, role).value(row);
}

// Creates the state and loads it once. The repository's answer or failure has to be scripted
// before this call, because the load happens here.
std::unique_ptr<MenteesScreenState> loaded()
{
    auto state = std::make_unique<MenteesScreenState>();
    runTask(state->view()->doReload());
    return state;
}

} // namespace

class MenteesScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summaryFiguresCarryTheirTonesAndCaptions_data();
    void summaryFiguresCarryTheirTonesAndCaptions();
    void goalMeterFollowsTheWindowAndTarget_data();
    void goalMeterFollowsTheWindowAndTarget();
    void cardShowsTheMenteesFactsAndReasons();
    void cardWithoutHistoryReadsItsFallbacks();
    void ratingNoteShowsOnlyWithAnAverage();
    void reportWithoutMenteesIsEmpty();
    void aLoadAnnouncesEverythingItShows();
    void refusedLoadShowsItsText();
    void cardsLeadToProgressAndEvidence();
    void emptyViewLeadsToTheSessions();
};

void MenteesScreenTest::summaryFiguresCarryTheirTonesAndCaptions_data()
{
    QTest::addColumn<MentorAnalyticsSummary>("summary");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("tones");
    QTest::addColumn<QStringList>("captions");

    // Only the mentee count and the goal are set. One mentee gives the singular label "Mentee",
    // the goal of 3 appears in the last label, and with no rate recorded attendance reads "None
    // yet" and not "0%".
    MentorAnalyticsSummary calm;
    calm.mentees = 1;
    calm.northStarTarget = 3;
    QTest::newRow("one mentee, nothing held")
        << calm
        << QStringList { "Mentee", "Need attention", "Attendance", "Sessions completed",
               "Requests waiting", "3 sessions in 90 days" }
        << QStringList { "1", "0", "None yet", "0", "0", "0 of 1" }
        << QStringList { "", "", "", "", "", "" }
        << QStringList { "", "All on track", "0 held, 0 missed", "0 h mentored", "",
               "mentees on track" };

    // The captions follow from these numbers: 390 minutes is 6.5 hours, and 7 held with 1 missed
    // goes with a rate of 88, which is 7 of 8 rounded. One request waiting too long adds "1 over
    // 48 h" and the warning tone.
    MentorAnalyticsSummary busy;
    busy.mentees = 4;
    busy.needingAttention = 2;
    busy.completed = 7;
    busy.noShow = 1;
    busy.attendanceRate = 88;
    busy.minutes = 390;
    busy.pendingRequests = 3;
    busy.waitingTooLong = 1;
    busy.northStarMet = 1;
    busy.northStarTarget = 3;
    QTest::newRow("attention and a stale request")
        << busy
        << QStringList { "Mentees", "Need attention", "Attendance", "Sessions completed",
               "Requests waiting", "3 sessions in 90 days" }
        << QStringList { "4", "2", "88%", "7", "3", "1 of 4" }
        << QStringList { "", "warning", "", "", "warning", "" }
        << QStringList { "", "Listed first", "7 held, 1 missed", "6.5 h mentored", "1 over 48 h",
               "mentees on track" };

    // Copied from the busy summary so that just three values differ. The 3 requests still wait,
    // but with none too long their tile loses both tone and caption. A single mentee needing
    // attention still warns, and 120 minutes reads "2 h" without a decimal.
    MentorAnalyticsSummary waiting = busy;
    waiting.waitingTooLong = 0;
    waiting.needingAttention = 1;
    waiting.minutes = 120;
    QTest::newRow("waiting, none too long")
        << waiting
        << QStringList { "Mentees", "Need attention", "Attendance", "Sessions completed",
               "Requests waiting", "3 sessions in 90 days" }
        << QStringList { "4", "1", "88%", "7", "3", "1 of 4" }
        << QStringList { "", "warning", "", "", "", "" }
        << QStringList { "", "Listed first", "7 held, 1 missed", "2 h mentored", "",
               "mentees on track" };
}

void MenteesScreenTest::summaryFiguresCarryTheirTonesAndCaptions()
{
    QFETCH(MentorAnalyticsSummary, summary);
    MentorScope scope;
    // The list holds one mentee while some summaries count four: the figures come from the
    // summary, not from the length of the list. The list still needs an entry, since a report
    // without mentees loads as empty.
    scope.repository.scripts.myMenteeAnalytics.answer(MentorAnalytics {
        summary, { stat(QStringLiteral("m1"), QStringLiteral("Lerato Nkosi")) } });
    const auto state = loaded();
    const MetricTileModel &tiles = *state->tiles();
    auto texts = [&](const QByteArray &role) {
        QStringList out;
        for (const QVariant &v : roleValues(tiles, role))
            out.append(v.toString());
        return out;
    };
    QTEST(texts("label"), "labels");
    QTEST(texts("value"), "values");
    QTEST(texts("toneName"), "tones");
    QTEST(texts("caption"), "captions");
}

void MenteesScreenTest::goalMeterFollowsTheWindowAndTarget_data()
{
    QTest::addColumn<qint64>("inWindow");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("met");

    // The fraction column takes the plain division, 1 of 3 here, and met turns true once the count
    // reaches the target, as the next row shows at 3 of 3.
    QTest::newRow("below") << 1LL << 3LL << "1 of 3" << 1.0 / 3.0 << false;
    QTest::newRow("reached") << 3LL << 3LL << "3 of 3" << 1.0 << true;
    // The meter itself clamps; the text keeps the real count.
    QTest::newRow("beyond") << 4LL << 3LL << "4 of 3" << 4.0 / 3.0 << true;
    // A target of zero must not be divided by: the fraction is 0.0. The goal still counts as met,
    // since a count of 0 is not below a target of 0.
    QTest::newRow("no target") << 0LL << 0LL << "0 of 0" << 0.0 << true;
}

void MenteesScreenTest::goalMeterFollowsTheWindowAndTarget()
{
    QFETCH(qint64, inWindow);
    QFETCH(qint64, target);
    MentorMenteeStat s = stat(QStringLiteral("m1"), QStringLiteral("Lerato Nkosi"));
    s.inWindow = inWindow;
    const MenteeCardItem card = MenteesScreenState::cardOf(s, target, FixedClock(kNow));
    QTEST(card.windowValue, "value");
    QFETCH(double, fraction);
    // qFuzzyCompare works relative to the size of its arguments and is of no use when one of them
    // is zero, as in the row without a target. Adding 1 to both sides moves the comparison away
    // from zero.
    QVERIFY(qFuzzyCompare(1.0 + card.windowFraction, 1.0 + fraction));
    QTEST(card.goalMet, "met");
}

void MenteesScreenTest::cardShowsTheMenteesFactsAndReasons()
{
    MentorMenteeStat s = stat(QStringLiteral("m1"), QStringLiteral("Lerato Nkosi"));
    s.mentee.institution = QStringLiteral("University of Cape Town");
    s.completed = 4;
    s.attendanceRate = 80;
    s.lastCompletedAt = kNow.addDays(-3);
    s.nextAt = Instant::fromUtc(2026, 1, 9, 9, 30);
    // The tags are there on purpose: the card is expected to hand the note over exactly as
    // written, neither stripped nor escaped, so how it is drawn is up to whatever displays it.
    s.lastNote = QStringLiteral("<b>CV</b> review");
    s.cohortId = QStringLiteral("c1");
    // The reasons come out as the names of the enum values, in the order given here. That there
    // are some at all is also what adds "needs attention" to the accessible label.
    s.reasons = { AttentionReason::missedSession, AttentionReason::requestWaiting };
    const MenteeCardItem card = MenteesScreenState::cardOf(s, 3, FixedClock(kNow));

    QCOMPARE(card.name, QStringLiteral("Lerato Nkosi"));
    QCOMPARE(card.institution, QStringLiteral("University of Cape Town"));
    QCOMPARE(card.reasons, (QStringList { "missedSession", "requestWaiting" }));
    QCOMPARE(card.completedText, QStringLiteral("4"));
    QCOMPARE(card.attendanceText, QStringLiteral("80%"));
    QCOMPARE(card.lastSessionText, QStringLiteral("3 d ago"));
    // 09:30 UTC on 9 January is 11:30 in South Africa. The next session is shown as a date and
    // time, while the last one is counted in days back from the fixed clock.
    QCOMPARE(card.nextText, QStringLiteral("Fri 9 Jan, 11:30"));
    QCOMPARE(card.note, QStringLiteral("<b>CV</b> review"));
    QCOMPARE(card.cohortId, QStringLiteral("c1"));
    QCOMPARE(card.accessibleLabel,
        QStringLiteral("Lerato Nkosi. 4 sessions completed, attendance 80%, needs attention"));
    QCOMPARE(card.person.initials(), QStringLiteral("LN"));
}

void MenteesScreenTest::cardWithoutHistoryReadsItsFallbacks()
{
    const MenteeCardItem card = MenteesScreenState::cardOf(
        stat(QStringLiteral("m2"), QStringLiteral("Ayesha Patel")), 3, FixedClock(kNow));
    QCOMPARE(card.attendanceText, QStringLiteral("None yet"));
    QCOMPARE(card.lastSessionText, QStringLiteral("None yet"));
    QCOMPARE(card.nextText, QStringLiteral("Not booked"));
    QCOMPARE(card.note, QString());
    QCOMPARE(card.cohortId, QString());
    QCOMPARE(card.reasons, QStringList());
    // The accessible label reuses the card's own fallback for attendance, and without reasons it
    // ends there, with no mention of attention.
    QCOMPARE(card.accessibleLabel,
        QStringLiteral("Ayesha Patel. 0 sessions completed, attendance None yet"));
}

void MenteesScreenTest::ratingNoteShowsOnlyWithAnAverage()
{
    MentorScope scope;
    MentorAnalytics report;
    // The goal is set because the note's sentence is built around it, and the mentee below keeps
    // the load from being empty. The rating fields are left unset, which is the case checked
    // first.
    report.summary.northStarTarget = 3;
    report.mentees = { stat(QStringLiteral("m1"), QStringLiteral("Lerato Nkosi")) };
    scope.repository.scripts.myMenteeAnalytics.answer(report);
    auto state = loaded();
    QCOMPARE(state->hasRating(), false);
    QCOMPARE(state->goalNote(),
        QStringLiteral("3 sessions in 90 days with the same mentor is the aim for every pair."));

    report.summary.averageRating = 4.5;
    report.summary.ratingCount = 6;
    // The changed report is scripted again and the same state reloaded, so this also shows that a
    // state which began without a rating picks one up on a later load.
    scope.repository.scripts.myMenteeAnalytics.answer(report);
    runTask(state->view()->doReload());
    QCOMPARE(state->hasRating(), true);
    QCOMPARE(state->averageRating(), 4.5);
    QCOMPARE(state->ratingCount(), 6);
}

void MenteesScreenTest::reportWithoutMenteesIsEmpty()
{
    MentorScope scope;
    // A default report loads without an error but has no mentees, and the view gives that its own
    // status, "empty", apart from "data" and "error".
    scope.repository.scripts.myMenteeAnalytics.answer(MentorAnalytics {});
    const auto state = loaded();
    QCOMPARE(state->view()->status(), QStringLiteral("empty"));
    QCOMPARE(state->menteeCount(), 0);
}

void MenteesScreenTest::aLoadAnnouncesEverythingItShows()
{
    MentorScope scope;
    MentorAnalytics report;
    report.mentees = { stat(QStringLiteral("m1"), QStringLiteral("Lerato Nkosi")) };
    scope.repository.scripts.myMenteeAnalytics.answer(report);
    auto state = loaded();
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    // Attached after the first load, so the spies hear just the reload below. It brings an
    // identical report, and each listed property still has to announce itself. A property added to
    // the page belongs in this list too.
    const NotifySpies spies(
        state.get(), { "menteeCount", "goalNote", "hasRating", "averageRating", "ratingCount" });

    runTask(state->view()->doReload());

    QCOMPARE(spies.silent(), QStringList());
}

void MenteesScreenTest::refusedLoadShowsItsText()
{
    MentorScope scope;
    // The repository fails the way it would for someone without the mentor role. The text carried
    // by the failure is expected on the view word for word.
    scope.repository.scripts.myMenteeAnalytics.failWith(RuleViolation(
        Refusal::forbiddenRole, QStringLiteral("Only mentors can see their own analytics.")));
    const auto state = loaded();
    QCOMPARE(state->view()->status(), QStringLiteral("error"));
    QCOMPARE(
        state->view()->errorText(), QStringLiteral("Only mentors can see their own analytics."));
}

void MenteesScreenTest::cardsLeadToProgressAndEvidence()
{
    MentorScope scope;
    MentorMenteeStat shared = stat(QStringLiteral("m1"), QStringLiteral("Lerato Nkosi"));
    shared.cohortId = QStringLiteral("c1");
    scope.repository.scripts.myMenteeAnalytics.answer(MentorAnalytics {
        {}, { shared, stat(QStringLiteral("m2"), QStringLiteral("Ayesha Patel")) } });
    const auto state = loaded();
    QCOMPARE(roleAt(*state->mentees(), 1, "cohortId").toString(), QString());

    state->open(QStringLiteral("m2"));
    QCOMPARE(scope.router->location(), QStringLiteral("/mentees/m2"));
    scope.router->go(QStringLiteral("/mentees"));

    // The call passes just the mentee's id. The programme in the resulting path, c1, is taken from
    // that mentee's entry in the loaded report, so this needs a load beforehand.
    state->openEvidence(QStringLiteral("m1"));
    QCOMPARE(scope.router->location(), QStringLiteral("/cohorts/c1/evidence/m1"));
    scope.router->go(QStringLiteral("/mentees"));

    // Without a shared programme there is no evidence to open.
    state->openEvidence(QStringLiteral("m2"));
    // The router was sent back to /mentees just before, so an unchanged location shows that the
    // call did nothing for a mentee whose programme id is empty.
    QCOMPARE(scope.router->location(), QStringLiteral("/mentees"));
}

void MenteesScreenTest::emptyViewLeadsToTheSessions()
{
    MentorScope scope;
    // Built directly and not loaded, because reviewRequests() needs no report: the way from the
    // empty view to the sessions page does not depend on any mentee. The scope still comes first,
    // as its router is the one being moved.
    MenteesScreenState state;
    state.reviewRequests();
    QCOMPARE(scope.router->location(), QStringLiteral("/sessions"));
}

// A core application without GUI support is enough, as the state and its models are tested without
// any window.
QTEST_GUILESS_MAIN(MenteesScreenTest)
#include "tst_mentees_screen.moc"

// The mentee progress page without a window: the attendance sentence, the four figures, the
// help request cards and programme cards, the activity panel, and over the demo backend the
// report for a mentor and an administrator, the refusal for a mentor without a session
// with the mentee, and where the page's links lead for each.
#include "failures.h"
#include "screens/mentor/mentee_progress_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/notify_spies.h"
#include "support/programme_fixtures.h"
#include "support/run_task.h"

#include <QTest>
#include <memory>

namespace {

// Tue 6 Jan 2026 09:30 UTC, 11:30 in South Africa.
const Instant kNow = ProgrammeScope::now();

// Builds one table row's counts. The first number goes into both attended and held, so a row
// states its held sessions through it, and held minus tracked is the number of earlier sessions
// without join records. Fields left out here, such as the rate, keep their defaults.
AttendanceStats attendance(
    qint64 attended, qint64 tracked, qint64 menteeAbsent, qint64 mentorAbsent)
{
    AttendanceStats a;
    a.attended = attended;
    a.held = attended;
    a.tracked = tracked;
    a.menteeAbsent = menteeAbsent;
    a.mentorAbsent = mentorAbsent;
    return a;
}

// The programme with the main pair matched in it.
FixtureSet matchedProgramme()
{
    FixtureSet data = ProgrammeFixtures::programme(kNow);
    ProgrammeFixtures::addMatch(data, kNow.addDays(-30));
    return data;
}

// Builds the screen state and loads it once, without QML. Each caller creates its scope first and
// keeps it in scope, since the state is given no repository or router here. The id is set before
// the reload so that the load asks for that mentee, and callers read the status as soon as this
// returns.
std::unique_ptr<MenteeProgressScreenState> loadedFor(const QString &menteeId)
{
    auto state = std::make_unique<MenteeProgressScreenState>();
    state->setMenteeId(menteeId);
    runTask(state->view()->doReload());
    return state;
}

// Reads one role of each row, top to bottom, as text. The role is looked up by the name QML uses,
// and a name the model does not have gives -1 as the key instead of a real role number.
QStringList texts(const QAbstractItemModel &model, const QByteArray &role)
{
    const int key = model.roleNames().key(role, -1);
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row, 0), key).toString());
    return out;
}

} // namespace

class MenteeProgressScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: the one ending in _data fills a table, then the slot without
    // the suffix runs once per row. Renaming one of a pair without the other breaks the link.
    void joinSentenceDependsOnWhatWasRecorded_data();
    void joinSentenceDependsOnWhatWasRecorded();
    void figuresFollowTheGoalAndMissedSessions_data();
    void figuresFollowTheGoalAndMissedSessions();
    void requestCardShowsWaitingAndItsDetails_data();
    void requestCardShowsWaitingAndItsDetails();
    void cohortCardShowsCoverageOrTheNoOutcomesSentence();
    void activityNamesTheMenteeAndTheMentorSide();
    void mentorReadsTheirOwnSessionsWithTheMentee();
    void mentorWithoutSessionsIsRefusedWithAWayBack();
    void aLoadAnnouncesEverythingItShows();
    void otherFailuresStayTheErrorState();
    void administratorReadsEveryMentorAndOpensAdministrationPages();
};

void MenteeProgressScreenTest::joinSentenceDependsOnWhatWasRecorded_data()
{
    // The column names are the contract with the test body: QFETCH and QTEST look them up by these
    // exact words, and each row must stream its values in the order the columns are added.
    QTest::addColumn<AttendanceStats>("stats");
    QTest::addColumn<QString>("sentence");

    // Two sessions are tracked and each side missed one, yet the sentence speaks of neither,
    // because nothing was held. This row pins that the held count is looked at before the
    // absences.
    QTest::newRow("nothing held, whatever the joins")
        << attendance(0, 2, 1, 1) << "No session has been held yet.";
    QTest::newRow("nothing tracked")
        << attendance(3, 0, 0, 0)
        << "Who joined each call is recorded from now on. Earlier sessions only show whether "
           "they took place.";
    // Four held less three tracked leaves one earlier session without join records, which adds the
    // second sentence. The mentor's zero absences add no sentence of their own, and a count of one
    // reads "session", not "sessions".
    QTest::newRow("mentee missed one, one earlier untracked") << attendance(4, 3, 1,
        0) << "Lerato did not join 1 recorded session. Joins were not recorded for 1 earlier.";
    QTest::newRow("both joined all tracked")
        << attendance(2, 2, 0, 0) << "Both joined every recorded session (2).";
    // Here held equals tracked, 5 and 5, so no sentence about earlier sessions follows. Both
    // absence counts are above zero, so each side gets its own sentence, the mentee first, with
    // plural and singular chosen separately.
    QTest::newRow("both sides missed some")
        << attendance(5, 5, 2, 1)
        << "Lerato did not join 2 recorded sessions. The mentor did not join 1 recorded session.";
}

void MenteeProgressScreenTest::joinSentenceDependsOnWhatWasRecorded()
{
    QFETCH(AttendanceStats, stats);
    // QTEST compares the result with the "sentence" column of the current row, so that column
    // needs no QFETCH. The name passed in is the one the sentence uses for the mentee.
    QTEST(MenteeProgressScreenState::joinText(stats, QStringLiteral("Lerato")), "sentence");
}

void MenteeProgressScreenTest::figuresFollowTheGoalAndMissedSessions_data()
{
    QTest::addColumn<qint64>("inWindow");
    QTest::addColumn<qint64>("missed");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("tones");
    QTest::addColumn<QStringList>("captions");

    // One session in the window against a goal of 3 leaves "2 to go", and no tile is toned. The LL
    // suffix matters: a streamed value must have exactly the column's type, and a plain 1 would be
    // an int.
    QTest::newRow("below the goal, nothing missed")
        << 1LL << 0LL << QStringList { "4", "100%", "1 of 3", "2 d ago" }
        << QStringList { "", "", "", "" }
        << QStringList { "1.5 h mentored", "4 held, 0 missed", "2 to go",
               "Request, call or message" };
    // One missed session gives the attendance tile its warning tone, and 3 of 3 turns the goal
    // tile to success with "On track" in place of the sessions still to go.
    QTest::newRow("goal reached, one missed")
        << 3LL << 1LL << QStringList { "4", "80%", "3 of 3", "2 d ago" }
        << QStringList { "", "warning", "success", "" }
        << QStringList { "1.5 h mentored", "5 held, 1 missed", "On track",
               "Request, call or message" };
}

void MenteeProgressScreenTest::figuresFollowTheGoalAndMissedSessions()
{
    QFETCH(qint64, inWindow);
    QFETCH(qint64, missed);
    MenteeProgress report;
    report.sessions.completed = 4;
    // Ninety minutes is shown in hours with one decimal, as "1.5 h mentored" in the first tile's
    // caption.
    report.sessions.minutes = 90;
    report.attendance.attended = 4;
    report.attendance.missed = missed;
    report.attendance.held = 4 + missed;
    // The rate is handed over ready made, so it has to agree with the counts above: 4 attended of
    // 5 is 80, 4 of 4 is 100.
    report.attendance.rate = missed ? 80 : 100;
    // Filled by position: the goal of 3 sessions, the 90 day window, then the count inside it that
    // the row varies. Reordering the struct's fields would change what these numbers mean here.
    report.northStar = { 3, 90, inWindow };
    report.lastActiveAt = kNow.addDays(-2);
    const QList<MetricTileItem> tiles
        = MenteeProgressScreenState::tilesOf(report, FixedClock(kNow));
    QStringList labels, values, tones, captions;
    for (const MetricTileItem &tile : tiles) {
        labels.append(tile.label);
        values.append(tile.value);
        tones.append(tile.toneName);
        captions.append(tile.caption);
    }
    // The extra parentheses keep the commas of the braced list from being read as separators
    // between the macro's arguments. Checking the labels also fixes the tile order, on which the
    // position of each expected value, tone and caption depends.
    QCOMPARE(labels,
        (QStringList { "Sessions completed", "Attendance", "Sessions in 90 days", "Last active" }));
    QTEST(values, "values");
    QTEST(tones, "tones");
    QTEST(captions, "captions");

    // With no last activity the tile falls back to a phrase instead of a relative time. Taking
    // last() relies on "Last active" being the final tile, as the label check above has
    // established.
    report.lastActiveAt.reset();
    QCOMPARE(MenteeProgressScreenState::tilesOf(report, FixedClock(kNow)).last().value,
        QStringLiteral("No activity"));
}

void MenteeProgressScreenTest::requestCardShowsWaitingAndItsDetails_data()
{
    QTest::addColumn<std::optional<qint64>>("hours");
    QTest::addColumn<bool>("platform");
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<QString>("waiting");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("detail");

    // 48 hours is the first value with the warning tone, and the next row at 47 stays neutral, so
    // the two together pin the edge. The optional is spelled out because a bare 48 would not have
    // the column's type.
    QTest::newRow("48 hours, mentor's view")
        << std::optional<qint64>(48) << false << true << "Waiting 48 hours"
        << "warning"
        << "For Fri 9 Jan, 11:30";
    QTest::newRow("47 hours, platform view")
        << std::optional<qint64>(47) << true << true << "Waiting 47 hours"
        << "neutral"
        << "Asked Thandi Mokoena · For Fri 9 Jan, 11:30";
    // One hour reads in the singular. With no start time the detail line is just the mentor's
    // name, without the dot that joins the two parts in the row above.
    QTest::newRow("one hour, no start")
        << std::optional<qint64>(1) << true << false << "Waiting 1 hour"
        << "neutral"
        << "Asked Thandi Mokoena";
    // An empty optional means the request is not waiting, which clears both the text and its tone.
    // With no start and no mentor to name, the detail line is empty as well.
    QTest::newRow("not waiting, no start, mentor's view")
        << std::optional<qint64>() << false << false << ""
        << ""
        << "";
}

void MenteeProgressScreenTest::requestCardShowsWaitingAndItsDetails()
{
    QFETCH(std::optional<qint64>, hours);
    QFETCH(bool, platform);
    QFETCH(bool, scheduled);
    HelpRequest request;
    request.sessionId = QStringLiteral("s1");
    request.requestedAt = Instant::fromUtc(2026, 1, 4, 8, 0);
    request.status = SessionStatus::pending;
    request.mentorName = QStringLiteral("Thandi Mokoena");
    // The wait comes from the report and is not worked out from requestedAt: requestOf is given no
    // clock to measure against, so the rows can vary the hours while the request time stays the
    // same.
    request.waitingHours = hours;
    if (scheduled) request.scheduledAt = Instant::fromUtc(2026, 1, 9, 9, 30);
    const HelpRequestItem item = MenteeProgressScreenState::requestOf(request, platform);
    QTEST(item.waitingText, "waiting");
    QTEST(item.waitingTone, "tone");
    QTEST(item.detailLine, "detail");
    // Times are shown in South African time, two hours ahead of UTC, so 08:00 becomes 10:00. This
    // line and the two below hold for each row, whatever the wait or the view.
    QCOMPARE(item.timeText, QStringLiteral("Sun 4 Jan, 10:00"));
    QCOMPARE(item.status, QStringLiteral("pending"));
    QCOMPARE(item.accessibleLabel, QStringLiteral("Request from 4 Jan 2026, Pending"));
}

void MenteeProgressScreenTest::cohortCardShowsCoverageOrTheNoOutcomesSentence()
{
    // Filled by position after the id and title: 3 outcomes, 2 of them covered, which gives "2 of
    // 3", then the three counts behind the confirmed, awaiting and no record pills.
    CohortProgress cohort { QStringLiteral("c1"), QStringLiteral("Career Launch"), 3, 2, 1, 1, 2 };
    CohortProgressItem item = MenteeProgressScreenState::cohortOf(cohort);
    QCOMPARE(item.hasOutcomes, true);
    QCOMPARE(item.outcomesValue, QStringLiteral("2 of 3"));
    QCOMPARE(item.confirmedText, QStringLiteral("1 confirmed"));
    QCOMPARE(item.awaitingText, QStringLiteral("1 awaiting the mentee"));
    QCOMPARE(item.unloggedText, QStringLiteral("2 with no record"));

    // Without outcomes the confirmed pill (with 0) still shows, the warnings do not.
    item = MenteeProgressScreenState::cohortOf(
        { QStringLiteral("c2"), QStringLiteral("Second Intake"), 0, 0, 0, 0, 0 });
    QCOMPARE(item.hasOutcomes, false);
    // With zero outcomes the fraction has to be a plain 0.0. Dividing 0 by 0 would give a value
    // that is not a number, and this comparison would fail.
    QCOMPARE(item.outcomesFraction, 0.0);
    QCOMPARE(item.confirmedText, QStringLiteral("0 confirmed"));
    QCOMPARE(item.awaitingText, QString());
    QCOMPARE(item.unloggedText, QString());
}

void MenteeProgressScreenTest::activityNamesTheMenteeAndTheMentorSide()
{
    MenteeProgress report;
    report.mentee.name = QStringLiteral("Lerato Nkosi");
    // By position: 5 messages from the mentee, 3 from the mentor side, and the time of the
    // mentee's latest one, three hours before the fixed clock, hence "3 h ago". The next and
    // latest completed sessions stay unset and give the fallback phrases.
    report.chat = { 5, 3, kNow.addSecs(-3 * 3600) };
    report.sessions.firstAt = Instant::fromUtc(2025, 11, 30, 23, 0);
    report.sessions.cancelled = 1;
    QList<ActivityRow> rows = MenteeProgressScreenState::activityOf(report, FixedClock(kNow));
    QStringList labels, values;
    for (const ActivityRow &row : rows) {
        labels.append(row.label);
        values.append(row.value);
    }
    QCOMPARE(labels,
        (QStringList { "Messages from Lerato", "Messages from you", "Last message from Lerato",
            "Next session", "Latest completed", "First request", "Cancelled" }));
    // The first request is on 1 Dec in SAST, though 30 Nov in UTC.
    QCOMPARE(
        values, (QStringList { "5", "3", "3 h ago", "Not booked", "None yet", "1 Dec 2025", "1" }));

    // The same report is read again with just this flag changed, so the new label can come from
    // nothing else. Row 1 is the mentor side's message count in the order checked above.
    report.platformScope = true;
    rows = MenteeProgressScreenState::activityOf(report, FixedClock(kNow));
    QCOMPARE(rows.at(1).label, QStringLiteral("Messages from mentors"));
}

void MenteeProgressScreenTest::mentorReadsTheirOwnSessionsWithTheMentee()
{
    ProgrammeScope scope(MockFixtures::mentorId(), matchedProgramme());
    scope.router->go(QStringLiteral("/mentees/") + MockFixtures::menteeId());
    const auto state = loadedFor(MockFixtures::menteeId());
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    QCOMPARE(state->name(), QStringLiteral("Lerato Nkosi"));
    QCOMPARE(state->scopeLine(), QStringLiteral("Your sessions with Lerato"));
    QCOMPARE(state->backPath(), QStringLiteral("/mentees"));
    QCOMPARE(texts(*state->cohorts(), "name"), QStringList { "Career Launch" });
    // Makes sure a request is shown before the next step takes the first one, because first() on
    // an empty list is undefined.
    QVERIFY(state->shownRequests() > 0);

    const QString sessionId = texts(*state->requests(), "sessionId").first();
    state->openRequest(sessionId);
    QCOMPARE(scope.router->location(), QStringLiteral("/sessions/") + sessionId);

    // Goes back to the mentee's page, so that the evidence check starts from there and not from
    // the session page opened above.
    scope.router->go(QStringLiteral("/mentees/") + MockFixtures::menteeId());
    state->openEvidence(ProgrammeFixtures::cohortId());
    QCOMPARE(scope.router->location(),
        QStringLiteral("/cohorts/") + ProgrammeFixtures::cohortId() + QStringLiteral("/evidence/")
            + MockFixtures::menteeId());
}

void MenteeProgressScreenTest::aLoadAnnouncesEverythingItShows()
{
    ProgrammeScope scope(MockFixtures::mentorId(), matchedProgramme());
    scope.router->go(QStringLiteral("/mentees/") + MockFixtures::menteeId());
    const auto state = loadedFor(MockFixtures::menteeId());
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    // The spies are attached after a load that succeeded, so they count just the signals of the
    // next one. The second load brings the same data, and still each listed property has to
    // notify. A new property that the page binds to belongs in this list.
    const NotifySpies spies(state.get(),
        { "backPath", "refused", "refusedText", "wayOutLabel", "person", "name", "institution",
            "scopeLine", "reasons", "attendedValue", "attendedFraction", "joinSentence",
            "requestCount", "requestSubtitle", "shownRequests", "cohortCount" });

    runTask(state->view()->doReload());

    QCOMPARE(spies.silent(), QStringList());
}

void MenteeProgressScreenTest::mentorWithoutSessionsIsRefusedWithAWayBack()
{
    ProgrammeScope scope(MockFixtures::otherMentorId());
    scope.router->go(QStringLiteral("/mentees/") + MockFixtures::menteeId());
    const auto state = loadedFor(MockFixtures::menteeId());
    QCOMPARE(state->view()->status(), QStringLiteral("error"));
    // A refusal is a special case of the error status: the view still reports "error", and this
    // flag tells the page to offer a way out with its own sentence. leave() must go where the
    // label says.
    QCOMPARE(state->refused(), true);
    QCOMPARE(
        state->refusedText(), QStringLiteral("You can only see mentees you have sessions with."));
    QCOMPARE(state->wayOutLabel(), QStringLiteral("Back to your mentees"));
    state->leave();
    QCOMPARE(scope.router->location(), QStringLiteral("/mentees"));
}

void MenteeProgressScreenTest::otherFailuresStayTheErrorState()
{
    ScreenScope scope;
    FakeRepository &repository = scope.own<FakeRepository>();
    scope.at(kNow)
        .fakes(ScreenScope::Fake::messages | ScreenScope::Fake::clock)
        .signedIn(MockFixtures::mentor())
        .start();
    // A connection failure stands for the errors that are not refusals. The view is expected to
    // pass its text on unchanged, while refused stays false and refusedText stays empty.
    repository.scripts.menteeProgress.failWith(NeedsConnection(
        QStringLiteral("This needs a connection. Connect to the internet and try again.")));
    const auto state = loadedFor(QStringLiteral("m1"));
    QCOMPARE(state->view()->status(), QStringLiteral("error"));
    QCOMPARE(state->refused(), false);
    QCOMPARE(state->refusedText(), QString());
    QCOMPARE(state->view()->errorText(),
        QStringLiteral("This needs a connection. Connect to the internet and try again."));
    // The recorded arguments hold one entry, so the id set on the state reached the repository and
    // the load asked once, without a retry of its own.
    QCOMPARE(repository.scripts.menteeProgress.arguments(), QStringList { "m1" });
}

void MenteeProgressScreenTest::administratorReadsEveryMentorAndOpensAdministrationPages()
{
    ProgrammeScope scope(MockFixtures::adminId());
    scope.router->go(QStringLiteral("/admin/engagement/mentees/") + MockFixtures::menteeId());
    const auto state = loadedFor(MockFixtures::menteeId());
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    QCOMPARE(state->scopeLine(), QStringLiteral("Across every mentor"));
    QCOMPARE(state->backPath(), QStringLiteral("/admin/engagement"));
    QCOMPARE(state->wayOutLabel(), QStringLiteral("Back to engagement"));
    QCOMPARE(texts(*state->activity(), "label").at(1), QStringLiteral("Messages from mentors"));

    const QString sessionId = texts(*state->requests(), "sessionId").first();
    state->openRequest(sessionId);
    // The same openRequest call that takes a mentor to /sessions/ leads an administrator under
    // /admin/. The last check covers the page's own address, where the second argument picks the
    // administration form.
    QCOMPARE(scope.router->location(), QStringLiteral("/admin/sessions/") + sessionId);
    QCOMPARE(MenteeProgressScreenState::location(QStringLiteral("m1"), true),
        QStringLiteral("/admin/engagement/mentees/m1"));
}

// Starts a core application without GUI support, which is enough as no window is made. The moc
// file included below is needed because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_GUILESS_MAIN(MenteeProgressScreenTest)
#include "tst_mentee_progress_screen.moc"

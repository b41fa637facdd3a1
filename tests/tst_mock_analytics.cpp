// Engagement analytics of the demo backend: the platform report, a mentor's analytics, a mentee's
// progress.
#include "mock/mock_tandrel_repository.h"
#include "support/failure_text.h"
#include "support/run_task.h"

#include <QTest>

// QTest columns hold their values in a QVariant, so each custom type that is used with addColumn
// and QFETCH must be declared as a metatype first. The declarations have to stand at global scope,
// before the first use. Declaring Session and AttentionReason also covers QList<Session> and
// QList<AttentionReason>, because Qt derives the list's metatype from its element type.
Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(Session)
Q_DECLARE_METATYPE(AttentionReason)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

using namespace std::chrono_literals;
using Reasons = QList<AttentionReason>;

// A Tuesday: 10:00 in South Africa.
const Instant kNow = Instant::fromUtc(2026, 3, 10, 8);
// Ages and offsets in the fixtures are whole seconds built from these two units, so a limit can be
// hit exactly (14 * kDay) or missed by one second (14 * kDay + 1). They are qint64 because they
// are passed to addSecs and ago.
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

const QString kAdmin = QStringLiteral("a3000000-0000-4000-7000-000000000001");
const QString kMentor = QStringLiteral("a2000000-0000-4000-7000-000000000001"); // Thandi Mokoena
const QString kOtherMentor
    = QStringLiteral("a2000000-0000-4000-7000-000000000002"); // Sipho Dlamini
const QString kMentee = QStringLiteral("a1000000-0000-4000-7000-000000000001"); // Lerato Nkosi
const QString kOtherMentee = QStringLiteral("a1000000-0000-4000-7000-000000000002"); // Ayesha Patel
const QString kThirdMentee = QStringLiteral("a1000000-0000-4000-7000-000000000003"); // Zodwa Zulu
const QString kUnknown = QStringLiteral("a9999999-0000-4000-7000-000000000001");

// These texts are compared in full with what friendlyError returns, so a change of wording in the
// repository has to be made here as well.
const QString kSignIn = QStringLiteral("You need to sign in.");
const QString kAdminsOnly = QStringLiteral("Only administrators can do this.");
const QString kMentorsOnly = QStringLiteral("Only mentors can see their own analytics.");
const QString kOwnMentees = QStringLiteral("You can only see mentees you have sessions with.");
const QString kViewersOnly = QStringLiteral("Only mentors and administrators can see this.");

// Counts backwards from kNow and not from the real time, so a fixture has the same age on every
// run. The clock in Demo starts at kNow by default; a test that passes another `now` must not read
// these values as ages.
Instant ago(qint64 seconds)
{
    return kNow.addSecs(-seconds);
}

// The number is padded to twelve decimal digits, so 7 ends in 000000000007. The padding makes the
// text order of the ids equal to their numeric order, which the order of equally old requests in
// the stale request test depends on.
QString sessionId(int n)
{
    return QStringLiteral("c0000000-0000-4000-7000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
// Builds ids of the same shape for other records too: ratings, messages and assignments pass their
// own eight-character prefix. Equal numbers under different prefixes therefore do not collide.
QString profileId(const char *prefix, int n)
{
    return QLatin1String(prefix)
        + QStringLiteral("-0000-4000-7000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// The default creation time of five days ago lies inside the 14 days during which a mentee without
// sessions is not yet reported as never booked. A test that wants such a mentee listed must pass
// an older time. The email is the lowercased name with dots for spaces, and the consent time is
// the creation time, so both are absent together.
Profile person(const QString &id, UserRole role, const QString &name,
    ProfileStatus status = ProfileStatus::active, std::optional<Instant> createdAt = ago(5 * kDay))
{
    Profile p;
    p.id = id;
    p.role = role;
    p.status = status;
    p.name = name;
    p.email = name.toLower().replace(QLatin1Char(' '), QLatin1Char('.'))
        + QStringLiteral("@example.org");
    p.createdAt = createdAt;
    p.popiaConsentAt = createdAt;
    return p;
}

// A session of the given pair; no times unless given.
Session session(int n, SessionStatus status, std::optional<Instant> scheduledAt,
    std::optional<Instant> createdAt, const QString &mentorId = kMentor,
    const QString &menteeId = kMentee)
{
    // The end, the join times and the duration are left at the defaults of Session; completed()
    // and single tests fill them in where a figure depends on them. The note carries the number n,
    // so a test can tell from a report's notes which session each entry came from.
    Session s;
    s.id = sessionId(n);
    s.mentorId = mentorId;
    s.menteeId = menteeId;
    s.status = status;
    s.scheduledAt = scheduledAt;
    s.createdAt = createdAt;
    s.requestNote = QStringLiteral("Note %1").arg(n);
    return s;
}

// A completed hour that ended `endedAgo` seconds ago, requested `createdAgo` seconds ago.
Session completed(int n, qint64 endedAgo, qint64 createdAgo, const QString &mentorId = kMentor,
    const QString &menteeId = kMentee)
{
    // The start is put an hour before the end: completed(1, 10 * kDay, 12 * kDay) starts 10 days
    // and 1 hour ago. Both sides join at the start, so the session counts as tracked with nobody
    // absent until a test resets a join time. durationMinutes stays unset, and the reports are
    // expected to count such a session as 60 minutes.
    Session s = session(
        n, SessionStatus::completed, ago(endedAgo + kHour), ago(createdAgo), mentorId, menteeId);
    s.endedAt = ago(endedAgo);
    s.mentorJoinedAt = s.scheduledAt;
    s.menteeJoinedAt = s.scheduledAt;
    return s;
}

Session pendingRequest(int n, std::optional<qint64> createdAgo, const QString &mentorId = kMentor,
    const QString &menteeId = kMentee)
{
    // The wished time is three days ahead, so a request never looks overdue by its schedule; only
    // its creation time decides how long it has waited. An empty createdAgo gives a request
    // without a creation time.
    return session(n, SessionStatus::pending, kNow.addDays(3),
        createdAgo ? std::optional(ago(*createdAgo)) : std::nullopt, mentorId, menteeId);
}

// A confirmed hour whose end is `endFromNow` seconds from now (negative: in the past).
Session confirmedEnding(int n, qint64 endFromNow, qint64 createdAgo)
{
    // Only the start is stored. The end that the name speaks of exists because a confirmed session
    // without a duration is taken to last an hour: endFromNow = 0 stores a start one hour before
    // kNow, and the session ends exactly at kNow.
    return session(n, SessionStatus::confirmed, kNow.addSecs(endFromNow - kHour), ago(createdAgo));
}

// Either time can be left out, to test which one a no-show is dated by. The pair is fixed to
// kMentor and kMentee; tests that need a no-show with the other mentor call session() directly.
Session missed(int n, std::optional<qint64> scheduledAgo, std::optional<qint64> createdAgo)
{
    return session(n, SessionStatus::noShow,
        scheduledAgo ? std::optional(ago(*scheduledAgo)) : std::nullopt,
        createdAgo ? std::optional(ago(*createdAgo)) : std::nullopt);
}

// Neither the session nor the reviewer is checked here, so a test can also build ratings that must
// not count, such as a mentor rating their own session. Inside the function the parameter
// sessionId hides the function of that name.
Feedback rating(int n, const QString &sessionId, const QString &reviewerId, qint64 stars)
{
    Feedback f;
    f.id = profileId("f0000000", n);
    f.sessionId = sessionId;
    f.reviewerId = reviewerId;
    f.rating = stars;
    f.createdAt = kNow;
    return f;
}

Message line(int n, const QString &sessionId, const QString &senderId, Instant sentAt)
{
    Message m;
    m.id = profileId("e0000000", n);
    m.sessionId = sessionId;
    m.senderId = senderId;
    m.body = QStringLiteral("line %1").arg(n);
    m.sentAt = sentAt;
    return m;
}

// The administrator, two mentors and one mentee; no sessions.
FixtureSet people()
{
    // Tests rely on the order of these profiles: administrator, mentor, other mentor, mentee. One
    // removes the mentors by the indexes 2 and 1, and another edits the mentee through
    // profiles.last(), so a new profile must not be inserted before or after them without changing
    // those tests.
    FixtureSet set;
    Profile mentee = person(kMentee, UserRole::mentee, QStringLiteral("Lerato Nkosi"));
    mentee.photoUrl = QStringLiteral("https://img.example/lerato.png");
    mentee.institution = QStringLiteral("University of Pretoria");
    mentee.jobTitle = QStringLiteral("Intern"); // never part of a report's person summary
    set.profiles << person(kAdmin, UserRole::admin, QStringLiteral("Quorvane Admin"))
                 << person(kMentor, UserRole::mentor, QStringLiteral("Thandi Mokoena"))
                 << person(kOtherMentor, UserRole::mentor, QStringLiteral("Sipho Dlamini"))
                 << mentee;
    return set;
}

// Holds a repository together with the clock it reads. The repository gets a pointer to the clock,
// so clock must stay declared before repo: members are initialised in the order of their
// declaration and destroyed in reverse, which makes the clock outlive the repository.
struct Demo
{
    explicit Demo(FixtureSet set, Instant now = kNow, MockScenario scenario = MockScenario::normal)
        : clock(now)
        , repo(scenario, std::move(set), MockOptions { &clock, 0ms })
    {
    }
    FixedClock clock;
    MockTandrelRepository repo;

    // Signs in first and then runs the report to its end, as the two helpers below do. Each helper
    // replaces the signed-in user, so they can be mixed in any order within a test, but a direct
    // call on repo afterwards runs as the last viewer. Results are returned by value and may
    // outlive the Demo.
    MentorAnalytics analyticsAs(const QString &mentorId)
    {
        repo.signInAs(mentorId);
        return runTask(repo.myMenteeAnalytics());
    }
    MenteeProgress progressAs(const QString &viewerId, const QString &menteeId = kMentee)
    {
        repo.signInAs(viewerId);
        return runTask(repo.menteeProgress(menteeId));
    }
    PlatformEngagement platform()
    {
        repo.signInAs(kAdmin);
        return runTask(repo.platformEngagement());
    }
};

// Runs the task and gives the user-facing text of its failure, or an empty string when it
// succeeds. A comparison with an expected message therefore also fails when the call was wrongly
// allowed.
template<typename T> QString errorText(QCoro::Task<T> task)
{
    const std::exception_ptr error = taskError(std::move(task));
    return error ? friendlyError(error) : QString();
}

// The result points into the analytics object that was passed in, so it is valid only as long as
// that object. A temporary works within one expression, as in lineFor(demo.analyticsAs(...),
// ...)->inWindow, but the pointer must not be kept after it. A mentee without a line gives null.
const MentorMenteeStat *lineFor(const MentorAnalytics &analytics, const QString &menteeId)
{
    for (const MentorMenteeStat &line : analytics.mentees)
        if (line.mentee.id == menteeId) return &line;
    return nullptr;
}

// Searches only the listed mentees, and the report lists 25 at most while driftingCount counts
// them all. In a larger set null can therefore mean "beyond the limit" as well as "not drifting".
// As with lineFor, the pointer is valid only while the report lives.
const DriftingMentee *driftingFor(const PlatformEngagement &report, const QString &menteeId)
{
    for (const DriftingMentee &d : report.driftingMentees)
        if (d.mentee.id == menteeId) return &d;
    return nullptr;
}

QStringList menteeNames(const MentorAnalytics &analytics)
{
    QStringList names;
    for (const MentorMenteeStat &line : analytics.mentees)
        names << line.mentee.name;
    return names;
}

} // namespace

// Qt Test calls the private slots one after the other. A slot with a partner ending in _data runs
// once for each row of that partner. Each test builds its own fixture set and repository, so no
// state passes from one test or row to the next.
class MockAnalyticsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- who may call
    void reportsRefuseTheWrongViewers_data();
    void reportsRefuseTheWrongViewers();
    void reportsCountTheWholeSetInTheEmptyScenario();

    // --- the shared rules
    void attentionReasonsAgreeInEveryReport_data();
    void attentionReasonsAgreeInEveryReport();
    void attentionForAMentorLooksOnlyAtThatMentorsSessions();
    void attendanceRateRoundsHalvesUp_data();
    void attendanceRateRoundsHalvesUp();
    void attendanceCountsJoinTimesAndMinutesOfCompletedSessions();

    // --- the platform report
    void pairsMeetTheGoalWithThreeCompletedInNinetyDays();
    void staleRequestsAreOldestFirstAndListedUpToTwenty();
    void neverBookedAppliesToActiveMenteesOlderThanFourteenDays_data();
    void neverBookedAppliesToActiveMenteesOlderThanFourteenDays();
    void driftingMenteesAreOrderedByLastCompletedSession();
    void driftingMenteesAreListedUpToTwentyFiveButAllCounted();
    void mentorLinesCountLiveSessionsAndSortByWaitingThenMissed();
    void mentorLinesConsiderTheFirstHundredActiveMentorsByName();
    void weeklyActivityHasEightUtcWeeksEndingWithTheCurrentOne();
    void weeksBeginOnTheUtcMonday_data();
    void weeksBeginOnTheUtcMonday();

    // --- a mentor's analytics
    void mentorAnalyticsDescribeEachMenteeOfTheLiveSessions();
    void mentorAnalyticsSummaryTotalsTheMentorsSessionsAndRatings();

    // --- a mentee's progress
    void menteeProgressCoversEveryMentorForAnAdministrator();
    void menteeProgressCoversOnlyTheViewingMentorsSessions();
    void helpRequestsListTheTenNewestRequests();
    void cohortProgressCountsOutcomesLogsAndUnloggedSessions();

    // --- the demo data set
    void demoDataReports();
};

// --- who may call ----------------------------------------------------------------------------

void MockAnalyticsTest::reportsRefuseTheWrongViewers_data()
{
    // An empty viewer means that nobody signs in. Each row must give its values in the order of
    // these columns. The kind separates a missing sign-in (AuthFailure) from a signed-in user who
    // may not see the report (RuleViolation), so a row fails when the right text comes with the
    // wrong type of error.
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("menteeId");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("platform, signed out")
        << "platform" << QString() << QString() << "AuthFailure" << kSignIn;
    QTest::newRow("platform, mentor")
        << "platform" << kMentor << QString() << "RuleViolation" << kAdminsOnly;
    QTest::newRow("platform, mentee")
        << "platform" << kMentee << QString() << "RuleViolation" << kAdminsOnly;
    QTest::newRow("analytics, signed out")
        << "analytics" << QString() << QString() << "AuthFailure" << kSignIn;
    QTest::newRow("analytics, mentee")
        << "analytics" << kMentee << QString() << "RuleViolation" << kMentorsOnly;
    QTest::newRow("analytics, admin")
        << "analytics" << kAdmin << QString() << "RuleViolation" << kMentorsOnly;
    QTest::newRow("progress, signed out")
        << "progress" << QString() << kMentee << "AuthFailure" << kSignIn;
    // A mentee is refused even their own progress, since the role is what decides here.
    QTest::newRow("progress, the mentee")
        << "progress" << kMentee << kMentee << "RuleViolation" << kViewersOnly;
    // The other mentor's only session with the mentee is cancelled.
    QTest::newRow("progress, mentor without a live session")
        << "progress" << kOtherMentor << kMentee << "RuleViolation" << kOwnMentees;
    // For a mentor, another mentor's id and an unknown id give the same refusal as a mentee they
    // have no live session with. Only the administrator, who may see every mentee, is told that
    // the id is not a mentee's.
    QTest::newRow("progress, mentor asking for a mentor")
        << "progress" << kMentor << kOtherMentor << "RuleViolation" << kOwnMentees;
    QTest::newRow("progress, mentor asking for nobody")
        << "progress" << kMentor << kUnknown << "RuleViolation" << kOwnMentees;
    QTest::newRow("progress, admin asking for a mentor")
        << "progress" << kAdmin << kMentor << "RuleViolation"
        << "Mentee not found.";
    QTest::newRow("progress, admin asking for nobody")
        << "progress" << kAdmin << kUnknown << "RuleViolation"
        << "Mentee not found.";
}

void MockAnalyticsTest::reportsRefuseTheWrongViewers()
{
    QFETCH(QString, report);
    QFETCH(QString, viewer);
    QFETCH(QString, menteeId);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    FixtureSet set = people();
    // The completed session gives kMentor a live session with the mentee, so the refusals in
    // kMentor's rows come from the requested id and not from a mentor without mentees. The
    // cancelled one is all that links kOtherMentor to the mentee, and it does not open the
    // progress report.
    set.sessions << completed(1, 3 * kDay, 5 * kDay)
                 << session(2, SessionStatus::cancelled, kNow.addDays(2), ago(kDay), kOtherMentor,
                        kMentee);
    Demo demo(std::move(set));
    if (!viewer.isEmpty()) demo.repo.signInAs(viewer);
    std::exception_ptr error;
    // Exactly one of the three conditions holds in each row. A report name that matches none would
    // leave error null, and the comparison of the kind below would then have no failure to
    // describe.
    if (report == QLatin1String("platform")) error = taskError(demo.repo.platformEngagement());
    if (report == QLatin1String("analytics")) error = taskError(demo.repo.myMenteeAnalytics());
    if (report == QLatin1String("progress")) error = taskError(demo.repo.menteeProgress(menteeId));
    QCOMPARE(failureKind(error), kind);
    QCOMPARE(friendlyError(error), message);
}

// The empty scenario must not empty the reports: the one completed session has to appear in the
// platform report, in the mentor's analytics and in the mentee's progress alike.
void MockAnalyticsTest::reportsCountTheWholeSetInTheEmptyScenario()
{
    FixtureSet set = people();
    set.sessions << completed(1, 3 * kDay, 5 * kDay);
    Demo demo(std::move(set), kNow, MockScenario::empty);
    QCOMPARE(demo.platform().attendance.attended, 1);
    QCOMPARE(demo.analyticsAs(kMentor).summary.completed, 1);
    QCOMPARE(demo.progressAs(kMentor).sessions.completed, 1);
}

// --- the shared rules ------------------------------------------------------------------------

void MockAnalyticsTest::attentionReasonsAgreeInEveryReport_data()
{
    // The rows pin down three rules and their limits. A mentee is inactive when the first request
    // is more than 14 days old, nothing was completed within the last 14 days and nothing is
    // upcoming. A no-show counts for less than 30 days. A pending request waits too long after
    // more than 48 hours. The rows near a limit differ by a day or by one second.
    QTest::addColumn<QList<Session>>("sessions");
    QTest::addColumn<Reasons>("reasons");
    const Reasons none;
    const Reasons inactive { AttentionReason::inactive };
    const Reasons missedOnly { AttentionReason::missedSession };
    const Reasons waiting { AttentionReason::requestWaiting };
    // It starts in 23 hours and ends in 24, so it is upcoming. The no-show rows need it: their
    // first requests are 29 to 33 days old and nothing was completed, so without it most of them
    // would also report inactive and hide what is being tested.
    const Session tomorrow = confirmedEnding(9, kDay, kDay); // keeps a mentee from being inactive

    QTest::newRow("first request 15 days ago, last completed 15 days ago")
        << QList<Session> { completed(1, 15 * kDay, 15 * kDay) } << inactive;
    QTest::newRow("completed 13 days ago")
        << QList<Session> { completed(1, 13 * kDay, 15 * kDay) } << none;
    // The limit itself is already too old: a completion exactly 14 days ago no longer counts as
    // recent, while one 13 days ago does. The first request, at 15 days, is old enough in both
    // rows, so the completion alone decides.
    QTest::newRow("completed exactly 14 days ago")
        << QList<Session> { completed(1, 14 * kDay, 15 * kDay) } << inactive;
    // Without an end, the scheduled start dates the completion: 13 days ago is recent, 15 days ago
    // is not. The list in each row holds a copy of the session, so changing scheduledOnly for the
    // second row leaves the first one as it was.
    Session scheduledOnly = completed(1, 13 * kDay, 15 * kDay);
    scheduledOnly.endedAt.reset();
    scheduledOnly.scheduledAt = ago(13 * kDay);
    QTest::newRow("done at the scheduled time without an end")
        << QList<Session> { scheduledOnly } << none;
    scheduledOnly.scheduledAt = ago(15 * kDay);
    QTest::newRow("scheduled 15 days ago without an end")
        << QList<Session> { scheduledOnly } << inactive;
    // Here the limit falls the other way: a first request exactly 14 days old is not yet old
    // enough, and one more second makes the mentee inactive. The confirmed session ended two days
    // ago, so it is neither upcoming nor completed and does not affect the result.
    QTest::newRow("first request exactly 14 days ago")
        << QList<Session> { confirmedEnding(1, -2 * kDay, 14 * kDay) } << none;
    QTest::newRow("first request 14 days and a second ago")
        << QList<Session> { confirmedEnding(1, -2 * kDay, 14 * kDay + 1) } << inactive;
    // An end equal to the current time still counts as upcoming: the session starts an hour before
    // kNow and ends at kNow. With the end one second earlier, the completion 20 days ago is all
    // that is left and the mentee is inactive.
    QTest::newRow("a confirmed session ending exactly now is upcoming")
        << QList<Session> { completed(1, 20 * kDay, 20 * kDay), confirmedEnding(2, 0, 3 * kDay) }
        << none;
    QTest::newRow("a confirmed session that ended a second ago is not")
        << QList<Session> { completed(1, 20 * kDay, 20 * kDay), confirmedEnding(2, -1, 3 * kDay) }
        << inactive;
    // Being in progress is enough to be upcoming; no scheduled time is needed.
    QTest::newRow("in progress without a time is upcoming")
        << QList<Session> { completed(1, 20 * kDay, 20 * kDay),
               session(2, SessionStatus::inProgress, std::nullopt, ago(kDay)) }
        << none;
    QTest::newRow("a pending request is not upcoming")
        << QList<Session> { completed(1, 20 * kDay, 20 * kDay), pendingRequest(2, kHour) }
        << inactive;
    // The 30 days run strictly: at 29 days the no-show still counts, at exactly 30 days it no
    // longer does.
    QTest::newRow("no-show 29 days ago")
        << QList<Session> { missed(1, 29 * kDay, 31 * kDay), tomorrow } << missedOnly;
    QTest::newRow("no-show 31 days ago")
        << QList<Session> { missed(1, 31 * kDay, 33 * kDay), tomorrow } << none;
    QTest::newRow("no-show exactly 30 days ago")
        << QList<Session> { missed(1, 30 * kDay, 33 * kDay), tomorrow } << none;
    // Without a scheduled time the no-show is dated by its creation time, and with neither it is
    // dated now. The last case falls within the 30 days and is therefore reported.
    QTest::newRow("no-show without a time, requested 29 days ago")
        << QList<Session> { missed(1, std::nullopt, 29 * kDay), tomorrow } << missedOnly;
    QTest::newRow("no-show without a time, requested 31 days ago")
        << QList<Session> { missed(1, std::nullopt, 31 * kDay), tomorrow } << none;
    QTest::newRow("no-show without any time counts as now")
        << QList<Session> { missed(1, std::nullopt, std::nullopt), tomorrow } << missedOnly;
    QTest::newRow("request exactly 48 hours old")
        << QList<Session> { pendingRequest(1, 48 * kHour) } << none;
    QTest::newRow("request 48 hours and a second old")
        << QList<Session> { pendingRequest(1, 48 * kHour + 1) } << waiting;
    // The age of such a request is unknown, so it is never treated as waiting too long.
    QTest::newRow("request without a creation time")
        << QList<Session> { pendingRequest(1, std::nullopt) } << none;
    // The request is five days old, well over 48 hours, but the session is already confirmed. Age
    // alone does not make a request wait.
    Session oldConfirmed = confirmedEnding(1, kDay, 5 * kDay);
    QTest::newRow("only pending requests wait") << QList<Session> { oldConfirmed } << none;
    // The sessions are given in the reverse order of the expected reasons, which shows that the
    // order of the result follows the rules and not the data. The first request is the no-show's,
    // 27 days ago; the last completion was 20 days ago; the pending request is 72 hours old.
    QTest::newRow("all three, in order")
        << QList<Session> { pendingRequest(1, 3 * kDay), missed(2, 25 * kDay, 27 * kDay),
               completed(3, 20 * kDay, 22 * kDay) }
        << Reasons { AttentionReason::inactive, AttentionReason::missedSession,
               AttentionReason::requestWaiting };
    // If the cancelled session counted, its request 30 days ago would be the first one and the
    // mentee would be inactive. Without it the first request is one day old.
    QTest::newRow("cancelled sessions play no part") << QList<Session> { pendingRequest(1, kDay),
        session(2, SessionStatus::cancelled, ago(25 * kDay), ago(30 * kDay)) }
                                                     << none;
}

// Sends one list of sessions through the mentor's analytics, the mentee's progress for both kinds
// of viewer, and the platform report, and expects the same reasons from each. This works because
// the sessions in every row belong to the one pair, so a mentor's scope and the whole platform see
// the same data. Each row needs a session that is not cancelled, or the mentor would have no line
// to look at.
void MockAnalyticsTest::attentionReasonsAgreeInEveryReport()
{
    QFETCH(QList<Session>, sessions);
    QFETCH(Reasons, reasons);
    FixtureSet set = people();
    set.sessions = sessions;
    Demo demo(std::move(set));

    const MentorAnalytics analytics = demo.analyticsAs(kMentor);
    QCOMPARE(analytics.mentees.size(), 1);
    QCOMPARE(analytics.mentees[0].reasons, reasons);
    QCOMPARE(analytics.mentees[0].needsAttention(), !reasons.isEmpty());
    QCOMPARE(analytics.summary.needingAttention, reasons.isEmpty() ? 0 : 1);
    QCOMPARE(demo.progressAs(kMentor).reasons, reasons);
    QCOMPARE(demo.progressAs(kAdmin).reasons, reasons);

    const PlatformEngagement report = demo.platform();
    // The set holds a single mentee, so the count can only be 0 or 1. A missing entry is the right
    // result in rows without reasons, which is why the pointer is compared first and followed only
    // when it is set.
    QCOMPARE(report.driftingCount, reasons.isEmpty() ? 0 : 1);
    const DriftingMentee *drifting = driftingFor(report, kMentee);
    QCOMPARE(drifting != nullptr, !reasons.isEmpty());
    if (drifting) QCOMPARE(drifting->reasons, reasons);
    // No row has more than one pending request over 48 hours old, so the number of waiting
    // requests equals the presence of the reason.
    QCOMPARE(report.waitingTooLong, reasons.contains(AttentionReason::requestWaiting) ? 1 : 0);
}

// The two scopes give different answers for one mentee. For kMentor the last completion was 20
// days ago and the first request 22 days ago, so the mentee is inactive. The administrator and the
// platform report also see the session completed two days ago with the other mentor, so to them
// nothing is wrong.
void MockAnalyticsTest::attentionForAMentorLooksOnlyAtThatMentorsSessions()
{
    FixtureSet set = people();
    // An old completed session with the mentor, a recent one with the other mentor.
    set.sessions << completed(1, 20 * kDay, 22 * kDay)
                 << completed(2, 2 * kDay, 3 * kDay, kOtherMentor);
    Demo demo(std::move(set));
    QCOMPARE(demo.analyticsAs(kMentor).mentees[0].reasons, Reasons { AttentionReason::inactive });
    QCOMPARE(demo.analyticsAs(kOtherMentor).mentees[0].reasons, Reasons());
    QCOMPARE(demo.progressAs(kMentor).reasons, Reasons { AttentionReason::inactive });
    QCOMPARE(demo.progressAs(kAdmin).reasons, Reasons());
    QCOMPARE(demo.platform().driftingCount, 0);
}

// The rate is a whole percentage of the sessions held. 2 of 3 is 66.7 and becomes 67; 1 of 8 is
// 12.5 and becomes 13; 5 of 8 is 62.5 and becomes 63; 1 of 200 is 0.5 and becomes 1. Rounding
// halves to the even number would give 12, 62 and 0. With nothing held there is no rate, which is
// not the same as 0 percent when every session was missed.
void MockAnalyticsTest::attendanceRateRoundsHalvesUp_data()
{
    QTest::addColumn<int>("attended");
    QTest::addColumn<int>("missedCount");
    QTest::addColumn<std::optional<qint64>>("rate");
    QTest::newRow("nothing held") << 0 << 0 << std::optional<qint64>();
    QTest::newRow("2 of 3") << 2 << 1 << std::optional<qint64>(67);
    QTest::newRow("1 of 8") << 1 << 7 << std::optional<qint64>(13);
    QTest::newRow("5 of 8, a half") << 5 << 3 << std::optional<qint64>(63);
    QTest::newRow("1 of 200, a half") << 1 << 199 << std::optional<qint64>(1);
    QTest::newRow("all missed") << 0 << 3 << std::optional<qint64>(0);
    QTest::newRow("all attended") << 3 << 0 << std::optional<qint64>(100);
}

void MockAnalyticsTest::attendanceRateRoundsHalvesUp()
{
    QFETCH(int, attended);
    QFETCH(int, missedCount);
    QFETCH(std::optional<qint64>, rate);
    FixtureSet set = people();
    int n = 0;
    for (int i = 0; i < attended; ++i)
        set.sessions << completed(++n, (i + 1) * kHour, 2 * kDay);
    for (int i = 0; i < missedCount; ++i)
        set.sessions << missed(++n, 2 * kDay, 3 * kDay);
    // A confirmed session is not held, so it leaves the rate alone. In the row with nothing held
    // it is the mentor's only live session; without it the mentee would have no line and the
    // access to mentees[0] below would go out of range.
    set.sessions << session(
        ++n, SessionStatus::confirmed, kNow.addDays(1), ago(kDay)); // keeps the mentor's line
    Demo demo(std::move(set));

    const PlatformEngagement report = demo.platform();
    QCOMPARE(report.attendance.attended, attended);
    QCOMPARE(report.attendance.missed, missedCount);
    QCOMPARE(report.attendance.held, attended + missedCount);
    QCOMPARE(report.attendance.rate, rate);
    const MentorAnalytics analytics = demo.analyticsAs(kMentor);
    QCOMPARE(analytics.summary.attendanceRate, rate);
    QCOMPARE(analytics.mentees[0].attendanceRate, rate);
    QCOMPARE(demo.progressAs(kAdmin).attendance.rate, rate);
}

// Held sessions are the completed ones and the no-shows. Only completed ones with at least one
// join time are tracked, and an absence is counted there when one side did not join. A completed
// session without join times says nothing about absence, and neither does the no-show, although
// its mentor joined. The cancelled session has an end and join times but counts nowhere.
void MockAnalyticsTest::attendanceCountsJoinTimesAndMinutesOfCompletedSessions()
{
    FixtureSet set = people();
    Session both = completed(1, 2 * kDay, 3 * kDay);
    Session mentorOnly = completed(2, 3 * kDay, 4 * kDay);
    mentorOnly.menteeJoinedAt.reset();
    mentorOnly.durationMinutes = 45;
    Session menteeOnly = completed(3, 4 * kDay, 5 * kDay);
    menteeOnly.mentorJoinedAt.reset();
    menteeOnly.durationMinutes = 30;
    Session untracked = completed(4, 5 * kDay, 6 * kDay);
    untracked.mentorJoinedAt.reset();
    untracked.menteeJoinedAt.reset();
    untracked.durationMinutes = 90;
    Session noShow = missed(5, 6 * kDay, 7 * kDay);
    noShow.mentorJoinedAt = noShow.scheduledAt;
    Session cancelled = completed(6, 7 * kDay, 8 * kDay);
    cancelled.status = SessionStatus::cancelled;
    set.sessions << both << mentorOnly << menteeOnly << untracked << noShow << cancelled
                 << pendingRequest(7, kHour);
    Demo demo(std::move(set));

    // Five held are four completed and one no-show, so the rate is 4 of 5, or 80. Tracked are
    // both, mentorOnly and menteeOnly. The minutes are 60 for `both`, which has no duration of its
    // own, plus 45, 30 and 90.
    const AttendanceStats platform = demo.platform().attendance;
    QCOMPARE(platform.held, 5);
    QCOMPARE(platform.attended, 4);
    QCOMPARE(platform.missed, 1);
    QCOMPARE(platform.rate, 80);
    QCOMPARE(platform.tracked, 3);
    QCOMPARE(platform.menteeAbsent, 1);
    QCOMPARE(platform.mentorAbsent, 1);
    QCOMPARE(platform.minutes, 225);

    // The mentee's own report leaves the minutes to its session counts.
    const MenteeProgress progress = demo.progressAs(kAdmin);
    QCOMPARE(progress.attendance.attended, 4);
    QCOMPARE(progress.attendance.tracked, 3);
    QCOMPARE(progress.attendance.minutes, 0);
    QCOMPARE(progress.sessions.minutes, 225);
    QCOMPARE(demo.analyticsAs(kMentor).summary.minutes, 225);
}

// --- the platform report ---------------------------------------------------------------------

void MockAnalyticsTest::pairsMeetTheGoalWithThreeCompletedInNinetyDays()
{
    // A pair is a mentor and a mentee with at least one session that is not cancelled, and it
    // meets the goal with three completions in the last 90 days. The set holds one pair that meets
    // it, two that miss it by one completion each, a pair with only a request, and two people
    // joined only by a cancelled session. That makes four pairs, one of which has met the goal.
    FixtureSet set = people();
    set.profiles << person(kOtherMentee, UserRole::mentee, QStringLiteral("Ayesha Patel"))
                 << person(kThirdMentee, UserRole::mentee, QStringLiteral("Zodwa Zulu"));
    // The mentor and the mentee: three in the window, the last one by its end, not its start.
    Session endedLate = completed(3, 89 * kDay, 95 * kDay);
    // The start is moved to 92 days ago, outside the window, while the end stays at 89 days,
    // inside it. The pair reaches three only if the completion is dated by its end.
    endedLate.scheduledAt = ago(92 * kDay);
    set.sessions << completed(1, 10 * kDay, 12 * kDay) << completed(2, 20 * kDay, 22 * kDay)
                 << endedLate;
    // The mentor and the second mentee: one of three done 91 days ago.
    set.sessions << completed(4, 10 * kDay, 12 * kDay, kMentor, kOtherMentee)
                 << completed(5, 20 * kDay, 22 * kDay, kMentor, kOtherMentee)
                 << completed(6, 91 * kDay, 92 * kDay, kMentor, kOtherMentee);
    // The other mentor and the mentee: one of three done exactly 90 days ago.
    set.sessions << completed(7, 10 * kDay, 12 * kDay, kOtherMentor)
                 << completed(8, 20 * kDay, 22 * kDay, kOtherMentor)
                 << completed(9, 90 * kDay, 92 * kDay, kOtherMentor);
    // A pair with only a request, and one with only a cancelled session (no pair).
    set.sessions << pendingRequest(10, kHour, kOtherMentor, kOtherMentee)
                 << session(11, SessionStatus::cancelled, kNow.addDays(2), ago(kDay), kOtherMentor,
                        kThirdMentee);
    Demo demo(std::move(set));

    const PlatformEngagement report = demo.platform();
    QCOMPARE(report.pairs, 4);
    QCOMPARE(report.pairsMet, 1);
    QCOMPARE(report.northStar.target, 3);
    QCOMPARE(report.northStar.windowDays, 90);
    // The platform report fills in the goal's target and window but leaves this count at 0,
    // although seven completions lie in the window. Progress towards the goal belongs to pairs,
    // which pairs and pairsMet report.
    QCOMPARE(report.northStar.completedInWindow, 0);

    const MentorAnalytics analytics = demo.analyticsAs(kMentor);
    QCOMPARE(lineFor(analytics, kMentee)->inWindow, 3);
    QCOMPARE(lineFor(analytics, kOtherMentee)->inWindow, 2);
    QCOMPARE(analytics.summary.northStarMet, 1);
    QCOMPARE(analytics.summary.northStarTarget, 3);
    QCOMPARE(lineFor(demo.analyticsAs(kOtherMentor), kMentee)->inWindow, 2);

    const MenteeProgress admin = demo.progressAs(kAdmin);
    // For the administrator the count covers the mentee's sessions with all mentors: 3 with
    // kMentor and 2 with the other one. A mentor gets only their own, which is 3 below.
    QCOMPARE(admin.northStar.completedInWindow, 5);
    QCOMPARE(admin.northStar.target, 3);
    QCOMPARE(admin.northStar.windowDays, 90);
    QCOMPARE(demo.progressAs(kMentor).northStar.completedInWindow, 3);
}

// The list must be sorted before it is cut, so that the requests left out are the ones that have
// waited least, here 21 and 22. The counts are not cut: 22 requests are too old, and the one at 47
// hours makes 23 that are pending.
void MockAnalyticsTest::staleRequestsAreOldestFirstAndListedUpToTwenty()
{
    FixtureSet set = people();
    // Sessions 1 and 2 waited 78½ hours (equal times: by id), 3 to 22 from 75½ down to 56½.
    for (int n = 22; n >= 1; --n) {
        // Numbers 1 and 2 both get 30 extra hours. From 3 on the extra falls by an hour each time:
        // 27 for number 3, 10 for number 20, 8 for number 22. Since the loop runs from 22 down to
        // 1, the requests are added youngest first, and the expected order can come only from
        // sorting.
        const qint64 extraHours = n <= 2 ? 30 : 30 - n;
        set.sessions << pendingRequest(
            n, 48 * kHour + 30 * 60 + extraHours * kHour, n % 2 ? kMentor : kOtherMentor);
    }
    set.sessions << pendingRequest(23, 47 * kHour, kOtherMentor) // waiting, not too long
                 << session(24, SessionStatus::confirmed, kNow.addDays(1), ago(9 * kDay));
    Demo demo(std::move(set));

    const PlatformEngagement report = demo.platform();
    QCOMPARE(report.waitingRequests, 23);
    QCOMPARE(report.waitingTooLong, 22);
    QCOMPARE(report.staleRequests.size(), 20);
    QStringList notes;
    for (const StaleRequest &r : report.staleRequests)
        notes << *r.note;
    QStringList expected;
    for (int n = 1; n <= 20; ++n)
        expected << QStringLiteral("Note %1").arg(n);
    QCOMPARE(notes, expected);

    const StaleRequest &first = report.staleRequests[0];
    // The request has waited 78 hours and 30 minutes, and the hours are rounded down to 78. In the
    // same way the twentieth request, at 58 hours and 30 minutes, shows 58.
    QCOMPARE(first.requestedAt, ago(78 * kHour + 30 * 60));
    QCOMPARE(first.waitingHours, 78);
    QCOMPARE(first.mentee.id, kMentee);
    QCOMPARE(first.mentee.name, QStringLiteral("Lerato Nkosi"));
    QCOMPARE(first.mentee.photoUrl, std::nullopt); // id and name only
    QCOMPARE(first.mentee.institution, std::nullopt);
    QCOMPARE(first.mentor.id, kMentor);
    QCOMPARE(first.mentor.name, QStringLiteral("Thandi Mokoena"));
    QCOMPARE(report.staleRequests[1].mentor.name, QStringLiteral("Sipho Dlamini"));
    QCOMPARE(report.staleRequests[19].waitingHours, 58);
}

// A mentee is never booked when they are active, joined more than 14 days ago and have no session
// other than cancelled ones. Each row changes one of these conditions. Exactly 14 days is still
// too early, and without a creation time the age cannot be judged, so the mentee is not listed.
void MockAnalyticsTest::neverBookedAppliesToActiveMenteesOlderThanFourteenDays_data()
{
    QTest::addColumn<std::optional<qint64>>("joinedAgo");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("liveRequest");
    QTest::addColumn<bool>("listed");
    QTest::newRow("joined 20 days ago, only cancelled")
        << std::optional<qint64>(20 * kDay) << true << false << true;
    QTest::newRow("joined 10 days ago")
        << std::optional<qint64>(10 * kDay) << true << false << false;
    QTest::newRow("joined exactly 14 days ago")
        << std::optional<qint64>(14 * kDay) << true << false << false;
    QTest::newRow("joined 14 days and a second ago")
        << std::optional<qint64>(14 * kDay + 1) << true << false << true;
    QTest::newRow("no creation time") << std::optional<qint64>() << true << false << false;
    QTest::newRow("verified, not active")
        << std::optional<qint64>(20 * kDay) << false << false << false;
    QTest::newRow("with a fresh request")
        << std::optional<qint64>(20 * kDay) << true << true << false;
}

void MockAnalyticsTest::neverBookedAppliesToActiveMenteesOlderThanFourteenDays()
{
    QFETCH(std::optional<qint64>, joinedAgo);
    QFETCH(bool, active);
    QFETCH(bool, liveRequest);
    QFETCH(bool, listed);
    FixtureSet set = people();
    // This is a reference to the mentee inside the set, so the edits must be made before the set
    // is moved into Demo. It relies on people() adding the mentee last.
    Profile &mentee = set.profiles.last();
    mentee.createdAt = joinedAgo ? std::optional(ago(*joinedAgo)) : std::nullopt;
    if (!active) mentee.status = ProfileStatus::verified;
    set.sessions << session(1, SessionStatus::cancelled, kNow.addDays(2), ago(kDay));
    // The request is an hour old, so it ends the state of never having booked without giving
    // another reason such as a long wait.
    if (liveRequest) set.sessions << pendingRequest(2, kHour);
    Demo demo(std::move(set));

    const PlatformEngagement report = demo.platform();
    QCOMPARE(report.activeMentees, active ? 1 : 0);
    QCOMPARE(report.driftingCount, listed ? 1 : 0);
    // In these rows the list is empty, so reading its first entry would go out of range.
    if (!listed) return;
    const DriftingMentee &drifting = report.driftingMentees[0];
    QCOMPARE(drifting.reasons, Reasons { AttentionReason::neverBooked });
    QCOMPARE(drifting.lastCompletedAt, std::nullopt);
    QCOMPARE(drifting.mentee.id, kMentee);
    QCOMPARE(drifting.mentee.name, QStringLiteral("Lerato Nkosi"));
    QCOMPARE(drifting.mentee.photoUrl, QStringLiteral("https://img.example/lerato.png"));
    QCOMPARE(drifting.mentee.institution, std::nullopt); // id, name and photo only
}

// Mentees without a completed session come first, ordered by name, and then the others with the
// oldest completion first. The profiles are added in a different order. The mentee with the
// no-show joined five days ago and has sessions, so the missed session is the only reason, yet
// without a completion the entry stands among those who never booked.
void MockAnalyticsTest::driftingMenteesAreOrderedByLastCompletedSession()
{
    FixtureSet set = people();
    set.profiles << person(kOtherMentee, UserRole::mentee, QStringLiteral("Ayesha Patel"))
                 << person(kThirdMentee, UserRole::mentee, QStringLiteral("Zodwa Zulu"),
                        ProfileStatus::active, ago(30 * kDay))
                 << person(profileId("a1000000", 4), UserRole::mentee,
                        QStringLiteral("Bongani Sithole"), ProfileStatus::active, ago(30 * kDay))
                 << person(
                        profileId("a1000000", 5), UserRole::mentee, QStringLiteral("Amahle Dube"));
    // Inactive: the mentee completed 20 days ago, Ayesha 30 days ago. Zodwa and Bongani never
    // booked; Amahle has a no-show but never completed.
    set.sessions << completed(1, 20 * kDay, 22 * kDay)
                 << completed(2, 30 * kDay, 32 * kDay, kMentor, kOtherMentee)
                 << session(3, SessionStatus::noShow, ago(5 * kDay), ago(7 * kDay), kOtherMentor,
                        profileId("a1000000", 5))
                 << session(4, SessionStatus::confirmed, kNow.addDays(2), ago(7 * kDay),
                        kOtherMentor, profileId("a1000000", 5));
    Demo demo(std::move(set));

    const PlatformEngagement report = demo.platform();
    QStringList names;
    for (const DriftingMentee &d : report.driftingMentees)
        names << d.mentee.name;
    QCOMPARE(names,
        QStringList(
            { "Amahle Dube", "Bongani Sithole", "Zodwa Zulu", "Ayesha Patel", "Lerato Nkosi" }));
    QCOMPARE(report.driftingMentees[0].reasons, Reasons { AttentionReason::missedSession });
    QCOMPARE(report.driftingMentees[3].lastCompletedAt, ago(30 * kDay));
    QCOMPARE(report.driftingMentees[4].lastCompletedAt, ago(20 * kDay));
    QCOMPARE(report.driftingMentees[4].reasons, Reasons { AttentionReason::inactive });
    QCOMPARE(report.activeMentees, 5);
}

// The count covers all 30, while the list is sorted by name and then cut to 25. The numbers in the
// names are padded to two digits because names sort as text: without padding "Mentee 10" would
// come before "Mentee 2". Adding the profiles from 30 down to 1 keeps the order of insertion from
// giving the right answer by chance.
void MockAnalyticsTest::driftingMenteesAreListedUpToTwentyFiveButAllCounted()
{
    FixtureSet set = people();
    for (int n = 30; n >= 1; --n)
        set.profiles << person(profileId("a1000000", 100 + n), UserRole::mentee,
            QStringLiteral("Mentee %1").arg(n, 2, 10, QLatin1Char('0')), ProfileStatus::active,
            ago(20 * kDay));
    Demo demo(std::move(set));
    const PlatformEngagement report = demo.platform();
    QCOMPARE(report.activeMentees, 31);
    QCOMPARE(report.driftingCount, 30); // the first mentee joined only 5 days ago
    QCOMPARE(report.driftingMentees.size(), 25);
    QCOMPARE(report.driftingMentees.first().mentee.name, QStringLiteral("Mentee 01"));
    QCOMPARE(report.driftingMentees.last().mentee.name, QStringLiteral("Mentee 25"));
}

// Mentors are sorted by the number of requests waiting too long, then by missed sessions, both
// with the highest first, and then by name. kMentor leads with one stale request, although the
// other mentor has more no-shows, two against one. The two idle mentors are equal in both counts
// and follow by name. Verified and pending mentors get no line, because they are not active.
void MockAnalyticsTest::mentorLinesCountLiveSessionsAndSortByWaitingThenMissed()
{
    FixtureSet set = people();
    set.profiles << person(kOtherMentee, UserRole::mentee, QStringLiteral("Ayesha Patel"))
                 << person(kThirdMentee, UserRole::mentee, QStringLiteral("Zodwa Zulu"))
                 << person(
                        profileId("a2000000", 3), UserRole::mentor, QStringLiteral("Bheki Ndlovu"))
                 << person(profileId("a2000000", 4), UserRole::mentor, QStringLiteral("Anele Zulu"))
                 << person(profileId("a2000000", 5), UserRole::mentor,
                        QStringLiteral("Verified Mentor"), ProfileStatus::verified)
                 << person(profileId("a2000000", 6), UserRole::mentor,
                        QStringLiteral("Pending Mentor"), ProfileStatus::pending);
    // Thandi: two mentees completed, one missed, a stale and a fresh request, a cancellation.
    set.sessions << completed(1, 5 * kDay, 7 * kDay)
                 << completed(2, 10 * kDay, 12 * kDay, kMentor, kOtherMentee)
                 << missed(3, 8 * kDay, 9 * kDay)
                 << pendingRequest(4, 3 * kDay, kMentor, kOtherMentee) << pendingRequest(5, kHour)
                 << session(6, SessionStatus::cancelled, kNow.addDays(1), ago(kDay), kMentor,
                        kThirdMentee);
    // Sipho: two no-shows.
    set.sessions << session(7, SessionStatus::noShow, ago(3 * kDay), ago(5 * kDay), kOtherMentor)
                 << session(8, SessionStatus::noShow, ago(4 * kDay), ago(6 * kDay), kOtherMentor);
    // Ratings of Thandi's sessions by their mentees, whatever the status: 5, 4, 4, 4 → 4.3.
    // Her own rating and a rating by someone who is not the session's mentee never count.
    set.feedback << rating(1, sessionId(1), kMentee, 5) << rating(2, sessionId(2), kOtherMentee, 4)
                 << rating(3, sessionId(3), kMentee, 4) << rating(4, sessionId(4), kOtherMentee, 4)
                 << rating(5, sessionId(1), kMentor, 1) << rating(6, sessionId(2), kMentee, 1)
                 << rating(7, sessionId(7), kMentee, 2);
    Demo demo(std::move(set));

    const QList<MentorEngagement> mentors = demo.platform().mentors;
    QStringList names;
    for (const MentorEngagement &m : mentors)
        names << m.name;
    QCOMPARE(
        names, QStringList({ "Thandi Mokoena", "Sipho Dlamini", "Anele Zulu", "Bheki Ndlovu" }));

    const MentorEngagement &thandi = mentors[0];
    QCOMPARE(thandi.id, kMentor);
    // The mentee whose only session was cancelled is not counted. Pending are both the
    // three-day-old request and the fresh one, but only the first has waited more than 48 hours.
    QCOMPARE(thandi.mentees, 2);
    QCOMPARE(thandi.completed, 2);
    QCOMPARE(thandi.noShow, 1);
    QCOMPARE(thandi.pending, 2);
    QCOMPARE(thandi.waitingTooLong, 1);
    QCOMPARE(thandi.lastCompletedAt, ago(5 * kDay));
    // The four ratings that count add up to 17, and 17 / 4 = 4.25 is rounded to one decimal, with
    // the half going up.
    QCOMPARE(thandi.averageRating, 4.3);
    QCOMPARE(mentors[1].noShow, 2);
    // Both no-shows were with the same mentee, and a mentee is counted once however many sessions
    // there are.
    QCOMPARE(mentors[1].mentees, 1);
    QCOMPARE(mentors[1].averageRating, 2.0);

    // A mentor without sessions still gets a line, with zero counts. The date and the rating are
    // absent instead of zero, so that no data cannot be taken for a bad score.
    const MentorEngagement &idle = mentors[2];
    QCOMPARE(idle.mentees, 0);
    QCOMPARE(idle.completed, 0);
    QCOMPARE(idle.noShow, 0);
    QCOMPARE(idle.pending, 0);
    QCOMPARE(idle.waitingTooLong, 0);
    QCOMPARE(idle.lastCompletedAt, std::nullopt);
    QCOMPARE(idle.averageRating, std::nullopt);
}

void MockAnalyticsTest::mentorLinesConsiderTheFirstHundredActiveMentorsByName()
{
    FixtureSet set = people();
    // The higher index is removed first. The other way round, the first removal would shift the
    // other mentor to index 1, and removing index 2 would then take out the mentee.
    set.profiles.removeAt(2); // the other mentor
    set.profiles.removeAt(1); // the mentor
    // This adds 101 mentors, one more than the report considers, from the last name to the first.
    // "Mentor 100" is the one left out, so the hundred must be chosen after sorting by name and
    // not in the order of the data.
    for (int n = 100; n >= 0; --n)
        set.profiles << person(profileId("a2000000", 100 + n), UserRole::mentor,
            QStringLiteral("Mentor %1").arg(n, 3, 10, QLatin1Char('0')));
    Demo demo(std::move(set));
    const QList<MentorEngagement> mentors = demo.platform().mentors;
    QCOMPARE(mentors.size(), 100);
    QCOMPARE(mentors.first().name, QStringLiteral("Mentor 000"));
    QCOMPARE(mentors.last().name, QStringLiteral("Mentor 099"));
}

// A week runs from Monday 00:00 UTC up to, but not including, the next Monday. The sessions sit
// right at the edges: the first instant of the oldest week counts and the second before it does
// not, the end of last Sunday belongs to last week, and the next Monday is already outside
// although the session is completed. Weeks without any activity still appear, with zeros.
void MockAnalyticsTest::weeklyActivityHasEightUtcWeeksEndingWithTheCurrentOne()
{
    FixtureSet set = people();
    // Places a session at one instant: the start for every status and, for a completed one, the
    // end as well. The instant under test is then the same whichever of the two the report reads.
    const auto doneAt = [](int n, SessionStatus status, Instant at) {
        Session s = session(n, status, at, at.addDays(-3));
        if (status == SessionStatus::completed) s.endedAt = at;
        return s;
    };
    set.sessions << doneAt(
        1, SessionStatus::completed, Instant::fromUtc(2026, 1, 19)) // first week's start
                 << doneAt(2, SessionStatus::completed,
                        Instant::fromUtc(2026, 1, 18, 23, 59, 59)) // before it
                 << doneAt(3, SessionStatus::noShow,
                        Instant::fromUtc(2026, 3, 8, 23, 59, 59, 999999)) // last Sunday
                 << doneAt(4, SessionStatus::completed, Instant::fromUtc(2026, 3, 9)) // this Monday
                 << doneAt(5, SessionStatus::completed, Instant::fromUtc(2026, 3, 16)) // next week
                 << doneAt(6, SessionStatus::cancelled, Instant::fromUtc(2026, 2, 10))
                 << doneAt(7, SessionStatus::confirmed, Instant::fromUtc(2026, 2, 10));
    // Counted by its end, not its start.
    Session late = session(8, SessionStatus::completed, Instant::fromUtc(2026, 2, 1, 10),
        Instant::fromUtc(2026, 1, 25));
    // The session starts on a Sunday and ends on the Monday after it, so counting by the start
    // would put it one week too early.
    late.endedAt = Instant::fromUtc(2026, 2, 2, 10);
    // Later today, not yet done but in the current week.
    Session tonight
        = session(9, SessionStatus::completed, Instant::fromUtc(2026, 3, 10, 20), ago(3 * kDay));
    set.sessions << late << tonight;
    Demo demo(std::move(set));

    const QList<WeeklyActivity> weekly = demo.platform().weekly;
    QCOMPARE(weekly.size(), 8);
    // Each week becomes one text of start, completed and missed, so a single comparison checks the
    // starts, the counts and the order. The current week shows 2: the session at its very start
    // and tonight's, which has no end and is dated by its start.
    QStringList got;
    for (const WeeklyActivity &w : weekly)
        got << QStringLiteral("%1 %2/%3").arg(w.weekStart.toIso()).arg(w.completed).arg(w.noShow);
    QCOMPARE(got,
        QStringList({ "2026-01-19T00:00:00.000Z 1/0", "2026-01-26T00:00:00.000Z 0/0",
            "2026-02-02T00:00:00.000Z 1/0", "2026-02-09T00:00:00.000Z 0/0",
            "2026-02-16T00:00:00.000Z 0/0", "2026-02-23T00:00:00.000Z 0/0",
            "2026-03-02T00:00:00.000Z 0/1", "2026-03-09T00:00:00.000Z 2/0" }));
}

// The current time decides which eight weeks are shown: the last one holds `now`, and the first
// begins 49 days before that one. Any time on the Sunday still belongs to the running week, and
// midnight UTC moves both ends on by seven days. The row at the new year checks that the steps
// back work across a change of year.
void MockAnalyticsTest::weeksBeginOnTheUtcMonday_data()
{
    QTest::addColumn<Instant>("now");
    QTest::addColumn<Instant>("firstWeek");
    QTest::addColumn<Instant>("lastWeek");
    QTest::newRow("Tuesday") << kNow << Instant::fromUtc(2026, 1, 19)
                             << Instant::fromUtc(2026, 3, 9);
    QTest::newRow("Sunday night") << Instant::fromUtc(2026, 3, 15, 21, 59)
                                  << Instant::fromUtc(2026, 1, 19) << Instant::fromUtc(2026, 3, 9);
    // Already Monday in South Africa, still Sunday in UTC: the UTC week holds.
    QTest::newRow("Sunday 23:00 UTC")
        << Instant::fromUtc(2026, 3, 15, 23) << Instant::fromUtc(2026, 1, 19)
        << Instant::fromUtc(2026, 3, 9);
    QTest::newRow("Monday midnight")
        << Instant::fromUtc(2026, 3, 16) << Instant::fromUtc(2026, 1, 26)
        << Instant::fromUtc(2026, 3, 16);
    QTest::newRow("across the new year")
        << Instant::fromUtc(2026, 1, 1, 12) << Instant::fromUtc(2025, 11, 10)
        << Instant::fromUtc(2025, 12, 29);
}

// The set has no sessions, so the rows also show that the weeks come from the clock alone. The
// loop checks that each week starts seven days after the one before, since the first and last
// start would not reveal a gap or a repeat between them.
void MockAnalyticsTest::weeksBeginOnTheUtcMonday()
{
    QFETCH(Instant, now);
    QFETCH(Instant, firstWeek);
    QFETCH(Instant, lastWeek);
    Demo demo(people(), now);
    const QList<WeeklyActivity> weekly = demo.platform().weekly;
    QCOMPARE(weekly.size(), 8);
    QCOMPARE(weekly.first().weekStart, firstWeek);
    QCOMPARE(weekly.last().weekStart, lastWeek);
    for (qsizetype i = 1; i < weekly.size(); ++i)
        QCOMPARE(weekly[i].weekStart, weekly[i - 1].weekStart.addDays(7));
}

// --- a mentor's analytics --------------------------------------------------------------------

FixtureSet analyticsSet()
{
    // Two tests read this set, one for the lines of the single mentees and one for the totals, so
    // a changed session or rating usually affects the expected values of both.
    FixtureSet set = people();
    Profile ayesha = person(kOtherMentee, UserRole::mentee, QStringLiteral("Ayesha Patel"));
    ayesha.institution = QStringLiteral("Wits");
    set.profiles << ayesha << person(kThirdMentee, UserRole::mentee, QStringLiteral("Zodwa Zulu"))
                 << person(
                        profileId("a1000000", 4), UserRole::mentee, QStringLiteral("Amahle Dube"));
    const QString amahle = profileId("a1000000", 4);

    // Zodwa first: a stale request, and a confirmed session without a creation time (the
    // newest, so its note is the last one).
    Session undated = session(
        1, SessionStatus::confirmed, kNow.addDays(7), std::nullopt, kMentor, kThirdMentee);
    undated.requestNote = QStringLiteral("Undated note");
    set.sessions << pendingRequest(2, 3 * kDay, kMentor, kThirdMentee) << undated;
    // Lerato: completed 10 days ago and 100 days ago (by its start), a no-show 40 days ago,
    // upcoming sessions in 2 and 5 days, a fresh request.
    Session old = session(3, SessionStatus::completed, ago(100 * kDay), ago(102 * kDay));
    // The session has no end, so its start dates it: 100 days ago, outside the 90 days of the
    // goal. It still counts as completed, and its 45 minutes count in the total.
    old.durationMinutes = 45;
    // This is the mentee's newest request, at two hours, so its note must become the last note. It
    // is planned for tomorrow, before the two upcoming sessions, which shows that a pending
    // request is not taken as the next session.
    Session fresh = pendingRequest(8, 2 * kHour);
    fresh.scheduledAt = kNow.addDays(1);
    fresh.requestNote = QStringLiteral("Latest note");
    set.sessions << completed(4, 10 * kDay, 12 * kDay) << old << missed(5, 40 * kDay, 42 * kDay)
                 << session(6, SessionStatus::confirmed, kNow.addDays(5), ago(2 * kDay))
                 << session(7, SessionStatus::inProgress, kNow.addDays(2), ago(3 * kDay)) << fresh;
    // Ayesha: completed yesterday.
    set.sessions << completed(9, kDay, 3 * kDay, kMentor, kOtherMentee);
    // Amahle: only a cancelled session with this mentor; the other mentor's sessions.
    set.sessions << session(10, SessionStatus::cancelled, kNow.addDays(3), ago(kDay), kMentor,
        amahle) << completed(11, 2 * kDay, 4 * kDay, kOtherMentor, kMentee)
                 << completed(12, 2 * kDay, 4 * kDay, kOtherMentor, amahle);

    // Matches: the newest of the pair's matches gives the cohort; one without a creation time
    // is the oldest.
    const auto match = [](int n, const QString &cohort, const QString &mentor,
                           const QString &mentee, std::optional<Instant> createdAt) {
        CohortAssignment a;
        a.id = profileId("0a400000", n);
        a.cohortId = cohort;
        a.mentorId = mentor;
        a.menteeId = mentee;
        a.createdAt = createdAt;
        return a;
    };
    // For the first pair the match made 10 days ago wins over the one made 50 days ago and over
    // the undated one, which gives cohort-b. The undated match of the second pair is the only one
    // it has and is still used. Sessions treat a missing creation time the other way, as the
    // newest.
    set.assignments << match(1, QStringLiteral("cohort-a"), kMentor, kMentee, ago(50 * kDay))
                    << match(2, QStringLiteral("cohort-b"), kMentor, kMentee, ago(10 * kDay))
                    << match(3, QStringLiteral("cohort-c"), kMentor, kMentee, std::nullopt)
                    << match(4, QStringLiteral("cohort-d"), kMentor, kOtherMentee, std::nullopt)
                    << match(5, QStringLiteral("cohort-e"), kOtherMentor, kThirdMentee, ago(kDay));

    // Ratings by the sessions' mentees, one on the cancelled session; the mentor's own rating
    // and a rating of the other mentor do not count.
    set.feedback << rating(1, sessionId(4), kMentee, 5) << rating(2, sessionId(10), amahle, 2)
                 << rating(3, sessionId(4), kMentor, 1) << rating(4, sessionId(11), kMentee, 1)
                 << rating(5, sessionId(9), kOtherMentee, 4);
    return set;
}

// The one mentee who needs attention comes first although the name is last in the alphabet. The
// line of kMentee must also ignore the session completed two days ago with the other mentor, so
// the last completion stays at 10 days.
void MockAnalyticsTest::mentorAnalyticsDescribeEachMenteeOfTheLiveSessions()
{
    Demo demo(analyticsSet());
    const MentorAnalytics analytics = demo.analyticsAs(kMentor);
    // Attention first, then by name; Amahle's only session with this mentor is cancelled.
    QCOMPARE(menteeNames(analytics), QStringList({ "Zodwa Zulu", "Ayesha Patel", "Lerato Nkosi" }));

    const MentorMenteeStat &lerato = analytics.mentees[2];
    QCOMPARE(lerato.mentee.id, kMentee);
    QCOMPARE(lerato.mentee.photoUrl, QStringLiteral("https://img.example/lerato.png"));
    QCOMPARE(lerato.mentee.institution, QStringLiteral("University of Pretoria"));
    QCOMPARE(lerato.mentee.jobTitle, std::nullopt);
    QCOMPARE(lerato.completed, 2);
    // Two completed sessions and one no-show give 66.7 percent, rounded to 67. The no-show was 40
    // days ago: it stays in the rate for good but, being older than 30 days, gives no reason for
    // attention.
    QCOMPARE(lerato.attendanceRate, 67);
    QCOMPARE(lerato.lastCompletedAt, ago(10 * kDay));
    QCOMPARE(lerato.nextAt, kNow.addDays(2)); // the pending request tomorrow is not upcoming
    QCOMPARE(lerato.inWindow, 1);
    QCOMPARE(lerato.lastNote, QStringLiteral("Latest note"));
    QCOMPARE(lerato.cohortId, QStringLiteral("cohort-b"));
    QCOMPARE(lerato.reasons, Reasons());
    QVERIFY(!lerato.needsAttention());

    const MentorMenteeStat &zodwa = analytics.mentees[0];
    QCOMPARE(zodwa.completed, 0);
    // A request and an upcoming session are not held sessions, so there is nothing to take a rate
    // of.
    QCOMPARE(zodwa.attendanceRate, std::nullopt);
    QCOMPARE(zodwa.lastCompletedAt, std::nullopt);
    QCOMPARE(zodwa.nextAt, kNow.addDays(7));
    QCOMPARE(zodwa.inWindow, 0);
    QCOMPARE(zodwa.lastNote, QStringLiteral("Undated note"));
    QCOMPARE(zodwa.cohortId, std::nullopt); // matched with the other mentor only
    QCOMPARE(zodwa.reasons, Reasons { AttentionReason::requestWaiting });

    const MentorMenteeStat &ayesha = analytics.mentees[1];
    QCOMPARE(ayesha.mentee.institution, QStringLiteral("Wits"));
    QCOMPARE(ayesha.cohortId, QStringLiteral("cohort-d"));
    QCOMPARE(ayesha.attendanceRate, 100);
}

// The totals cover only this mentor's sessions. Three completed and one no-show give 75 percent;
// the minutes are 60 + 45 + 60. No pair meets the goal, since even kMentee has just one completion
// in the window.
void MockAnalyticsTest::mentorAnalyticsSummaryTotalsTheMentorsSessionsAndRatings()
{
    Demo demo(analyticsSet());
    const MentorAnalyticsSummary summary = demo.analyticsAs(kMentor).summary;
    QCOMPARE(summary.mentees, 3);
    QCOMPARE(summary.needingAttention, 1);
    QCOMPARE(summary.completed, 3);
    QCOMPARE(summary.noShow, 1);
    QCOMPARE(summary.attendanceRate, 75);
    QCOMPARE(summary.minutes, 165);
    QCOMPARE(summary.pendingRequests, 2);
    QCOMPARE(summary.waitingTooLong, 1);
    QCOMPARE(summary.northStarMet, 0);
    QCOMPARE(summary.northStarTarget, 3);
    // The rating given on the cancelled session counts too, although that mentee has no line in
    // the analytics. Ratings depend on who wrote them and whose session it was, not on its status.
    // The average is 11 / 3, rounded to one decimal.
    QCOMPARE(summary.ratingCount, 3);
    QCOMPARE(summary.averageRating, 3.7); // 5, 2 and 4

    // A mentor without sessions gets empty figures.
    const MentorAnalytics idle = Demo(people()).analyticsAs(kOtherMentor);
    QVERIFY(idle.mentees.isEmpty());
    QCOMPARE(idle.summary.attendanceRate, std::nullopt);
    QCOMPARE(idle.summary.averageRating, std::nullopt);
    QCOMPARE(idle.summary.ratingCount, 0);
    QCOMPARE(idle.summary.northStarTarget, 3);
}

// --- a mentee's progress ---------------------------------------------------------------------

// Lerato's sessions with both mentors, chat lines in two of them and another mentee's chat.
FixtureSet progressSet()
{
    // Every figure of the progress report has something here that must be left out: the other
    // mentee's session and chat for both viewers, and the other mentor's sessions when kMentor
    // looks. Two tests check the same set from these two sides.
    FixtureSet set = people();
    set.profiles << person(kOtherMentee, UserRole::mentee, QStringLiteral("Ayesha Patel"));
    Session first = completed(1, 10 * kDay, 12 * kDay);
    // The mentee joins two minutes after the start. Being late is not being absent, so
    // menteeAbsent stays 0.
    first.menteeJoinedAt = first.scheduledAt->addSecs(120);
    Session other = completed(6, 3 * kDay, 5 * kDay, kOtherMentor);
    // Only the mentee joined this session, so it gives the one mentor absence in the
    // administrator's view. It has a duration of its own, and the total there is 60 + 45 = 105
    // minutes.
    other.durationMinutes = 45;
    other.mentorJoinedAt.reset();
    set.sessions << first << missed(2, 40 * kDay, 45 * kDay) << pendingRequest(3, 50 * kHour)
                 << session(4, SessionStatus::confirmed, kNow.addDays(2), ago(kDay))
                 << session(5, SessionStatus::cancelled, kNow.addDays(4), ago(2 * kDay)) << other
                 << session(
                        7, SessionStatus::cancelled, ago(58 * kDay), ago(60 * kDay), kOtherMentor)
                 << completed(8, 5 * kDay, 6 * kDay, kMentor, kOtherMentee);
    set.messages << line(1, sessionId(1), kMentee, ago(11 * kDay))
                 << line(2, sessionId(1), kMentor, ago(11 * kDay - 60))
                 << line(3, sessionId(1), kMentee, ago(9 * kDay))
                 << line(4, sessionId(6), kOtherMentor, ago(4 * kDay))
                 << line(5, sessionId(6), kMentee, ago(2 * kHour))
                 << line(6, sessionId(6), kOtherMentor, ago(kHour))
                 << line(7, sessionId(8), kOtherMentee, ago(kHour));
    return set;
}

// The administrator sees the mentee's seven sessions with both mentors. The request 50 hours ago
// is over the 48-hour limit and gives the only reason: the no-show is 40 days old, and the last
// completion is recent.
void MockAnalyticsTest::menteeProgressCoversEveryMentorForAnAdministrator()
{
    Demo demo(progressSet());
    const MenteeProgress progress = demo.progressAs(kAdmin);
    QVERIFY(progress.platformScope);
    QCOMPARE(progress.mentee.id, kMentee);
    QCOMPARE(progress.mentee.name, QStringLiteral("Lerato Nkosi"));
    QCOMPARE(progress.mentee.photoUrl, QStringLiteral("https://img.example/lerato.png"));
    QCOMPARE(progress.mentee.institution, QStringLiteral("University of Pretoria"));
    QCOMPARE(progress.mentee.jobTitle, std::nullopt);
    QCOMPARE(progress.reasons, Reasons { AttentionReason::requestWaiting });

    QCOMPARE(progress.sessions.completed, 2);
    QCOMPARE(progress.sessions.cancelled, 2);
    QCOMPARE(progress.sessions.minutes, 105);
    // The first date is the time of the earliest request, and cancelled sessions count for it.
    // Here it comes from the session the other mentor's pair cancelled, requested 60 days ago.
    QCOMPARE(progress.sessions.firstAt, ago(60 * kDay));
    QCOMPARE(progress.sessions.lastCompletedAt, ago(3 * kDay));
    QCOMPARE(progress.sessions.nextAt, kNow.addDays(2));

    QCOMPARE(progress.attendance.held, 3);
    QCOMPARE(progress.attendance.attended, 2);
    QCOMPARE(progress.attendance.missed, 1);
    QCOMPARE(progress.attendance.rate, 67);
    QCOMPARE(progress.attendance.tracked, 2);
    QCOMPARE(progress.attendance.menteeAbsent, 0);
    QCOMPARE(progress.attendance.mentorAbsent, 1);
    QCOMPARE(progress.northStar.completedInWindow, 2);

    QCOMPARE(progress.chat.menteeMessages, 3);
    QCOMPARE(progress.chat.mentorMessages, 3);
    QCOMPARE(progress.chat.lastMenteeMessageAt, ago(2 * kHour));
    // This is the mentee's own latest activity, their message two hours ago. The mentor's message
    // an hour ago is newer but does not count.
    QCOMPARE(progress.lastActiveAt, ago(2 * kHour));

    // Each session counts as a request for help whatever became of it, cancelled ones included.
    // Only the pending one is waiting.
    QCOMPARE(progress.help.requests, 7);
    QCOMPARE(progress.help.waiting, 1);
    QStringList ids;
    for (const HelpRequest &r : progress.help.recent)
        ids << r.sessionId;
    // The newest request comes first: 24, 48 and 50 hours ago, then 5, 12, 45 and 60 days ago. The
    // order follows the time of the request and not the planned time of the session.
    QCOMPARE(ids,
        QStringList({ sessionId(4), sessionId(5), sessionId(3), sessionId(6), sessionId(1),
            sessionId(2), sessionId(7) }));
    const HelpRequest &waiting = progress.help.recent[2];
    QCOMPARE(waiting.requestedAt, ago(50 * kHour));
    QCOMPARE(waiting.note, QStringLiteral("Note 3"));
    QCOMPARE(waiting.status, SessionStatus::pending);
    QCOMPARE(waiting.scheduledAt, kNow.addDays(3));
    QCOMPARE(waiting.mentorName, QStringLiteral("Thandi Mokoena"));
    QCOMPARE(waiting.waitingHours, 50);
    QCOMPARE(progress.help.recent[3].mentorName, QStringLiteral("Sipho Dlamini"));
    QCOMPARE(progress.help.recent[3].waitingHours, std::nullopt); // no longer pending
    QVERIFY(progress.cohorts.isEmpty());
}

// The same data from a mentor's side. Sessions 1 to 5 are in scope, so the first request is 45
// days old and the attendance is one of two, 50 percent. Only the chat of session 1 counts, with
// two lines by the mentee and one by the mentor.
void MockAnalyticsTest::menteeProgressCoversOnlyTheViewingMentorsSessions()
{
    Demo demo(progressSet());
    const MenteeProgress progress = demo.progressAs(kMentor);
    QVERIFY(!progress.platformScope);
    QCOMPARE(progress.reasons, Reasons { AttentionReason::requestWaiting });
    QCOMPARE(progress.sessions.completed, 1);
    QCOMPARE(progress.sessions.cancelled, 1);
    QCOMPARE(progress.sessions.minutes, 60);
    QCOMPARE(progress.sessions.firstAt, ago(45 * kDay));
    QCOMPARE(progress.sessions.lastCompletedAt, ago(10 * kDay));
    QCOMPARE(progress.attendance.attended, 1);
    QCOMPARE(progress.attendance.rate, 50);
    QCOMPARE(progress.northStar.completedInWindow, 1);
    QCOMPARE(progress.chat.menteeMessages, 2);
    QCOMPARE(progress.chat.mentorMessages, 1);
    QCOMPARE(progress.chat.lastMenteeMessageAt, ago(9 * kDay));
    QCOMPARE(progress.lastActiveAt, ago(kDay)); // the newest request of this mentor's sessions
    QCOMPARE(progress.help.requests, 5);
    QCOMPARE(progress.help.waiting, 1);

    // The other mentor's only live session with the mentee is the completed one.
    const MenteeProgress other = demo.progressAs(kOtherMentor);
    QCOMPARE(other.sessions.completed, 1);
    QCOMPARE(other.sessions.cancelled, 1);
    QCOMPARE(other.sessions.nextAt, std::nullopt);
    QCOMPARE(other.reasons, Reasons());
    // The mentee's message in session 6, two hours ago, is newer than any request to this mentor,
    // so here the chat decides, while for kMentor the request a day ago was newer than the last
    // message.
    QCOMPARE(other.lastActiveAt, ago(2 * kHour));
}

// Session n was requested n hours ago, so the ten newest are 1 to 10 and the two oldest drop out
// of the list. The count still covers all twelve.
void MockAnalyticsTest::helpRequestsListTheTenNewestRequests()
{
    FixtureSet set = people();
    for (int n = 1; n <= 12; ++n)
        set.sessions << session(n, SessionStatus::confirmed, kNow.addDays(n), ago(n * kHour));
    Demo demo(std::move(set));
    const MenteeHelp help = demo.progressAs(kMentor).help;
    QCOMPARE(help.requests, 12);
    QCOMPARE(help.waiting, 0);
    QCOMPARE(help.recent.size(), 10);
    QCOMPARE(help.recent.first().sessionId, sessionId(1));
    QCOMPARE(help.recent.last().sessionId, sessionId(10));
}

// Each viewer gets one line per cohort for the mentee. A cohort appears only if it exists and the
// mentee belongs to it as a mentee, which leaves out the mentor circle and the membership without
// a cohort. A mentor must also be matched with the mentee in that cohort. The lines are sorted by
// name, so "Final-year" comes before "First-year".
void MockAnalyticsTest::cohortProgressCountsOutcomesLogsAndUnloggedSessions()
{
    FixtureSet set = people();
    set.profiles << person(kOtherMentee, UserRole::mentee, QStringLiteral("Ayesha Patel"));
    const auto cohort = [](const QString &id, const QString &name) {
        Cohort c;
        c.id = id;
        c.orgId = QStringLiteral("0a100000-0000-4000-7000-000000000001");
        c.name = name;
        return c;
    };
    set.cohorts << cohort(QStringLiteral("c-first"), QStringLiteral("First-year Foundations"))
                << cohort(
                       QStringLiteral("c-final"), QStringLiteral("Final-year Industry Mentoring"))
                << cohort(QStringLiteral("c-mentors"), QStringLiteral("Mentor circle"));
    // The parameter profileId hides the function of the same name inside this lambda, which is why
    // the member's id is put together by hand.
    const auto member
        = [](int n, const QString &cohortId, const QString &profileId, CohortRole role) {
              CohortMember m;
              m.id = QStringLiteral("0a300000-0000-4000-7000-%1").arg(n, 12, 10, QLatin1Char('0'));
              m.cohortId = cohortId;
              m.profileId = profileId;
              m.memberRole = role;
              return m;
          };
    set.cohortMembers << member(1, QStringLiteral("c-first"), kMentee, CohortRole::mentee)
                      << member(2, QStringLiteral("c-final"), kMentee, CohortRole::mentee)
                      << member(3, QStringLiteral("c-mentors"), kMentee,
                             CohortRole::mentor) // not as a mentee
                      << member(4, QStringLiteral("c-gone"), kMentee,
                             CohortRole::mentee) // no such cohort
                      << member(5, QStringLiteral("c-final"), kOtherMentee, CohortRole::mentee);
    const auto match = [](int n, const QString &cohortId, const QString &mentorId) {
        CohortAssignment a;
        a.id = QStringLiteral("0a400000-0000-4000-7000-%1").arg(n, 12, 10, QLatin1Char('0'));
        a.cohortId = cohortId;
        a.mentorId = mentorId;
        a.menteeId = kMentee;
        return a;
    };
    set.assignments << match(1, QStringLiteral("c-final"), kMentor)
                    << match(2, QStringLiteral("c-first"), kOtherMentor);
    const auto outcome = [](int n, const QString &cohortId, bool active) {
        CohortOutcome o;
        o.id = QStringLiteral("outcome-%1").arg(n);
        o.cohortId = cohortId;
        o.title = QStringLiteral("Outcome %1").arg(n);
        o.isActive = active;
        return o;
    };
    // Only active outcomes count, so the final-year cohort has three of its four. Outcome 3 is
    // also named in a confirmed log and must still not count as covered.
    set.outcomes << outcome(1, QStringLiteral("c-final"), true)
                 << outcome(2, QStringLiteral("c-final"), true)
                 << outcome(3, QStringLiteral("c-final"), false)
                 << outcome(4, QStringLiteral("c-final"), true)
                 << outcome(5, QStringLiteral("c-first"), true);
    const auto inCohort = [](Session s, const QString &cohortId) {
        s.cohortId = cohortId;
        return s;
    };
    // Final year: two logged sessions with the mentor, one unlogged with the other mentor, a
    // logged unconfirmed one, and the other mentee's. First year: one logged, one not.
    set.sessions
        << inCohort(completed(1, 20 * kDay, 22 * kDay), QStringLiteral("c-final"))
        << inCohort(completed(2, 15 * kDay, 17 * kDay), QStringLiteral("c-final"))
        << inCohort(completed(3, 10 * kDay, 12 * kDay, kOtherMentor), QStringLiteral("c-final"))
        << inCohort(completed(4, 5 * kDay, 7 * kDay), QStringLiteral("c-final"))
        << inCohort(
               completed(5, 5 * kDay, 7 * kDay, kMentor, kOtherMentee), QStringLiteral("c-final"))
        << inCohort(completed(6, 8 * kDay, 9 * kDay, kOtherMentor), QStringLiteral("c-first"))
        << inCohort(completed(7, 4 * kDay, 6 * kDay, kOtherMentor), QStringLiteral("c-first"))
        << inCohort(session(8, SessionStatus::confirmed, kNow.addDays(3), ago(kDay)),
               QStringLiteral("c-first"));
    // Besides returning the log, the lambda stores its outcomes in set.logOutcomes under the log's
    // id, so the set must still be in place when it is called. Without that entry a log would
    // cover nothing. The parameter session hides the function session(), while sessionId still
    // means the function.
    const auto log = [&](int n, int session, const QString &cohortId, const QString &menteeId,
                         bool confirmed, const QStringList &outcomes) {
        SessionLog l;
        l.id = QStringLiteral("log-%1").arg(n);
        l.sessionId = sessionId(session);
        l.cohortId = cohortId;
        l.mentorId = kMentor;
        l.menteeId = menteeId;
        l.summary = QStringLiteral("We worked on the plan.");
        l.mentorSignedAt = ago(kDay);
        if (confirmed) l.menteeConfirmedAt = kNow;
        set.logOutcomes.insert(l.id, outcomes);
        return l;
    };
    set.sessionLogs << log(
        1, 1, QStringLiteral("c-final"), kMentee, true, { "outcome-1", "outcome-3" })
                    << log(2, 2, QStringLiteral("c-final"), kMentee, true, { "outcome-1" })
                    << log(3, 4, QStringLiteral("c-final"), kMentee, false, { "outcome-2" })
                    << log(4, 5, QStringLiteral("c-final"), kOtherMentee, true, { "outcome-4" })
                    << log(5, 6, QStringLiteral("c-first"), kMentee, false, { "outcome-5" });
    Demo demo(std::move(set));

    // Turns each cohort line into one text, so the names, the five counts and the order are
    // compared at once and a failure shows which figure differs.
    const auto describe = [](const QList<CohortProgress> &lines) {
        QStringList out;
        for (const CohortProgress &c : lines)
            out << QStringLiteral("%1: outcomes %2/%3, logs %4+%5, unlogged %6")
                       .arg(c.name)
                       .arg(c.outcomesCovered)
                       .arg(c.outcomesTotal)
                       .arg(c.logsConfirmed)
                       .arg(c.logsUnconfirmed)
                       .arg(c.unloggedSessions);
        return out;
    };
    // Outcome 1 is in two confirmed logs and counts once. Outcome 2 is only in an unconfirmed log,
    // and outcome 4 only in the other mentee's, so one of three is covered. Of the mentee's four
    // completed sessions in this cohort, the third has no log.
    const QString finalYear
        = QStringLiteral("Final-year Industry Mentoring: outcomes 1/3, logs 2+1, unlogged 1");
    // The only log here is unconfirmed, so it covers nothing, but it does make its session a
    // logged one. The other completed session is left as unlogged, and the confirmed one does not
    // need a log yet.
    const QString firstYear
        = QStringLiteral("First-year Foundations: outcomes 0/1, logs 0+1, unlogged 1");
    QCOMPARE(describe(demo.progressAs(kAdmin).cohorts), QStringList({ finalYear, firstYear }));
    // A mentor sees the cohorts in which they are matched with the mentee, and there the
    // mentee's whole record, whoever the sessions were with.
    QCOMPARE(describe(demo.progressAs(kMentor).cohorts), QStringList({ finalYear }));
    QCOMPARE(describe(demo.progressAs(kOtherMentor).cohorts), QStringList({ firstYear }));
    QCOMPARE(demo.progressAs(kAdmin).cohorts[0].id, QStringLiteral("c-final"));
}

// --- the demo data set -----------------------------------------------------------------------

void MockAnalyticsTest::demoDataReports()
{
    // This test reads the repository's built-in demo data instead of a set made here. The figures
    // below are tied to that data and to this clock time, so a change to either means working them
    // out again. As in Demo, the clock is declared first because the repository keeps its address.
    FixedClock clock(kNow);
    MockTandrelRepository repo(MockScenario::normal, MockOptions { &clock, 0ms });
    QCOMPARE(repo.data().profiles.size(), qsizetype(57));

    // The demo mentor: fifteen sessions, eleven mentees in the live ones, nine completed, all
    // in the past weeks, six of them rated by their mentees (five 5s and a 4).
    repo.signInAsDemo(UserRole::mentor);
    // The totals follow from the nine completed sessions: with no no-show the rate is 100, and 9
    // times 60 minutes makes 540. The six ratings add up to 29, and 29 / 6 = 4.83 becomes 4.8. The
    // demo mentee, with three completions in the window, is the one pair that meets the goal.
    const MentorAnalytics analytics = runTask(repo.myMenteeAnalytics());
    QCOMPARE(analytics.summary.mentees, 11);
    QCOMPARE(analytics.summary.completed, 9);
    QCOMPARE(analytics.summary.noShow, 0);
    QCOMPARE(analytics.summary.attendanceRate, 100);
    QCOMPARE(analytics.summary.minutes, 540);
    QCOMPARE(analytics.summary.pendingRequests, 3);
    QCOMPARE(analytics.summary.northStarMet, 1);
    QCOMPARE(analytics.summary.ratingCount, 6);
    QCOMPARE(analytics.summary.averageRating, 4.8);
    const MentorMenteeStat *demoMentee = lineFor(analytics, FixtureSet::demoMenteeId());
    QVERIFY(demoMentee);
    QCOMPARE(demoMentee->completed, 3);
    QCOMPARE(demoMentee->inWindow, 3);
    QCOMPARE(demoMentee->cohortId, QStringLiteral("0a200000-0000-4000-8000-000000000001"));
    QCOMPARE(demoMentee->reasons, Reasons());
    // The next session starts more than five and at most six minutes from now. The test for a
    // value comes first, so an empty optional makes the check fail without being read.
    QVERIFY(demoMentee->nextAt && *demoMentee->nextAt > kNow.addSecs(5 * 60)
        && *demoMentee->nextAt <= kNow.addSecs(6 * 60));

    // The demo mentee as the demo mentor sees her: sessions 1, 5, 0xa1 and 0xa0, the chats of
    // sessions 1 and 5, and cohort 1 with the confirmed log of 0xa1 (outcomes 1 and 3).
    const MenteeProgress mine = runTask(repo.menteeProgress(FixtureSet::demoMenteeId()));
    QVERIFY(!mine.platformScope);
    QCOMPARE(mine.sessions.completed, 3);
    QCOMPARE(mine.sessions.cancelled, 0);
    QCOMPARE(mine.help.requests, 4);
    QCOMPARE(mine.chat.menteeMessages, 5);
    QCOMPARE(mine.chat.mentorMessages, 4);
    QCOMPARE(mine.cohorts.size(), 1);
    QCOMPARE(mine.cohorts[0].outcomesTotal, 3);
    QCOMPARE(mine.cohorts[0].outcomesCovered, 2);
    QCOMPARE(mine.cohorts[0].logsConfirmed, 1);
    QCOMPARE(mine.cohorts[0].logsUnconfirmed, 1);
    QCOMPARE(mine.cohorts[0].unloggedSessions, 1); // the CV review
    // This call and the ones above it run as the demo mentor, so they must stay before the sign-in
    // as administrator. The administrator would not be refused with this text.
    QCOMPARE(errorText(repo.menteeProgress(QStringLiteral("a1000000-0000-4000-8000-000000000007"))),
        kOwnMentees);

    // The administrator sees all ten of her sessions.
    repo.signInAsDemo(UserRole::admin);
    // The wider scope adds the sessions with other mentors: four completions instead of three, and
    // ten requests instead of four. One no-show beside four completions gives 80 percent.
    const MenteeProgress all = runTask(repo.menteeProgress(FixtureSet::demoMenteeId()));
    QVERIFY(all.platformScope);
    QCOMPARE(all.sessions.completed, 4);
    QCOMPARE(all.sessions.cancelled, 1);
    QCOMPARE(all.attendance.attended, 4);
    QCOMPARE(all.attendance.missed, 1);
    QCOMPARE(all.attendance.rate, 80);
    QCOMPARE(all.northStar.completedInWindow, 4);
    QCOMPARE(all.help.requests, 10);
    QCOMPARE(all.help.waiting, 2);
    QCOMPARE(all.chat.menteeMessages, 6);
    QCOMPARE(all.chat.mentorMessages, 6);

    // 41 completed, 7 no-show, 10 pending among the 86 sessions.
    const PlatformEngagement report = runTask(repo.platformEngagement());
    // Across the platform, 41 of 48 held sessions is 85.4 percent, rounded to 85. All 41 completed
    // sessions have a join time, and at 60 minutes each they make 2460.
    QCOMPARE(report.activeMentees, 28);
    QCOMPARE(report.attendance.held, 48);
    QCOMPARE(report.attendance.attended, 41);
    QCOMPARE(report.attendance.missed, 7);
    QCOMPARE(report.attendance.rate, 85);
    QCOMPARE(report.attendance.tracked, 41);
    QCOMPARE(report.attendance.minutes, 2460);
    QCOMPARE(report.waitingRequests, 10);
    QCOMPARE(report.mentors.size(), 24);
    QCOMPARE(report.weekly.size(), 8);
    QCOMPARE(report.weekly.last().weekStart, Instant::fromUtc(2026, 3, 9));
}

// The test needs no window, so this main creates a QCoreApplication only. The class with Q_OBJECT
// is defined in this source file and not in a header, so the code that moc generates has to be
// included here, after the class.
QTEST_GUILESS_MAIN(MockAnalyticsTest)
#include "tst_mock_analytics.moc"

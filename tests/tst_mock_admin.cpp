// Administration of the demo backend: counts, applications, users, audit log, sessions, interest
// areas.
#include "mock/mock_tandrel_repository.h"
#include "support/failure_text.h"
#include "support/run_task.h"

#include <QTest>

// QTest stores table values through Qt's meta-type system, so a type used as a column of a data
// table has to be declared to it. Instant and the two optionals are columns of the month test and
// the user search test below.
Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(std::optional<UserRole>)
Q_DECLARE_METATYPE(std::optional<ProfileStatus>)

namespace {

using namespace std::chrono_literals;

// A Tuesday: 10:00 in South Africa.
const Instant kNow = Instant::fromUtc(2026, 3, 10, 8);

// The identifiers are grouped by their first block: a3 for administrators, a2 for mentors and
// applicants, a1 for mentees. The 7000 block keeps them distinct from the ids of the built-in demo
// data, which the last test spells with 8000.
const QString kAdmin = QStringLiteral("a3000000-0000-4000-7000-000000000001");
const QString kOtherAdmin = QStringLiteral("a3000000-0000-4000-7000-000000000002");
const QString kMentor = QStringLiteral("a2000000-0000-4000-7000-000000000001");
const QString kVerifiedMentor = QStringLiteral("a2000000-0000-4000-7000-000000000002");
const QString kNewApplicant = QStringLiteral("a2000000-0000-4000-7000-000000000101");
const QString kOldApplicant = QStringLiteral("a2000000-0000-4000-7000-000000000102");
const QString kRejected = QStringLiteral("a2000000-0000-4000-7000-000000000201");
const QString kSuspendedMentor = QStringLiteral("a2000000-0000-4000-7000-000000000202");
const QString kMentee = QStringLiteral("a1000000-0000-4000-7000-000000000001");
const QString kVerifiedMentee = QStringLiteral("a1000000-0000-4000-7000-000000000002");
const QString kSuspendedMentee = QStringLiteral("a1000000-0000-4000-7000-000000000003");
// No profile in the sets below carries this id, so a look-up by it has to end in the "not found"
// path or an empty result.
const QString kUnknown = QStringLiteral("a9999999-0000-4000-7000-000000000001");

// 54 characters long, well inside the accepted 10 to 500, so a refusal in a test that uses it must
// come from something other than the reason.
const QString kRejection = QStringLiteral("Please reapply with a LinkedIn profile or a reference.");
const QString kAdminsOnly = QStringLiteral("Only administrators can do this.");
const QString kSignIn = QStringLiteral("You need to sign in.");
const QString kUserNotFound = QStringLiteral("User not found.");
const QString kBadReason = QStringLiteral("The reason must be between 10 and 500 characters.");

// Builds a fixture id from a small number, so tests can refer to an area by its place in
// adminSet(): domainId(3) is the third one.
QString domainId(int n)
{
    // The number is padded with zeros to twelve decimal digits, so domainId(6) ends in
    // 000000000006 and ids of one kind sort as text in numeric order.
    return QStringLiteral("d0000000-0000-4000-7000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
QString sessionId(int n)
{
    return QStringLiteral("c0000000-0000-4000-7000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
// The id the repository is expected to give to a record it creates while running. The counter is
// written in base 16, unlike the decimal fixture ids, so a tenth record would end in 00a. The 9000
// block keeps such ids apart from those in the fixtures.
QString runtimeId(const char *prefix, int counter)
{
    return QLatin1String(prefix)
        + QStringLiteral("-0000-4000-9000-%1").arg(counter, 12, 16, QLatin1Char('0'));
}

// Builds a profile with the fields the administration tests depend on. The review fields stay
// unset, so a test that needs a reviewed profile has to fill them in afterwards, as adminSet()
// does for the rejected applicant.
Profile person(const QString &id, UserRole role, ProfileStatus status, const QString &name,
    std::optional<QString> email = std::nullopt, std::optional<Instant> createdAt = std::nullopt)
{
    Profile p;
    p.id = id;
    p.role = role;
    p.status = status;
    p.name = name;
    p.email = email;
    // Without an explicit time the account is 100 days old, which makes it older than both
    // applicants and the rejected mentor in adminSet().
    p.createdAt = createdAt.value_or(kNow.addDays(-100));
    p.popiaConsentAt = p.createdAt;
    return p;
}

// Builds a session between two profiles. Both times are optional because some tests need a session
// without an appointment or without a creation time.
Session session(int n, const QString &mentorId, const QString &menteeId, SessionStatus status,
    std::optional<Instant> scheduledAt, std::optional<Instant> createdAt = std::nullopt)
{
    Session s;
    s.id = sessionId(n);
    s.mentorId = mentorId;
    s.menteeId = menteeId;
    s.status = status;
    s.scheduledAt = scheduledAt;
    // No default is filled in here, unlike in person(): a session built without a creation time
    // keeps none, and the session list test relies on that.
    s.createdAt = createdAt;
    s.requestNote = QStringLiteral("Help me plan my final-year project.");
    return s;
}

Domain domain(int n, const QString &name)
{
    Domain d;
    d.id = domainId(n);
    d.name = name;
    d.createdAt = kNow.addDays(-160);
    return d;
}

// Two administrators, mentors in every state an application goes through, mentees in three
// states, seven interest areas and a few sessions of the active mentor.
FixtureSet adminSet()
{
    FixtureSet set;
    // The order of this list is the "list order" that the tests on user views and popular areas
    // expect, so moving an area here changes their results. The seventh area also makes the list
    // one longer than the six that the statistics return.
    set.domains << domain(1, QStringLiteral("Software Engineering"))
                << domain(2, QStringLiteral("Data Science"))
                << domain(3, QStringLiteral("Cybersecurity"))
                << domain(4, QStringLiteral("Product Management"))
                << domain(5, QStringLiteral("UX / UI Design"))
                << domain(6, QStringLiteral("Cloud & DevOps"))
                << domain(7, QStringLiteral("Fintech"));
    // A rejection has no status of its own: it is a suspended mentor profile with a reason, a
    // reviewer and a review time. kSuspendedMentor below has the same status without these three
    // fields, which lets tests tell the two cases apart.
    Profile rejected = person(kRejected, UserRole::mentor, ProfileStatus::suspended,
        QStringLiteral("Nomsa Khumalo"), QStringLiteral("nomsa@example.org"), kNow.addDays(-40));
    rejected.rejectionReason = kRejection;
    rejected.reviewedBy = kAdmin;
    rejected.reviewedAt = kNow.addDays(-38);
    // Eleven profiles in all: two administrators, six mentors and three mentees. The newer
    // applicant is stored before the older one, so a queue returned in storage order would fail
    // the oldest-first test.
    set.profiles << person(kAdmin, UserRole::admin, ProfileStatus::active,
        QStringLiteral("Quorvane Admin"), QStringLiteral("admin@quorvane.org"))
                 << person(kOtherAdmin, UserRole::admin, ProfileStatus::active,
                        QStringLiteral("Second Admin"), QStringLiteral("second@quorvane.org"))
                 << person(kMentor, UserRole::mentor, ProfileStatus::active,
                        QStringLiteral("Thandi Mokoena"), QStringLiteral("thandi@example.org"))
                 << person(kVerifiedMentor, UserRole::mentor, ProfileStatus::verified,
                        QStringLiteral("Sipho Dlamini"), QStringLiteral("sipho@example.org"))
                 << person(kNewApplicant, UserRole::mentor, ProfileStatus::pending,
                        QStringLiteral("Pieter van Wyk"), QStringLiteral("pieter@example.org"),
                        kNow.addDays(-2))
                 << person(kOldApplicant, UserRole::mentor, ProfileStatus::pending,
                        QStringLiteral("Ayanda Zulu"), QStringLiteral("ayanda@example.org"),
                        kNow.addDays(-9))
                 << rejected
                 << person(kSuspendedMentor, UserRole::mentor, ProfileStatus::suspended,
                        QStringLiteral("Kagiso Molefe"), QStringLiteral("kagiso@example.org"))
                 << person(kMentee, UserRole::mentee, ProfileStatus::active,
                        QStringLiteral("Lerato Nkosi"), QStringLiteral("lerato@student.example"))
                 << person(kVerifiedMentee, UserRole::mentee, ProfileStatus::verified,
                        QStringLiteral("Ayesha Patel"), QStringLiteral("ayesha@student.example"))
                 << person(kSuspendedMentee, UserRole::mentee, ProfileStatus::suspended,
                        QStringLiteral("Bongani Sithole"),
                        QStringLiteral("bongani@student.example"));
    // The mentor's areas are tagged out of list order and one of them twice.
    set.profileDomains << ProfileDomain { kMentor, domainId(6) }
                       << ProfileDomain { kMentor, domainId(1) }
                       << ProfileDomain { kMentor, domainId(6) }
                       << ProfileDomain { kVerifiedMentor, domainId(3) }
                       << ProfileDomain { kOldApplicant, domainId(2) }
                       << ProfileDomain { kMentee, domainId(7) };
    // The active mentor has sessions 1, 2 and 3 and kMentee has 1, 2 and 4, so both take part in
    // three. The creation times run 6, 1, 2 and 8 days back, out of order on purpose for the
    // session list test.
    set.sessions << session(
        1, kMentor, kMentee, SessionStatus::completed, kNow.addDays(-3), kNow.addDays(-6))
                 << session(2, kMentor, kMentee, SessionStatus::cancelled, kNow.addDays(2),
                        kNow.addDays(-1))
                 << session(3, kMentor, kVerifiedMentee, SessionStatus::pending, kNow.addDays(4),
                        kNow.addDays(-2))
                 << session(4, kVerifiedMentor, kMentee, SessionStatus::noShow, kNow.addDays(-5),
                        kNow.addDays(-8));
    return set;
}

// A repository on a clock that stands still, built anew by each test or table row, so changes made
// by one cannot reach another. Tests sign in themselves; a fresh Demo has nobody signed in.
struct Demo
{
    explicit Demo(FixtureSet set, MockScenario scenario = MockScenario::normal, Instant now = kNow)
        : clock(now)
        , repo(scenario, std::move(set), MockOptions { &clock, 0ms })
    {
    }
    // Must stay declared before repo. Members are built in this order and destroyed in reverse,
    // and the repository is given a pointer to the clock, so the clock has to exist first and go
    // last.
    FixedClock clock;
    MockTandrelRepository repo;
};

// Runs the task to its end and turns its failure into the text a user would read. A task that
// succeeds gives an empty string, so comparing with a non-empty message also proves that the call
// failed. The result of a successful call is dropped.
template<typename T> QString errorText(QCoro::Task<T> task)
{
    // A QCoro task can be moved but not copied, so it is handed on with a move.
    const std::exception_ptr error = taskError(std::move(task));
    return error ? friendlyError(error) : QString();
}

// Runs the named administration operation with harmless arguments.
std::exception_ptr callOperation(MockTandrelRepository &repo, const QString &name)
{
    // The arguments in these branches fit adminSet(): a pending applicant to approve or reject, a
    // suspended user to reactivate, an area name not yet taken. An administrator's call would not
    // break a rule, so a refusal seen by the caller can come from the access check alone.
    if (name == QLatin1String("adminStats")) return taskError(repo.adminStats());
    if (name == QLatin1String("adminPendingMentors")) return taskError(repo.adminPendingMentors());
    if (name == QLatin1String("adminApproveMentor"))
        return taskError(repo.adminApproveMentor(kNewApplicant));
    if (name == QLatin1String("adminRejectMentor"))
        return taskError(repo.adminRejectMentor(kNewApplicant, kRejection));
    // The empty query asks for no search at all. A single character would be refused for its
    // length and hide the refusal under test.
    if (name == QLatin1String("adminListUsers"))
        return taskError(repo.adminListUsers(QString(), std::nullopt, std::nullopt));
    if (name == QLatin1String("adminGetUser")) return taskError(repo.adminGetUser(kMentor));
    if (name == QLatin1String("adminSuspendUser")) return taskError(repo.adminSuspendUser(kMentee));
    // This one needs a suspended profile, because reactivating an active user is refused with a
    // message of its own.
    if (name == QLatin1String("adminReactivateUser"))
        return taskError(repo.adminReactivateUser(kSuspendedMentee));
    if (name == QLatin1String("adminAuditLog")) return taskError(repo.adminAuditLog(kMentor));
    if (name == QLatin1String("adminListSessions")) return taskError(repo.adminListSessions());
    if (name == QLatin1String("adminSessionChat"))
        return taskError(repo.adminSessionChat(sessionId(1)));
    if (name == QLatin1String("adminAddDomain"))
        return taskError(repo.adminAddDomain(QStringLiteral("Robotics")));
    if (name == QLatin1String("adminRemoveDomain"))
        return taskError(repo.adminRemoveDomain(domainId(1)));
    // Ends the program for a name without a branch above. Returning an empty pointer instead would
    // make a misspelt operation look like a call that succeeded.
    qFatal("unknown operation");
}

// Drives both tests that go through the whole administration interface. Each name needs a branch
// in callOperation(), or the run aborts; an operation with a branch but no entry here would go
// untested in both.
const QStringList kOperations = {
    QStringLiteral("adminStats"),
    QStringLiteral("adminPendingMentors"),
    QStringLiteral("adminApproveMentor"),
    QStringLiteral("adminRejectMentor"),
    QStringLiteral("adminListUsers"),
    QStringLiteral("adminGetUser"),
    QStringLiteral("adminSuspendUser"),
    QStringLiteral("adminReactivateUser"),
    QStringLiteral("adminAuditLog"),
    QStringLiteral("adminListSessions"),
    QStringLiteral("adminSessionChat"),
    QStringLiteral("adminAddDomain"),
    QStringLiteral("adminRemoveDomain"),
};

// Reduces views to their names in the order received, so one comparison checks both membership and
// order.
QStringList namesOf(const QList<UserAdminView> &views)
{
    QStringList names;
    for (const UserAdminView &v : views)
        names << v.profile.name;
    return names;
}

QStringList domainNames(const QList<Domain> &domains)
{
    QStringList names;
    for (const Domain &d : domains)
        names << d.name;
    return names;
}

// Reads the stored log directly, not through adminAuditLog(), and keeps the order in which entries
// were appended. The latest entry is therefore the last one here, while adminAuditLog() returns it
// first.
QList<AuditLogEntry> entriesFor(const FixtureSet &data, const QString &userId)
{
    QList<AuditLogEntry> entries;
    for (const AuditLogEntry &e : data.auditLog)
        if (e.targetUserId == userId) entries << e;
    return entries;
}

// Finds a profile in the repository's own data, so a test can check what was saved and not just
// what a call returned. The reference points into the given set and must be used before that set
// changes or goes away; the callers compare it at once.
const Profile &stored(const FixtureSet &data, const QString &id)
{
    for (const Profile &p : data.profiles)
        if (p.id == id) return p;
    // A reference has no empty value to return, so an unknown id ends the program.
    qFatal("no such profile");
}

// A log entry for the fixtures, with a fixed administrator and action. Its metadata stays empty;
// the ordering test fills it in for the one entry where it matters.
AuditLogEntry auditEntry(const QString &id, const QString &target, Instant at)
{
    AuditLogEntry e;
    e.id = id;
    e.adminId = kAdmin;
    e.targetUserId = target;
    e.action = QStringLiteral("user_suspended");
    e.createdAt = at;
    return e;
}

// Padded decimal numbers, so a higher n also sorts later as text. The test on ties depends on
// that.
QString auditId(int n)
{
    return QStringLiteral("a4000000-0000-4000-7000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

} // namespace

// Each private slot is one test. QTest pairs a slot with the one of the same name ending in _data
// and runs the test once for each row that the table adds. There is no common set-up: a test
// builds its own Demo, so the slots do not depend on their order.
class MockAdminTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- who may call
    void everyOperationRefusesAnyoneButAnAdministrator_data();
    void everyOperationRefusesAnyoneButAnAdministrator();
    void errorScenarioFailsEveryOperationWithTheConnectionMessage();
    void emptyScenarioListsNothingEvenForAMenteeButStatsCountEverything();

    // --- counts
    void statsCountUsersByRoleAndStatusAndSessionsByEveryStatus();
    void sessionsThisMonthFollowTheSouthAfricanMonth_data();
    void sessionsThisMonthFollowTheSouthAfricanMonth();
    void completedThisMonthCountsOnlyCompletedSessionsOfTheMonth();
    void popularDomainsCountEverySessionForEachAreaOfItsMentor();

    // --- applications
    void pendingMentorsAreListedOldestFirstWithTheirViews();
    void approveRefusals_data();
    void approveRefusals();
    void approvingAnApplicantActivatesAuditsAndNotifies();
    void approvingARejectedApplicantClearsTheReview();
    void rejectRefusals_data();
    void rejectRefusals();
    void rejectReasonLengthCountsCharactersAsPassed_data();
    void rejectReasonLengthCountsCharactersAsPassed();
    void rejectingAnActiveMentorSuspendsWithTheReasonAuditsAndNotifies();

    // --- users
    void listUsersFiltersAndSearches_data();
    void listUsersFiltersAndSearches();
    void oneCharacterSearchIsRefused_data();
    void oneCharacterSearchIsRefused();
    void userViewHoldsAreasInListOrderOnceAndEverySession();
    void listedViewsEqualTheSingleUserView();
    void getUnknownUserIsRefused();
    void suspendRefusals_data();
    void suspendRefusals();
    void suspendingAgainWritesASecondEntryAndKeepsReviewFields();
    void reactivateRefusals_data();
    void reactivateRefusals();
    void reactivatingARejectedApplicantMakesAnActiveMentorWithoutNotice();
    void ownProfileChangeIsAnnouncedToTheSignedInAdmin();

    // --- audit log
    void auditLogIsNewestFirstWithIdsBreakingTies();
    void auditLogLimitIsHeldBetweenOneAnd200_data();
    void auditLogLimitIsHeldBetweenOneAnd200();
    void auditLogBeforeKeepsOnlyOlderEntries();

    // --- sessions and chat
    void sessionListIsNewestCreatedFirstWithoutParticipantDetails();
    void sessionChatIsOldestFirstAndUnknownSessionsAreEmpty();

    // --- interest areas
    void addDomainRefusals_data();
    void addDomainRefusals();
    void addedDomainIsTrimmedAndAppended();
    void addDomainComparesExistingNamesAsStored();
    void removedDomainLeavesViewsAndPopularAreas();
    void removingAnUnknownDomainChangesNothing();

    // --- the demo data set
    void demoDataCountsAndApplications();
};

// --- who may call ----------------------------------------------------------------------------

void MockAdminTest::everyOperationRefusesAnyoneButAnAdministrator_data()
{
    // The values streamed into a row must follow the order and types of these columns. A plain
    // string literal is stored by QTest as a QString, so the kinds can be written without a
    // wrapper.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("signedInAs");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Three rows for each of the 13 operations make 39. Signed out is expected to fail as an
    // authentication problem, a wrong role as a broken rule, so the two cases can be told apart by
    // kind as well as by text.
    for (const QString &op : kOperations) {
        QTest::addRow("%s signed out", qPrintable(op))
            << op << QString() << "AuthFailure" << kSignIn;
        QTest::addRow("%s as mentee", qPrintable(op))
            << op << kMentee << "RuleViolation" << kAdminsOnly;
        QTest::addRow("%s as mentor", qPrintable(op))
            << op << kMentor << "RuleViolation" << kAdminsOnly;
    }
}

// Calls one operation without the rights for it and checks the kind of failure, its text and that
// nothing was written.
void MockAdminTest::everyOperationRefusesAnyoneButAnAdministrator()
{
    QFETCH(QString, operation);
    QFETCH(QString, signedInAs);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    Demo demo(adminSet());
    // The rows for a signed-out caller carry an empty id and skip this step, leaving the
    // repository as it was built.
    if (!signedInAs.isEmpty()) demo.repo.signInAs(signedInAs);
    // The sizes are taken before the call so that the comparison afterwards also covers operations
    // that append a log entry or add or remove an area.
    const qsizetype auditBefore = demo.repo.data().auditLog.size();
    const qsizetype domainsBefore = demo.repo.data().domains.size();

    const std::exception_ptr error = callOperation(demo.repo, operation);
    QCOMPARE(failureKind(error), kind);
    QCOMPARE(friendlyError(error), message);
    QCOMPARE(demo.repo.data().auditLog.size(), auditBefore);
    QCOMPARE(demo.repo.data().domains.size(), domainsBefore);
    // Approving would make this applicant active and rejecting would suspend it, so a status still
    // pending shows that neither got as far as writing.
    QCOMPARE(stored(demo.repo.data(), kNewApplicant).status, ProfileStatus::pending);
}

// In the error scenario the operations fail with the same connection message even for an
// administrator with valid arguments. The loop reuses one repository, since failing calls are not
// expected to change anything that matters to the next one.
void MockAdminTest::errorScenarioFailsEveryOperationWithTheConnectionMessage()
{
    Demo demo(adminSet(), MockScenario::error);
    demo.repo.signInAs(kAdmin);
    for (const QString &op : kOperations) {
        const std::exception_ptr error = callOperation(demo.repo, op);
        // The loop has no row names, so the operation is passed as the failure text; without it a
        // failed check would not tell which call was at fault.
        QVERIFY2(failureKind(error) == QLatin1String("ConnectionFailure"), qPrintable(op));
        QCOMPARE(friendlyError(error), ConnectionFailure::defaultMessage());
    }
}

// In the empty scenario the list operations answer with an empty list before they look at the
// caller, so they succeed signed out and as a mentee. The statistics are not a list and keep both
// their access check and their real numbers.
void MockAdminTest::emptyScenarioListsNothingEvenForAMenteeButStatsCountEverything()
{
    Demo demo(adminSet(), MockScenario::empty);
    QVERIFY(runTask(demo.repo.adminPendingMentors()).isEmpty()); // signed out, still empty
    demo.repo.signInAs(kMentee);
    // A one-letter query is refused in the normal scenario. Here it still gives an empty list, so
    // the empty answer comes ahead of the length rule as well as the role check.
    QVERIFY(runTask(demo.repo.adminListUsers(QStringLiteral("x"), std::nullopt, std::nullopt))
                .isEmpty());
    QVERIFY(runTask(demo.repo.adminAuditLog(kRejected)).isEmpty());
    QVERIFY(runTask(demo.repo.adminListSessions()).isEmpty());
    QVERIFY(runTask(demo.repo.adminSessionChat(sessionId(1))).isEmpty());
    // Not a list: still guarded, and counted over the whole set.
    QCOMPARE(errorText(demo.repo.adminStats()), kAdminsOnly);
    demo.repo.signInAs(kAdmin);
    QCOMPARE(runTask(demo.repo.adminStats()).totalUsers, 11);
}

// --- counts ----------------------------------------------------------------------------------

void MockAdminTest::statsCountUsersByRoleAndStatusAndSessionsByEveryStatus()
{
    // The counts by role leave some of the 11 users out: two active mentors, two active mentees
    // and two applicants make six, and the other five are the two administrators, two suspended
    // mentors and one suspended mentee.
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const PlatformStats stats = runTask(demo.repo.adminStats());
    QCOMPARE(stats.totalUsers, 11);
    QCOMPARE(stats.activeMentors, 2); // active and verified; not pending or suspended
    QCOMPARE(stats.activeMentees, 2); // active and verified; not suspended
    QCOMPARE(stats.pendingMentors, 2); // the rejected applicant is not pending
    // Statuses without sessions are expected with a count of 0. Maps are equal when their keys
    // match too, so leaving such a status out would fail the comparison.
    const QMap<SessionStatus, qint64> expected { { SessionStatus::pending, 1 },
        { SessionStatus::confirmed, 0 }, { SessionStatus::inProgress, 0 },
        { SessionStatus::completed, 1 }, { SessionStatus::cancelled, 1 },
        { SessionStatus::noShow, 1 } };
    QCOMPARE(stats.sessionsByStatus, expected);
    // A QMap returns its keys in ascending order, so this compares them with the full list of enum
    // values. A status added to the enum but not to the statistics would show up here.
    QCOMPARE(stats.sessionsByStatus.keys(), enumValues<SessionStatus>());
}

void MockAdminTest::sessionsThisMonthFollowTheSouthAfricanMonth_data()
{
    // The current time is a column because the month that counts depends on it: the same
    // appointment may fall inside or outside as the clock moves. South Africa is two hours ahead
    // of UTC all year, which gives the 22:00 UTC boundaries.
    QTest::addColumn<Instant>("now");
    QTest::addColumn<Instant>("scheduledAt");
    QTest::addColumn<bool>("counted");
    // March in South Africa runs from 22:00 UTC on 28 February to 22:00 UTC on 31 March.
    QTest::newRow("last minute of February in South Africa")
        << kNow << Instant::fromUtc(2026, 2, 28, 21, 59) << false;
    // The start of the month belongs to it: 22:00 UTC on 28 February is midnight on 1 March in
    // South Africa.
    QTest::newRow("first instant of March in South Africa")
        << kNow << Instant::fromUtc(2026, 2, 28, 22) << true;
    QTest::newRow("earlier this month") << kNow << Instant::fromUtc(2026, 3, 2, 8) << true;
    // The whole calendar month counts, including appointments still ahead of the clock on 10
    // March.
    QTest::newRow("later this month") << kNow << Instant::fromUtc(2026, 3, 25, 8) << true;
    // The last step before 22:00 UTC, where April begins in South Africa, so the month must reach
    // right up to its end.
    QTest::newRow("last instant of March in South Africa")
        << kNow << Instant::fromUtc(2026, 3, 31, 21, 59, 59, 999999) << true;
    // Two hours on it is 01:30 on 1 April. Counting by the UTC month would wrongly include this
    // session.
    QTest::newRow("23:30 UTC on 31 March is already April")
        << kNow << Instant::fromUtc(2026, 3, 31, 23, 30) << false;
    QTest::newRow("next month") << kNow << Instant::fromUtc(2026, 4, 15, 8) << false;
    // At 23:30 UTC on 31 March it is 1 April in South Africa.
    const Instant aprilInSouthAfrica = Instant::fromUtc(2026, 3, 31, 23, 30);
    // 22:30 UTC is 00:30 on 1 April in South Africa, the same month as the clock's 01:30, although
    // both instants fall in March by UTC.
    QTest::newRow("now in the next South African month: its first hour")
        << aprilInSouthAfrica << Instant::fromUtc(2026, 3, 31, 22, 30) << true;
    // 21:00 UTC is 23:00 on 31 March in South Africa. It shares the UTC date with the clock but
    // belongs to the month before.
    QTest::newRow("now in the next South African month: the UTC month's evening")
        << aprilInSouthAfrica << Instant::fromUtc(2026, 3, 31, 21) << false;
    // The year turns over as well.
    QTest::newRow("December into January")
        << Instant::fromUtc(2026, 12, 15, 8) << Instant::fromUtc(2026, 12, 31, 23) << false;
    // 21:00 UTC is 23:00 on 31 December, still in the old year, whereas 23:00 UTC in the row above
    // is already 01:00 on 1 January.
    QTest::newRow("last December evening")
        << Instant::fromUtc(2026, 12, 15, 8) << Instant::fromUtc(2026, 12, 31, 21) << true;
}

// Places one completed session at the row's time and sets the clock to the row's now. As the
// session is completed, both monthly counters must move together, to 1 or to 0.
void MockAdminTest::sessionsThisMonthFollowTheSouthAfricanMonth()
{
    QFETCH(Instant, now);
    QFETCH(Instant, scheduledAt);
    QFETCH(bool, counted);
    FixtureSet set = adminSet();
    // Replaces the sessions of adminSet(), whose times are relative to kNow and would disturb the
    // count. The second session has no appointment and so belongs to no month.
    set.sessions = { session(1, kMentor, kMentee, SessionStatus::completed, scheduledAt),
        session(2, kMentor, kMentee, SessionStatus::pending, std::nullopt) }; // never counted
    Demo demo(std::move(set), MockScenario::normal, now);
    demo.repo.signInAs(kAdmin);
    const PlatformStats stats = runTask(demo.repo.adminStats());
    QCOMPARE(stats.sessionsThisMonth, counted ? 1 : 0);
    QCOMPARE(stats.completedThisMonth, counted ? 1 : 0);
}

void MockAdminTest::completedThisMonthCountsOnlyCompletedSessionsOfTheMonth()
{
    FixtureSet set = adminSet();
    // Five of the six fall in March: 1, 2, 3, 4 and 6. Session 5 is completed but dates from
    // February, so it must stay out of both counters.
    set.sessions = { session(1, kMentor, kMentee, SessionStatus::completed,
                         Instant::fromUtc(2026, 3, 3, 8)),
        session(2, kMentor, kMentee, SessionStatus::noShow, Instant::fromUtc(2026, 3, 4, 8)),
        session(3, kMentor, kMentee, SessionStatus::confirmed, Instant::fromUtc(2026, 3, 20, 8)),
        session(4, kMentor, kMentee, SessionStatus::cancelled, Instant::fromUtc(2026, 3, 21, 8)),
        session(5, kMentor, kMentee, SessionStatus::completed, Instant::fromUtc(2026, 2, 20, 8)),
        session(6, kMentor, kMentee, SessionStatus::completed, Instant::fromUtc(2026, 3, 9, 8)) };
    Demo demo(std::move(set));
    demo.repo.signInAs(kAdmin);
    const PlatformStats stats = runTask(demo.repo.adminStats());
    // Cancelled and missed sessions count for the month, as does one still to come on the 20th;
    // the status matters for the second counter alone, which keeps sessions 1 and 6.
    QCOMPARE(stats.sessionsThisMonth, 5);
    QCOMPARE(stats.completedThisMonth, 2);
}

void MockAdminTest::popularDomainsCountEverySessionForEachAreaOfItsMentor()
{
    // With the three added here the verified mentor has four sessions, 4 to 7, and the active
    // mentor three, 1 to 3. Cancelled ones count like the rest, so status plays no part in the
    // ranking.
    FixtureSet set = adminSet();
    // Areas of the verified mentor (Cybersecurity) and of the active mentor (Software
    // Engineering, Cloud & DevOps, tagged twice). Mentees' areas play no part.
    set.sessions << session(
        5, kVerifiedMentor, kVerifiedMentee, SessionStatus::completed, kNow.addDays(-30))
                 << session(6, kVerifiedMentor, kVerifiedMentee, SessionStatus::cancelled,
                        kNow.addDays(-20))
                 << session(7, kVerifiedMentor, kMentee, SessionStatus::pending, kNow.addDays(3));
    Demo demo(std::move(set));
    demo.repo.signInAs(kAdmin);
    const PlatformStats stats = runTask(demo.repo.adminStats());
    // Name and count are joined into one text so that a single comparison covers the ranking, the
    // numbers and the length of the list.
    QStringList got;
    for (const DomainCount &c : stats.popularDomains)
        got << QStringLiteral("%1=%2").arg(c.domain.name).arg(c.count);
    // Cybersecurity 4 sessions; the active mentor's 3 sessions count once per area; then the
    // areas without sessions in list order, six in all (Fintech is left off).
    QCOMPARE(got,
        QStringList({ "Cybersecurity=4", "Software Engineering=3", "Cloud & DevOps=3",
            "Data Science=0", "Product Management=0", "UX / UI Design=0" }));
    // The comparison above looks at names; this confirms that the whole area, with its id, comes
    // along.
    QCOMPARE(stats.popularDomains.first().domain.id, domainId(3));
}

// --- applications ----------------------------------------------------------------------------

void MockAdminTest::pendingMentorsAreListedOldestFirstWithTheirViews()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const QList<UserAdminView> pending = runTask(demo.repo.adminPendingMentors());
    // The first applicant expected is nine days old and the second two, the reverse of their order
    // in the fixture.
    QCOMPARE(namesOf(pending), QStringList({ "Ayanda Zulu", "Pieter van Wyk" }));
    QCOMPARE(domainNames(pending.first().domains), QStringList({ "Data Science" }));
    QCOMPARE(pending.first().sessionCount, 0);
    QCOMPARE(pending.first().profile.email, QStringLiteral("ayanda@example.org"));

    // A resubmitted rejection waits in the queue again.
    demo.repo.signInAs(kRejected);
    // The resubmission acts on whoever is signed in, hence the change of user before and after. A
    // suspended profile that was rejected can still sign in and make this call.
    runTask(demo.repo.resubmitMentorApplication());
    demo.repo.signInAs(kAdmin);
    // The resubmitted application goes to the front because the profile is 40 days old. Its place
    // follows the age of the profile, not the moment of resubmission, which would put it last.
    QCOMPARE(namesOf(runTask(demo.repo.adminPendingMentors())),
        QStringList({ "Nomsa Khumalo", "Ayanda Zulu", "Pieter van Wyk" }));
}

void MockAdminTest::approveRefusals_data()
{
    // A suspended mentor is not among the rows: approval is allowed from that status, as the test
    // on rejected applicants shows. What remains are unknown ids, other roles and mentors who
    // already have access.
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown user") << kUnknown << kUserNotFound;
    QTest::newRow("a mentee") << kMentee << QStringLiteral("Only mentor profiles can be approved.");
    QTest::newRow("an administrator")
        << kOtherAdmin << QStringLiteral("Only mentor profiles can be approved.");
    // The message repeats the current status, so an active and a verified mentor get different
    // texts from the same rule.
    QTest::newRow("an active mentor")
        << kMentor << QStringLiteral("Cannot approve a profile with status \"active\".");
    QTest::newRow("a verified mentor")
        << kVerifiedMentor << QStringLiteral("Cannot approve a profile with status \"verified\".");
}

// A refused approval must leave no trace: the profiles stay equal to the copy taken before, and
// neither a log entry nor a notification appears.
void MockAdminTest::approveRefusals()
{
    QFETCH(QString, userId);
    QFETCH(QString, message);
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    // A copy, not a reference. A reference to the live data would be compared with itself below
    // and could never differ.
    const FixtureSet before = demo.repo.data();
    const std::exception_ptr error = taskError(demo.repo.adminApproveMentor(userId));
    QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
    QCOMPARE(friendlyError(error), message);
    QCOMPARE(demo.repo.data().profiles, before.profiles);
    // adminSet() holds no log entries and no notifications, so an empty list means that the call
    // added none.
    QVERIFY(demo.repo.data().auditLog.isEmpty());
    QVERIFY(demo.repo.data().notifications.isEmpty());
}

// Follows one approval through everything it writes: the returned profile, the stored one, one
// audit entry and one notification, in that order of creation.
void MockAdminTest::approvingAnApplicantActivatesAuditsAndNotifies()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const Profile approved = runTask(demo.repo.adminApproveMentor(kNewApplicant));
    QCOMPARE(approved.status, ProfileStatus::active);
    // The clock stands still, so times can be compared exactly instead of within a margin.
    QCOMPARE(approved.updatedAt, kNow);
    QCOMPARE(approved.reviewedBy, std::nullopt); // the audit entry names the administrator
    // The caller must get the profile as it was saved, not a state from before or halfway through
    // the change.
    QCOMPARE(stored(demo.repo.data(), kNewApplicant), approved);

    const QList<AuditLogEntry> audit = demo.repo.data().auditLog;
    // A failed QCOMPARE leaves the test at once, so the indexing below is reached only when there
    // is exactly one entry.
    QCOMPARE(audit.size(), 1);
    QCOMPARE(audit[0].id, runtimeId("a4000000", 1));
    QCOMPARE(audit[0].adminId, kAdmin);
    QCOMPARE(audit[0].targetUserId, kNewApplicant);
    QCOMPARE(audit[0].action, QStringLiteral("mentor_approved"));
    // The metadata must hold the status from before the change. Reading it after the update would
    // record "active" here.
    QCOMPARE(audit[0].metadata, QJsonObject({ { "previous_status", "pending" } }));
    QCOMPARE(audit[0].createdAt, kNow);

    const QList<AppNotification> sent = demo.repo.data().notifications;
    QCOMPARE(sent.size(), 1);
    // The audit entry took number 1 and the notification gets 2: one counter serves both kinds of
    // record. Writing them in the other order would swap the numbers and fail both id checks.
    QCOMPARE(sent[0].id, runtimeId("91000000", 2));
    QCOMPARE(sent[0].userId, kNewApplicant);
    QCOMPARE(sent[0].type, NotificationType::accountApproved);
    QCOMPARE(sent[0].message,
        QStringLiteral(
            "Your mentor account has been approved! You can now receive session requests."));
    QCOMPARE(sent[0].isRead, false);
    QCOMPARE(sent[0].createdAt, kNow);

    // Approved once, the mentor can no longer be approved.
    QCOMPARE(errorText(demo.repo.adminApproveMentor(kNewApplicant)),
        QStringLiteral("Cannot approve a profile with status \"active\"."));
}

void MockAdminTest::approvingARejectedApplicantClearsTheReview()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    // The first id has a reason, reviewer and review time to clear; the second was suspended
    // without them. Approval accepts both and leaves them in the same state.
    for (const QString &id : { kRejected, kSuspendedMentor }) {
        const Profile approved = runTask(demo.repo.adminApproveMentor(id));
        QCOMPARE(approved.status, ProfileStatus::active);
        QCOMPARE(approved.rejectionReason, std::nullopt);
        QCOMPARE(approved.reviewedBy, std::nullopt);
        QCOMPARE(approved.reviewedAt, std::nullopt);
        // The log keeps growing through the loop, so the entries are narrowed to this user before
        // the last one is taken.
        QCOMPARE(entriesFor(demo.repo.data(), id).constLast().metadata,
            QJsonObject({ { "previous_status", "suspended" } }));
    }
}

void MockAdminTest::rejectRefusals_data()
{
    // The order of the checks matters to the expected text: first the length of the reason, then
    // whether the user exists, then the role. "Too short" has nine characters, one below the
    // minimum.
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");
    // The reason is checked before the look-up.
    QTest::newRow("short reason, unknown user")
        << kUnknown << QStringLiteral("Too short") << kBadReason;
    // Both the reason and the role are wrong here, and the complaint about the reason wins.
    QTest::newRow("short reason, a mentee") << kMentee << QStringLiteral("Too short") << kBadReason;
    QTest::newRow("unknown user") << kUnknown << kRejection << kUserNotFound;
    QTest::newRow("a mentee") << kMentee << kRejection
                              << QStringLiteral("Can only reject MENTOR profiles.");
    QTest::newRow("an administrator")
        << kOtherAdmin << kRejection << QStringLiteral("Can only reject MENTOR profiles.");
}

// The same pattern as for approval: a refusal is recognised by kind and text, then the profiles,
// the log and the notifications are checked for changes.
void MockAdminTest::rejectRefusals()
{
    QFETCH(QString, userId);
    QFETCH(QString, reason);
    QFETCH(QString, message);
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const FixtureSet before = demo.repo.data();
    const std::exception_ptr error = taskError(demo.repo.adminRejectMentor(userId, reason));
    QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
    QCOMPARE(friendlyError(error), message);
    QCOMPARE(demo.repo.data().profiles, before.profiles);
    QVERIFY(demo.repo.data().auditLog.isEmpty());
    QVERIFY(demo.repo.data().notifications.isEmpty());
}

void MockAdminTest::rejectReasonLengthCountsCharactersAsPassed_data()
{
    // The rows sit on both sides of each limit: 9 and 10, 500 and 501. Both limits belong to the
    // accepted range.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("9 characters") << QString(9, QLatin1Char('r')) << false;
    QTest::newRow("10 characters") << QString(10, QLatin1Char('r')) << true;
    QTest::newRow("ten blanks, not trimmed") << QString(10, QLatin1Char(' ')) << true;
    // Twelve characters as passed but eight once the outer blanks are gone. Trimming before the
    // check would refuse it, so this row pins down that the text is measured untouched.
    QTest::newRow("nine letters in blanks") << QStringLiteral("  nine ltr  ") << true;
    QTest::newRow("500 characters") << QString(500, QLatin1Char('r')) << true;
    QTest::newRow("501 characters") << QString(501, QLatin1Char('r')) << false;
    // Five emoji are ten UTF-16 code units.
    QTest::newRow("five emoji") << QString::fromUtf8(
        "\xF0\x9F\x99\x82\xF0\x9F\x99\x82\xF0\x9F\x99\x82\xF0\x9F\x99\x82\xF0\x9F\x99\x82")
                                << true;
}

// For an accepted reason it also checks that the stored text equals the one passed, so neither the
// check nor the saving may alter it.
void MockAdminTest::rejectReasonLengthCountsCharactersAsPassed()
{
    QFETCH(QString, reason);
    QFETCH(bool, accepted);
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const std::exception_ptr error = taskError(demo.repo.adminRejectMentor(kNewApplicant, reason));
    // A refused reason has nothing to look up afterwards, so the row ends here.
    if (!accepted) {
        QCOMPARE(friendlyError(error), kBadReason);
        return;
    }
    QVERIFY(!error);
    QCOMPARE(stored(demo.repo.data(), kNewApplicant).rejectionReason, reason); // exactly as passed
}

// Rejection is not limited to applicants: a mentor who is already active can be rejected too and
// loses that status. The test then checks the same records as for an approval.
void MockAdminTest::rejectingAnActiveMentorSuspendsWithTheReasonAuditsAndNotifies()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const Profile rejected = runTask(demo.repo.adminRejectMentor(kMentor, kRejection));
    QCOMPARE(rejected.status, ProfileStatus::suspended);
    QCOMPARE(rejected.rejectionReason, kRejection);
    // Here the profile itself names the reviewer and the time, whereas an approval clears these
    // fields and leaves that to the audit entry.
    QCOMPARE(rejected.reviewedBy, kAdmin);
    QCOMPARE(rejected.reviewedAt, kNow);
    QCOMPARE(rejected.updatedAt, kNow);
    QCOMPARE(stored(demo.repo.data(), kMentor), rejected);

    const QList<AuditLogEntry> audit = demo.repo.data().auditLog;
    QCOMPARE(audit.size(), 1);
    QCOMPARE(audit[0].action, QStringLiteral("mentor_rejected"));
    QCOMPARE(audit[0].adminId, kAdmin);
    QCOMPARE(audit[0].targetUserId, kMentor);
    // The reason is kept in the log as well as in the profile. An approval or a reactivation
    // clears it from the profile, but the log entry still has it.
    QCOMPARE(audit[0].metadata,
        QJsonObject({ { "reason", kRejection }, { "previous_status", "active" } }));
    const QList<AppNotification> sent = demo.repo.data().notifications;
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].userId, kMentor);
    QCOMPARE(sent[0].type, NotificationType::accountRejected);
    QCOMPARE(sent[0].message,
        QStringLiteral(
            "Your mentor application was not approved. See your dashboard for details."));

    // A rejected mentor is listed with the suspended ones, not with the applicants.
    QCOMPARE(namesOf(runTask(demo.repo.adminPendingMentors())),
        QStringList({ "Ayanda Zulu", "Pieter van Wyk" }));
}

// --- users -----------------------------------------------------------------------------------

FixtureSet searchSet()
{
    FixtureSet set;
    // The profiles are stored out of name order, and their names and addresses are chosen around
    // the text "za". p6 is a near miss: its name holds "az" and "zi" but not "za", so it must not
    // be found.
    set.profiles << person(kAdmin, UserRole::admin, ProfileStatus::active,
        QStringLiteral("Quorvane Admin"), QStringLiteral("admin@quorvane.org"))
                 << person(QStringLiteral("p1"), UserRole::mentee, ProfileStatus::active,
                        QStringLiteral("Anza Dlamini"), QStringLiteral("anza@student.example"))
                 << person(QStringLiteral("p2"), UserRole::mentor, ProfileStatus::active,
                        QStringLiteral("Zanele Mokoena"), QStringLiteral("zanele@example.org"))
                 << person(QStringLiteral("p3"), UserRole::mentee, ProfileStatus::suspended,
                        QStringLiteral("Brian Adams"), QStringLiteral("zap@example.org"))
                 << person(QStringLiteral("p4"), UserRole::mentee, ProfileStatus::active,
                        QStringLiteral("adam lower"), std::nullopt)
                 << person(QStringLiteral("p5"), UserRole::mentor, ProfileStatus::pending,
                        QStringLiteral("Élise Zander"), QStringLiteral("elise@example.org"))
                 << person(QStringLiteral("p6"), UserRole::mentee, ProfileStatus::active,
                        QStringLiteral("Mpho Mazibuko"), QStringLiteral("mpho@student.example"));
    return set;
}

void MockAdminTest::listUsersFiltersAndSearches_data()
{
    // The expected names are in the order returned, so a row checks the sorting as well as the
    // filters.
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::optional<UserRole>>("role");
    QTest::addColumn<std::optional<ProfileStatus>>("status");
    QTest::addColumn<QStringList>("names");
    // An empty optional leaves that filter off.
    const std::optional<UserRole> anyRole;
    const std::optional<ProfileStatus> anyStatus;
    // By code units: capitals, then lower case, then accented letters.
    QTest::newRow("everyone by name")
        << QString() << anyRole << anyStatus
        << QStringList({ "Anza Dlamini", "Brian Adams", "Mpho Mazibuko", "Quorvane Admin",
               "Zanele Mokoena", "adam lower", "Élise Zander" });
    QTest::newRow("blanks only search nothing")
        << QStringLiteral("   ") << std::optional(UserRole::mentor) << anyStatus
        << QStringList({ "Zanele Mokoena", "Élise Zander" });
    // Both filters apply together: p3 is a mentee but suspended, and p2 is active but a mentor, so
    // both drop out.
    QTest::newRow("role and status")
        << QString() << std::optional(UserRole::mentee) << std::optional(ProfileStatus::active)
        << QStringList({ "Anza Dlamini", "Mpho Mazibuko", "adam lower" });
    QTest::newRow("status only") << QString() << anyRole << std::optional(ProfileStatus::suspended)
                                 << QStringList({ "Brian Adams" });
    // Names or e-mails beginning with the text first (Zanele by name, Brian by the e-mail
    // zap@), then those that only contain it, each group by name.
    QTest::newRow("beginning before containing")
        << QStringLiteral("  ZA ") << anyRole << anyStatus
        << QStringList({ "Brian Adams", "Zanele Mokoena", "Anza Dlamini", "Élise Zander" });
    // Leaves the two mentors out of the matches above and keeps the order of the groups: the match
    // at the start of an address still comes before the one inside a name.
    QTest::newRow("search with a role")
        << QStringLiteral("za") << std::optional(UserRole::mentee) << anyStatus
        << QStringList({ "Brian Adams", "Anza Dlamini" });
    // No name contains this text, so both matches come from the middle of an e-mail address.
    QTest::newRow("e-mail only") << QStringLiteral("student.example") << anyRole << anyStatus
                                 << QStringList({ "Anza Dlamini", "Mpho Mazibuko" });
    // By name alone the capital B would come first. The lower-case name leads because it begins
    // with the text, while the other contains it further on. The profile without an address must
    // not stop the search.
    QTest::newRow("a profile without e-mail matches by name") << QStringLiteral(
        "adam") << anyRole << anyStatus << QStringList({ "adam lower", "Brian Adams" });
    QTest::newRow("no match") << QStringLiteral("nobody") << anyRole << anyStatus << QStringList();
}

// Runs one search on the small set and compares the names. The types fetched must be exactly those
// of the columns, so the optionals are spelt out in full.
void MockAdminTest::listUsersFiltersAndSearches()
{
    QFETCH(QString, query);
    QFETCH(std::optional<UserRole>, role);
    QFETCH(std::optional<ProfileStatus>, status);
    QFETCH(QStringList, names);
    Demo demo(searchSet());
    demo.repo.signInAs(kAdmin);
    QCOMPARE(namesOf(runTask(demo.repo.adminListUsers(query, role, status))), names);
}

// The length is measured after trimming: the second row has five characters but one letter. Blanks
// alone are different, since nothing is left of them and they count as no search in the table
// above.
void MockAdminTest::oneCharacterSearchIsRefused_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("one letter") << QStringLiteral("a");
    QTest::newRow("a letter between blanks") << QStringLiteral("  z  ");
}

// A search that is too short must be refused with an explanation and not answered with an empty
// list, which would read as "no such user".
void MockAdminTest::oneCharacterSearchIsRefused()
{
    QFETCH(QString, query);
    Demo demo(searchSet());
    demo.repo.signInAs(kAdmin);
    const std::exception_ptr error
        = taskError(demo.repo.adminListUsers(query, std::nullopt, std::nullopt));
    QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
    QCOMPARE(friendlyError(error), QStringLiteral("Type at least 2 characters to search."));
}

void MockAdminTest::userViewHoldsAreasInListOrderOnceAndEverySession()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const UserAdminView mentor = runTask(demo.repo.adminGetUser(kMentor));
    QCOMPARE(mentor.profile, stored(demo.repo.data(), kMentor));
    // The tags are stored as 6, 1, 6. The view is expected to drop the repeated tag and to follow
    // the list of areas instead of the order of tagging.
    QCOMPARE(
        domainNames(mentor.domains), QStringList({ "Software Engineering", "Cloud & DevOps" }));
    QCOMPARE(mentor.sessionCount, 3); // the cancelled one included
    const UserAdminView mentee = runTask(demo.repo.adminGetUser(kMentee));
    // Sessions 1 and 2 with the active mentor and 4 with the verified one. The count takes in a
    // user's sessions on either side, as mentor above and as mentee here.
    QCOMPARE(mentee.sessionCount, 3); // with both mentors
    QCOMPARE(domainNames(mentee.domains), QStringList({ "Fintech" }));
    QCOMPARE(runTask(demo.repo.adminGetUser(kAdmin)).sessionCount, 0);
}

// The list and the single look-up must agree on the profile, the areas and the session count of
// every user, whichever way each of them gathers its numbers.
void MockAdminTest::listedViewsEqualTheSingleUserView()
{
    FixtureSet set = adminSet();
    // A tag of an area that no longer exists is ignored.
    set.profileDomains << ProfileDomain { kMentee,
        QStringLiteral("d0000000-0000-4000-7000-000000000099") };
    Demo demo(std::move(set));
    demo.repo.signInAs(kAdmin);
    const QList<UserAdminView> listed
        = runTask(demo.repo.adminListUsers(QString(), std::nullopt, std::nullopt));
    // Without this check an empty list would skip the loop and let the test pass.
    QCOMPARE(listed.size(), 11);
    for (const UserAdminView &view : listed) {
        const UserAdminView single = runTask(demo.repo.adminGetUser(view.profile.id));
        QCOMPARE(view.profile, single.profile);
        QCOMPARE(domainNames(view.domains), domainNames(single.domains));
        QCOMPARE(view.sessionCount, single.sessionCount);
    }
}

void MockAdminTest::getUnknownUserIsRefused()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    QCOMPARE(errorText(demo.repo.adminGetUser(kUnknown)), kUserNotFound);
}

void MockAdminTest::suspendRefusals_data()
{
    // An administrator account cannot be suspended at all, so trying it on oneself gives the same
    // message as on a colleague and needs no rule of its own.
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown user") << kUnknown << kUserNotFound;
    QTest::newRow("another administrator")
        << kOtherAdmin << QStringLiteral("Cannot suspend an ADMIN account.");
    QTest::newRow("oneself") << kAdmin << QStringLiteral("Cannot suspend an ADMIN account.");
}

// Checks the message and that a refused suspension leaves the profiles and the log as they were.
void MockAdminTest::suspendRefusals()
{
    QFETCH(QString, userId);
    QFETCH(QString, message);
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const FixtureSet before = demo.repo.data();
    QCOMPARE(errorText(demo.repo.adminSuspendUser(userId)), message);
    QCOMPARE(demo.repo.data().profiles, before.profiles);
    QVERIFY(demo.repo.data().auditLog.isEmpty());
}

// Suspending someone already suspended is accepted and logged again, with "suspended" as the
// previous status the second time. It also leaves an earlier review in the profile alone.
void MockAdminTest::suspendingAgainWritesASecondEntryAndKeepsReviewFields()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const Profile first = runTask(demo.repo.adminSuspendUser(kMentee));
    QCOMPARE(first.status, ProfileStatus::suspended);
    QCOMPARE(first.updatedAt, kNow);
    // Moves the clock on so that the second entry gets a time of its own, which is checked below.
    demo.clock.advanceSecs(60);
    runTask(demo.repo.adminSuspendUser(kMentee));
    const QList<AuditLogEntry> entries = entriesFor(demo.repo.data(), kMentee);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].action, QStringLiteral("user_suspended"));
    QCOMPARE(entries[0].metadata, QJsonObject({ { "previous_status", "active" } }));
    QCOMPARE(entries[1].metadata, QJsonObject({ { "previous_status", "suspended" } }));
    QCOMPARE(entries[1].createdAt, kNow.addSecs(60));

    // This profile was rejected 38 days ago. The reviewer in the fixture is the administrator now
    // signed in, so it is the old review time that shows the fields were kept and not written
    // afresh.
    const Profile rejected = runTask(demo.repo.adminSuspendUser(kRejected));
    QCOMPARE(rejected.rejectionReason, kRejection);
    QCOMPARE(rejected.reviewedBy, kAdmin);
    QCOMPARE(rejected.reviewedAt, kNow.addDays(-38));
    QVERIFY(demo.repo.data().notifications.isEmpty()); // suspension notifies nobody

    // The suspended mentee is now refused everywhere.
    demo.repo.signInAs(kMentee);
    // Signing in still works for the suspended user; it is the next operation that is refused.
    QCOMPARE(errorText(demo.repo.mySessions(std::nullopt)),
        QStringLiteral("This account is suspended. Contact Quorvane for help."));
}

void MockAdminTest::reactivateRefusals_data()
{
    // The refused statuses here are active, pending and verified. A pending applicant has to go
    // through approval or rejection, and reactivation is no way round that.
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown user") << kUnknown << kUserNotFound;
    QTest::newRow("an active user")
        << kMentee << QStringLiteral("Cannot reactivate a profile with status \"active\".");
    QTest::newRow("a pending applicant")
        << kNewApplicant << QStringLiteral("Cannot reactivate a profile with status \"pending\".");
    QTest::newRow("a verified user")
        << kVerifiedMentee
        << QStringLiteral("Cannot reactivate a profile with status \"verified\".");
}

// As with the other refusals, the text is compared first and then the profiles and the log are
// checked against their state before the call.
void MockAdminTest::reactivateRefusals()
{
    QFETCH(QString, userId);
    QFETCH(QString, message);
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const FixtureSet before = demo.repo.data();
    const std::exception_ptr error = taskError(demo.repo.adminReactivateUser(userId));
    QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
    QCOMPARE(friendlyError(error), message);
    QCOMPARE(demo.repo.data().profiles, before.profiles);
    QVERIFY(demo.repo.data().auditLog.isEmpty());
}

// Reactivation ends in the same profile state as an approval, with the review cleared and the
// status active, but it is logged under its own action and sends no notification.
void MockAdminTest::reactivatingARejectedApplicantMakesAnActiveMentorWithoutNotice()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const Profile back = runTask(demo.repo.adminReactivateUser(kRejected));
    QCOMPARE(back.role, UserRole::mentor);
    QCOMPARE(back.status, ProfileStatus::active);
    QCOMPARE(back.rejectionReason, std::nullopt);
    QCOMPARE(back.reviewedBy, std::nullopt);
    QCOMPARE(back.reviewedAt, std::nullopt);
    QCOMPARE(back.updatedAt, kNow);
    const QList<AuditLogEntry> entries = entriesFor(demo.repo.data(), kRejected);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].action, QStringLiteral("user_reactivated"));
    QCOMPARE(entries[0].metadata, QJsonObject({ { "previous_status", "suspended" } }));
    QVERIFY(demo.repo.data().notifications.isEmpty());

    // A mentee can be reactivated as well, whereas approval is for mentor profiles only.
    QCOMPARE(
        runTask(demo.repo.adminReactivateUser(kSuspendedMentee)).status, ProfileStatus::active);
}

void MockAdminTest::ownProfileChangeIsAnnouncedToTheSignedInAdmin()
{
    // Changing someone else announces nothing on the sign-in stream.
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    // The counter is connected after signing in, so an announcement caused by the sign-in itself
    // would not be included.
    int announced = 0;
    QObject::connect(&demo.repo, &TandrelRepository::authChanges,
        [&](const std::optional<Profile> &) { ++announced; });
    runTask(demo.repo.adminSuspendUser(kMentee));
    runTask(demo.repo.adminApproveMentor(kNewApplicant));
    // Both calls changed the profile of another user. A listener must not be told about these, or
    // it might take the changed user for the one signed in.
    QCOMPARE(announced, 0);
    QCOMPARE(demo.repo.currentUser()->id, kAdmin);
}

// --- audit log -------------------------------------------------------------------------------

void MockAdminTest::auditLogIsNewestFirstWithIdsBreakingTies()
{
    // Entries 2 and 4 share the same instant, entry 1 is a second older and entry 5 nine days
    // older. Entry 3 is the newest of all but concerns another user, so it must not appear.
    FixtureSet set = adminSet();
    const Instant at = kNow.addDays(-3);
    set.auditLog << auditEntry(auditId(1), kMentee, at.addSecs(-1))
                 << auditEntry(auditId(2), kMentee, at)
                 << auditEntry(auditId(3), kMentor, at.addDays(1))
                 << auditEntry(auditId(4), kMentee, at)
                 << auditEntry(auditId(5), kMentee, at.addDays(-9));
    // Index 1 in the fixture is the entry with auditId(2). It comes back at index 1 of the sorted
    // result too, where its metadata is checked.
    set.auditLog[1].metadata = QJsonObject({ { "previous_status", "active" } });
    Demo demo(std::move(set));
    demo.repo.signInAs(kAdmin);
    const QList<AuditLogEntry> entries = runTask(demo.repo.adminAuditLog(kMentee));
    QStringList ids;
    for (const AuditLogEntry &e : entries)
        ids << e.id;
    // Of the two entries with equal times the one with the higher id comes first, which fits
    // newest first and makes the order repeatable.
    QCOMPARE(ids, QStringList({ auditId(4), auditId(2), auditId(1), auditId(5) }));
    QCOMPARE(entries[1].metadata, QJsonObject({ { "previous_status", "active" } }));
    QCOMPARE(entries[1].adminId, kAdmin);
    // A user without entries and an id that belongs to nobody both give an empty list. The log
    // does not check that the user exists, unlike adminGetUser().
    QVERIFY(runTask(demo.repo.adminAuditLog(kVerifiedMentor)).isEmpty());
    QVERIFY(runTask(demo.repo.adminAuditLog(kUnknown)).isEmpty());
}

void MockAdminTest::auditLogLimitIsHeldBetweenOneAnd200_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("expected");
    // In this table -1 is a marker for leaving the argument out; the test never passes it on as a
    // limit. The negative case therefore uses -7.
    QTest::newRow("default") << -1 << 50;
    QTest::newRow("zero counts as one") << 0 << 1;
    QTest::newRow("negative counts as one") << -7 << 1;
    QTest::newRow("ten") << 10 << 10;
    QTest::newRow("200") << 200 << 200;
    // A limit out of range is moved to the nearest allowed value instead of being refused: 500
    // becomes 200, and 0 becomes 1.
    QTest::newRow("above 200") << 500 << 200;
}

void MockAdminTest::auditLogLimitIsHeldBetweenOneAnd200()
{
    QFETCH(int, limit);
    QFETCH(int, expected);
    FixtureSet set = adminSet();
    // 230 entries are more than the highest limit, so the cut shows in every row. Each is one
    // second older than the one before, which makes number 1 the newest.
    for (int i = 1; i <= 230; ++i)
        set.auditLog << auditEntry(auditId(i), kMentee, kNow.addSecs(-i));
    Demo demo(std::move(set));
    demo.repo.signInAs(kAdmin);
    const QList<AuditLogEntry> entries = limit == -1
        ? runTask(demo.repo.adminAuditLog(kMentee))
        : runTask(demo.repo.adminAuditLog(kMentee, std::nullopt, limit));
    QCOMPARE(entries.size(), expected);
    // The limit must cut off the oldest entries, so the newest one is still first whatever the
    // limit.
    QCOMPARE(entries.first().id, auditId(1));
}

void MockAdminTest::auditLogBeforeKeepsOnlyOlderEntries()
{
    FixtureSet set = adminSet();
    for (int i = 1; i <= 5; ++i)
        set.auditLog << auditEntry(auditId(i), kMentee, kNow.addDays(-i));
    Demo demo(std::move(set));
    demo.repo.signInAs(kAdmin);
    // The entries are 1 to 5 days old. The bound of two days shuts out number 1 and also number 2,
    // which lies exactly on it; 3, 4 and 5 remain and the limit keeps two. Applying the limit
    // before the bound would leave nothing.
    const QList<AuditLogEntry> entries
        = runTask(demo.repo.adminAuditLog(kMentee, kNow.addDays(-2), 2));
    QStringList ids;
    for (const AuditLogEntry &e : entries)
        ids << e.id;
    QCOMPARE(ids, QStringList({ auditId(3), auditId(4) }));
}

// --- sessions and chat -----------------------------------------------------------------------

void MockAdminTest::sessionListIsNewestCreatedFirstWithoutParticipantDetails()
{
    FixtureSet set = adminSet();
    // A session without a creation time is sorted as if it had just been created, ahead of those
    // from the past but behind session 6, whose creation time lies a day ahead of the clock.
    set.sessions << session(5, kVerifiedMentor, kVerifiedMentee, SessionStatus::confirmed,
        kNow.addDays(1)); // no creation time
    set.sessions << session(6, kMentor, kMentee, SessionStatus::confirmed, kNow.addDays(9),
        kNow.addDays(1)); // created "later"
    // Session 1 gets a message and a rating so that the checks at the end mean something: the
    // details must be left out of the view although they exist in the data.
    Message line;
    line.id = QStringLiteral("e0000000-0000-4000-7000-000000000001");
    line.sessionId = sessionId(1);
    line.senderId = kMentee;
    line.body = QStringLiteral("Thank you!");
    line.sentAt = kNow.addDays(-3);
    set.messages << line;
    Feedback rating;
    rating.id = QStringLiteral("f0000000-0000-4000-7000-000000000001");
    rating.sessionId = sessionId(1);
    rating.reviewerId = kMentee;
    rating.rating = 5;
    set.feedback << rating;
    Demo demo(std::move(set));
    demo.repo.signInAs(kAdmin);
    const QList<SessionView> views = runTask(demo.repo.adminListSessions());
    QStringList ids;
    for (const SessionView &v : views)
        ids << v.session.id;
    // Created in a day, "now" (none), a day ago, two, six and eight days ago.
    QCOMPARE(ids,
        QStringList({ sessionId(6), sessionId(5), sessionId(2), sessionId(3), sessionId(1),
            sessionId(4) }));
    // Index 4 is session 1 in the order checked above, the one that has the message and the
    // rating.
    const SessionView &completed = views[4];
    QCOMPARE(completed.mentor.name, QStringLiteral("Thandi Mokoena"));
    QCOMPARE(completed.mentee.name, QStringLiteral("Lerato Nkosi"));
    // These three fields depend on who is looking. The administrator takes no part in the session,
    // so they stay empty or zero while the names of both people are filled in.
    QCOMPARE(completed.lastMessage, std::nullopt);
    QCOMPARE(completed.unreadMessages, 0);
    QCOMPARE(completed.myFeedback, std::nullopt);
}

void MockAdminTest::sessionChatIsOldestFirstAndUnknownSessionsAreEmpty()
{
    FixtureSet set = adminSet();
    const auto line = [](int n, const QString &session, const QString &sender, Instant at) {
        Message m;
        m.id = QStringLiteral("e0000000-0000-4000-7000-%1").arg(n, 12, 10, QLatin1Char('0'));
        m.sessionId = session;
        m.senderId = sender;
        m.body = QStringLiteral("line %1").arg(n);
        m.sentAt = at;
        return m;
    };
    set.messages << line(1, sessionId(1), kMentor, kNow.addSecs(-60))
                 << line(2, sessionId(3), kMentor, kNow.addSecs(-500))
                 << line(3, sessionId(1), kMentee, kNow.addSecs(-300))
                 << line(4, sessionId(1), kMentee, kNow.addSecs(-60));
    Demo demo(std::move(set));
    demo.repo.signInAs(kAdmin);
    QStringList bodies;
    for (const Message &m : runTask(demo.repo.adminSessionChat(sessionId(1))))
        bodies << m.body;
    QCOMPARE(bodies, QStringList({ "line 3", "line 1", "line 4" }));
    // An unknown session gives an empty chat and no failure, as the audit log does for an unknown
    // user.
    QVERIFY(runTask(demo.repo.adminSessionChat(sessionId(99))).isEmpty());
    // Reading as an administrator must not mark messages as read, or the participants' unread
    // counts could change behind their backs.
    QVERIFY(demo.repo.data().readMarks.isEmpty());
}

// --- interest areas --------------------------------------------------------------------------

void MockAdminTest::addDomainRefusals_data()
{
    // A name is trimmed first and then measured, so blanks alone count as empty. The comparison
    // with existing names ignores case, so the last row matches the first area in the list.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString length = QStringLiteral("A domain name must be between 1 and 100 characters.");
    const QString exists = QStringLiteral("That domain already exists.");
    QTest::newRow("empty") << QString() << length;
    QTest::newRow("blanks only") << QStringLiteral("   ") << length;
    QTest::newRow("101 characters") << QString(101, QLatin1Char('d')) << length;
    QTest::newRow("same name") << QStringLiteral("Fintech") << exists;
    QTest::newRow("other case and blanks") << QStringLiteral("  software ENGINEERING ") << exists;
}

void MockAdminTest::addDomainRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const std::exception_ptr error = taskError(demo.repo.adminAddDomain(name));
    QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
    QCOMPARE(friendlyError(error), message);
    // The seven areas of adminSet() are still all there is.
    QCOMPARE(demo.repo.data().domains.size(), 7);
}

void MockAdminTest::addedDomainIsTrimmedAndAppended()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    const Domain added = runTask(demo.repo.adminAddDomain(QStringLiteral("  Robotics & IoT ")));
    // Number 1 again, because this is the first record that this fresh repository creates; the
    // prefix tells the kind.
    QCOMPARE(added.id, runtimeId("d9000000", 1));
    QCOMPARE(added.name, QStringLiteral("Robotics & IoT"));
    QCOMPARE(added.createdAt, kNow);
    // A new area goes to the end of the list and so comes last wherever list order decides.
    QCOMPARE(demo.repo.data().domains.constLast().id, added.id);
    // 100 characters are still accepted, the other side of the limit from the 101 in the refusals.
    // With the area before it the list grows from seven to nine.
    QCOMPARE(runTask(demo.repo.adminAddDomain(QString(100, QLatin1Char('d')))).name.size(), 100);
    QCOMPARE(demo.repo.data().domains.size(), 9);
}

void MockAdminTest::addDomainComparesExistingNamesAsStored()
{
    FixtureSet set = adminSet();
    // Index 6 is the seventh area. Only the new name is trimmed; the stored one is compared with
    // its blanks, so "fintech" does not count as a duplicate here.
    set.domains[6].name = QStringLiteral(" Fintech "); // stored with blanks
    Demo demo(std::move(set));
    demo.repo.signInAs(kAdmin);
    QCOMPARE(runTask(demo.repo.adminAddDomain(QStringLiteral("fintech"))).name,
        QStringLiteral("fintech"));
}

void MockAdminTest::removedDomainLeavesViewsAndPopularAreas()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    // Removes the area and its tags together. A tag left behind would do no visible harm in the
    // views, which ignore unknown areas, so the stored tags are checked directly below.
    runTask(demo.repo.adminRemoveDomain(domainId(1)));
    QCOMPARE(demo.repo.data().domains.size(), 6);
    QCOMPARE(domainNames(runTask(demo.repo.adminGetUser(kMentor)).domains),
        QStringList({ "Cloud & DevOps" }));
    for (const ProfileDomain &pd : demo.repo.data().profileDomains)
        QVERIFY(pd.domainId != domainId(1));
    const PlatformStats stats = runTask(demo.repo.adminStats());
    // Seven areas less one leaves six, exactly the length of this list, so all the remaining ones
    // appear, including those without sessions.
    QCOMPARE(stats.popularDomains.size(), 6);
    for (const DomainCount &c : stats.popularDomains)
        QVERIFY(c.domain.id != domainId(1));
    QCOMPARE(demo.repo.data().sessions.size(), 4); // sessions keep their references
}

void MockAdminTest::removingAnUnknownDomainChangesNothing()
{
    Demo demo(adminSet());
    demo.repo.signInAs(kAdmin);
    // No area has this number. The call must not touch anything: seven areas stay, and six tags,
    // where the repeated tag of the active mentor counts twice.
    runTask(demo.repo.adminRemoveDomain(domainId(99)));
    QCOMPARE(demo.repo.data().domains.size(), 7);
    QCOMPARE(demo.repo.data().profileDomains.size(), 6);
}

// --- the demo data set -----------------------------------------------------------------------

void MockAdminTest::demoDataCountsAndApplications()
{
    // Built without Demo because no fixture set is passed: the repository then loads its own demo
    // data. The clock comes first here too, since the repository is given its address.
    FixedClock clock(kNow);
    MockTandrelRepository repo(MockScenario::normal, MockOptions { &clock, 0ms });
    // Checked on the stored data first, so that a change to the demo set is reported here and not
    // as a puzzling difference in the statistics.
    QCOMPARE(repo.data().profiles.size(), qsizetype(57));
    repo.signInAsDemo(UserRole::admin);

    const PlatformStats stats = runTask(repo.adminStats());
    QCOMPARE(stats.totalUsers, 57);
    QCOMPARE(stats.activeMentors, 24);
    QCOMPARE(stats.activeMentees, 28);
    QCOMPARE(stats.pendingMentors, 3);
    // The counts add up to 86, the same number that adminListSessions() has to return further
    // down. A session added to the demo data changes both.
    const QMap<SessionStatus, qint64> byStatus { { SessionStatus::pending, 10 },
        { SessionStatus::confirmed, 6 }, { SessionStatus::inProgress, 0 },
        { SessionStatus::completed, 41 }, { SessionStatus::cancelled, 22 },
        { SessionStatus::noShow, 7 } };
    QCOMPARE(stats.sessionsByStatus, byStatus);
    QCOMPARE(stats.popularDomains.size(), 6);

    // The three applications, 9, 4 and 2 days old.
    QStringList pending;
    for (const UserAdminView &v : runTask(repo.adminPendingMentors()))
        pending << v.profile.id;
    QCOMPARE(pending,
        QStringList({ "a2000000-0000-4000-8000-000000000103",
            "a2000000-0000-4000-8000-000000000102", "a2000000-0000-4000-8000-000000000101" }));

    const UserAdminView mentor = runTask(repo.adminGetUser(FixtureSet::demoMentorId()));
    // The mentor's areas are again expected in list order.
    QCOMPARE(domainNames(mentor.domains),
        QStringList({ "Software Engineering", "Cloud & DevOps", "Mobile Development" }));
    QCOMPARE(mentor.sessionCount, 15);
    QCOMPARE(runTask(repo.adminGetUser(FixtureSet::demoMenteeId())).sessionCount, 10);
    QCOMPARE(runTask(repo.adminListSessions()).size(), 86);

    const QList<AuditLogEntry> rejected
        = runTask(repo.adminAuditLog(QStringLiteral("a2000000-0000-4000-8000-000000000201")));
    // The demo data brings its own log: the rejected applicant has one entry, recorded from the
    // pending status. In adminSet() the log starts empty.
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(rejected[0].action, QStringLiteral("mentor_rejected"));
    QCOMPARE(rejected[0].metadata.value(QStringLiteral("previous_status")).toString(),
        QStringLiteral("pending"));
}

// Supplies a main function with a core application and no graphical part, so the tests run without
// a display. The generated moc code is included after it because the class with Q_OBJECT is
// declared in this source file and must be known by then.
QTEST_GUILESS_MAIN(MockAdminTest)
#include "tst_mock_admin.moc"

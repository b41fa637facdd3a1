// Cohort outcomes, session logs and mentee evidence of the demo backend.
#include "enum_table.h"
#include "failures.h"
#include "mock/mock_tandrel_repository.h"
#include "support/failure_text.h"
#include "support/run_task.h"

#include <QTest>

namespace {

// All relative times in the fixture count from this instant, and the fixed clock starts at it, so
// the checks can compare exact times instead of ranges.
const Instant kNow = Instant::fromUtc(2026, 3, 10, 8);
// The refusal texts are compared whole through ruleOutcome, so rewording a message in the
// repository fails the tests that expect it until the constant here is changed too.
const QString kForbidden = QStringLiteral("You are not allowed to do this.");
const QString kNotOrgAdmin = QStringLiteral("Not an org admin.");
// One text answers both a bad title and a bad description, so a test that expects it has to make
// just one of the two invalid to show which rule was hit.
const QString kInvalidTitle = QStringLiteral(
    "An outcome title must be 1 to 120 characters and its description 500 or fewer.");
const QString kNotCompleted = QStringLiteral("A session can be logged once it is completed.");
const QString kInvalidSummary
    = QStringLiteral("The summary must be between 10 and 1000 characters.");
const QString kInvalidOutcome
    = QStringLiteral("Choose only active outcomes of the cohort this session belongs to.");
const QString kLogConfirmed
    = QStringLiteral("The mentee has confirmed this record, so it can no longer be changed.");

// Builds a fixture id from a prefix and a decimal number padded to 12 digits: fid("a2000000", 1)
// gives a2000000-0000-4000-7000-000000000001. The 7000 group keeps these ids apart from the 9000
// ids that runId builds.
QString fid(const char *prefix, int n)
{
    return QLatin1String(prefix) + QStringLiteral("-0000-4000-7000-")
        + QString::number(n).rightJustified(12, QLatin1Char('0'));
}

// Builds the id the repository is expected to give a record it creates during a test. The counter
// is written in hexadecimal, so 10 ends in 00000000000a, where fid would end in 000000000010. One
// counter serves all record kinds: a log that takes 1 is followed by a notification that takes 2.
QString runId(const char *prefix, int counter)
{
    return QLatin1String(prefix) + QStringLiteral("-0000-4000-9000-")
        + QString::number(counter, 16).rightJustified(12, QLatin1Char('0'));
}

const QString adminId = fid("a3000000", 1); // Quorvane Admin
const QString orgAdminId = fid("a1000000", 10); // Olwethu Admin, organisation admin of A
const QString otherOrgAdminId = fid("a1000000", 11); // Kagiso Other, organisation admin of B
const QString mentorId = fid("a2000000", 1); // Thandi Mokoena, matched with Lerato in A1
const QString mentor2Id
    = fid("a2000000", 2); // Sipho Dlamini, in A1, held a session with Lerato, no match
const QString menteeId = fid("a1000000", 1); // Lerato Nkosi
const QString mentee2Id = fid("a1000000", 2); // Ayesha Patel, in A1
const QString outsiderId = fid("a1000000", 4); // Zanele Mthembu, in no cohort

const QString orgA = fid("0a100000", 1);
const QString orgB = fid("0a100000", 2);
const QString cohortA1 = fid("0a200000", 1);
const QString cohortA2 = fid("0a200000", 2); // no outcomes
const QString cohortB1 = fid("0a200000", 3);
// No row in world() uses number 99, neither here nor for outcomes or sessions, so such an id
// stands for a record that does not exist. Keep 99 free when adding fixture rows.
const QString missingCohort = fid("0a200000", 99);

const QString oComm = fid("0a600000", 1); // "Communicates clearly", position 0
const QString oCv = fid("0a600000", 2); // "CV ready", position 1
const QString oPanel = fid("0a600000", 3); // "Presents to a panel", position 5, archived
const QString oB = fid("0a600000", 4); // "CV ready" of B1
const QString missingOutcome = fid("0a600000", 99);

// Sessions in A1 between Thandi and Lerato unless said otherwise.
const QString sCompleted = fid("c1000000", 1); // 20 days ago, no log
const QString sPending = fid("c1000000", 2);
const QString sConfirmed = fid("c1000000", 3);
const QString sInProgress = fid("c1000000", 4);
const QString sCancelled = fid("c1000000", 5);
const QString sNoShow = fid("c1000000", 6); // 10 days ago
const QString sNoCohort = fid("c1000000", 7); // completed, no cohort
const QString sLoggedConfirmed = fid("c1000000", 8); // 30 days ago, log confirmed: oComm, oPanel
const QString sLoggedOpen
    = fid("c1000000", 9); // Sipho and Lerato, 25 days ago, 45 min, log open: oCv
const QString sOtherCohort = fid("c1000000", 10); // completed in B1
const QString sUnscheduled = fid("c1000000", 11); // completed, no start time
const QString sGoneCohort
    = fid("c1000000", 12); // Sipho and Ayesha, in a cohort that does not exist
const QString logConfirmedId = fid("0a700000", 1);
const QString logOpenId = fid("0a700000", 2);

Profile person(const QString &id, UserRole role, const QString &name)
{
    Profile p;
    p.id = id;
    p.role = role;
    p.status = ProfileStatus::active;
    p.name = name;
    p.email = name.toLower().replace(QLatin1Char(' '), QLatin1Char('.'))
        + QStringLiteral("@example.org");
    // Everyone gets a job title, so the evidence test can prove that it is left out: an empty
    // jobTitle there can't come from the fixture.
    p.jobTitle = QStringLiteral("Works somewhere");
    p.createdAt = Instant::fromUtc(2025, 1, 6, 9);
    p.updatedAt = p.createdAt;
    p.popiaConsentAt = p.createdAt;
    return p;
}

Cohort cohort(const QString &id, const QString &orgId, const QString &name)
{
    Cohort c;
    c.id = id;
    c.orgId = orgId;
    c.name = name;
    c.createdAt = kNow.addDays(-60);
    return c;
}

// createdAt and updatedAt both start 50 days before kNow, so a test can tell a rewritten outcome
// from an untouched one by updatedAt. createdBy is the admin of organisation A whatever the
// cohort, also for the outcome of B1.
CohortOutcome outcome(const QString &id, const QString &cohortId, const QString &title,
    qint64 position, bool active = true, std::optional<QString> description = std::nullopt)
{
    CohortOutcome o;
    o.id = id;
    o.cohortId = cohortId;
    o.title = title;
    o.description = description;
    o.position = position;
    o.isActive = active;
    o.createdBy = orgAdminId;
    o.createdAt = kNow.addDays(-50);
    o.updatedAt = o.createdAt;
    return o;
}

// The defaults describe a 60 minute session of Thandi and Lerato in A1, so a row in world() names
// just what differs. Passing std::nullopt as the cohort makes a session outside any cohort, which
// is not the same as leaving the argument out.
Session session(const QString &id, SessionStatus status, std::optional<Instant> scheduledAt,
    std::optional<QString> cohortId = cohortA1, const QString &mentor = mentorId,
    const QString &mentee = menteeId, qint64 minutes = 60)
{
    Session s;
    s.id = id;
    s.mentorId = mentor;
    s.menteeId = mentee;
    s.status = status;
    s.scheduledAt = scheduledAt;
    // An end time needs both a start and the completed status. A 45 minute session that started at
    // 08:00 ends at 08:45, while a no-show or a completed session without a start keeps endedAt
    // empty.
    if (scheduledAt && status == SessionStatus::completed)
        s.endedAt = scheduledAt->addMinutes(minutes);
    // The planned length is set whatever the status, so a no-show also carries 60 minutes here.
    // The evidence test relies on this to show that such a session still counts as 0 minutes.
    s.durationMinutes = minutes;
    s.cohortId = cohortId;
    s.createdAt = kNow.addDays(-40);
    return s;
}

// Copies the cohort and both people from the session so the log agrees with it. The session must
// have a start time, because scheduledAt is read without a check. The covered outcomes are not set
// here; world() puts them in logOutcomes under the log id.
SessionLog log(const QString &id, const Session &s, std::optional<Instant> confirmedAt)
{
    SessionLog l;
    l.id = id;
    l.sessionId = s.id;
    l.cohortId = s.cohortId;
    l.mentorId = s.mentorId;
    l.menteeId = s.menteeId;
    l.summary = QStringLiteral("We reviewed the plan and agreed next steps.");
    // Two hours after the start, which is one hour after the end of a 60 minute session.
    l.mentorSignedAt = s.scheduledAt->addHours(2);
    l.menteeConfirmedAt = confirmedAt;
    return l;
}

// Builds the data set most tests start from. Some code picks rows by index: cohorts[0],
// sessions[7] and sessions[8] below, outcomes[0] and outcomes[1] in the ordering tests. Append new
// rows at the end of a list, since inserting one earlier would silently shift those picks.
FixtureSet world()
{
    FixtureSet set;
    set.profiles = {
        person(adminId, UserRole::admin, QStringLiteral("Quorvane Admin")),
        person(orgAdminId, UserRole::mentee, QStringLiteral("Olwethu Admin")),
        person(otherOrgAdminId, UserRole::mentee, QStringLiteral("Kagiso Other")),
        person(mentorId, UserRole::mentor, QStringLiteral("Thandi Mokoena")),
        person(mentor2Id, UserRole::mentor, QStringLiteral("Sipho Dlamini")),
        person(menteeId, UserRole::mentee, QStringLiteral("Lerato Nkosi")),
        person(mentee2Id, UserRole::mentee, QStringLiteral("Ayesha Patel")),
        person(outsiderId, UserRole::mentee, QStringLiteral("Zanele Mthembu")),
    };
    set.organisations
        = { Organisation { orgA, QStringLiteral("Ubuntu Bridge"), QStringLiteral("ubuntu-bridge"),
                QStringLiteral("hi@ubuntu.org"), true },
              Organisation { orgB, QStringLiteral("Kasi Coders"), QStringLiteral("kasi-coders"),
                  QStringLiteral("hi@kasi.org"), true } };
    // Both people have the plain mentee role in their profiles, so in these tests their rights
    // over an organisation come from these rows and not from the role.
    set.orgAdmins = { OrgAdmin { orgA, orgAdminId, kNow.addDays(-100) },
        OrgAdmin { orgB, otherOrgAdminId, kNow.addDays(-100) } };
    set.cohorts = { cohort(cohortA1, orgA, QStringLiteral("Final-year Mentoring")),
        cohort(cohortA2, orgA, QStringLiteral("Quiet Programme")),
        cohort(cohortB1, orgB, QStringLiteral("Kasi Starters")) };
    // Index 0 is cohort A1. The other cohorts keep empty dates; the evidence test reads these two
    // back.
    set.cohorts[0].startDate = QDate(2026, 1, 12);
    set.cohorts[0].endDate = QDate(2026, 11, 27);
    // All members belong to A1. The organisation admins and Zanele are left out on purpose of the
    // tests: they show what someone without a membership row may see.
    set.cohortMembers = {
        CohortMember {
            fid("0a300000", 1), cohortA1, mentorId, CohortRole::mentor, 3, kNow.addDays(-50) },
        CohortMember { fid("0a300000", 2), cohortA1, mentor2Id, CohortRole::mentor, std::nullopt,
            kNow.addDays(-50) },
        CohortMember { fid("0a300000", 3), cohortA1, menteeId, CohortRole::mentee, std::nullopt,
            kNow.addDays(-50) },
        CohortMember { fid("0a300000", 4), cohortA1, mentee2Id, CohortRole::mentee, std::nullopt,
            kNow.addDays(-50) },
    };
    // Joins member rows 1 and 3, Thandi and Lerato. Sipho also has sessions with Lerato but gets
    // no row here, which lets the evidence test separate a match from merely having met.
    set.assignments = { CohortAssignment { fid("0a400000", 1), cohortA1, fid("0a300000", 1),
        fid("0a300000", 3), mentorId, menteeId, kNow.addDays(-45) } };
    // The positions 0, 1 and 5 leave a gap. It makes renumbering visible, as 5 becomes 2, and
    // shows that a new outcome goes to 6 rather than to 3, the number of outcomes in A1. "CV
    // ready" appears in two cohorts because titles must be unique within one cohort only.
    set.outcomes = {
        outcome(oComm, cohortA1, QStringLiteral("Communicates clearly"), 0, true,
            QStringLiteral("Explains work to anyone.")),
        outcome(oCv, cohortA1, QStringLiteral("CV ready"), 1),
        outcome(oPanel, cohortA1, QStringLiteral("Presents to a panel"), 5, false),
        outcome(oB, cohortB1, QStringLiteral("CV ready"), 0),
    };
    set.sessions = {
        session(sCompleted, SessionStatus::completed, kNow.addDays(-20)),
        session(sPending, SessionStatus::pending, kNow.addDays(3)),
        session(sConfirmed, SessionStatus::confirmed, kNow.addDays(2)),
        session(sInProgress, SessionStatus::inProgress, kNow.addSecs(-600)),
        session(sCancelled, SessionStatus::cancelled, kNow.addDays(4)),
        session(sNoShow, SessionStatus::noShow, kNow.addDays(-10)),
        session(sNoCohort, SessionStatus::completed, kNow.addDays(-15), std::nullopt),
        session(sLoggedConfirmed, SessionStatus::completed, kNow.addDays(-30)),
        session(sLoggedOpen, SessionStatus::completed, kNow.addDays(-25), cohortA1, mentor2Id,
            menteeId, 45),
        session(sOtherCohort, SessionStatus::completed, kNow.addDays(-12), cohortB1),
        session(sUnscheduled, SessionStatus::completed, std::nullopt),
        session(sGoneCohort, SessionStatus::completed, kNow.addDays(-9), fid("0a200000", 77),
            mentor2Id, mentee2Id),
    };
    // Indexes 7 and 8 are sLoggedConfirmed and sLoggedOpen, counted from 0 in the list above. The
    // sessions must be filled in before this line, since log() copies their people, cohort and
    // start.
    set.sessionLogs = { log(logConfirmedId, set.sessions[7], kNow.addDays(-29)),
        log(logOpenId, set.sessions[8], std::nullopt) };
    // The ids are listed against their position order, 5 before 0, so a reader that returned them
    // as stored would fail the checks on outcome order.
    set.logOutcomes.insert(logConfirmedId, { oPanel, oComm });
    set.logOutcomes.insert(logOpenId, { oCv });
    return set;
}

// A default Outcome means the call went through. Data rows use it as the expected value next to
// the refusals made by ruleOutcome.
const Outcome ok {};

// Holds one repository with its own clock and its own copy of the data. A test that builds a new
// Demo therefore starts from a fresh world, whatever earlier tests changed.
struct Demo
{
    explicit Demo(FixtureSet set = world())
        : repo(MockScenario::normal, std::move(set),
            MockOptions { &clock, std::chrono::milliseconds(0) })
    {
    }
    // Signs the person in and returns the same object so a call can follow in one expression. The
    // sign-in lasts: a later demo.repo call without as() still runs as the last person named.
    Demo &as(const QString &profileId)
    {
        repo.signInAs(profileId);
        return *this;
    }
    FixtureSet &data() { return repo.data(); }
    // Reads the row straight from the data, past the permission checks of the repository. An
    // unknown id ends the whole test run through qFatal, which does not return. The reference
    // points into the list, so use it before a call that adds outcomes.
    const CohortOutcome &stored(const QString &id)
    {
        for (const CohortOutcome &o : repo.data().outcomes)
            if (o.id == id) return o;
        qFatal("no such outcome");
    }
    // Looks up by session id, not by log id, and returns the first hit, which is enough while a
    // session has at most one log. The returned log has no joined outcomes.
    const SessionLog &storedLog(const QString &sessionId)
    {
        for (const SessionLog &l : repo.data().sessionLogs)
            if (l.sessionId == sessionId) return l;
        qFatal("no such log");
    }
    qsizetype notificationsOf(const QString &userId)
    {
        return std::count_if(data().notifications.cbegin(), data().notifications.cend(),
            [&](const AppNotification &n) { return n.userId == userId; });
    }

    // Must stay above repo. Members are built in declared order and destroyed in reverse, so the
    // clock whose address goes into MockOptions exists before the repository and outlives it.
    FixedClock clock { kNow };
    MockTandrelRepository repo;
};

// Keeps the order of the records, so comparing the result checks both which records came back and
// how they were sorted.
template<typename T> QStringList idsOf(const QList<T> &records)
{
    QStringList ids;
    for (const T &r : records)
        ids << r.id;
    return ids;
}

// The cohort's outcome ids by stored position, with the positions.
QList<QPair<QString, qint64>> positionsOf(Demo &demo, const QString &cohortId)
{
    QList<CohortOutcome> list;
    for (const CohortOutcome &o : demo.data().outcomes)
        if (o.cohortId == cohortId) list << o;
    // Archived outcomes are included. With equal positions the stable sort keeps the stored order
    // and does not look at titles, so use this on a cohort whose positions are already distinct,
    // as they are after a move.
    std::stable_sort(list.begin(), list.end(),
        [](const CohortOutcome &a, const CohortOutcome &b) { return a.position < b.position; });
    QList<QPair<QString, qint64>> out;
    for (const CohortOutcome &o : list)
        out << qMakePair(o.id, o.position);
    return out;
}

// The default summary is within 10 to 1000 characters, so a test about people or outcomes is not
// refused for its text. Leaving out the ids means a log that covers no outcome.
SessionLogInput logInput(const QString &sessionId, const QStringList &outcomeIds = {},
    const QString &summary = QStringLiteral("We practised interview answers together."))
{
    return SessionLogInput { sessionId, summary, outcomeIds };
}

} // namespace

// Runs the mock repository through its public calls and checks both the answer and the stored
// data. A slot usually builds a Demo, signs someone in, then takes the value with runTask or the
// refusal with outcomeOf. Qt Test pairs a slot with the one named like it plus _data and runs it
// once per row, so rename both together. A failed QCOMPARE leaves the slot at once and the checks
// after it do not run.
class MockOutcomesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // --- listing ---
    void cohortOutcomesForMembersAndManagers()
    {
        Demo demo;
        QCOMPARE(idsOf(runTask(demo.as(menteeId).repo.cohortOutcomes(cohortA1))),
            QStringList({ oComm, oCv }));
        // Still signed in as the mentee. The flag adds the archived outcome, and a plain member
        // may ask for it just like the organisation admin below.
        QCOMPARE(idsOf(runTask(demo.repo.cohortOutcomes(cohortA1, true))),
            QStringList({ oComm, oCv, oPanel }));
        QCOMPARE(idsOf(runTask(demo.as(orgAdminId).repo.cohortOutcomes(cohortA1, true))),
            QStringList({ oComm, oCv, oPanel }));
        // Someone with no tie to the cohort gets an empty list, not a refusal, and so does the
        // administrator below who asks for a cohort that does not exist. Callers can't tell these
        // cases from a cohort without outcomes.
        QCOMPARE(runTask(demo.as(outsiderId).repo.cohortOutcomes(cohortA1, true)).size(), 0);
        QCOMPARE(runTask(demo.as(otherOrgAdminId).repo.cohortOutcomes(cohortA1, true)).size(), 0);
        QCOMPARE(runTask(demo.as(adminId).repo.cohortOutcomes(missingCohort, true)).size(), 0);
    }

    void equalPositionsAreOrderedByTitle()
    {
        // The titles differ from the second letter on: 'V' is 86 and 'o' is 111, so "CV ready"
        // comes first when case counts. A comparison that ignored case would turn the two round
        // and fail the check.
        FixtureSet set = world();
        set.outcomes[1].position
            = 0; // "CV ready" now shares position 0 and sorts first ('C' < 'Co')
        Demo demo(std::move(set));
        QCOMPARE(idsOf(runTask(demo.as(menteeId).repo.cohortOutcomes(cohortA1))),
            QStringList({ oCv, oComm }));
    }

    // --- creating ---
    void createCohortOutcomeChecksTitleAndDescription_data()
    {
        QTest::addColumn<QString>("cohortId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<Outcome>("expected");
        // Qt Test matches the type of a streamed value against its column, so the empty
        // description has to be an optional string; a bare std::nullopt has another type.
        const std::optional<QString> none;
        QTest::newRow("blank title") << cohortA1 << "   " << none << ruleOutcome(kInvalidTitle);
        QTest::newRow("title of 121")
            << cohortA1 << QString(121, QLatin1Char('t')) << none << ruleOutcome(kInvalidTitle);
        // 123 characters as typed, 120 once the two leading spaces and the trailing one are gone.
        // The limit applies to the trimmed text.
        QTest::newRow("title of 120 after trimming")
            << cohortA1
            << QStringLiteral("  ") + QString(120, QLatin1Char('t')) + QStringLiteral(" ") << none
            << ok;
        QTest::newRow("same title")
            << cohortA1 << " Communicates clearly " << none
            << ruleOutcome(QStringLiteral("This cohort already has an outcome with that title."));
        // An archived outcome still holds its title, so archiving does not free the name for a new
        // one.
        QTest::newRow("same as an archived title")
            << cohortA1 << "Presents to a panel" << none
            << ruleOutcome(QStringLiteral("This cohort already has an outcome with that title."));
        // Titles are compared with case, so a different first letter is enough to make a new one.
        QTest::newRow("other letter case") << cohortA1 << "communicates clearly" << none << ok;
        QTest::newRow("title of another cohort")
            << cohortB1 << "Communicates clearly" << none << ok;
        // The title is valid here, so the refusal can only come from the description, one
        // character over its limit.
        QTest::newRow("description of 501")
            << cohortA1 << "New outcome" << std::optional(QString(501, QLatin1Char('d')))
            << ruleOutcome(kInvalidTitle);
        QTest::newRow("description of 500 after trimming")
            << cohortA1 << "New outcome"
            << std::optional(
                   QStringLiteral(" ") + QString(500, QLatin1Char('d')) + QStringLiteral(" "))
            << ok;
    }
    void createCohortOutcomeChecksTitleAndDescription()
    {
        QFETCH(QString, cohortId);
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, description);
        QFETCH(Outcome, expected);
        Demo demo;
        // Counted before the call so that the last check also covers refusals: the list grows by
        // one when the outcome is accepted and stays the same otherwise.
        const qsizetype before = demo.data().outcomes.size();
        QCOMPARE(outcomeOf(demo.as(adminId).repo.createCohortOutcome(cohortId, title, description)),
            expected);
        QCOMPARE(demo.data().outcomes.size(), before + (expected == ok ? 1 : 0));
    }

    void createCohortOutcomeRefusesNonManagers()
    {
        // Being a mentor in the cohort gives no right to change its outcomes, and neither does
        // running another organisation. The administrator passes the permission check and so
        // learns that the cohort is missing.
        Demo demo;
        QCOMPARE(outcomeOf(demo.as(mentorId).repo.createCohortOutcome(
                     cohortA1, QStringLiteral("Mine"), std::nullopt)),
            ruleOutcome(kNotOrgAdmin));
        QCOMPARE(outcomeOf(
                     demo.as(otherOrgAdminId)
                         .repo.createCohortOutcome(cohortA1, QStringLiteral("Mine"), std::nullopt)),
            ruleOutcome(kNotOrgAdmin));
        QCOMPARE(outcomeOf(demo.as(adminId).repo.createCohortOutcome(
                     missingCohort, QStringLiteral("Mine"), std::nullopt)),
            ruleOutcome(QStringLiteral("Cohort not found.")));
    }

    void createCohortOutcomeGoesAfterTheHighestPosition()
    {
        Demo demo;
        const CohortOutcome created
            = runTask(demo.as(orgAdminId)
                          .repo.createCohortOutcome(cohortA1, QStringLiteral("  Builds software "),
                              QStringLiteral("  Ships a tested project.  ")));
        // The first record created in a fresh Demo takes counter 1. The spaces around title and
        // description are dropped before storing, as the next checks show.
        QCOMPARE(created.id, runId("0a600000", 1));
        QCOMPARE(created.cohortId, cohortA1);
        QCOMPARE(created.title, QStringLiteral("Builds software"));
        QCOMPARE(created.description, std::optional(QStringLiteral("Ships a tested project.")));
        QCOMPARE(created.position, 6); // after 0, 1 and the archived 5
        QVERIFY(created.isActive);
        QCOMPARE(created.createdBy, std::optional(orgAdminId));
        QCOMPARE(created.createdAt, std::optional(kNow));
        QCOMPARE(created.updatedAt, std::optional(kNow));
        QCOMPARE(demo.data().outcomes.last().id, created.id);
        // A cohort without outcomes starts at 0; a blank description is none.
        const CohortOutcome first = runTask(demo.repo.createCohortOutcome(
            cohortA2, QStringLiteral("First"), QStringLiteral("   ")));
        // The caller is still the admin of organisation A, which also owns A2. With no position to
        // go after, numbering starts at 0 instead of 1.
        QCOMPARE(first.position, 0);
        QCOMPARE(first.description, std::optional<QString>());
    }

    // --- updating ---
    void missingOutcomeRefusalDependsOnTheCaller_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("outcomeId");
        QTest::addColumn<Outcome>("expected");
        // Whether a missing outcome is reported as missing depends on who asks: the administrator
        // and any organisation admin get this text, while the mentee gets the general refusal. For
        // an outcome that exists, the right to its cohort decides.
        const Outcome notFound = ruleOutcome(QStringLiteral("Outcome not found."));
        QTest::newRow("administrator, missing") << adminId << missingOutcome << notFound;
        QTest::newRow("any organisation admin, missing")
            << otherOrgAdminId << missingOutcome << notFound;
        QTest::newRow("mentee, missing") << menteeId << missingOutcome << ruleOutcome(kForbidden);
        QTest::newRow("admin of another organisation")
            << otherOrgAdminId << oCv << ruleOutcome(kNotOrgAdmin);
        QTest::newRow("member of the cohort") << mentorId << oCv << ruleOutcome(kNotOrgAdmin);
    }
    void missingOutcomeRefusalDependsOnTheCaller()
    {
        QFETCH(QString, caller);
        QFETCH(QString, outcomeId);
        QFETCH(Outcome, expected);
        Demo demo;
        demo.as(caller);
        // The fields are id, title, description and active flag. An empty optional means the field
        // is not part of the change, so this call would alter the title alone.
        QCOMPARE(outcomeOf(demo.repo.updateCohortOutcome(
                     { outcomeId, QStringLiteral("Renamed"), std::nullopt, std::nullopt })),
            expected);
        // The direction is checked only after the permission.
        QCOMPARE(outcomeOf(demo.repo.moveCohortOutcome(outcomeId, 0)), expected);
        // Checked for all rows, also those with a missing id: no refused call may leave a renamed
        // outcome behind.
        QCOMPARE(demo.stored(oCv).title, QStringLiteral("CV ready"));
    }

    void updateCohortOutcomeTitleRules()
    {
        Demo demo;
        demo.as(orgAdminId);
        // Keeping the own title is not a duplicate.
        QCOMPARE(runTask(demo.repo.updateCohortOutcome(
                             { oCv, QStringLiteral(" CV ready "), std::nullopt, std::nullopt }))
                     .title,
            QStringLiteral("CV ready"));
        QCOMPARE(outcomeOf(demo.repo.updateCohortOutcome(
                     { oCv, QStringLiteral("Communicates clearly"), std::nullopt, std::nullopt })),
            ruleOutcome(QStringLiteral("This cohort already has an outcome with that title.")));
        // Pairs an invalid title with a valid request to archive. The refusal must drop the whole
        // change, which the isActive checks at the end confirm; the next call does the same with a
        // description that is too long.
        QCOMPARE(outcomeOf(demo.repo.updateCohortOutcome(
                     { oCv, QStringLiteral(" "), std::nullopt, false })),
            ruleOutcome(kInvalidTitle));
        QCOMPARE(outcomeOf(demo.repo.updateCohortOutcome(
                     { oComm, std::nullopt, QString(501, QLatin1Char('d')), false })),
            ruleOutcome(kInvalidTitle));
        QVERIFY(demo.stored(oCv).isActive);
        QVERIFY(demo.stored(oComm).isActive);
    }

    void archivingKeepsEverythingElse()
    {
        Demo demo;
        demo.as(orgAdminId);
        // Moves the clock on so that updatedAt, expected at kNow plus 60 seconds, can't be
        // mistaken for the creation time or the start of the test.
        demo.clock.advanceSecs(60);
        const CohortOutcome archived
            = runTask(demo.repo.updateCohortOutcome({ oComm, std::nullopt, std::nullopt, false }));
        QVERIFY(!archived.isActive);
        QCOMPARE(archived.title, QStringLiteral("Communicates clearly"));
        QCOMPARE(archived.description, std::optional(QStringLiteral("Explains work to anyone.")));
        QCOMPARE(archived.position, 0);
        QCOMPARE(archived.createdBy, std::optional(orgAdminId));
        QCOMPARE(archived.createdAt, std::optional(kNow.addDays(-50)));
        QCOMPARE(archived.updatedAt, std::optional(kNow.addSecs(60)));
        QCOMPARE(demo.stored(oComm).isActive, false);
        // Archiving can be undone with the same call, by passing true for the flag.
        QVERIFY(runTask(demo.repo.updateCohortOutcome({ oComm, std::nullopt, std::nullopt, true }))
                    .isActive);
        // Archiving leaves the logs that cover it alone.
        QCOMPARE(demo.data().logOutcomes.value(logConfirmedId), QStringList({ oPanel, oComm }));
    }

    void updateCohortOutcomeDescription_data()
    {
        // Three cases have to stay apart: no value keeps the old description, text is trimmed and
        // stored, and blank text removes it. Removal ends as an empty optional, not as an empty
        // string.
        QTest::addColumn<std::optional<QString>>("given");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("not given keeps it")
            << std::optional<QString>()
            << std::optional(QStringLiteral("Explains work to anyone."));
        QTest::newRow("trimmed") << std::optional(QStringLiteral("  Speaks up.  "))
                                 << std::optional(QStringLiteral("Speaks up."));
        // The optional holds a value here, an empty string, which is what separates this row from
        // the first one.
        QTest::newRow("empty clears it") << std::optional(QString()) << std::optional<QString>();
        QTest::newRow("blank clears it")
            << std::optional(QStringLiteral(" \t ")) << std::optional<QString>();
    }
    void updateCohortOutcomeDescription()
    {
        QFETCH(std::optional<QString>, given);
        QFETCH(std::optional<QString>, stored);
        Demo demo;
        const CohortOutcome updated = runTask(demo.as(adminId).repo.updateCohortOutcome(
            { oComm, std::nullopt, given, std::nullopt }));
        // The same expectation is checked on the returned record, the stored row and the list, so
        // an answer that was never saved would be caught.
        QCOMPARE(updated.description, stored);
        QCOMPARE(demo.stored(oComm).description, stored);
        // The list shows what was stored.
        QCOMPARE(runTask(demo.repo.cohortOutcomes(cohortA1)).first().description, stored);
    }

    // --- moving ---
    void moveRefusesOtherDirections_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("0") << 0;
        QTest::newRow("2") << 2;
        QTest::newRow("-2") << -2;
    }
    void moveRefusesOtherDirections()
    {
        QFETCH(int, direction);
        Demo demo;
        // oCv sits between two others and could move either way, and the caller has the right to
        // move it, so the direction is the one thing left to refuse.
        QCOMPARE(outcomeOf(demo.as(orgAdminId).repo.moveCohortOutcome(oCv, direction)),
            ruleOutcome(QStringLiteral("An outcome can only move up or down.")));
        QCOMPARE(demo.stored(oPanel).position, 5); // not even renumbered
    }

    void movingAtTheEndsOnlyRenumbers_data()
    {
        QTest::addColumn<QString>("outcomeId");
        QTest::addColumn<int>("direction");
        QTest::newRow("first up") << oComm << -1;
        QTest::newRow("last down") << oPanel << 1;
    }
    void movingAtTheEndsOnlyRenumbers()
    {
        QFETCH(QString, outcomeId);
        QFETCH(int, direction);
        Demo demo;
        // Thirty seconds on, so a row written by the move stands out from the ones that keep their
        // creation time.
        demo.clock.advanceSecs(30);
        const CohortOutcome moved
            = runTask(demo.as(orgAdminId).repo.moveCohortOutcome(outcomeId, direction));
        QCOMPARE(moved.id, outcomeId);
        // There is no neighbour to swap with, yet the call succeeds and closes the gap: 0, 1, 5
        // becomes 0, 1, 2.
        QCOMPARE(positionsOf(demo, cohortA1),
            (QList<QPair<QString, qint64>> { { oComm, 0 }, { oCv, 1 }, { oPanel, 2 } }));
        // Only the outcome whose position changed was touched.
        QCOMPARE(demo.stored(oComm).updatedAt, std::optional(kNow.addDays(-50)));
        QCOMPARE(demo.stored(oCv).updatedAt, std::optional(kNow.addDays(-50)));
        QCOMPARE(demo.stored(oPanel).updatedAt, std::optional(kNow.addSecs(30)));
    }

    void movingPastAnArchivedNeighbourSwapsWithIt()
    {
        Demo demo;
        // The cohort is renumbered to 0, 1, 2 and oCv then trades places with the archived oPanel,
        // so it ends at 2 and oPanel at 1. It does not take over the old position 5.
        const CohortOutcome moved = runTask(demo.as(adminId).repo.moveCohortOutcome(oCv, 1));
        QCOMPARE(moved.position, 2);
        QCOMPARE(moved.updatedAt, std::optional(kNow));
        QCOMPARE(positionsOf(demo, cohortA1),
            (QList<QPair<QString, qint64>> { { oComm, 0 }, { oPanel, 1 }, { oCv, 2 } }));
        // The list of active outcomes looks the same as before the move, because the neighbour
        // that was passed is archived and not shown in it.
        QCOMPARE(idsOf(runTask(demo.repo.cohortOutcomes(cohortA1))), QStringList({ oComm, oCv }));
        // And back up again.
        QCOMPARE(runTask(demo.repo.moveCohortOutcome(oCv, -1)).position, 1);
        // The way back restores the order but not the old numbers: oPanel stays at 2 and does not
        // return to 5.
        QCOMPARE(positionsOf(demo, cohortA1),
            (QList<QPair<QString, qint64>> { { oComm, 0 }, { oCv, 1 }, { oPanel, 2 } }));
        QCOMPARE(demo.stored(oB).position, 0); // other cohorts are untouched
    }

    void renumberingSettlesTiesByTitle()
    {
        FixtureSet set = world();
        set.outcomes[0].position = 3; // "Communicates clearly"
        set.outcomes[1].position = 3; // "CV ready": first of the tie
        set.outcomes.append(
            outcome(fid("0a600000", 5), cohortA1, QStringLiteral("Attends every session"), 1));
        Demo demo(std::move(set));
        // Sorted by position and then title, the outcomes are "Attends every session" (1), "CV
        // ready" (3), "Communicates clearly" (3) and the panel (5), renumbered 0 to 3. Moving the
        // first one down swaps it with "CV ready", which gives the order expected below.
        runTask(demo.as(orgAdminId).repo.moveCohortOutcome(fid("0a600000", 5), 1));
        QCOMPARE(positionsOf(demo, cohortA1),
            (QList<QPair<QString, qint64>> {
                { oCv, 0 }, { fid("0a600000", 5), 1 }, { oComm, 2 }, { oPanel, 3 } }));
    }

    // --- reading a session log ---
    void sessionLogReaders_data()
    {
        // sLoggedOpen belongs to Sipho and Lerato, so Thandi counts as an outsider to it although
        // he shares the cohort. An organisation admin gets access through the cohort of the
        // session.
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<Outcome>("expected");
        QTest::newRow("unknown session")
            << adminId << fid("c1000000", 99) << ruleOutcome(QStringLiteral("Session not found."));
        QTest::newRow("mentee") << menteeId << sLoggedOpen << ok;
        QTest::newRow("mentor") << mentor2Id << sLoggedOpen << ok;
        QTest::newRow("administrator") << adminId << sLoggedOpen << ok;
        QTest::newRow("admin of the cohort's organisation") << orgAdminId << sLoggedOpen << ok;
        QTest::newRow("admin of another organisation")
            << otherOrgAdminId << sLoggedOpen << ruleOutcome(kForbidden);
        QTest::newRow("another member") << mentorId << sLoggedOpen << ruleOutcome(kForbidden);
        // Without a cohort on the session, or with one that can't be found, nothing links it to an
        // organisation, so its admin is refused in both rows.
        QTest::newRow("organisation admin, no cohort")
            << orgAdminId << sNoCohort << ruleOutcome(kForbidden);
        QTest::newRow("organisation admin, cohort gone")
            << orgAdminId << sGoneCohort << ruleOutcome(kForbidden);
    }
    void sessionLogReaders()
    {
        QFETCH(QString, caller);
        QFETCH(QString, sessionId);
        QFETCH(Outcome, expected);
        Demo demo;
        QCOMPARE(outcomeOf(demo.as(caller).repo.sessionLog(sessionId)), expected);
    }

    void sessionLogJoinsTheCurrentOutcomes()
    {
        Demo demo;
        // A session the caller may read but that has no log gives an empty optional, not a
        // refusal.
        QVERIFY(!runTask(demo.as(menteeId).repo.sessionLog(sCompleted)));
        // Renaming an outcome shows in every log that covers it.
        runTask(demo.as(orgAdminId)
                    .repo.updateCohortOutcome(
                        { oComm, QStringLiteral("Speaks clearly"), std::nullopt, std::nullopt }));
        // The organisation admin is still signed in and may read this log through the cohort. The
        // new title appears because a log keeps outcome ids and the records are joined when it is
        // read.
        const std::optional<SessionLog> log = runTask(demo.repo.sessionLog(sLoggedConfirmed));
        QVERIFY(log);
        QCOMPARE(log->id, logConfirmedId);
        QCOMPARE(log->menteeConfirmedAt, std::optional(kNow.addDays(-29)));
        QCOMPARE(log->outcomes.size(), 2);
        // In outcome order, not the order the log lists them in.
        QCOMPARE(log->outcomes[0].id, oComm);
        QCOMPARE(log->outcomes[0].title, QStringLiteral("Speaks clearly"));
        QCOMPARE(log->outcomes[1].id, oPanel);
        QCOMPARE(log->outcomes[1].position, 5);
        QCOMPARE(log->outcomes[1].isActive, false);
    }

    // --- recording ---
    void recordSessionLogRefusals_data()
    {
        // The rows start from a valid call by the mentor of the session and break it, mostly in
        // one place. Where two things are wrong, the expected text fixes which check comes first.
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QStringList>("outcomeIds");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<Outcome>("expected");
        const QString fine = QStringLiteral("We practised interview answers together.");
        QTest::newRow("unknown session") << mentorId << fid("c1000000", 99) << QStringList() << fine
                                         << ruleOutcome(QStringLiteral("Session not found."));
        // Recording belongs to the mentor of the session alone. The administrator and the
        // organisation admin, who may read logs, are refused here like the mentee.
        QTest::newRow("the mentee")
            << menteeId << sCompleted << QStringList() << fine << ruleOutcome(kForbidden);
        QTest::newRow("an administrator")
            << adminId << sCompleted << QStringList() << fine << ruleOutcome(kForbidden);
        QTest::newRow("the cohort's organisation admin")
            << orgAdminId << sCompleted << QStringList() << fine << ruleOutcome(kForbidden);
        QTest::newRow("pending") << mentorId << sPending << QStringList() << fine
                                 << ruleOutcome(kNotCompleted);
        QTest::newRow("confirmed")
            << mentorId << sConfirmed << QStringList() << fine << ruleOutcome(kNotCompleted);
        QTest::newRow("in progress")
            << mentorId << sInProgress << QStringList() << fine << ruleOutcome(kNotCompleted);
        QTest::newRow("cancelled")
            << mentorId << sCancelled << QStringList() << fine << ruleOutcome(kNotCompleted);
        QTest::newRow("no-show") << mentorId << sNoShow << QStringList() << fine
                                 << ruleOutcome(kNotCompleted);
        // The summary has 5 characters and would be refused by itself, so the expected text shows
        // that the confirmed log is checked earlier.
        QTest::newRow("confirmed log, before the summary")
            << mentorId << sLoggedConfirmed << QStringList() << "short"
            << ruleOutcome(kLogConfirmed);
        QTest::newRow("summary of 9 after trimming")
            << mentorId << sCompleted << QStringList() << "   123456789   "
            << ruleOutcome(kInvalidSummary);
        QTest::newRow("summary of 1001")
            << mentorId << sCompleted << QStringList() << QString(1001, QLatin1Char('s'))
            << ruleOutcome(kInvalidSummary);
        // Both the summary and the outcome id are wrong, and the summary is reported.
        QTest::newRow("summary checked before outcomes")
            << mentorId << sCompleted << QStringList({ missingOutcome }) << "short"
            << ruleOutcome(kInvalidSummary);
        // One bad id refuses the whole list, although oComm by itself would be accepted.
        QTest::newRow("unknown outcome")
            << mentorId << sCompleted << QStringList({ oComm, missingOutcome }) << fine
            << ruleOutcome(kInvalidOutcome);
        QTest::newRow("archived outcome not on the log")
            << mentorId << sCompleted << QStringList({ oPanel }) << fine
            << ruleOutcome(kInvalidOutcome);
        QTest::newRow("outcome of another cohort") << mentorId << sCompleted << QStringList({ oB })
                                                   << fine << ruleOutcome(kInvalidOutcome);
        QTest::newRow("outcome on a session without cohort")
            << mentorId << sNoCohort << QStringList({ oComm }) << fine
            << ruleOutcome(kInvalidOutcome);
    }
    void recordSessionLogRefusals()
    {
        QFETCH(QString, caller);
        QFETCH(QString, sessionId);
        QFETCH(QStringList, outcomeIds);
        QFETCH(QString, summary);
        QFETCH(Outcome, expected);
        Demo demo;
        QCOMPARE(outcomeOf(demo.as(caller).repo.recordSessionLog(
                     logInput(sessionId, outcomeIds, summary))),
            expected);
        // Two is the number of logs in world(), which holds no notifications at all. A refused
        // call must add neither.
        QCOMPARE(demo.data().sessionLogs.size(), 2);
        QCOMPARE(demo.data().notifications.size(), 0);
    }

    void recordSessionLogSummaryLimits_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("stored");
        // 13 characters as typed and 10 after trimming, the lower limit. What is stored is the
        // trimmed text, not the input.
        QTest::newRow("10 after trimming") << "  1234567890 "
                                           << "1234567890";
        QTest::newRow("1000") << QString(1000, QLatin1Char('s')) << QString(1000, QLatin1Char('s'));
    }
    void recordSessionLogSummaryLimits()
    {
        QFETCH(QString, summary);
        QFETCH(QString, stored);
        Demo demo;
        QCOMPARE(runTask(demo.as(mentorId).repo.recordSessionLog(logInput(sCompleted, {}, summary)))
                     .summary,
            stored);
    }

    void firstRecordCreatesTheLogAndTellsTheMentee()
    {
        Demo demo;
        // oCv is given twice and the ids are not in position order, so this one call covers both
        // the removal of duplicates and the sorting.
        const SessionLog created = runTask(
            demo.as(mentorId).repo.recordSessionLog(logInput(sCompleted, { oCv, oComm, oCv },
                QStringLiteral("  We rewrote the CV and practised the pitch.  "))));
        QCOMPARE(created.id, runId("0a700000", 1));
        QCOMPARE(created.sessionId, sCompleted);
        QCOMPARE(created.cohortId, std::optional(cohortA1));
        QCOMPARE(created.mentorId, mentorId);
        QCOMPARE(created.menteeId, menteeId);
        QCOMPARE(created.summary, QStringLiteral("We rewrote the CV and practised the pitch."));
        QCOMPARE(created.mentorSignedAt, kNow);
        QCOMPARE(created.menteeConfirmedAt, std::optional<Instant>());
        QCOMPARE(idsOf(created.outcomes), QStringList({ oComm, oCv })); // outcome order
        // Stored once each, in the order given.
        QCOMPARE(demo.data().logOutcomes.value(created.id), QStringList({ oCv, oComm }));
        QCOMPARE(demo.storedLog(sCompleted).outcomes.size(),
            0); // covered outcomes live in logOutcomes only

        QCOMPARE(demo.notificationsOf(menteeId), 1);
        const AppNotification note = demo.data().notifications.last();
        // The log took counter 1, so the notification gets 2. Creating them in the other order, or
        // another record in between, would change both ids.
        QCOMPARE(note.id, runId("91000000", 2));
        QCOMPARE(note.type, NotificationType::sessionLogRecorded);
        QCOMPARE(note.message,
            QStringLiteral("Thandi Mokoena recorded the log of your session. Please check it and "
                           "confirm it is accurate."));
        QVERIFY(!note.isRead);
        QCOMPARE(note.createdAt, kNow);
    }

    void editingRewritesTheLogWithoutANotification()
    {
        Demo demo;
        demo.as(mentorId);
        const SessionLog first
            = runTask(demo.repo.recordSessionLog(logInput(sCompleted, { oComm, oCv })));
        // An hour passes so that the edit can be seen in the signing time: the mentor signs again
        // with each rewrite, while the log keeps its id.
        demo.clock.advanceSecs(3600);
        const SessionLog edited = runTask(demo.repo.recordSessionLog(
            logInput(sCompleted, { oCv }, QStringLiteral("A better summary of the session."))));
        QCOMPARE(edited.id, first.id);
        QCOMPARE(edited.summary, QStringLiteral("A better summary of the session."));
        QCOMPARE(edited.mentorSignedAt, kNow.addSecs(3600));
        QCOMPARE(idsOf(edited.outcomes), QStringList({ oCv }));
        // The new list replaces the old one instead of being added to it, so oComm is gone.
        QCOMPARE(demo.data().logOutcomes.value(first.id), QStringList({ oCv }));
        // The two logs of world() plus the one recorded here. The edit reuses that log, and the
        // single notification below comes from the first record.
        QCOMPARE(demo.data().sessionLogs.size(), 3);
        QCOMPARE(demo.notificationsOf(menteeId), 1);
        // An empty list clears the covered outcomes.
        QCOMPARE(runTask(demo.repo.recordSessionLog(logInput(sCompleted))).outcomes.size(), 0);
    }

    void anOutcomeArchivedSinceMayStayOnTheLog()
    {
        Demo demo;
        runTask(
            demo.as(adminId).repo.updateCohortOutcome({ oCv, std::nullopt, std::nullopt, false }));
        demo.as(mentor2Id);
        // oCv is archived by now but already on this log, so it may be sent again, together with
        // the active oComm that is new to it.
        const SessionLog kept
            = runTask(demo.repo.recordSessionLog(logInput(sLoggedOpen, { oCv, oComm })));
        QCOMPARE(idsOf(kept.outcomes), QStringList({ oComm, oCv }));
        QCOMPARE(kept.outcomes[1].isActive, false);
        // Another archived outcome cannot be added.
        QCOMPARE(outcomeOf(demo.repo.recordSessionLog(logInput(sLoggedOpen, { oCv, oPanel }))),
            ruleOutcome(kInvalidOutcome));
        // The refused call must not touch what the accepted one stored, so the ids are still in
        // the order given there.
        QCOMPARE(demo.data().logOutcomes.value(logOpenId), QStringList({ oCv, oComm }));
    }

    void aSessionWithoutCohortTakesALogWithoutOutcomes()
    {
        Demo demo;
        // With no outcomes in the list there is nothing to check against a cohort. The same
        // session with an outcome is refused in the rows above.
        const SessionLog created
            = runTask(demo.as(mentorId).repo.recordSessionLog(logInput(sNoCohort)));
        QCOMPARE(created.cohortId, std::optional<QString>());
        QCOMPARE(created.outcomes.size(), 0);
    }

    // --- confirming ---
    void confirmSessionLogRules()
    {
        Demo demo;
        // Sipho wrote this log and still may not confirm it, nor may the administrator: confirming
        // is left to the mentee of the session.
        QCOMPARE(outcomeOf(demo.as(mentor2Id).repo.confirmSessionLog(sLoggedOpen)),
            ruleOutcome(kForbidden));
        QCOMPARE(outcomeOf(demo.as(adminId).repo.confirmSessionLog(sLoggedOpen)),
            ruleOutcome(kForbidden));
        QCOMPARE(outcomeOf(demo.as(menteeId).repo.confirmSessionLog(fid("c1000000", 99))),
            ruleOutcome(QStringLiteral("Session not found.")));
        // The mentee stays signed in from here on. A completed session without a log has nothing
        // to confirm, and this is told apart from an unknown session.
        QCOMPARE(outcomeOf(demo.repo.confirmSessionLog(sCompleted)),
            ruleOutcome(QStringLiteral("This session has no record yet.")));
        demo.clock.advanceSecs(120);
        const SessionLog confirmed = runTask(demo.repo.confirmSessionLog(sLoggedOpen));
        QCOMPARE(confirmed.id, logOpenId);
        QCOMPARE(confirmed.menteeConfirmedAt, std::optional(kNow.addSecs(120)));
        QCOMPARE(idsOf(confirmed.outcomes), QStringList({ oCv }));
        QCOMPARE(demo.storedLog(sLoggedOpen).menteeConfirmedAt, std::optional(kNow.addSecs(120)));
        // A second confirmation is refused rather than ignored, so the first confirmation time
        // stays as it is.
        QCOMPARE(outcomeOf(demo.repo.confirmSessionLog(sLoggedOpen)),
            ruleOutcome(QStringLiteral("You have already confirmed this record.")));
        QCOMPARE(demo.data().notifications.size(), 0); // the mentor is not told
        // The confirmed log is frozen.
        QCOMPARE(outcomeOf(demo.as(mentor2Id).repo.recordSessionLog(logInput(sLoggedOpen))),
            ruleOutcome(kLogConfirmed));
        // logInput sends a different default summary, so the old text proves that the refused call
        // wrote nothing.
        QCOMPARE(demo.storedLog(sLoggedOpen).summary,
            QStringLiteral("We reviewed the plan and agreed next steps."));
    }

    // --- evidence ---
    void menteeEvidenceReaders_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("cohortId");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<Outcome>("expected");
        // The caller's right is checked before this: it is seen only by callers who may read the
        // evidence of the person asked for.
        const Outcome notInCohort
            = ruleOutcome(QStringLiteral("That person is not a mentee in this cohort."));
        QTest::newRow("administrator, missing cohort")
            << adminId << missingCohort << menteeId
            << ruleOutcome(QStringLiteral("Cohort not found."));
        QTest::newRow("any organisation admin, missing cohort")
            << otherOrgAdminId << missingCohort << menteeId
            << ruleOutcome(QStringLiteral("Cohort not found."));
        // Lerato asks about herself, and still a missing cohort is not named as missing to her.
        QTest::newRow("mentee, missing cohort")
            << menteeId << missingCohort << menteeId << ruleOutcome(kForbidden);
        QTest::newRow("the mentee") << menteeId << cohortA1 << menteeId << ok;
        QTest::newRow("the matched mentor") << mentorId << cohortA1 << menteeId << ok;
        QTest::newRow("the organisation admin") << orgAdminId << cohortA1 << menteeId << ok;
        QTest::newRow("administrator") << adminId << cohortA1 << menteeId << ok;
        // Sipho has a completed session with Lerato in this cohort, but the right follows the
        // assignment and he has none.
        QTest::newRow("a mentor with sessions but no match")
            << mentor2Id << cohortA1 << menteeId << ruleOutcome(kForbidden);
        QTest::newRow("another mentee of the cohort")
            << mentee2Id << cohortA1 << menteeId << ruleOutcome(kForbidden);
        QTest::newRow("admin of another organisation")
            << otherOrgAdminId << cohortA1 << menteeId << ruleOutcome(kForbidden);
        QTest::newRow("permission before membership")
            << mentor2Id << cohortA1 << outsiderId << ruleOutcome(kForbidden);
        // Thandi is a member of the cohort, but as a mentor. Membership by itself is not enough;
        // the role in the cohort has to be mentee.
        QTest::newRow("a mentor member") << adminId << cohortA1 << mentorId << notInCohort;
        // Zanele may ask about herself, so she gets past the permission check and is stopped by
        // the membership check.
        QTest::newRow("someone outside the cohort")
            << outsiderId << cohortA1 << outsiderId << notInCohort;
    }
    void menteeEvidenceReaders()
    {
        QFETCH(QString, caller);
        QFETCH(QString, cohortId);
        QFETCH(QString, subject);
        QFETCH(Outcome, expected);
        Demo demo;
        QCOMPARE(outcomeOf(demo.as(caller).repo.menteeEvidence(cohortId, subject)), expected);
    }

    void menteeEvidenceContents()
    {
        Demo demo;
        // Five seconds on, so generatedAt has to come from the clock at the time of the call.
        demo.clock.advanceSecs(5);
        const MenteeEvidence e = runTask(demo.as(mentorId).repo.menteeEvidence(cohortA1, menteeId));
        QCOMPARE(e.generatedAt, kNow.addSecs(5));
        QCOMPARE(e.cohort.id, cohortA1);
        QCOMPARE(e.cohort.name, QStringLiteral("Final-year Mentoring"));
        QCOMPARE(e.cohort.startDate, std::optional(QDate(2026, 1, 12)));
        QCOMPARE(e.cohort.endDate, std::optional(QDate(2026, 11, 27)));
        QCOMPARE(e.cohort.orgName, QStringLiteral("Ubuntu Bridge"));
        QCOMPARE(e.mentee.id, menteeId);
        QCOMPARE(e.mentee.name, QStringLiteral("Lerato Nkosi"));
        QCOMPARE(e.mentee.jobTitle, std::optional<QString>()); // id and name only

        // Completed and no-show sessions of this cohort with a start, oldest first.
        QCOMPARE(
            idsOf(e.sessions), QStringList({ sLoggedConfirmed, sLoggedOpen, sCompleted, sNoShow }));
        // The sessions start 30, 25, 20 and 10 days ago. The rest of Lerato's sessions drop out by
        // status, by cohort or for lack of a start time.
        const EvidenceSession &confirmed = e.sessions[0];
        QCOMPARE(confirmed.status, SessionStatus::completed);
        QCOMPARE(confirmed.scheduledAt, kNow.addDays(-30));
        QCOMPARE(confirmed.endsAt, kNow.addDays(-30).addMinutes(60));
        QCOMPARE(confirmed.endedAt, std::optional(kNow.addDays(-30).addMinutes(60)));
        QCOMPARE(confirmed.minutes, 60);
        QCOMPARE(confirmed.mentorName, QStringLiteral("Thandi Mokoena"));
        QVERIFY(confirmed.log);
        QCOMPARE(
            confirmed.log->summary, QStringLiteral("We reviewed the plan and agreed next steps."));
        QCOMPARE(confirmed.log->mentorSignedAt, kNow.addDays(-30).addHours(2));
        QCOMPARE(confirmed.log->menteeConfirmedAt, std::optional(kNow.addDays(-29)));
        QCOMPARE(idsOf(confirmed.log->outcomes), QStringList({ oComm, oPanel }));
        const EvidenceSession &open = e.sessions[1];
        QCOMPARE(open.minutes, 45);
        QCOMPARE(open.mentorName, QStringLiteral("Sipho Dlamini"));
        QCOMPARE(open.log->menteeConfirmedAt, std::optional<Instant>());
        QVERIFY(!e.sessions[2].log);
        const EvidenceSession &noShow = e.sessions[3];
        QCOMPARE(noShow.status, SessionStatus::noShow);
        // A no-show keeps its planned end of 60 minutes after the start, checked next, but counts
        // as 0 minutes spent.
        QCOMPARE(noShow.minutes, 0);
        QCOMPARE(noShow.endsAt, kNow.addDays(-10).addMinutes(60));

        // Totals over the completed sessions only.
        QCOMPARE(e.totals.completedSessions, 3);
        QCOMPARE(e.totals.loggedSessions, 2);
        QCOMPARE(e.totals.confirmedSessions, 1);
        // 60 + 45 + 60 minutes from the three completed sessions. The no-show adds nothing.
        QCOMPARE(e.totals.completedMinutes, 165);

        // Every outcome, archived included; only confirmed logs count.
        QCOMPARE(idsOf(e.outcomes), QStringList({ oComm, oCv, oPanel }));
        // The confirmed log covers oComm and oPanel, so those two count 1. oCv is only on the log
        // that still waits for confirmation and stays at 0.
        QCOMPARE(e.outcomes[0].confirmedSessions, 1);
        QCOMPARE(e.outcomes[1].title, QStringLiteral("CV ready"));
        QCOMPARE(e.outcomes[1].confirmedSessions, 0);
        QCOMPARE(e.outcomes[2].isActive, false);
        QCOMPARE(e.outcomes[2].position, 5);
        QCOMPARE(e.outcomes[2].confirmedSessions, 1);

        // The matched mentor and the mentors of the listed sessions, by name, id and name only.
        QCOMPARE(idsOf(e.mentors), QStringList({ mentor2Id, mentorId }));
        // "Sipho" sorts before "Thandi". By id the order would be the reverse, as mentorId ends in
        // 1 and mentor2Id in 2. Sipho has no match and is listed because of his session.
        QCOMPARE(e.mentors[0].name, QStringLiteral("Sipho Dlamini"));
        QCOMPARE(e.mentors[0].jobTitle, std::optional<QString>());
    }

    void evidenceOfAMenteeWithoutSessions()
    {
        Demo demo;
        // Ayesha's one session is in a cohort that does not exist, so it does not appear for A1.
        const MenteeEvidence e
            = runTask(demo.as(orgAdminId).repo.menteeEvidence(cohortA1, mentee2Id));
        QCOMPARE(e.sessions.size(), 0);
        QCOMPARE(e.totals.completedSessions, 0);
        QCOMPARE(e.totals.completedMinutes, 0);
        // The outcomes of the cohort are listed, the archived one included, even when there is no
        // session to count for them.
        QCOMPARE(e.outcomes.size(), 3);
        // She has neither a match nor a listed session, and mentors are gathered from those two
        // sources.
        QCOMPARE(e.mentors.size(), 0);
    }

    // --- the generated demo data set ---
    void demoMenteeEvidenceAndLogs()
    {
        FixedClock clock(kNow);
        // No fixture set is passed, so the repository brings its own data. The ids below belong to
        // that data, with 8000 in the fourth group, and not to world().
        MockTandrelRepository repo(
            MockScenario::normal, MockOptions { &clock, std::chrono::milliseconds(0) });
        QCOMPARE(repo.data().profiles.size(), qsizetype(57));
        const QString cohort1 = QStringLiteral("0a200000-0000-4000-8000-000000000001");
        // The number is appended without padding, so this fits one digit; 10 would make the id one
        // character too long.
        const auto outcomeId = [](int n) {
            return QStringLiteral("0a600000-0000-4000-8000-00000000000") + QString::number(n);
        };
        repo.signInAs(FixtureSet::demoMenteeId());
        const MenteeEvidence e = runTask(repo.menteeEvidence(cohort1, FixtureSet::demoMenteeId()));
        QCOMPARE(idsOf(e.outcomes),
            QStringList({ outcomeId(1), outcomeId(2), outcomeId(3), outcomeId(4) }));
        QCOMPARE(e.outcomes[0].title, QStringLiteral("Communicates clearly"));
        QCOMPARE(e.outcomes[0].confirmedSessions, 1);
        QCOMPARE(e.outcomes[1].confirmedSessions, 0); // covered by the unconfirmed log only
        QCOMPARE(e.outcomes[2].confirmedSessions, 1);
        QCOMPARE(e.outcomes[3].isActive, false);
        QCOMPARE(e.totals.confirmedSessions, 1);
        QCOMPARE(e.totals.loggedSessions, 2);

        // The demo mentee is still signed in and reads the log as a participant of the session.
        const std::optional<SessionLog> log
            = runTask(repo.sessionLog(QStringLiteral("c0000000-0000-4000-8000-0000000000a1")));
        QVERIFY(log);
        QVERIFY(log->menteeConfirmedAt);
        QCOMPARE(idsOf(log->outcomes), QStringList({ outcomeId(1), outcomeId(3) }));
        // The open log of session 0xa0 can be confirmed once.
        const QString open = QStringLiteral("c0000000-0000-4000-8000-0000000000a0");
        // This changes stored data, and confirmed logs count in the evidence, so it has to come
        // after the evidence checks above. The clock has not moved, hence exactly kNow.
        QCOMPARE(runTask(repo.confirmSessionLog(open)).menteeConfirmedAt, std::optional(kNow));
        QCOMPARE(outcomeOf(repo.confirmSessionLog(open)),
            ruleOutcome(QStringLiteral("You have already confirmed this record.")));
    }
};

// Starts the tests with a core application and no GUI, so no display is needed. The class is
// declared in this source file, which is why the generated moc file has to be included below it.
QTEST_GUILESS_MAIN(MockOutcomesTest)
#include "tst_mock_outcomes.moc"

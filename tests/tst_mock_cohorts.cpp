// Organisations, cohorts, members, matches, member import and at-risk mentees of the demo backend.
#include "enum_table.h"
#include "failures.h"
#include "mock/mock_tandrel_repository.h"
#include "support/failure_text.h"
#include "support/run_task.h"

#include <QTest>

namespace {

// Exercises the organisation, cohort, import and at-risk operations of the mock repository against
// a small in-memory data set. A typical test takes a new copy from world(), adjusts it if needed,
// hands it to a Demo, signs a person in with as() and calls the repository. Refusals are compared
// through outcomeOf() and results are read through runTask(), after which data() shows what was
// really stored. Times are measured back from kNow, which the repository also gets as its clock,
// so ages and creation times are exact. Nothing carries over between tests, because each builds
// its own repository.
const Instant kNow = Instant::fromUtc(2026, 3, 10, 8);
// The refusal texts are compared in full, so they must match the repository's wording to the
// letter. Which one is returned depends on the operation: creating and removing records answers
// with kDenied, the cohort-manager guard with kNotOrgAdmin, and the at-risk list with kForbidden.
const QString kDenied = QStringLiteral("You do not have permission to do that.");
const QString kNotOrgAdmin = QStringLiteral("Not an org admin.");
const QString kForbidden = QStringLiteral("You are not allowed to do this.");
const QString kCohortNotFound = QStringLiteral("Cohort not found.");

// Builds a readable fixed id from a kind prefix and a decimal number padded to twelve digits:
// fid("0a200000", 4) gives 0a200000-0000-4000-7000-000000000004. The 7000 group keeps these ids
// apart from those drawn during a run, which carry 9000, and from the generated demo set, which
// carries 8000. The same prefix and number always give the same id, so numbers must be unique
// within a kind.
QString fid(const char *prefix, int n)
{
    return QLatin1String(prefix) + QStringLiteral("-0000-4000-7000-")
        + QString::number(n).rightJustified(12, QLatin1Char('0'));
}

// The first id drawn in a run of a new repository, for a kind prefix.
QString firstRunId(const char *prefix, int counter = 1)
{
    // The counter is written in hexadecimal, unlike the decimal number in fid(): a counter of 10
    // would end in 00000000000a. For 1 and 2, the values used here, both forms look alike.
    return QLatin1String(prefix) + QStringLiteral("-0000-4000-9000-")
        + QString::number(counter, 16).rightJustified(12, QLatin1Char('0'));
}

// --- people, organisations and cohorts of the hand-made world ---------------------------

const QString adminId = fid("a3000000", 1); // Quorvane Admin, platform administrator
const QString orgAdminId = fid("a1000000", 10); // Olwethu Admin, organisation admin of A (and C)
const QString olderOrgAdminId = fid("a2000000", 11); // Busi Mahlangu, granted A earlier
const QString otherOrgAdminId = fid("a1000000", 12); // Kagiso Other, organisation admin of B
const QString mentor1Id = fid("a2000000", 1); // Thandi Mokoena, limit 1 in A1
const QString mentor2Id = fid("a2000000", 2); // Sipho Dlamini, no limit in A1
const QString mentee1Id = fid("a1000000", 1); // Lerato Nkosi, in A1 and B1
const QString mentee2Id = fid("a1000000", 2); // Ayesha Patel, in A1 and A3
const QString mentee3Id = fid("a1000000", 3); // Bongani Zulu, in A1, no session
const QString outsiderId = fid("a1000000", 4); // Zanele Mthembu, in no cohort

// The number identifies the organisation within its prefix; 99 is left free so that
// fid("0a100000", 99) can stand for an organisation that does not exist.
const QString orgA = fid("0a100000", 1); // Ubuntu Bridge
const QString orgB = fid("0a100000", 2); // Kasi Coders
const QString orgC = fid("0a100000", 3); // Archived Trust, inactive
const QString cohortA1 = fid("0a200000", 1); // active, created 60 days ago
const QString cohortA2 = fid("0a200000", 2); // inactive
const QString cohortA3 = fid("0a200000", 3); // active, created 10 days ago
const QString cohortB1 = fid("0a200000", 4); // active, created 5 days ago
// No record in world() uses this number, so lookups with it must miss.
const QString missingCohort = fid("0a200000", 99);

// These ids name membership rows, not people. The same person has one row per cohort: mentee1 is
// memberMentee1 in A1 and memberB1Mentee1 in B1. Removing members and creating matches take row
// ids, so passing a profile id there would not find anything.
const QString memberMentor1 = fid("0a300000", 1);
const QString memberMentor2 = fid("0a300000", 2);
const QString memberMentee1 = fid("0a300000", 3);
const QString memberMentee2 = fid("0a300000", 4);
const QString memberMentee3 = fid("0a300000", 5);
const QString memberB1Mentee1 = fid("0a300000", 6);
const QString memberA3Mentee2 = fid("0a300000", 7);
const QString assignment1 = fid("0a400000", 1); // mentor1 with mentee1 in A1

// Makes an active account with the given account role. That role is separate from the CohortRole
// of a membership row, which is why a mentee account can manage an organisation or join a cohort
// as a mentor.
Profile person(const QString &id, UserRole role, const QString &name)
{
    Profile p;
    p.id = id;
    p.role = role;
    p.status = ProfileStatus::active;
    p.name = name;
    // The address is derived from the name: lower case, blanks turned into dots, then the example
    // domain. Tests that look people up by e-mail spell out that result, so renaming a person in
    // world() also changes the address they must use.
    p.email = name.toLower().replace(QLatin1Char(' '), QLatin1Char('.'))
        + QStringLiteral("@example.org");
    p.createdAt = Instant::fromUtc(2025, 1, 6, 9);
    p.updatedAt = p.createdAt;
    p.popiaConsentAt = p.createdAt;
    return p;
}

// The contact address is built from the slug. The fields are filled by position, so a change to
// the field order of Organisation must be followed here.
Organisation organisation(
    const QString &id, const QString &name, const QString &slug, bool active = true)
{
    return Organisation { id, name, slug, slug + QStringLiteral("@example.org"), active };
}

// A larger createdDaysAgo means an older cohort. Lists sorted newest first depend on these ages,
// so 5 days comes before 60 days.
Cohort cohort(
    const QString &id, const QString &orgId, const QString &name, bool active, int createdDaysAgo)
{
    Cohort c;
    c.id = id;
    c.orgId = orgId;
    c.name = name;
    c.isActive = active;
    c.createdAt = kNow.addDays(-createdDaysAgo);
    return c;
}

// Without maxMentees a mentor has no limit. addedAt can be passed as nullopt to make a row whose
// joining time is unknown, a case the at-risk test needs.
CohortMember member(const QString &id, const QString &cohortId, const QString &profileId,
    CohortRole role, std::optional<qint64> maxMentees = std::nullopt,
    std::optional<Instant> addedAt = kNow.addDays(-50))
{
    return CohortMember { id, cohortId, profileId, role, maxMentees, addedAt };
}

// Takes the two membership rows rather than loose ids, so the row ids and the profile ids stored
// in the match cannot disagree. The cohort is read from the mentor's row alone; callers must pass
// a mentee row of that same cohort.
CohortAssignment assignment(
    const QString &id, const CohortMember &mentor, const CohortMember &mentee)
{
    return CohortAssignment { id, mentor.cohortId, mentor.id, mentee.id, mentor.profileId,
        mentee.profileId, kNow.addDays(-40) };
}

// cohortId has no default because nullopt is a case of its own: a session outside any cohort,
// which cohort figures must ignore. The number n becomes the id, so each caller has to choose one
// that is not yet used in its set.
Session session(int n, const QString &mentorId, const QString &menteeId, SessionStatus status,
    std::optional<QString> cohortId, std::optional<Instant> scheduledAt = kNow.addDays(-7),
    std::optional<Instant> endedAt = std::nullopt)
{
    Session s;
    s.id = fid("c1000000", n);
    s.mentorId = mentorId;
    s.menteeId = menteeId;
    s.status = status;
    s.scheduledAt = scheduledAt;
    s.endedAt = endedAt;
    s.cohortId = cohortId;
    s.createdAt = kNow.addDays(-30);
    return s;
}

// Returns a new set on every call, so a test may change its copy freely. Positions and sizes
// matter as much as the values: tests index into the lists and expect 10 profiles, 3
// organisations, 4 grants, 4 cohorts, 7 member rows, 1 match and 4 sessions. Append new records at
// the end and update those counts.
FixtureSet world()
{
    FixtureSet set;
    set.profiles = {
        person(adminId, UserRole::admin, QStringLiteral("Quorvane Admin")),
        person(orgAdminId, UserRole::mentee, QStringLiteral("Olwethu Admin")),
        person(olderOrgAdminId, UserRole::mentor, QStringLiteral("Busi Mahlangu")),
        person(otherOrgAdminId, UserRole::mentee, QStringLiteral("Kagiso Other")),
        person(mentor1Id, UserRole::mentor, QStringLiteral("Thandi Mokoena")),
        person(mentor2Id, UserRole::mentor, QStringLiteral("Sipho Dlamini")),
        person(mentee1Id, UserRole::mentee, QStringLiteral("Lerato Nkosi")),
        person(mentee2Id, UserRole::mentee, QStringLiteral("Ayesha Patel")),
        person(mentee3Id, UserRole::mentee, QStringLiteral("Bongani Zulu")),
        person(outsiderId, UserRole::mentee, QStringLiteral("Zanele Mthembu")),
    };
    // Index 8 is mentee3, the ninth profile above. The photo and job title are there so that
    // cohortStats can be shown to pass on the first and leave out the second.
    set.profiles[8].photoUrl = QStringLiteral("https://example.org/bongani.png");
    set.profiles[8].jobTitle = QStringLiteral("Student");
    set.organisations = {
        organisation(orgA, QStringLiteral("Ubuntu Bridge"), QStringLiteral("ubuntu-bridge")),
        organisation(orgB, QStringLiteral("Kasi Coders"), QStringLiteral("kasi-coders")),
        organisation(
            orgC, QStringLiteral("Archived Trust"), QStringLiteral("archived-trust"), false),
    };
    // The oldest grant of orgA is listed last on purpose: orgOverview must sort by grant time, and
    // the order of insertion would give the wrong answer.
    set.orgAdmins = {
        OrgAdmin { orgA, orgAdminId, kNow.addDays(-100) },
        OrgAdmin { orgC, orgAdminId, kNow.addDays(-100) },
        OrgAdmin { orgB, otherOrgAdminId, kNow.addDays(-90) },
        OrgAdmin { orgA, olderOrgAdminId, kNow.addDays(-200) },
    };
    // Within orgA the older cohort A1 stands before A3, so a result that is newest first differs
    // from the stored order.
    set.cohorts = {
        cohort(cohortA1, orgA, QStringLiteral("Final-year Mentoring"), true, 60),
        cohort(cohortA2, orgA, QStringLiteral("Old Programme"), false, 300),
        cohort(cohortA3, orgA, QStringLiteral("Second Programme"), true, 10),
        cohort(cohortB1, orgB, QStringLiteral("Kasi Starters"), true, 5),
    };
    // mentor1 has a limit of 1, which the single match below already uses up, while mentor2 has
    // none. The capacity tests depend on this pair. mentee1 and mentee2 each hold rows in two
    // cohorts, which shows whether figures count rows or people.
    set.cohortMembers = {
        member(memberMentor1, cohortA1, mentor1Id, CohortRole::mentor, 1),
        member(memberMentor2, cohortA1, mentor2Id, CohortRole::mentor),
        member(memberMentee1, cohortA1, mentee1Id, CohortRole::mentee),
        member(memberMentee2, cohortA1, mentee2Id, CohortRole::mentee),
        member(memberMentee3, cohortA1, mentee3Id, CohortRole::mentee),
        member(memberB1Mentee1, cohortB1, mentee1Id, CohortRole::mentee),
        member(memberA3Mentee2, cohortA3, mentee2Id, CohortRole::mentee),
    };
    // Index 0 is memberMentor1 and index 2 is memberMentee1, so the member list has to be filled
    // before this line.
    set.assignments = { assignment(assignment1, set.cohortMembers[0], set.cohortMembers[2]) };
    // Only sessions 1 and 2 belong to an active cohort: one completed, one cancelled, hence a
    // completion rate of 50. Session 3 sits in the inactive A2 and session 4 has no cohort, so
    // mentee3 still counts as having no session in A1.
    set.sessions = {
        session(1, mentor1Id, mentee1Id, SessionStatus::completed, cohortA1),
        session(2, mentor2Id, mentee2Id, SessionStatus::cancelled, cohortA1),
        session(3, mentor1Id, mentee1Id, SessionStatus::completed, cohortA2),
        session(4, mentor1Id, mentee3Id, SessionStatus::completed, std::nullopt),
    };
    return set;
}

// --- refusals as a caller sees them ------------------------------------------------------

const Outcome ok {};

// Holds one repository together with the clock it reads. The constructor passes the address of
// clock to the repository, so clock must stay declared before repo: members are built in
// declaration order and destroyed in reverse, which lets the clock outlive its user. Copying or
// moving a Demo would leave the new repository pointing at the old clock.
struct Demo
{
    // The set is taken by value and moved in, so a test can pass its changed copy without keeping
    // a link to it. The delay of zero milliseconds keeps the mock from adding waiting time.
    explicit Demo(FixtureSet set = world(), MockScenario scenario = MockScenario::normal)
        : repo(scenario, std::move(set), MockOptions { &clock, std::chrono::milliseconds(0) })
    {
    }
    // Signs in and returns the Demo so that a call can follow in the same expression. The sign-in
    // lasts until the next as(), so a later plain demo.repo call still runs as the last person
    // named.
    Demo &as(const QString &profileId)
    {
        repo.signInAs(profileId);
        return *this;
    }
    // Gives direct access to the repository's own records, past all permission checks. Tests use
    // it to confirm that a refusal stored nothing and that a success stored the right thing.
    FixtureSet &data() { return repo.data(); }

    FixedClock clock { kNow };
    MockTandrelRepository repo;
};

// Works for any list whose records have an id member and keeps their order, so comparing the
// result checks sorting as well as content.
QStringList idsOf(const auto &records)
{
    QStringList ids;
    for (const auto &r : records)
        ids << r.id;
    return ids;
}

// A view keeps its id inside the nested assignment, so it needs its own overload. Being a plain
// function, it is preferred over the generic one above for this list type.
QStringList idsOf(const QList<CohortAssignmentView> &views)
{
    QStringList ids;
    for (const CohortAssignmentView &v : views)
        ids << v.assignment.id;
    return ids;
}

QStringList namesOf(const QList<Organisation> &orgs)
{
    QStringList names;
    for (const Organisation &o : orgs)
        names << o.name;
    return names;
}

// Counts rows of both roles, so A1 starts at 5: two mentors and three mentees.
qsizetype membersOf(const FixtureSet &set, const QString &cohortId)
{
    return std::count_if(set.cohortMembers.cbegin(), set.cohortMembers.cend(),
        [&](const CohortMember &m) { return m.cohortId == cohortId; });
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name without the suffix then runs once per table row. The names and types in
// addColumn must agree with the QFETCH lines, since they are matched at run time.
class MockCohortsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // --- the cohort-manager guard ---
    void cohortManagerGuardRefusesByRole_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("cohortId");
        QTest::addColumn<Outcome>("expected");
        // Only a platform administrator learns that a cohort is missing. The other callers get the
        // org-admin refusal for a missing cohort as well as for one they do not manage, so the
        // guard does not tell them which of the two it was.
        QTest::newRow("administrator, missing cohort")
            << adminId << missingCohort << ruleOutcome(kCohortNotFound);
        QTest::newRow("organisation admin, missing cohort")
            << orgAdminId << missingCohort << ruleOutcome(kNotOrgAdmin);
        QTest::newRow("mentee, missing cohort")
            << mentee1Id << missingCohort << ruleOutcome(kNotOrgAdmin);
        QTest::newRow("admin of another organisation")
            << otherOrgAdminId << cohortA1 << ruleOutcome(kNotOrgAdmin);
        // Being a mentor in the cohort does not make someone its manager; this call needs a grant
        // for the owning organisation or the administrator role.
        QTest::newRow("member of the cohort") << mentor1Id << cohortA1 << ruleOutcome(kNotOrgAdmin);
        QTest::newRow("organisation admin") << orgAdminId << cohortA1 << ok;
        QTest::newRow("administrator") << adminId << cohortA1 << ok;
    }
    void cohortManagerGuardRefusesByRole()
    {
        QFETCH(QString, caller);
        QFETCH(QString, cohortId);
        QFETCH(Outcome, expected);
        Demo demo;
        demo.as(caller);
        QCOMPARE(outcomeOf(demo.repo.cohortStats(cohortId)), expected);
        // The same guard stands before every manager operation.
        QCOMPARE(outcomeOf(demo.repo.createCohortOutcome(
                     cohortId, QStringLiteral("Guarded"), std::nullopt)),
            expected);
    }

    void signedOutCallersNeedToSignIn()
    {
        // as() is not called here, so the repository has no signed-in person. The inputs are
        // otherwise acceptable and the member exists, which leaves the missing sign-in as the
        // reason for each refusal.
        Demo demo;
        // This outcome names the failure type beside its text, because a missing sign-in is a
        // different kind of failure from the rule refusals built with ruleOutcome().
        const Outcome signIn { QStringLiteral("AuthFailure"),
            QStringLiteral("You need to sign in.") };
        QCOMPARE(outcomeOf(demo.repo.createOrganisation({ QStringLiteral("New Org"),
                     QStringLiteral("new-org"), QStringLiteral("a@b.org") })),
            signIn);
        QCOMPARE(
            outcomeOf(demo.repo.createCohort({ orgA, QStringLiteral("New cohort"), std::nullopt })),
            signIn);
        QCOMPARE(outcomeOf(demo.repo.removeCohortMember(memberMentee1)), signIn);
        // The count is read straight from the data to show that the refused removal took nothing
        // away.
        QCOMPARE(membersOf(demo.data(), cohortA1), 5);
    }

    // --- organisations ---
    void myOrganisationsListsActiveManagedOrganisationsByName()
    {
        // An administrator sees every active organisation without holding a grant, and the names
        // come back sorted although orgA is stored first. orgC is inactive and appears for nobody
        // here.
        Demo demo;
        QCOMPARE(namesOf(runTask(demo.as(adminId).repo.myOrganisations())),
            QStringList({ "Kasi Coders", "Ubuntu Bridge" }));
        // The grant of the inactive organisation does not list it.
        QCOMPARE(namesOf(runTask(demo.as(orgAdminId).repo.myOrganisations())),
            QStringList({ "Ubuntu Bridge" }));
        // Someone who manages nothing gets an empty list, not a refusal.
        QCOMPARE(runTask(demo.as(mentee1Id).repo.myOrganisations()).size(), 0);
    }

    void orgOverviewRefusals()
    {
        Demo demo;
        // The role is checked before the organisation is looked up for ordinary callers: an
        // administrator is told that number 99 does not exist, while a mentee asking for the same
        // id only hears that they are not an org admin.
        QCOMPARE(outcomeOf(demo.as(adminId).repo.orgOverview(fid("0a100000", 99))),
            ruleOutcome(QStringLiteral("Organisation not found.")));
        QCOMPARE(
            outcomeOf(demo.as(otherOrgAdminId).repo.orgOverview(orgA)), ruleOutcome(kNotOrgAdmin));
        QCOMPARE(outcomeOf(demo.as(mentee1Id).repo.orgOverview(fid("0a100000", 99))),
            ruleOutcome(kNotOrgAdmin));
        // A manager reaches an inactive organisation.
        QCOMPARE(outcomeOf(demo.as(orgAdminId).repo.orgOverview(orgC)), ok);
    }

    void orgOverviewCountsActiveCohortsOnly()
    {
        Demo demo;
        // Both sides of the filter are present: orgA has the active A1 and A3 and the inactive A2,
        // and the figures below must add up over the first two only.
        const OrgOverview overview = runTask(demo.as(orgAdminId).repo.orgOverview(orgA));
        QCOMPARE(overview.organisation.id, orgA);
        QCOMPARE(overview.admins.size(), 2);
        QCOMPARE(overview.admins[0].id, olderOrgAdminId); // oldest grant first
        QCOMPARE(overview.admins[0].name, QStringLiteral("Busi Mahlangu"));
        QCOMPARE(overview.admins[0].role, UserRole::mentor);
        QCOMPARE(overview.admins[1].id, orgAdminId);
        QCOMPARE(overview.cohorts.size(), 2); // the inactive cohort is left out
        QCOMPARE(overview.cohorts[0].cohort.id, cohortA3); // newest first
        // A3 holds just the one row of mentee2 and has no match, so each cohort carries its own
        // counts rather than the organisation's totals.
        QCOMPARE(overview.cohorts[0].memberCount, 1);
        QCOMPARE(overview.cohorts[0].assignmentCount, 0);
        QCOMPARE(overview.cohorts[1].cohort.id, cohortA1);
        QCOMPARE(overview.cohorts[1].memberCount, 5);
        QCOMPARE(overview.cohorts[1].assignmentCount, 1);
        // Sessions of the inactive cohort and without a cohort do not count.
        QCOMPARE(overview.stats.totalSessions, 2);
        // Sessions 1 and 2 make up the total, but session 2 was cancelled, so only one is
        // completed.
        QCOMPARE(overview.stats.completedSessions, 1);
        QCOMPARE(overview.stats.mentorCount, 2);
        QCOMPARE(overview.stats.menteeCount, 4); // rows: Ayesha counts in A1 and A3
    }

    void createOrganisationNeedsAPlatformAdministrator()
    {
        Demo demo;
        // All three values would pass the checks, so the caller's role is the only possible reason
        // for the refusal. An organisation admin may run an organisation but not create one.
        const OrganisationInput input { QStringLiteral("New Org"), QStringLiteral("new-org"),
            QStringLiteral("hello@new.org") };
        QCOMPARE(
            outcomeOf(demo.as(orgAdminId).repo.createOrganisation(input)), ruleOutcome(kDenied));
        QCOMPARE(demo.data().organisations.size(), 3);
    }

    void createOrganisationChecksItsValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        const QString nameLen
            = QStringLiteral("An organisation name must be between 2 and 120 characters.");
        const QString slugText = QStringLiteral(
            "The short name must be 2 to 60 characters: lowercase letters, numbers and hyphens.");
        const QString emailText = QStringLiteral("Enter a valid contact email address.");
        // The length limits are tested one step outside each end: 1 and 121 characters for names,
        // 1 and 61 for slugs.
        QTest::newRow("name of 1") << "A"
                                   << "new-org"
                                   << "a@b.org" << nameLen;
        QTest::newRow("name of 121") << QString(121, QLatin1Char('n')) << "new-org"
                                     << "a@b.org" << nameLen;
        // All three values are bad, yet only the name message is expected. Checks stop at the
        // first failure, in the order name, slug, e-mail.
        QTest::newRow("name checked before slug") << "A"
                                                  << "BAD"
                                                  << "bad" << nameLen;
        QTest::newRow("upper-case slug") << "New Org"
                                         << "New-org"
                                         << "a@b.org" << slugText;
        QTest::newRow("slug of 1") << "New Org"
                                   << "n"
                                   << "a@b.org" << slugText;
        QTest::newRow("slug of 61")
            << "New Org" << QString(61, QLatin1Char('s')) << "a@b.org" << slugText;
        // In many regular expressions a closing dollar sign also matches just before a final line
        // break. This row makes sure the slug pattern is held to the very end of the text.
        QTest::newRow("slug with a trailing line break") << "New Org"
                                                         << "new-org\n"
                                                         << "a@b.org" << slugText;
        QTest::newRow("e-mail without at sign") << "New Org"
                                                << "new-org"
                                                << "hello.new.org" << emailText;
        QTest::newRow("e-mail with a blank") << "New Org"
                                             << "new-org"
                                             << "hel lo@new.org" << emailText;
        QTest::newRow("e-mail with two at signs") << "New Org"
                                                  << "new-org"
                                                  << "a@b@c" << emailText;
        // The contact address is judged exactly as typed, so a leading blank makes it invalid.
        // addOrgAdmin behaves differently: it trims the address before using it.
        QTest::newRow("e-mail not trimmed") << "New Org"
                                            << "new-org"
                                            << " a@b.org" << emailText;
        // Short names stay reserved by inactive organisations, so uniqueness must be checked over
        // all organisations and not just the listed ones.
        QTest::newRow("slug of an inactive organisation")
            << "New Org"
            << "archived-trust"
            << "a@b.org"
            << QStringLiteral("That short name is already used by another organisation.");
    }
    void createOrganisationChecksItsValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, slug);
        QFETCH(QString, email);
        QFETCH(QString, message);
        Demo demo;
        QCOMPARE(outcomeOf(demo.as(adminId).repo.createOrganisation({ name, slug, email })),
            ruleOutcome(message));
        QCOMPARE(demo.data().organisations.size(), 3);
    }

    void createOrganisationAppendsAnActiveOrganisation()
    {
        Demo demo;
        // Accepts values close to the limits: a name of exactly two characters and an address
        // whose domain has no dot. The values are well formed, so they must come back as given.
        const Organisation org
            = runTask(demo.as(adminId).repo.createOrganisation({ QStringLiteral("Ny"),
                QStringLiteral("a-60-char-slug-0123456789-0123456789-0123456789-01234567890"),
                QStringLiteral("x@y") }));
        // The repository is new and has drawn no id before, so the counter is 1.
        QCOMPARE(org.id, firstRunId("0a100000"));
        QCOMPARE(org.name, QStringLiteral("Ny"));
        QCOMPARE(org.contactEmail, QStringLiteral("x@y"));
        QVERIFY(org.isActive);
        QCOMPARE(demo.data().organisations.last().id, org.id);
    }

    void addOrgAdminRefusals_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("orgId");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        QTest::newRow("organisation admin") << orgAdminId << orgA << "zanele.mthembu@example.org"
                                            << QStringLiteral("Only administrators can do this.");
        // The organisation is missing and the address is malformed at once; the expected text
        // shows that the organisation is checked first.
        QTest::newRow("missing organisation") << adminId << fid("0a100000", 99) << "not an address"
                                              << QStringLiteral("Organisation not found.");
        QTest::newRow("invalid e-mail")
            << adminId << orgA << "zanele" << QStringLiteral("Enter a valid email address.");
        // The message repeats the address after trimming and lower-casing, which is the form used
        // for the search.
        QTest::newRow("no account") << adminId << orgA << "  Nobody@Example.ORG "
                                    << QStringLiteral("No account found for nobody@example.org.");
        // The address belongs to orgAdminId and follows from the name given in world(). The grant
        // already exists there, so a second one for the same pair must be refused.
        QTest::newRow("already an admin")
            << adminId << orgA << "olwethu.admin@example.org"
            << QStringLiteral("That person is already an admin of this organisation.");
    }
    void addOrgAdminRefusals()
    {
        QFETCH(QString, caller);
        QFETCH(QString, orgId);
        QFETCH(QString, email);
        QFETCH(QString, message);
        Demo demo;
        QCOMPARE(
            outcomeOf(demo.as(caller).repo.addOrgAdmin({ orgId, email })), ruleOutcome(message));
        // A refusal must leave neither a grant nor an audit entry behind; world() starts with four
        // grants and an empty audit log.
        QCOMPARE(demo.data().orgAdmins.size(), 4);
        QCOMPARE(demo.data().auditLog.size(), 0);
    }

    void addOrgAdminGrantsAndAudits()
    {
        Demo demo;
        // A mentee can be made an organisation admin; the address is trimmed and compared without
        // case.
        const OrgAdminEntry entry = runTask(demo.as(adminId).repo.addOrgAdmin(
            { orgB, QStringLiteral(" Zanele.Mthembu@EXAMPLE.org ") }));
        // The address was typed with blanks and mixed case, yet it must resolve to the outsider's
        // account.
        QCOMPARE(entry.person.id, outsiderId);
        QCOMPARE(entry.person.name, QStringLiteral("Zanele Mthembu"));
        // New grants are appended, so the last one is the grant just made. Its creation time comes
        // from the fixed clock and can be compared exactly.
        const OrgAdmin grant = demo.data().orgAdmins.last();
        QCOMPARE(grant.orgId, orgB);
        QCOMPARE(grant.userId, outsiderId);
        QCOMPARE(grant.createdAt, std::optional(kNow));
        QCOMPARE(demo.data().auditLog.size(), 1);
        const AuditLogEntry audit = demo.data().auditLog.first();
        QCOMPARE(audit.id, firstRunId("a4000000", 2)); // the grant drew id 1 without keeping it
        QCOMPARE(audit.adminId, std::optional(adminId));
        QCOMPARE(audit.targetUserId, std::optional(outsiderId));
        QCOMPARE(audit.action, QStringLiteral("org_admin_granted"));
        // The metadata carries only the organisation; who acted and who received the grant are
        // stored in the entry's own fields.
        QCOMPARE(audit.metadata, QJsonObject({ { "org_id", orgB } }));
        QCOMPARE(audit.createdAt, kNow);
        // The new organisation admin now manages the organisation.
        QCOMPARE(namesOf(runTask(demo.as(outsiderId).repo.myOrganisations())),
            QStringList({ "Kasi Coders" }));
    }

    // --- cohorts ---
    void myCohortsListsOwnCohortsNewestFirst()
    {
        Demo demo;
        // B1 was created 5 days ago and A1 60 days ago, so B1 comes first even though the A1
        // membership row is stored earlier.
        QCOMPARE(idsOf(runTask(demo.as(mentee1Id).repo.myCohorts())),
            QStringList({ cohortB1, cohortA1 }));
        QCOMPARE(runTask(demo.as(outsiderId).repo.myCohorts()).size(), 0);
        // Managing is not membership.
        QCOMPARE(runTask(demo.as(orgAdminId).repo.myCohorts()).size(), 0);
    }

    void getCohortForManagersAndMembersOnly_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("cohortId");
        QTest::addColumn<Outcome>("expected");
        QTest::newRow("member") << mentee3Id << cohortA1 << ok;
        QTest::newRow("organisation admin, inactive cohort") << orgAdminId << cohortA2 << ok;
        QTest::newRow("administrator") << adminId << cohortB1 << ok;
        // Not being allowed to see a cohort gives the same answer as a cohort that does not exist,
        // so the caller cannot tell the two apart. This differs from the manager guard, which
        // answers with the org-admin refusal.
        QTest::newRow("mentee not in it") << outsiderId << cohortA1 << ruleOutcome(kCohortNotFound);
        QTest::newRow("admin of another organisation")
            << otherOrgAdminId << cohortA1 << ruleOutcome(kCohortNotFound);
        QTest::newRow("missing") << adminId << missingCohort << ruleOutcome(kCohortNotFound);
    }
    void getCohortForManagersAndMembersOnly()
    {
        QFETCH(QString, caller);
        QFETCH(QString, cohortId);
        QFETCH(Outcome, expected);
        Demo demo;
        QCOMPARE(outcomeOf(demo.as(caller).repo.getCohort(cohortId)), expected);
    }

    void createCohortRefusals_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("orgId");
        QTest::addColumn<QString>("name");
        // The table stores only a length and the test builds the text from it, where 0 stands for
        // no description at all.
        QTest::addColumn<int>("descriptionLength");
        QTest::addColumn<QString>("message");
        const QString missingOrg = fid("0a100000", 99);
        // Permission comes before the lookup of the organisation: a mentee gets the plain denial
        // even for an organisation that does not exist.
        QTest::newRow("mentee, missing organisation")
            << mentee1Id << missingOrg << "New cohort" << 0 << kDenied;
        QTest::newRow("admin of another organisation")
            << otherOrgAdminId << orgA << "New cohort" << 0 << kDenied;
        // The name is too short as well, but the missing organisation is reported, so the lookup
        // comes before the checks on the values.
        QTest::newRow("administrator, missing organisation")
            << adminId << missingOrg << "N" << 0 << QStringLiteral("Organisation not found.");
        QTest::newRow("name of 1")
            << orgAdminId << orgA << "N" << 0
            << QStringLiteral("A cohort name must be between 2 and 120 characters.");
        QTest::newRow("name of 121")
            << orgAdminId << orgA << QString(121, QLatin1Char('n')) << 0
            << QStringLiteral("A cohort name must be between 2 and 120 characters.");
        QTest::newRow("description of 501")
            << orgAdminId << orgA << "New cohort" << 501
            << QStringLiteral("Keep the description to 500 characters or fewer.");
    }
    void createCohortRefusals()
    {
        QFETCH(QString, caller);
        QFETCH(QString, orgId);
        QFETCH(QString, name);
        QFETCH(int, descriptionLength);
        QFETCH(QString, message);
        Demo demo;
        // A length of 0 becomes nullopt rather than an empty text, so the rows with 0 create a
        // cohort without a description.
        const std::optional<QString> description = descriptionLength
            ? std::optional(QString(descriptionLength, QLatin1Char('d')))
            : std::nullopt;
        QCOMPARE(outcomeOf(demo.as(caller).repo.createCohort({ orgId, name, description })),
            ruleOutcome(message));
        QCOMPARE(demo.data().cohorts.size(), 4);
    }

    void createCohortStoresValuesUnchanged()
    {
        Demo demo;
        // Two blanks and 498 letters make exactly 500 characters, the longest description
        // accepted. If the text were trimmed before storing, the comparison further down would
        // fail.
        const QString description = QStringLiteral("  ") + QString(498, QLatin1Char('d'));
        // An organisation admin may create in an inactive organisation it manages.
        const Cohort created = runTask(
            demo.as(orgAdminId).repo.createCohort({ orgC, QStringLiteral(" X "), description }));
        QCOMPARE(created.id, firstRunId("0a200000"));
        QCOMPARE(created.orgId, orgC);
        // The name has three characters with its blanks and only one without them. It is accepted
        // and stored as typed, so the minimum of 2 is measured on the untrimmed text.
        QCOMPARE(created.name, QStringLiteral(" X "));
        QCOMPARE(created.description, std::optional(description));
        QCOMPARE(created.startDate, std::optional<QDate>());
        QCOMPARE(created.endDate, std::optional<QDate>());
        QVERIFY(created.isActive);
        QCOMPARE(created.createdAt, std::optional(kNow));
        QCOMPARE(demo.data().cohorts.last().id, created.id);
        // The organisation admin is still signed in from the call above, so no new as() is needed.
        // A cohort without a description must keep it unset.
        const Cohort bare
            = runTask(demo.repo.createCohort({ orgA, QStringLiteral("No text"), std::nullopt }));
        QCOMPARE(bare.description, std::optional<QString>());
    }

    void cohortStatsCountsTheCohort()
    {
        Demo demo;
        // Expected from world(): members of A1 by role, its single match, and its two sessions, of
        // which one is completed. The sessions of A2 and those without a cohort must not leak in.
        const CohortStats stats = runTask(demo.as(orgAdminId).repo.cohortStats(cohortA1));
        QCOMPARE(stats.mentorCount, 2);
        QCOMPARE(stats.menteeCount, 3);
        QCOMPARE(stats.totalAssignments, 1);
        QCOMPARE(stats.completionRate, 50); // one completed, one cancelled
        // A cancelled session still counts as a session; a session outside the cohort does not.
        QCOMPARE(stats.menteesWithNoSessions.size(), 1);
        const PersonSummary bongani = stats.menteesWithNoSessions.first();
        QCOMPARE(bongani.id, mentee3Id);
        QCOMPARE(bongani.name, QStringLiteral("Bongani Zulu"));
        QCOMPARE(
            bongani.photoUrl, std::optional(QStringLiteral("https://example.org/bongani.png")));
        QCOMPARE(bongani.jobTitle, std::optional<QString>()); // only id, name and photo
    }

    void cohortStatsCompletionRateRoundsHalvesUp_data()
    {
        QTest::addColumn<int>("completed");
        QTest::addColumn<int>("total");
        QTest::addColumn<qint64>("rate");
        // Without sessions the rate is 0, which guards against a division by zero.
        QTest::newRow("no sessions") << 0 << 0 << qint64(0);
        // 1 of 8 is 12.5 percent and becomes 13, and 1 of 200 is 0.5 percent and becomes 1.
        // Rounding halves to the even neighbour would give 12 and 0, and cutting off the fraction
        // would fail as well.
        QTest::newRow("1 of 8") << 1 << 8 << qint64(13);
        QTest::newRow("1 of 200, a half") << 1 << 200 << qint64(1);
        QTest::newRow("1 of 3") << 1 << 3 << qint64(33);
        QTest::newRow("2 of 3") << 2 << 3 << qint64(67);
        QTest::newRow("all") << 4 << 4 << qint64(100);
    }
    void cohortStatsCompletionRateRoundsHalvesUp()
    {
        QFETCH(int, completed);
        QFETCH(int, total);
        QFETCH(qint64, rate);
        FixtureSet set = world();
        // The sessions of world() would distort the shares, so they go first. The loop then adds
        // completed sessions up to the wanted number and fills the rest with pending ones, which
        // count in the total but not as completed.
        set.sessions.clear();
        for (int i = 0; i < total; ++i)
            set.sessions.append(session(100 + i, mentor1Id, mentee1Id,
                i < completed ? SessionStatus::completed : SessionStatus::pending, cohortA1));
        Demo demo(std::move(set));
        QCOMPARE(runTask(demo.as(adminId).repo.cohortStats(cohortA1)).completionRate, rate);
    }

    void cohortMembersListsMentorsFirstThenByName()
    {
        Demo demo;
        // The caller is an ordinary mentee of A1: members may read the whole roster, not just
        // managers.
        const QList<CohortRosterEntry> roster
            = runTask(demo.as(mentee3Id).repo.cohortMembers(cohortA1));
        QStringList names;
        for (const CohortRosterEntry &e : roster)
            names << e.person.name;
        QCOMPARE(names,
            QStringList({ "Sipho Dlamini", "Thandi Mokoena", "Ayesha Patel", "Bongani Zulu",
                "Lerato Nkosi" }));
        // The roster is sorted by role and then by name, so mentor1 is second although that row is
        // stored first. Each entry also carries the membership row with its limit.
        QCOMPARE(roster[1].member.id, memberMentor1);
        QCOMPARE(roster[1].member.maxMentees, std::optional<qint64>(1));
        // Strangers and missing cohorts get an empty roster, not a refusal.
        QCOMPARE(runTask(demo.as(outsiderId).repo.cohortMembers(cohortA1)).size(), 0);
        QCOMPARE(runTask(demo.as(adminId).repo.cohortMembers(missingCohort)).size(), 0);
        QCOMPARE(runTask(demo.as(otherOrgAdminId).repo.cohortMembers(cohortA1)).size(), 0);
    }

    void cohortAssignmentsShowsOwnMatchesToMembers()
    {
        FixtureSet set = world();
        // Adds a second match, mentor2 (index 1) with mentee2 (index 3). With only one match in
        // the cohort, a filter that returned everything could not be told from one that works.
        set.assignments.append(
            assignment(fid("0a400000", 2), set.cohortMembers[1], set.cohortMembers[3]));
        Demo demo(std::move(set));
        QCOMPARE(idsOf(runTask(demo.as(orgAdminId).repo.cohortAssignments(cohortA1))),
            QStringList({ assignment1, fid("0a400000", 2) }));
        const QList<CohortAssignmentView> own
            = runTask(demo.as(mentee1Id).repo.cohortAssignments(cohortA1));
        // A manager sees both matches, but a member sees only those in which they take part,
        // whether as mentee or as mentor. mentee3 belongs to the cohort without a match and so
        // gets an empty list.
        QCOMPARE(own.size(), 1);
        QCOMPARE(own[0].assignment.id, assignment1);
        QCOMPARE(own[0].mentor.name, QStringLiteral("Thandi Mokoena"));
        QCOMPARE(own[0].mentee.name, QStringLiteral("Lerato Nkosi"));
        QCOMPARE(idsOf(runTask(demo.as(mentor2Id).repo.cohortAssignments(cohortA1))),
            QStringList({ fid("0a400000", 2) }));
        QCOMPARE(runTask(demo.as(mentee3Id).repo.cohortAssignments(cohortA1)).size(), 0);
        QCOMPARE(runTask(demo.as(outsiderId).repo.cohortAssignments(cohortA1)).size(), 0);
        QCOMPARE(runTask(demo.as(adminId).repo.cohortAssignments(missingCohort)).size(), 0);
    }

    // --- members and matches ---
    void addCohortMemberByEmailRefusals_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a manager") << mentor1Id << "zanele.mthembu@example.org" << kNotOrgAdmin;
        QTest::newRow("invalid e-mail") << orgAdminId << "zanele mthembu@example.org"
                                        << QStringLiteral("Enter a valid email address.");
        // The text points to the CSV import because adding by e-mail never creates an account; it
        // only finds an existing one. The address is shown trimmed and in lower case.
        QTest::newRow("no account")
            << orgAdminId << " New.Person@Example.org"
            << QStringLiteral("No account found for new.person@example.org. Use CSV import to "
                              "create new accounts.");
        QTest::newRow("already a member")
            << orgAdminId << "lerato.nkosi@example.org"
            << QStringLiteral("User is already a member of this cohort.");
    }
    void addCohortMemberByEmailRefusals()
    {
        QFETCH(QString, caller);
        QFETCH(QString, email);
        QFETCH(QString, message);
        Demo demo;
        QCOMPARE(outcomeOf(demo.as(caller).repo.addCohortMemberByEmail(
                     cohortA1, email, CohortRole::mentee)),
            ruleOutcome(message));
        // Every row of the table must leave the five members of A1 as they were.
        QCOMPARE(membersOf(demo.data(), cohortA1), 5);
    }

    void addCohortMemberByEmailUsesTheGivenRole()
    {
        Demo demo;
        // A mentee account joins as a mentor, and an inactive cohort accepts members here.
        const CohortMember added
            = runTask(demo.as(orgAdminId)
                          .repo.addCohortMemberByEmail(cohortA2,
                              QStringLiteral("  ZANELE.Mthembu@example.org "), CohortRole::mentor));
        QCOMPARE(added.id, firstRunId("0a300000"));
        QCOMPARE(added.cohortId, cohortA2);
        QCOMPARE(added.profileId, outsiderId);
        QCOMPARE(added.memberRole, CohortRole::mentor);
        // A mentor added this way starts without a limit, even though the limit is what restricts
        // mentor1.
        QCOMPARE(added.maxMentees, std::optional<qint64>());
        QCOMPARE(added.addedAt, std::optional(kNow));
        QCOMPARE(demo.data().cohortMembers.last().id, added.id);
    }

    void removeCohortMemberIgnoresUnknownIds()
    {
        Demo demo;
        // The caller has no rights at all and still gets a success: an unknown id is settled
        // before permissions are looked at. Removing the same member twice is therefore harmless.
        QCOMPARE(outcomeOf(demo.as(outsiderId).repo.removeCohortMember(fid("0a300000", 99))), ok);
        QCOMPARE(demo.data().cohortMembers.size(), 7);
    }

    void removeCohortMemberNeedsAManager()
    {
        Demo demo;
        QCOMPARE(outcomeOf(demo.as(otherOrgAdminId).repo.removeCohortMember(memberMentor1)),
            ruleOutcome(kDenied));
        // A mentor may not take themselves out of a cohort either; removal is for managers only.
        // The refusal here is the plain denial, not the org-admin text of the guard.
        QCOMPARE(outcomeOf(demo.as(mentor1Id).repo.removeCohortMember(memberMentor1)),
            ruleOutcome(kDenied));
        QCOMPARE(demo.data().cohortMembers.size(), 7);
        QCOMPARE(demo.data().assignments.size(), 1);
    }

    void removingAMentorRemovesTheirMatches()
    {
        FixtureSet set = world();
        // mentor1 is about to hold two matches, so the limit of 1 is lifted to keep the data
        // consistent with the rules.
        set.cohortMembers[0].maxMentees.reset();
        // After these two additions mentor1 has matches 1 and 2, and mentor2 has match 3 with
        // mentee3. Removing mentor1 must therefore delete exactly two matches and leave the third.
        set.assignments.append(
            assignment(fid("0a400000", 2), set.cohortMembers[0], set.cohortMembers[3]));
        set.assignments.append(
            assignment(fid("0a400000", 3), set.cohortMembers[1], set.cohortMembers[4]));
        Demo demo(std::move(set));
        runTask(demo.as(orgAdminId).repo.removeCohortMember(memberMentor1));
        // Only the membership row goes, from five to four; the account itself is checked below.
        QCOMPARE(membersOf(demo.data(), cohortA1), 4);
        QCOMPARE(idsOf(demo.data().assignments), QStringList({ fid("0a400000", 3) }));
        // The person and the sessions stay.
        QCOMPARE(demo.data().profiles.size(), 10);
        QCOMPARE(demo.data().sessions.size(), 4);
        // Removing a mentee member removes the match that holds them.
        runTask(demo.repo.removeCohortMember(memberMentee3));
        QCOMPARE(demo.data().assignments.size(), 0);
    }

    void createAssignmentRefusals_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("mentorMember");
        QTest::addColumn<QString>("menteeMember");
        QTest::addColumn<QString>("message");
        // The rows follow the order of the checks: manager, mentor row, mentee row, same person,
        // capacity, already matched. Each row is meant to pass the checks before its own, so the
        // order has to be kept when a rule is added.
        const QString mentorMissing = QStringLiteral("Mentor member not found in this cohort.");
        const QString menteeMissing = QStringLiteral("Mentee member not found in this cohort.");
        const QString atCapacity
            = QStringLiteral("Mentor Thandi Mokoena has reached their mentee limit of 1.");
        QTest::newRow("not a manager")
            << mentor1Id << memberMentor2 << memberMentee2 << kNotOrgAdmin;
        // The row exists in A1 but has the mentee role, and is reported as not found, just like an
        // unknown id.
        QTest::newRow("mentor id of a mentee row")
            << orgAdminId << memberMentee2 << memberMentee3 << mentorMissing;
        QTest::newRow("mentor of another cohort")
            << orgAdminId << memberB1Mentee1 << memberMentee2 << mentorMissing;
        QTest::newRow("unknown mentee")
            << orgAdminId << memberMentor2 << fid("0a300000", 99) << menteeMissing;
        QTest::newRow("mentee id of a mentor row")
            << orgAdminId << memberMentor2 << memberMentor1 << menteeMissing;
        // mentee2 is a member of A1 too, but the id given is that of their A3 row. The row itself
        // must belong to the cohort; the person being a member is not enough.
        QTest::newRow("mentee of another cohort")
            << orgAdminId << memberMentor2 << memberA3Mentee2 << menteeMissing;
        // Row 20 is added by the test itself and gives mentee3 a mentor row in A1. The two row ids
        // differ, so the rule has to compare the people behind them.
        QTest::newRow("same person") << orgAdminId << fid("0a300000", 20) << memberMentee3
                                     << QStringLiteral("Cannot assign a person to themselves.");
        QTest::newRow("mentor at capacity")
            << orgAdminId << memberMentor1 << memberMentee2 << atCapacity;
        // Both rules are broken here, since mentor1 is full and already matched with this very
        // mentee. The capacity text wins.
        QTest::newRow("capacity before already assigned")
            << adminId << memberMentor1 << memberMentee1 << atCapacity;
        QTest::newRow("mentee already assigned")
            << orgAdminId << memberMentor2 << memberMentee1
            << QStringLiteral("Mentee is already assigned a mentor in this cohort.");
    }
    void createAssignmentRefusals()
    {
        QFETCH(QString, caller);
        QFETCH(QString, mentorMember);
        QFETCH(QString, menteeMember);
        QFETCH(QString, message);
        FixtureSet set = world();
        // Bongani also holds a mentor row in A1 (only the data set can hold a person twice).
        set.cohortMembers.append(
            member(fid("0a300000", 20), cohortA1, mentee3Id, CohortRole::mentor));
        Demo demo(std::move(set));
        QCOMPARE(outcomeOf(demo.as(caller).repo.createAssignment(
                     { cohortA1, mentorMember, menteeMember })),
            ruleOutcome(message));
        // Only the match from world() remains, whichever rule refused the request.
        QCOMPARE(demo.data().assignments.size(), 1);
    }

    void createAssignmentWithoutALimitTakesAnyNumber()
    {
        Demo demo;
        // The stored match must hold both the row ids and the profile ids behind them, although
        // the caller supplies only the rows.
        const CohortAssignment first = runTask(
            demo.as(orgAdminId).repo.createAssignment({ cohortA1, memberMentor2, memberMentee2 }));
        QCOMPARE(first.id, firstRunId("0a400000"));
        QCOMPARE(first.cohortId, cohortA1);
        QCOMPARE(first.mentorMemberId, memberMentor2);
        QCOMPARE(first.menteeMemberId, memberMentee2);
        QCOMPARE(first.mentorId, mentor2Id);
        QCOMPARE(first.menteeId, mentee2Id);
        QCOMPARE(first.createdAt, std::optional(kNow));
        // The same mentor takes a second mentee without a refusal. With the match from world()
        // that makes three.
        QCOMPARE(
            outcomeOf(demo.repo.createAssignment({ cohortA1, memberMentor2, memberMentee3 })), ok);
        QCOMPARE(demo.data().assignments.size(), 3);
    }

    void removeAssignmentRules()
    {
        Demo demo;
        // As with members, an unknown id counts as already removed, whoever asks.
        QCOMPARE(outcomeOf(demo.as(outsiderId).repo.removeAssignment(fid("0a400000", 99))), ok);
        QCOMPARE(
            outcomeOf(demo.as(mentor1Id).repo.removeAssignment(assignment1)), ruleOutcome(kDenied));
        QCOMPARE(demo.data().assignments.size(), 1);
        QCOMPARE(outcomeOf(demo.as(adminId).repo.removeAssignment(assignment1)), ok);
        QCOMPARE(demo.data().assignments.size(), 0);
        // Removing a match leaves both people in the cohort.
        QCOMPARE(membersOf(demo.data(), cohortA1), 5);
    }

    // --- member import ---
    void importCohortCsvRefusals_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("cohortId");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("message");
        // The text is empty as well, but the guard answers before the file is looked at.
        QTest::newRow("not a manager") << mentee1Id << cohortA1 << "" << kNotOrgAdmin;
        // An import needs an active cohort, and this is checked before the text. Adding a single
        // person by e-mail is more lenient and works for an inactive cohort too.
        QTest::newRow("inactive cohort, empty text")
            << orgAdminId << cohortA2 << "" << QStringLiteral("This cohort is not active.");
        QTest::newRow("empty file") << orgAdminId << cohortA1 << " \n\n"
                                    << QStringLiteral("The file is empty.");
        QTest::newRow("header without rows")
            << orgAdminId << cohortA1 << "name,email,role\n"
            << QStringLiteral("The file has a header but no rows.");
        // Both missing columns are named in one message. Only name, email and role are required;
        // the other columns in the expected list may be left out, as the next test does.
        QTest::newRow("missing columns")
            << orgAdminId << cohortA1 << "name\nLerato\n"
            << QStringLiteral(
                   "The header must include email, role. Expected: "
                   "name,email,role,bio,job_title,company,experience_years,linkedin_url,province.");
    }
    void importCohortCsvRefusals()
    {
        QFETCH(QString, caller);
        QFETCH(QString, cohortId);
        QFETCH(QString, csv);
        QFETCH(QString, message);
        Demo demo;
        QCOMPARE(
            outcomeOf(demo.as(caller).repo.importCohortCsv(cohortId, csv)), ruleOutcome(message));
        QCOMPARE(demo.data().profiles.size(), 10);
        QCOMPARE(demo.data().cohortMembers.size(), 7);
    }

    void importWithProblemRowsChangesNothing()
    {
        Demo demo;
        // Rows 1 and 3 are fine on their own: one would create an account, the other would add an
        // existing person. Row 2 breaks two rules, and that alone must stop the whole import.
        const QString csv = QStringLiteral("name,email,role\n"
                                           "New Person,new.person@example.org,MENTEE\n"
                                           "X,bad-address,MENTEE\n"
                                           "Zanele Mthembu,zanele.mthembu@example.org,MENTOR\n");
        const CsvImportResult result
            = runTask(demo.as(orgAdminId).repo.importCohortCsv(cohortA1, csv));
        QVERIFY(!result.imported);
        // The total counts all data rows, while the list holds only those with problems when
        // nothing was imported. Row numbers start at 1 after the header, so the bad row is number
        // 2.
        QCOMPARE(result.totalRows, 3);
        QCOMPARE(result.rows.size(), 1);
        QCOMPARE(result.rows[0].row, 2);
        QCOMPARE(result.rows[0].email, QStringLiteral("bad-address"));
        QCOMPARE(result.rows[0].status, CsvRowStatus::invalid);
        // All errors of a row are collected, in column order, so the user can correct them in one
        // go.
        QCOMPARE(result.rows[0].errors,
            QStringList({ "Name must be 2 to 100 characters.", "Enter a valid email address." }));
        QCOMPARE(demo.data().profiles.size(), 10);
        QCOMPARE(demo.data().cohortMembers.size(), 7);
        // No id was drawn either: the next record still takes the first id.
        QCOMPARE(runTask(demo.repo.createCohort({ orgA, QStringLiteral("Next"), std::nullopt })).id,
            firstRunId("0a200000"));
    }

    void cleanImportCreatesAddsAndReportsFailedRows()
    {
        Demo demo;
        // The four rows cover an existing member, a new mentor, an existing account and a new
        // mentee. The lower-case role in the first row is accepted, so role names are read without
        // regard to case.
        const QString csv = QStringLiteral(
            "name,email,role,bio,job_title,company,experience_years,linkedin_url,province\n"
            "Lerato Nkosi,Lerato.Nkosi@example.org,mentee,,,,,,\n"
            "Naledi Dube,naledi.dube@example.org,MENTOR,Backend "
            "engineer,Engineer,Acme,7,https://linkedin.com/in/naledi,Gauteng\n"
            "Zanele Mthembu,zanele.mthembu@example.org,MENTEE,,,,,,\n"
            "Pule Sithole,pule@example.org,MENTEE,,,,,,Limpopo\n");
        const CsvImportResult result
            = runTask(demo.as(orgAdminId).repo.importCohortCsv(cohortA1, csv));
        // An existing membership is not a validation error: that row fails on its own while the
        // other three go through. After a real import the list reports every row, not just the
        // problems.
        QVERIFY(result.imported);
        QCOMPARE(result.totalRows, 4);
        QCOMPARE(result.rows.size(), 4);
        QCOMPARE(result.rows[0].row, 1);
        QCOMPARE(result.rows[0].email, QStringLiteral("lerato.nkosi@example.org"));
        QCOMPARE(result.rows[0].status, CsvRowStatus::failed);
        QCOMPARE(
            result.rows[0].errors, QStringList({ "User is already a member of this cohort." }));
        QCOMPARE(result.rows[1].status, CsvRowStatus::created);
        QCOMPARE(result.rows[1].errors, QStringList());
        QCOMPARE(result.rows[2].status, CsvRowStatus::added);
        QCOMPARE(result.rows[3].status, CsvRowStatus::created);
        QCOMPARE(result.createdCount(), 2);
        QCOMPARE(result.addedCount(), 1);
        QCOMPARE(result.problemCount(), 1);

        // The new mentor: pending, with the row's details; ids run profile, member, profile, ...
        QCOMPARE(demo.data().profiles.size(), 12);
        // world() has ten profiles, so index 10 is the first one created by the import.
        const Profile naledi = demo.data().profiles[10];
        QCOMPARE(naledi.id, firstRunId("a9000000", 1));
        QCOMPARE(naledi.role, UserRole::mentor);
        // A new mentor starts as pending, whereas a new mentee is active at once, as the last
        // profile shows.
        QCOMPARE(naledi.status, ProfileStatus::pending);
        QCOMPARE(naledi.name, QStringLiteral("Naledi Dube"));
        QCOMPARE(naledi.email, std::optional(QStringLiteral("naledi.dube@example.org")));
        QCOMPARE(naledi.bio, std::optional(QStringLiteral("Backend engineer")));
        QCOMPARE(naledi.jobTitle, std::optional(QStringLiteral("Engineer")));
        QCOMPARE(naledi.company, std::optional(QStringLiteral("Acme")));
        QCOMPARE(naledi.experienceYears, std::optional<qint64>(7));
        QCOMPARE(
            naledi.linkedinUrl, std::optional(QStringLiteral("https://linkedin.com/in/naledi")));
        QCOMPARE(naledi.province, std::optional(QStringLiteral("Gauteng")));
        QVERIFY(!naledi.rightToDelete);
        QCOMPARE(naledi.createdAt, std::optional(kNow));
        QCOMPARE(naledi.updatedAt, std::optional(kNow));
        // The import must not record consent on someone's behalf, so it stays unset even though
        // the profile is otherwise filled in.
        QCOMPARE(naledi.popiaConsentAt, std::optional<Instant>());
        QCOMPARE(naledi.photoUrl, std::optional<QString>());
        const Profile pule = demo.data().profiles[11];
        QCOMPARE(pule.role, UserRole::mentee);
        QCOMPARE(pule.status, ProfileStatus::active);

        // Five members plus the two new accounts and the one existing account make eight; the
        // failed row adds nothing.
        QCOMPARE(membersOf(demo.data(), cohortA1), 8);
        const QList<CohortMember> &members = demo.data().cohortMembers;
        // Indexes 0 to 6 come from world(). One counter serves all kinds of id: the mentor's
        // profile took 1 and this row takes 2.
        QCOMPARE(members[7].id, firstRunId("0a300000", 2));
        QCOMPARE(members[7].profileId, naledi.id);
        QCOMPARE(members[7].memberRole, CohortRole::mentor);
        QCOMPARE(members[8].profileId, outsiderId);
        QCOMPARE(members[8].memberRole, CohortRole::mentee);
        QCOMPARE(members[9].profileId, pule.id);
        // The import is silent: no notifications are stored and, unlike an organisation-admin
        // grant, it writes no audit entry.
        QCOMPARE(demo.data().notifications.size(), 0);
        QCOMPARE(demo.data().auditLog.size(), 0);
    }

    // --- at-risk mentees ---
    void cohortAtRiskRefusals_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("cohortId");
        QTest::addColumn<Outcome>("expected");
        QTest::newRow("administrator, missing")
            << adminId << missingCohort << ruleOutcome(kCohortNotFound);
        // Here any organisation admin is told that a cohort is missing, even one who manages some
        // other organisation. The manager guard would have given the org-admin refusal instead, so
        // this operation checks its callers in its own way.
        QTest::newRow("any organisation admin, missing")
            << otherOrgAdminId << missingCohort << ruleOutcome(kCohortNotFound);
        QTest::newRow("mentee, missing") << mentee1Id << missingCohort << ruleOutcome(kForbidden);
        QTest::newRow("admin of another organisation")
            << otherOrgAdminId << cohortA1 << ruleOutcome(kForbidden);
        QTest::newRow("member") << mentor1Id << cohortA1 << ruleOutcome(kForbidden);
        QTest::newRow("organisation admin") << orgAdminId << cohortA1 << ok;
    }
    void cohortAtRiskRefusals()
    {
        QFETCH(QString, caller);
        QFETCH(QString, cohortId);
        QFETCH(Outcome, expected);
        Demo demo;
        QCOMPARE(outcomeOf(demo.as(caller).repo.cohortAtRisk(cohortId)), expected);
    }

    void cohortAtRiskGivesReasonsAndOrder()
    {
        // Turns a number of days before kNow into a time. Fractions are allowed, and whole numbers
        // are exact to the microsecond, which the tests at exactly 14 and 30 days depend on.
        const auto days
            = [](double d) { return kNow.addMicros(qint64(-d * Instant::kMicrosPerDay)); };
        FixtureSet set = world();
        // Members, matches and sessions are replaced completely, but profiles, organisations,
        // grants and cohorts stay, since the caller and A1 are still needed.
        set.cohortMembers.clear();
        set.assignments.clear();
        set.sessions.clear();
        // The position of an entry in the table below is its key: it selects the id in ids, the
        // row in set.cohortMembers and the first argument of the two helpers.
        struct Mentee
        {
            const char *name;
            std::optional<double> joinedDaysAgo;
        };
        const Mentee mentees[] = {
            { "Joined Twenty", 20 }, // 0: no session → noSession only
            { "Forty Ten", 40 }, // 1: session ended 10 days ago, no confirmed log
            { "Ended Fourteen", 20 }, // 2: session ended exactly 14 days ago
            { "Joined Fourteen", 14 }, // 3: joined exactly 14 days ago: not listed
            { "Sixty Days", 90 }, // 4: last session 60 days ago, log confirmed 5 days ago
            { "Anna Never", 90 }, // 5: nothing at all
            { "No Join Time", std::nullopt }, // 6: joined counts as now
            { "Recent Logged", 40 }, // 7: session 3 days ago, confirmed log 2 days ago
            { "Old Log",
                40 }, // 8: session 3 days ago (scheduled only), log confirmed exactly 30 days ago
        };
        QStringList ids;
        // Row i goes to index i of the emptied member list, so the mentees fill 0 to 8. The
        // numbers from 200 on keep the new ids away from those of world().
        for (int i = 0; i < int(std::size(mentees)); ++i) {
            const QString id = fid("a1000000", 200 + i);
            ids << id;
            set.profiles.append(person(id, UserRole::mentee, QString::fromLatin1(mentees[i].name)));
            set.cohortMembers.append(
                member(fid("0a300000", 200 + i), cohortA1, id, CohortRole::mentee, std::nullopt,
                    mentees[i].joinedDaysAgo ? std::optional(days(*mentees[i].joinedDaysAgo))
                                             : std::nullopt));
        }
        // The mentors are added after the nine mentees, so mentor1 is at index 9 and mentor2 at
        // index 10.
        set.cohortMembers.append(member(memberMentor1, cohortA1, mentor1Id, CohortRole::mentor));
        set.cohortMembers.append(member(memberMentor2, cohortA1, mentor2Id, CohortRole::mentor));
        // Matches: "Sixty Days" first with Sipho, then with Thandi.
        set.assignments.append(
            assignment(fid("0a400000", 1), set.cohortMembers[10], set.cohortMembers[4]));
        // Index 9 is mentor1, so "Sixty Days" now has two mentors. createAssignment would refuse
        // the second match; it is put straight into the data to settle which mentor name is shown.
        set.assignments.append(
            assignment(fid("0a400000", 2), set.cohortMembers[9], set.cohortMembers[4]));

        // One running number serves both sessions and logs, so no two records of a kind share an
        // id.
        int n = 300;
        // Appends a session for the mentee at the given position. Cohort and status have defaults
        // that make it count; the later calls override them one at a time to show what is left
        // out. It writes to set by reference, so it must not be called once set has been moved.
        const auto completed
            = [&](int mentee, std::optional<Instant> scheduled, std::optional<Instant> ended,
                  std::optional<QString> cohortId = cohortA1,
                  SessionStatus status = SessionStatus::completed) {
                  set.sessions.append(
                      session(n++, mentor1Id, ids[mentee], status, cohortId, scheduled, ended));
              };
        // The start lies 0.05 days, or 72 minutes, before the end. The expected value is days(10)
        // exactly, which shows that the end time is used when there is one.
        completed(1, days(10.05), days(10));
        // A last session exactly 14 days old already puts the mentee on the list, whereas having
        // joined exactly 14 days ago without a session does not. The two limits differ at the
        // boundary.
        completed(2, days(14.05), days(14));
        completed(4, days(60.05), days(60));
        // The older session is added after the newer one, so taking the last record in the list
        // instead of the latest time would give the wrong date.
        completed(4, days(70), days(65)); // older: not the latest
        completed(7, days(3.05), days(3));
        completed(8, days(3), std::nullopt); // counts at its start
        // None of these count: another cohort, no cohort, not completed.
        completed(0, days(2), days(2), cohortB1);
        // If any of these three counted, "Joined Twenty" would have a session 2 days ago and would
        // drop off the list.
        completed(0, days(2), days(2), std::nullopt);
        completed(0, days(2), days(2), cohortA1, SessionStatus::noShow);
        // Appends a session log signed by the mentor 40 days ago. Only the mentee's confirmation
        // time and the cohort vary, because those two decide whether a log counts.
        const auto log = [&](int mentee, std::optional<Instant> confirmed,
                             std::optional<QString> cohortId = cohortA1) {
            SessionLog l;
            l.id = fid("0a700000", n++);
            l.sessionId = fid("c1000000", n);
            l.cohortId = cohortId;
            l.mentorId = mentor1Id;
            l.menteeId = ids[mentee];
            l.summary = QStringLiteral("We worked through the plan.");
            l.mentorSignedAt = days(40);
            l.menteeConfirmedAt = confirmed;
            set.sessionLogs.append(l);
        };
        log(4, days(5));
        log(7, days(2));
        // A confirmation exactly 30 days old is no longer recent enough, so "Old Log" is listed in
        // spite of a session 3 days ago.
        log(8, days(30));
        log(1, std::nullopt); // unconfirmed logs are ignored
        // Together with the unconfirmed log above, this leaves "Forty Ten" without any log that
        // counts, so the missing log remains the reason.
        log(1, days(1), cohortB1); // another cohort's log is ignored

        // The helpers still refer to set, so all records must be added before this move.
        Demo demo(std::move(set));
        const QList<AtRiskMentee> risk = runTask(demo.as(orgAdminId).repo.cohortAtRisk(cohortA1));
        // Six of the nine mentees are expected. "Joined Fourteen" and "No Join Time" have not been
        // members long enough, and "Recent Logged" has both a fresh session and a fresh log.
        QStringList names;
        for (const AtRiskMentee &m : risk)
            names << m.name;
        // Without a last session first (by name), then oldest last session first.
        QCOMPARE(names,
            QStringList({ "Anna Never", "Joined Twenty", "Sixty Days", "Ended Fourteen",
                "Forty Ten", "Old Log" }));

        using Reasons = QList<AtRiskReason>;
        // When both reasons apply, the missing session is named first. Joined 90 days ago without
        // any activity, this mentee is past both limits.
        QCOMPARE(
            risk[0].reasons, Reasons({ AtRiskReason::noSession, AtRiskReason::noConfirmedLog }));
        QCOMPARE(risk[0].lastSessionAt, std::optional<Instant>());
        QCOMPARE(risk[0].lastConfirmedLogAt, std::optional<Instant>());
        QCOMPARE(risk[0].mentorName, std::optional<QString>());
        QCOMPARE(risk[0].joinedAt, days(90));
        // Twenty days of membership is too short for a missing log to be held against someone, so
        // only the missing session is reported.
        QCOMPARE(risk[1].reasons, Reasons({ AtRiskReason::noSession }));
        QCOMPARE(risk[2].reasons, Reasons({ AtRiskReason::noSession }));
        // The session that ended 60 days ago is chosen over the one from 65 days ago. The log
        // confirmed 5 days ago clears the log reason but does not make up for the missing session.
        QCOMPARE(risk[2].lastSessionAt, std::optional(days(60)));
        QCOMPARE(risk[2].lastConfirmedLogAt, std::optional(days(5)));
        QCOMPARE(
            risk[2].mentorName, std::optional(QStringLiteral("Sipho Dlamini"))); // the first match
        QCOMPARE(risk[3].reasons, Reasons({ AtRiskReason::noSession }));
        QCOMPARE(risk[3].lastSessionAt, std::optional(days(14)));
        // A session 10 days ago is still recent, so the only reason is the lack of a confirmed log
        // after 40 days in the cohort.
        QCOMPARE(risk[4].reasons, Reasons({ AtRiskReason::noConfirmedLog }));
        QCOMPARE(risk[4].lastSessionAt, std::optional(days(10)));
        QCOMPARE(risk[4].lastConfirmedLogAt, std::optional<Instant>());
        QCOMPARE(risk[5].reasons, Reasons({ AtRiskReason::noConfirmedLog }));
        // This session has no end time, so its scheduled start is taken instead.
        QCOMPARE(risk[5].lastSessionAt, std::optional(days(3)));
        QCOMPARE(risk[5].lastConfirmedLogAt, std::optional(days(30)));
    }

    // --- the empty scenario ---
    void emptyScenarioEmptiesListsOnly()
    {
        // The data set is the full world(), so an empty result comes from the scenario and not
        // from missing records.
        Demo demo(world(), MockScenario::empty);
        demo.as(orgAdminId);
        QCOMPARE(runTask(demo.repo.myOrganisations()).size(), 0);
        QCOMPARE(runTask(demo.repo.myCohorts()).size(), 0);
        QCOMPARE(runTask(demo.repo.cohortMembers(cohortA1)).size(), 0);
        QCOMPARE(runTask(demo.repo.cohortAssignments(cohortA1)).size(), 0);
        // In the normal scenario this id is refused as not found. The empty list shows that the
        // scenario answers before the cohort is looked up.
        QCOMPARE(runTask(demo.repo.cohortAtRisk(missingCohort)).size(), 0);
        // Calls that return a single object are untouched by the scenario, including the lists
        // inside it: the overview still holds both active cohorts.
        QCOMPARE(runTask(demo.repo.orgOverview(orgA)).cohorts.size(), 2);
        QCOMPARE(runTask(demo.repo.getCohort(cohortA1)).id, cohortA1);
        QCOMPARE(runTask(demo.repo.cohortStats(cohortA1)).menteeCount, 3);
    }

    // --- the generated demo data set ---
    void demoOrganisationAdminSeesTheProgramme()
    {
        FixedClock clock(kNow);
        // No set is passed, so the repository builds its own demo data. The figures below pin that
        // data down and have to change together with the generator.
        MockTandrelRepository repo(
            MockScenario::normal, MockOptions { &clock, std::chrono::milliseconds(0) });
        QCOMPARE(repo.data().profiles.size(), qsizetype(57));
        // Ids of the generated set carry 8000 in the fourth group, so fid() cannot produce them
        // and they are written out.
        repo.signInAs(QStringLiteral("a2000000-0000-4000-8000-000000000002"));
        const OrgOverview overview = runTask(repo.orgOverview(FixtureSet::demoOrganisationId()));
        QCOMPARE(overview.admins.size(), 1);
        QCOMPARE(overview.cohorts.size(), 2);
        QCOMPARE(
            overview.cohorts[0].cohort.id, QStringLiteral("0a200000-0000-4000-8000-000000000002"));
        // Only the sums over both cohorts are checked, so members may move between them. The 14
        // rows split into the 5 mentors and 9 mentees expected below.
        QCOMPARE(overview.cohorts[0].memberCount + overview.cohorts[1].memberCount, 14);
        QCOMPARE(overview.cohorts[0].assignmentCount + overview.cohorts[1].assignmentCount, 5);
        QCOMPARE(overview.stats.mentorCount, 5);
        QCOMPARE(overview.stats.menteeCount, 9);
        QCOMPARE(overview.stats.totalSessions, 11);
        // Mentor 006 (member 2) has a limit of one and is matched with mentee 004 already.
        QString name006;
        // The name comes from the generator, so it is looked up by id and put into the expected
        // message rather than being written here.
        for (const Profile &p : repo.data().profiles)
            if (p.id == QStringLiteral("a2000000-0000-4000-8000-000000000006")) name006 = p.name;
        // The organisation admin is still signed in. Every earlier check must pass for this call
        // to reach the capacity rule, which also makes it a test of the generated rows.
        QCOMPARE(outcomeOf(
                     repo.createAssignment({ QStringLiteral("0a200000-0000-4000-8000-000000000001"),
                         QStringLiteral("0a300000-0000-4000-8000-000000000002"),
                         QStringLiteral("0a300000-0000-4000-8000-000000000005") })),
            ruleOutcome(
                QStringLiteral("Mentor %1 has reached their mentee limit of 1.").arg(name006)));
    }
};

// Supplies a main() that runs the slots with a QCoreApplication, so no display is needed. The moc
// file has to be included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(MockCohortsTest)
#include "tst_mock_cohorts.moc"

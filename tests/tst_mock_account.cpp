// The demo backend's sign-in, registration, password recovery, own-profile operations,
// scenarios and suspension gate.
#include "clock.h"
#include "failures.h"
#include "mock/mock_tandrel_repository.h"
#include "support/failure_text.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QTest>
#include <stdexcept>

namespace {

// Drives the mock repository through its account operations and checks what each returns, stores
// and announces. accountSet builds a small cast of people, Fixture hands that set to a repository
// with a fixed clock and no waiting, and a test then awaits calls with runTask, or with taskError
// when it expects a refusal. Results are compared in up to four places: the returned profile,
// currentUser, the stored data and the list of authChanges announcements. Each test builds its own
// repository, so no test depends on another having run, but within a test the order of calls
// matters because sign-in state, recovery state and the id counter carry over.
const Instant kNow = Instant::fromUtc(2026, 3, 10, 8);

// These ids are not free to change. The aliases of the demo mentee, org admin, admin and applicant
// match no address stored in accountSet, so the repository has to find those people another way,
// and demoDataSet expects the same mentor and mentee ids in the generated data.
const QString kDemoMentee = QStringLiteral("a1000000-0000-4000-8000-000000000001");
const QString kOrgAdminMentee = QStringLiteral("a1000000-0000-4000-8000-000000000005");
const QString kNoConsentMentee = QStringLiteral("a1000000-0000-4000-8000-000000000301");
const QString kSuspendedMentee = QStringLiteral("a1000000-0000-4000-8000-000000000099");
const QString kDemoMentor = QStringLiteral("a2000000-0000-4000-8000-000000000001");
const QString kApplicant = QStringLiteral("a2000000-0000-4000-8000-000000000101");
const QString kRejected = QStringLiteral("a2000000-0000-4000-8000-000000000201");
const QString kSuspendedMentor = QStringLiteral("a2000000-0000-4000-8000-000000000099");
const QString kDemoAdmin = QStringLiteral("a3000000-0000-4000-8000-000000000001");
const QString kStray = QStringLiteral("a1000000-0000-4000-8000-000000000077");
const QString kConfirmedSession = QStringLiteral("c0000000-0000-4000-8000-000000000001");

// Takes the domain from the repository, so the tests follow it if it changes. Only the part before
// the @ is written out in the tests, for example "demo.mentor".
QString alias(const char *localPart)
{
    return QLatin1String(localPart) + QLatin1Char('@') + MockTandrelRepository::demoAliasDomain();
}

// Consent and creation both lie 30 days before kNow, on 8 February 2026. A test that later finds
// kNow in one of these fields therefore knows the repository wrote it. Optional fields not set
// here stay absent.
Profile person(const QString &id, UserRole role, ProfileStatus status, const QString &name,
    const QString &email)
{
    Profile p;
    p.id = id;
    p.role = role;
    p.status = status;
    p.name = name;
    p.email = email;
    p.createdAt = kNow.addDays(-30);
    p.popiaConsentAt = kNow.addDays(-30);
    return p;
}

Domain domain(const char *id, const char *name)
{
    return Domain { QString::fromLatin1(id), QString::fromUtf8(name), kNow.addDays(-100) };
}

// A few people in every state the sign-in rules tell apart.
FixtureSet accountSet()
{
    // The order of the entries is part of the fixture: profiles are patched by position further
    // down, and the order of domains shows through in what domainsOf lists.
    FixtureSet set;
    // Deliberately not in sorted order, and "data Science" starts with a small letter, so a
    // listing that kept stored order or ignored case would be noticed.
    set.domains = {
        domain("d0000000-0000-4000-8000-000000000001", "Web Development"),
        domain("d0000000-0000-4000-8000-000000000002", "data Science"),
        domain("d0000000-0000-4000-8000-000000000003", "Cloud & DevOps"),
        domain("d0000000-0000-4000-8000-000000000004", "UX / UI Design"),
    };
    // kRejected must stay at index 3 and kNoConsentMentee must stay last, because the lines after
    // the list edit them by position. Insert new people between those two, or adjust the index.
    set.profiles = {
        person(
            kDemoAdmin, UserRole::admin, ProfileStatus::active, "Ada Admin", "admin@quorvane.org"),
        person(kDemoMentor, UserRole::mentor, ProfileStatus::active, "Sipho Mentor",
            "Mentor@Demo.Example"),
        person(kApplicant, UserRole::mentor, ProfileStatus::pending, "Pat Applicant",
            "pat@mentors.example"),
        person(kRejected, UserRole::mentor, ProfileStatus::suspended, "Rui Rejected",
            "rui@mentors.example"),
        person(kSuspendedMentor, UserRole::mentor, ProfileStatus::suspended, "Sam Suspended",
            "sam@mentors.example"),
        person(kDemoMentee, UserRole::mentee, ProfileStatus::active, "Lerato Mentee",
            "mentee@demo.example"),
        person(kOrgAdminMentee, UserRole::mentee, ProfileStatus::active, "Olu Orgadmin",
            "olu@students.example"),
        person(kSuspendedMentee, UserRole::mentee, ProfileStatus::suspended, "Sue Suspended",
            "sue@students.example"),
        // A stored address equal to an alias: the alias must still win.
        person(
            kStray, UserRole::mentee, ProfileStatus::active, "Stray Person", alias("demo.mentor")),
        person(kNoConsentMentee, UserRole::mentee, ProfileStatus::active, "Nomsa New",
            "nomsa@students.example"),
    };
    // Index 3 is kRejected. These review fields are what tells a rejected applicant from
    // kSuspendedMentor: both are mentors with status suspended, yet suspensionGate expects
    // different rights for them.
    set.profiles[3].rejectionReason = QStringLiteral("Please add a LinkedIn profile.");
    set.profiles[3].reviewedBy = kDemoAdmin;
    set.profiles[3].reviewedAt = kNow.addDays(-3);
    // The last entry is kNoConsentMentee. person() gives everybody a consent time, so it has to be
    // taken away again here for the consent test to have something to record.
    set.profiles.last().popiaConsentAt.reset();
    // One tag each for the demo mentee and the demo mentor. Several tests rely on that count of 1
    // to show that tags were kept, or that another user's tags were left alone.
    set.profileDomains = {
        { kDemoMentee, QStringLiteral("d0000000-0000-4000-8000-000000000002") },
        { kDemoMentor, QStringLiteral("d0000000-0000-4000-8000-000000000001") },
    };

    // Exists so that joinCall can succeed for the demo mentee, which lets a test see a call token
    // being numbered.
    Session confirmed;
    confirmed.id = kConfirmedSession;
    confirmed.mentorId = kDemoMentor;
    confirmed.menteeId = kDemoMentee;
    confirmed.status = SessionStatus::confirmed;
    confirmed.jitsiRoomId = QStringLiteral("tandrel-0123abcd");
    // 300 seconds after kNow, so the call starts at 08:05 UTC while the clock stands at 08:00.
    confirmed.scheduledAt = kNow.addSecs(5 * 60);
    confirmed.createdAt = kNow.addDays(-2);
    set.sessions = { confirmed };
    return set;
}

// A null pointer means the task succeeded. It becomes the text "no failure", so that tables can
// list success as just another expected message.
QString errorText(std::exception_ptr error)
{
    return error ? friendlyError(error) : QStringLiteral("no failure");
}

// A registration that passes all the checks, so a test spoils just the field it is about. The name
// is padded with blanks to show that registration trims it.
SignUpInput signUpInput(const QString &email)
{
    SignUpInput input;
    input.email = email;
    input.password = QStringLiteral("longenough");
    input.name = QStringLiteral("  Neo Newcomer ");
    input.role = UserRole::mentee;
    input.popiaConsent = true;
    return input;
}

// Sets the name and leaves everything else absent, which updateMyProfile reads as "keep the stored
// value".
ProfileUpdate updateNamed(const QString &name)
{
    ProfileUpdate update;
    update.name = name;
    return update;
}

} // namespace

// QTest runs each private slot as a test, and a slot with the same name plus "_data" supplies its
// rows. QFETCH finds a column by the name given to addColumn, and the type has to match as well,
// so rename or retype both sides together.
class MockAccountTest : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The set is taken by value and moved on, so a test can alter its own copy first and pass
        // it in. A latency of zero keeps the tests fast; tests of the waiting itself build a
        // repository without this struct.
        explicit Fixture(
            MockScenario scenario = MockScenario::normal, FixtureSet set = accountSet())
            : clock(kNow)
            , repo(scenario, std::move(set), MockOptions { &clock, std::chrono::milliseconds(0) })
        {
            // The lambda keeps a pointer to this Fixture, so the object must stay where it was
            // constructed. An empty optional in the list records an announcement that nobody is
            // signed in.
            QObject::connect(&repo, &TandrelRepository::authChanges,
                [this](const std::optional<Profile> &p) { announced.append(p); });
        }
        // Looks in the repository's data, not in a returned profile, so comparing with it proves
        // that a change was stored and not merely reported. An unknown id ends the whole test
        // program through qFatal, which is also why no return follows the loop.
        const Profile &stored(const QString &id) const
        {
            for (const Profile &p : repo.data().profiles)
                if (p.id == id) return p;
            qFatal("no profile %s", qPrintable(id));
        }

        // Must be declared before repo: members are initialised in declaration order, and repo is
        // given the address of this clock.
        FixedClock clock;
        MockTandrelRepository repo;
        // Holds announcements since construction or the last clear(). Tests that start with
        // signInAs clear it afterwards, so that only the operation under test is counted.
        QList<std::optional<Profile>> announced;
    };

private Q_SLOTS:
    void newRepositoryIsSignedOutAndListsDomainsByCharacterCodes()
    {
        Fixture f;
        QVERIFY(!f.repo.currentUser());
        QVERIFY(!f.repo.hasRecoverySession());
        QStringList names;
        for (const Domain &d : runTask(f.repo.listDomains()))
            names << d.name;
        // Character codes decide the order: C is 67, U is 85, W is 87 and small d is 100, so "data
        // Science" comes last. A sort that ignored case would put it second.
        QCOMPARE(names,
            (QStringList {
                "Cloud & DevOps", "UX / UI Design", "Web Development", "data Science" }));
    }

    void signInWithAliasIgnoresBlanksAndCase_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expectedId");
        // Blanks in front, a blank and a tab behind, a mixed-case local part and an upper-case
        // domain must all be evened out before the alias is looked up.
        QTest::newRow("mentor, padded and mixed case")
            << "  Demo.MENTOR@" + MockTandrelRepository::demoAliasDomain().toUpper() + " \t"
            << kDemoMentor;
        QTest::newRow("mentee") << alias("demo.mentee") << kDemoMentee;
        QTest::newRow("org admin") << alias("demo.orgadmin") << kOrgAdminMentee;
        QTest::newRow("admin") << alias("demo.admin") << kDemoAdmin;
        QTest::newRow("applicant") << alias("demo.applicant") << kApplicant;
        QTest::newRow("stored address, other case") << " MENTEE@demo.example" << kDemoMentee;
    }
    void signInWithAliasIgnoresBlanksAndCase()
    {
        QFETCH(QString, address);
        QFETCH(QString, expectedId);
        Fixture f;
        const Profile signedIn = runTask(f.repo.signIn(address, QStringLiteral("12345678")));
        QCOMPARE(signedIn.id, expectedId);
        QCOMPARE(f.repo.currentUser()->id, expectedId);
        // One sign-in gives exactly one announcement, and it carries the profile that was signed
        // in.
        QCOMPARE(f.announced.size(), 1);
        QCOMPARE(f.announced.first()->id, expectedId);
    }

    void signInRefusals_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("Invalid email or password.");
        const QString suspended
            = QStringLiteral("This account is suspended. Contact Quorvane for help.");
        QTest::newRow("7-character password") << "mentee@demo.example"
                                              << "1234567" << invalid;
        // An alias is no way round the length rule: seven characters are refused here too.
        QTest::newRow("7-character password on an alias")
            << alias("demo.mentor") << "abcdefg" << invalid;
        // An unknown address gets the same text as a short password, so the message does not tell
        // which of the two was wrong.
        QTest::newRow("unknown address") << "nobody@demo.example"
                                         << "12345678" << invalid;
        // The alias is the whole address. The right local part on a foreign domain counts as an
        // unknown address.
        QTest::newRow("alias on another domain") << "demo.mentor@example.org"
                                                 << "12345678" << invalid;
        // The password is long enough here, so the refusal comes from the status. Only this mentee
        // case is refused at sign-in; suspended mentors get in, as suspendedMentorsAreSignedIn
        // shows.
        QTest::newRow("suspended mentee") << "sue@students.example"
                                          << "12345678" << suspended;
    }
    void signInRefusals()
    {
        QFETCH(QString, address);
        QFETCH(QString, password);
        QFETCH(QString, message);
        Fixture f;
        const std::exception_ptr error = taskError(f.repo.signIn(address, password));
        QCOMPARE(failureKind(error), QStringLiteral("AuthFailure"));
        QCOMPARE(errorText(error), message);
        // A refusal must leave no trace: nobody is signed in and listeners hear nothing.
        QVERIFY(!f.repo.currentUser());
        QVERIFY(f.announced.isEmpty());
    }

    // Eight blanks pass, so the password is neither trimmed nor compared with a stored one. Its
    // length is all that counts.
    void anyPasswordOfEightCharactersIsAccepted()
    {
        Fixture f;
        QCOMPARE(runTask(f.repo.signIn(
                             QStringLiteral("mentee@demo.example"), QStringLiteral("        ")))
                     .id,
            kDemoMentee);
    }

    // kStray is stored with the demo mentor's alias as its address. If stored addresses were
    // searched first, this sign-in would return kStray.
    void aliasWinsOverAStoredAddress()
    {
        Fixture f;
        QCOMPARE(runTask(f.repo.signIn(alias("demo.mentor"), QStringLiteral("12345678"))).id,
            kDemoMentor);
    }

    // Both kinds of suspended mentor may sign in. What they can do afterwards is decided operation
    // by operation, which suspensionGate covers.
    void suspendedMentorsAreSignedIn_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expectedId");
        QTest::newRow("rejected applicant") << "rui@mentors.example" << kRejected;
        QTest::newRow("mentor suspended by an administrator")
            << "sam@mentors.example" << kSuspendedMentor;
    }
    void suspendedMentorsAreSignedIn()
    {
        QFETCH(QString, address);
        QFETCH(QString, expectedId);
        Fixture f;
        QCOMPARE(runTask(f.repo.signIn(address, QStringLiteral("12345678"))).id, expectedId);
        QCOMPARE(f.repo.currentUser()->id, expectedId);
    }

    // Signing in with this alias also makes the person an organisation admin. The first sign-in
    // adds the grant and the second finds it there, so two sign-ins raise the count by one.
    void orgAdminAliasGrantsOnceAndDrawsAnId()
    {
        Fixture f;
        const int grantsBefore = f.repo.data().orgAdmins.size();
        runTask(f.repo.signIn(alias("demo.orgadmin"), QStringLiteral("12345678")));
        runTask(f.repo.signIn(alias("demo.orgadmin"), QStringLiteral("12345678")));
        QCOMPARE(f.repo.data().orgAdmins.size(), grantsBefore + 1);
        const OrgAdmin &grant = f.repo.data().orgAdmins.last();
        QCOMPARE(grant.userId, kOrgAdminMentee);
        QCOMPARE(grant.orgId, FixtureSet::demoOrganisationId());
        QCOMPARE(grant.createdAt, kNow);
        // The grant keeps no id, but its draw is spent: the next record gets number 2.
        const Profile created = runTask(f.repo.signUp(signUpInput("new@students.example")));
        // The first sign-in spent number 1 on the grant. Had the second sign-in drawn one as well,
        // this id would end in 3.
        QCOMPARE(created.id, QStringLiteral("a9000000-0000-4000-9000-000000000002"));
    }

    // The suspension check has to come before the grant. Otherwise a refused sign-in would still
    // leave an organisation admin behind and use up an id.
    void orgAdminAliasOfASuspendedProfileGrantsNothing()
    {
        FixtureSet set = accountSet();
        for (Profile &p : set.profiles)
            if (p.id == kOrgAdminMentee) p.status = ProfileStatus::suspended;
        Fixture f(MockScenario::normal, std::move(set));
        const std::exception_ptr error
            = taskError(f.repo.signIn(alias("demo.orgadmin"), QStringLiteral("12345678")));
        QCOMPARE(errorText(error),
            QStringLiteral("This account is suspended. Contact Quorvane for help."));
        QVERIFY(f.repo.data().orgAdmins.isEmpty());
        // Nor was an id drawn for it.
        QCOMPARE(runTask(f.repo.signUp(signUpInput("new@students.example"))).id,
            QStringLiteral("a9000000-0000-4000-9000-000000000001"));
    }

    // Call tokens and profile ids share one counter: the token takes 1, so the profile registered
    // next ends in 2. Adding a draw anywhere before these calls shifts the expected values.
    void idsCountFromOneAndSkipACallToken()
    {
        Fixture f;
        // signInAs sets the user directly, with no address or password and no task to await.
        f.repo.signInAs(kDemoMentee);
        const CallCredentials credentials = runTask(f.repo.joinCall(kConfirmedSession));
        QCOMPARE(credentials.token, QStringLiteral("mock-call-token-1"));
        const Profile created = runTask(f.repo.signUp(signUpInput("new@students.example")));
        QCOMPARE(created.id, QStringLiteral("a9000000-0000-4000-9000-000000000002"));
    }

    // The role alone decides the first status: mentees can start at once, while mentors wait as
    // pending.
    void signUpCreatesASignedInProfile_data()
    {
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<ProfileStatus>("status");
        QTest::newRow("mentee is active at once") << UserRole::mentee << ProfileStatus::active;
        QTest::newRow("mentor waits for review") << UserRole::mentor << ProfileStatus::pending;
    }
    void signUpCreatesASignedInProfile()
    {
        QFETCH(UserRole, role);
        QFETCH(ProfileStatus, status);
        Fixture f;
        // Address and name come back trimmed, and the address in small letters as well. The bio is
        // stored with its blanks, so the clean-up is per field and not general.
        SignUpInput input = signUpInput(QStringLiteral("  Neo.New@Students.Example "));
        input.role = role;
        input.bio = QStringLiteral(" Keen to learn. ");
        input.company = QStringLiteral("Acme");
        input.jobTitle = QStringLiteral("Intern");
        input.linkedinUrl = QStringLiteral("https://www.linkedin.com/in/neo");
        input.province = QStringLiteral("Gauteng");
        input.experienceYears = 2;
        // An unknown id and a repeated one, three entries in all and so below the limit of five.
        // They show that registration stores the list as given, without checking the ids or
        // removing duplicates.
        input.domainIds = { QStringLiteral("d0000000-0000-4000-8000-000000000003"),
            QStringLiteral("unknown-domain"),
            QStringLiteral("d0000000-0000-4000-8000-000000000003") };
        const Profile created = runTask(f.repo.signUp(input));

        QCOMPARE(created.id, QStringLiteral("a9000000-0000-4000-9000-000000000001"));
        QCOMPARE(created.role, role);
        QCOMPARE(created.status, status);
        QCOMPARE(created.name, QStringLiteral("Neo Newcomer"));
        QCOMPARE(created.email, QStringLiteral("neo.new@students.example"));
        QCOMPARE(created.bio, QStringLiteral(" Keen to learn. "));
        QCOMPARE(created.company, QStringLiteral("Acme"));
        QCOMPARE(created.jobTitle, QStringLiteral("Intern"));
        QCOMPARE(created.linkedinUrl, QStringLiteral("https://www.linkedin.com/in/neo"));
        QCOMPARE(created.province, QStringLiteral("Gauteng"));
        QCOMPARE(created.experienceYears, 2);
        QVERIFY(!created.rightToDelete);
        QCOMPARE(created.createdAt, kNow);
        QCOMPARE(created.updatedAt, kNow);
        QCOMPARE(created.popiaConsentAt, kNow);
        // Details this test never supplied stay absent; they do not turn into empty texts or
        // zeros.
        QVERIFY(!created.institution && !created.photoUrl && !created.rejectionReason
            && !created.maxActiveMentees);

        // The same profile must turn up as the current user, in the announcement and as the last
        // stored entry. Comparing whole profiles catches a copy taken before the last field was
        // set.
        QCOMPARE(f.repo.currentUser(), created);
        QCOMPARE(f.announced.size(), 1);
        QCOMPARE(f.announced.first(), created);
        QCOMPARE(f.repo.data().profiles.last(), created);
        QStringList tagged;
        for (const ProfileDomain &pd : f.repo.data().profileDomains)
            if (pd.profileId == created.id) tagged << pd.domainId;
        // Order and duplicates are part of the comparison, because each entry of the input becomes
        // one stored tag.
        QCOMPARE(tagged, input.domainIds);
        // The new account signs in with its address.
        runTask(f.repo.signOut());
        // The account was registered with "longenough" but signs in with "whatever1", in line with
        // the rule that only the length of a password counts.
        QCOMPARE(runTask(f.repo.signIn(QStringLiteral("neo.new@students.example"),
                             QStringLiteral("whatever1")))
                     .id,
            created.id);
    }

    // Several faults at once show which check comes first.
    void signUpRefusalsInOrder_data()
    {
        // The checks run in the order role, consent, password length, number of domains, address.
        // Each refusal row is also wrong in the checks that come after its own, as far as there
        // are any, so swapping two checks changes a message.
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<bool>("consent");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("domainCount");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString taken = QStringLiteral("mentee@demo.example");
        const QString fresh = QStringLiteral("fresh@students.example");
        // Wrong on all five counts, yet only the role is reported.
        QTest::newRow("admin before everything")
            << UserRole::admin << false << "short" << 6 << taken << "AuthFailure"
            << "Admin accounts cannot be self-registered.";
        QTest::newRow("consent before password")
            << UserRole::mentee << false << "short" << 6 << taken << "AuthFailure"
            << "You must accept the privacy notice to register.";
        QTest::newRow("7-character password")
            << UserRole::mentor << true << "1234567" << 6 << taken << "AuthFailure"
            << "Use a password of at least 8 characters.";
        // The one refusal in this table that is a RuleViolation; the others are AuthFailures.
        // Callers that sort failures by kind see the difference.
        QTest::newRow("six domains before the address")
            << UserRole::mentee << true << "12345678" << 6 << taken << "RuleViolation"
            << "A profile can have at most 5 domains.";
        // Five domains are exactly the limit, so the check passes and the address is reached.
        // Blanks and capitals do not make a taken address look new.
        QTest::newRow("address in use, other case")
            << UserRole::mentee << true << "12345678" << 5 << " Mentee@Demo.Example"
            << "AuthFailure"
            << "An account with this email already exists.";
        // No profile in accountSet is stored with this address. It counts as taken because it is
        // an alias, in any case and with padding.
        QTest::newRow("alias address is taken")
            << UserRole::mentee << true << "12345678" << 0
            << " DEMO.Admin@" + MockTandrelRepository::demoAliasDomain() << "AuthFailure"
            << "An account with this email already exists.";
        QTest::newRow("alias address is taken by a mentor too")
            << UserRole::mentor << true << "12345678" << 0 << alias("demo.applicant")
            << "AuthFailure"
            << "An account with this email already exists.";
        QTest::newRow("five domains and a new address pass")
            << UserRole::mentee << true << "12345678" << 5 << fresh << "none"
            << "no failure";
    }
    void signUpRefusalsInOrder()
    {
        QFETCH(UserRole, role);
        QFETCH(bool, consent);
        QFETCH(QString, password);
        QFETCH(int, domainCount);
        QFETCH(QString, email);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Fixture f;
        const int profilesBefore = f.repo.data().profiles.size();
        SignUpInput input = signUpInput(email);
        input.role = role;
        input.popiaConsent = consent;
        input.password = password;
        // Repeats a single id, so the limit is shown to count entries, not distinct domains: six
        // copies of one domain are refused.
        for (int i = 0; i < domainCount; ++i)
            input.domainIds << QStringLiteral("d0000000-0000-4000-8000-000000000001");
        const std::exception_ptr error = taskError(f.repo.signUp(input));
        QCOMPARE(failureKind(error), kind);
        QCOMPARE(errorText(error), message);
        // Skipped for the row that passes, since a successful registration does add a profile,
        // sign it in and announce it.
        if (error) {
            QCOMPARE(f.repo.data().profiles.size(), profilesBefore);
            QVERIFY(!f.repo.currentUser());
            QVERIFY(f.announced.isEmpty());
        }
    }

    // The address is the last thing checked, so a refusal at that point shows that the id is drawn
    // after all the checks. The next registration still gets number 1.
    void refusedSignUpDrawsNoId()
    {
        Fixture f;
        QVERIFY(taskError(f.repo.signUp(signUpInput(QStringLiteral("mentee@demo.example")))));
        QCOMPARE(runTask(f.repo.signUp(signUpInput(QStringLiteral("new@students.example")))).id,
            QStringLiteral("a9000000-0000-4000-9000-000000000001"));
    }

    // The failed attempt must not tie the alias to a new person or otherwise disturb where it
    // leads.
    void aliasStillSignsInAfterARefusedRegistration()
    {
        Fixture f;
        QVERIFY(taskError(f.repo.signUp(signUpInput(alias("demo.mentee")))));
        QCOMPARE(runTask(f.repo.signIn(alias("demo.mentee"), QStringLiteral("12345678"))).id,
            kDemoMentee);
    }

    // The unknown address succeeds just like the known one, so the answer does not reveal who has
    // an account. Only the profiles and the signed-in user are compared.
    void sendPasswordResetSucceedsForAnyAddressAndChangesNothing()
    {
        Fixture f;
        const QList<Profile> before = f.repo.data().profiles;
        runTask(f.repo.sendPasswordReset(QStringLiteral("nobody@nowhere.example")));
        runTask(f.repo.sendPasswordReset(QStringLiteral("mentee@demo.example")));
        QCOMPARE(f.repo.data().profiles, before);
        QVERIFY(!f.repo.currentUser());
    }

    void recoveryLinkAllowsOnePasswordChange()
    {
        Fixture f;
        // Stands in for opening the link from a reset mail. It starts a recovery session for the
        // mentee who has not given consent yet.
        const Profile recovering = f.repo.simulateRecoveryLink();
        QCOMPARE(recovering.id, kNoConsentMentee);
        QVERIFY(f.repo.hasRecoverySession());

        // A password that is too short must not use up the link; the user gets another try in the
        // same session.
        const std::exception_ptr tooShort
            = taskError(f.repo.updatePassword(QStringLiteral("1234567")));
        QCOMPARE(failureKind(tooShort), QStringLiteral("AuthFailure"));
        QCOMPARE(errorText(tooShort), QStringLiteral("Use a password of at least 8 characters."));
        QVERIFY(f.repo.hasRecoverySession());

        // Success ends the recovery session but not the sign-in: the user stays signed in and is
        // returned as stored.
        QCOMPARE(
            runTask(f.repo.updatePassword(QStringLiteral("12345678"))), f.stored(kNoConsentMentee));
        QVERIFY(!f.repo.hasRecoverySession());
        QCOMPARE(f.repo.currentUser()->id, kNoConsentMentee);

        // The password is valid this time, so the refusal can only come from the recovery session
        // being used up.
        const std::exception_ptr again
            = taskError(f.repo.updatePassword(QStringLiteral("12345678")));
        QCOMPARE(failureKind(again), QStringLiteral("AuthFailure"));
        QCOMPARE(errorText(again), QStringLiteral("This link has expired. Ask for a new one."));
    }

    // An ordinary session, even one opened at the same desk after a recovery link, can never
    // set a new password.
    void onlyARecoverySessionMayChangeThePassword_data()
    {
        // Holds a keyword that the test body turns into calls. "nothing" matches none of them and
        // leaves the repository signed out.
        QTest::addColumn<QString>("before");
        QTest::newRow("signed out") << "nothing";
        QTest::newRow("ordinary sign-in") << "signIn";
        QTest::newRow("recovery link, then sign-out") << "recoveryThenSignOut";
        QTest::newRow("recovery link, then another sign-in") << "recoveryThenSignIn";
        QTest::newRow("recovery link, then registration") << "recoveryThenSignUp";
    }
    void onlyARecoverySessionMayChangeThePassword()
    {
        QFETCH(QString, before);
        Fixture f;
        // Compared as a whole, so "recoveryThenSignIn" does not match here. The recovery link has
        // to be opened before the lines that follow, as they test what a later sign-out, sign-in
        // or registration does to it.
        if (before == "signIn") runTask(f.repo.signIn(alias("demo.mentee"), "12345678"));
        if (before.startsWith("recovery")) f.repo.simulateRecoveryLink();
        if (before == "recoveryThenSignOut") runTask(f.repo.signOut());
        if (before == "recoveryThenSignIn")
            runTask(f.repo.signIn(alias("demo.mentee"), "12345678"));
        if (before == "recoveryThenSignUp")
            runTask(f.repo.signUp(signUpInput("x@students.example")));
        // The recovery session must be gone already at this point, before updatePassword is tried.
        // Eight characters are used so that the length check cannot hide the reason for the
        // refusal.
        QVERIFY(!f.repo.hasRecoverySession());
        const std::exception_ptr error
            = taskError(f.repo.updatePassword(QStringLiteral("12345678")));
        QCOMPARE(failureKind(error), QStringLiteral("AuthFailure"));
        QCOMPARE(errorText(error), QStringLiteral("This link has expired. Ask for a new one."));
    }

    void signOutClearsTheUserAndAnnouncesNone()
    {
        Fixture f;
        f.repo.signInAs(kDemoMentee);
        f.announced.clear();
        runTask(f.repo.signOut());
        QVERIFY(!f.repo.currentUser());
        // Exactly one announcement, and it is empty. An absent user is how listeners learn of a
        // sign-out.
        QCOMPARE(f.announced, (QList<std::optional<Profile>> { std::nullopt }));
    }

    void recordPopiaConsentKeepsTheFirstTime()
    {
        Fixture f;
        f.repo.signInAs(kNoConsentMentee);
        f.announced.clear();
        // The first call fills in the missing time from the repository's clock and announces the
        // changed profile.
        const Profile first = runTask(f.repo.recordPopiaConsent());
        QCOMPARE(first.popiaConsentAt, kNow);
        QCOMPARE(f.stored(kNoConsentMentee).popiaConsentAt, kNow);
        QCOMPARE(f.announced, (QList<std::optional<Profile>> { first }));

        // An hour passes so that an overwritten time would differ from kNow. The second call must
        // return the old time, and the announcement count staying at 1 shows that an unchanged
        // profile is not announced again.
        f.clock.advanceSecs(3600);
        const Profile second = runTask(f.repo.recordPopiaConsent());
        QCOMPARE(second.popiaConsentAt, kNow);
        QCOMPARE(f.announced.size(), 1);
    }

    void ownProfileOperationsNeedASignIn()
    {
        Fixture f;
        // All three calls are made signed out, and the list is complete before the first
        // comparison. resubmitMentorApplication reports the missing sign-in here, not its rule
        // about mentors.
        for (std::exception_ptr error : { taskError(f.repo.recordPopiaConsent()),
                 taskError(f.repo.updateMyProfile(updateNamed("X"))),
                 taskError(f.repo.resubmitMentorApplication()) }) {
            QCOMPARE(failureKind(error), QStringLiteral("AuthFailure"));
            QCOMPARE(errorText(error), QStringLiteral("You need to sign in."));
        }
    }

    void updateMyProfileStoresTextsAsPassedAndKeepsAbsentOnes()
    {
        // Gives the mentee old values before the repository is built, so the test can tell a field
        // that was kept from one that was never filled.
        FixtureSet set = accountSet();
        for (Profile &p : set.profiles) {
            if (p.id != kDemoMentee) continue;
            p.bio = QStringLiteral("Old bio");
            p.company = QStringLiteral("Old company");
            p.institution = QStringLiteral("Old university");
            p.linkedinUrl = QStringLiteral("https://www.linkedin.com/in/old");
        }
        Fixture f(MockScenario::normal, std::move(set));
        f.repo.signInAs(kDemoMentee);
        f.announced.clear();
        // Moves the clock away from kNow, so that updatedAt can be told apart from the time the
        // test began.
        f.clock.advanceSecs(60);

        // The blanks around the name survive, unlike in registration, where the name is trimmed.
        // Code that wants a trimmed name here has to trim it before the call.
        ProfileUpdate update = updateNamed(QStringLiteral(" Lerato M "));
        update.bio = QStringLiteral("  New bio  ");
        update.jobTitle = QStringLiteral("Student");
        // Zero is a value and must be stored. Treating it as "not given" would leave the field
        // absent.
        update.experienceYears = 0;
        const Profile updated = runTask(f.repo.updateMyProfile(update));

        QCOMPARE(updated.name, QStringLiteral(" Lerato M "));
        QCOMPARE(updated.bio, QStringLiteral("  New bio  "));
        QCOMPARE(updated.jobTitle, QStringLiteral("Student"));
        QCOMPARE(updated.experienceYears, 0);
        // Company, institution and LinkedIn address were absent from the update, so the old values
        // remain.
        QCOMPARE(updated.company, QStringLiteral("Old company"));
        QCOMPARE(updated.institution, QStringLiteral("Old university"));
        QCOMPARE(updated.linkedinUrl, QStringLiteral("https://www.linkedin.com/in/old"));
        QCOMPARE(updated.updatedAt, kNow.addSecs(60));
        QCOMPARE(f.stored(kDemoMentee), updated);
        QCOMPARE(f.repo.currentUser(), updated);
        QCOMPARE(f.announced, (QList<std::optional<Profile>> { updated }));
        // No interest areas given: the tags stay.
        QCOMPARE(runTask(f.repo.domainsOf(kDemoMentee)).size(), 1);
    }

    // Three cases must be kept apart: an absent address keeps the old one, as the previous test
    // shows, while an empty or blank text removes it. The result is an absent value, not an empty
    // text.
    void emptiedLinkedinAddressClearsIt_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
    }
    void emptiedLinkedinAddressClearsIt()
    {
        QFETCH(QString, given);
        FixtureSet set = accountSet();
        // Without an old address the test would pass even if the update did nothing.
        for (Profile &p : set.profiles)
            if (p.id == kDemoMentor)
                p.linkedinUrl = QStringLiteral("https://www.linkedin.com/in/old");
        Fixture f(MockScenario::normal, std::move(set));
        f.repo.signInAs(kDemoMentor);
        ProfileUpdate update = updateNamed(QStringLiteral("Sipho Mentor"));
        update.linkedinUrl = given;
        const Profile updated = runTask(f.repo.updateMyProfile(update));
        QVERIFY(!updated.linkedinUrl);
        QVERIFY(!f.stored(kDemoMentor).linkedinUrl);
    }

    void updateMyProfileReplacesInterestAreasKeepingDuplicates()
    {
        Fixture f;
        f.repo.signInAs(kDemoMentee);
        const QString web = QStringLiteral("d0000000-0000-4000-8000-000000000001");
        const QString cloud = QStringLiteral("d0000000-0000-4000-8000-000000000003");
        ProfileUpdate update = updateNamed(QStringLiteral("Lerato Mentee"));
        // The new list takes the place of the mentee's single "data Science" tag; it is not added
        // to it. The duplicate is stored too, and only the listing through domainsOf folds it.
        update.domainIds = QStringList { cloud, web, cloud };
        runTask(f.repo.updateMyProfile(update));

        QStringList stored;
        for (const ProfileDomain &pd : f.repo.data().profileDomains)
            if (pd.profileId == kDemoMentee) stored << pd.domainId;
        QCOMPARE(stored, (QStringList { cloud, web, cloud }));
        QStringList listed;
        for (const Domain &d : runTask(f.repo.domainsOf(kDemoMentee)))
            listed << d.id;
        QCOMPARE(listed, (QStringList { web, cloud })); // once each, in the order of domains
        // Another user's tags are untouched.
        QCOMPARE(runTask(f.repo.domainsOf(kDemoMentor)).size(), 1);

        // A list that is present but empty removes all tags. Leaving domainIds absent would have
        // kept them.
        update.domainIds = QStringList {};
        runTask(f.repo.updateMyProfile(update));
        QVERIFY(runTask(f.repo.domainsOf(kDemoMentee)).isEmpty());
    }

    void updateMyProfileRefusesSixInterestAreasAndChangesNothing()
    {
        Fixture f;
        f.repo.signInAs(kDemoMentee);
        f.announced.clear();
        // A copy taken before the call, to compare the repository's data with afterwards.
        const FixtureSet before = f.repo.data();
        ProfileUpdate update = updateNamed(QStringLiteral("Changed"));
        // Six copies of one id, so entries are counted here just as they are in registration. The
        // new name "Changed" must not be stored either: the limit is checked before anything is
        // written.
        update.domainIds = QStringList(6, QStringLiteral("d0000000-0000-4000-8000-000000000001"));
        const std::exception_ptr error = taskError(f.repo.updateMyProfile(update));
        QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
        QCOMPARE(errorText(error), QStringLiteral("A profile can have at most 5 domains."));
        QCOMPARE(f.repo.data().profiles, before.profiles);
        QCOMPARE(f.repo.data().profileDomains.size(), before.profileDomains.size());
        QVERIFY(f.announced.isEmpty());
    }

    void resubmitMentorApplication_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("message");
        // This mentee is not suspended either, but the message speaks of the role, so the role is
        // checked before the status.
        QTest::newRow("mentee") << kDemoMentee << "Only mentors can resubmit an application.";
        QTest::newRow("admin") << kDemoAdmin << "Only mentors can resubmit an application.";
        QTest::newRow("active mentor")
            << kDemoMentor << "Only suspended profiles can be re-submitted for review.";
        QTest::newRow("pending applicant")
            << kApplicant << "Only suspended profiles can be re-submitted for review.";
    }
    void resubmitMentorApplication()
    {
        QFETCH(QString, userId);
        QFETCH(QString, message);
        Fixture f;
        f.repo.signInAs(userId);
        // Copied, not held as a reference, so that the comparison at the end is against the old
        // state.
        const Profile before = f.stored(userId);
        const std::exception_ptr error = taskError(f.repo.resubmitMentorApplication());
        QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
        QCOMPARE(errorText(error), message);
        QCOMPARE(f.stored(userId), before);
    }

    void rejectedApplicantResubmitsForReview()
    {
        Fixture f;
        f.repo.signInAs(kRejected);
        f.announced.clear();
        // Moves the application from suspended back to pending and wipes the reason, the reviewer
        // and the review time, so that nothing of the old decision clings to the new request.
        const Profile resubmitted = runTask(f.repo.resubmitMentorApplication());
        QCOMPARE(resubmitted.status, ProfileStatus::pending);
        QVERIFY(!resubmitted.rejectionReason && !resubmitted.reviewedBy && !resubmitted.reviewedAt);
        QCOMPARE(resubmitted.updatedAt, kNow);
        QCOMPARE(f.stored(kRejected), resubmitted);
        QCOMPARE(f.announced, (QList<std::optional<Profile>> { resubmitted }));
    }

    // What a suspended mentor may still do: a rejected applicant keeps the own profile, the
    // interest areas and the resubmission; a mentor suspended by an administrator keeps
    // only the password reset.
    void suspensionGate_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("allowed");
        // The operations a rejected applicant keeps. Each gives two rows, allowed for the
        // applicant and refused for the suspended mentor. With the six refused to both and the two
        // password reset rows, the table has 10 + 12 + 2 = 24 rows.
        const QStringList ownProfile { "updateMyProfile", "recordPopiaConsent", "listDomains",
            "domainsOf", "resubmitMentorApplication" };
        const QStringList everythingElse { "listMentors", "getMentor", "openSlots",
            "myAvailability", "addRecurringSlot", "myOverrides" };
        for (const QString &op : ownProfile) {
            QTest::addRow("rejected applicant: %s", qPrintable(op)) << kRejected << op << true;
            QTest::addRow("suspended mentor: %s", qPrintable(op))
                << kSuspendedMentor << op << false;
        }
        for (const QString &op : everythingElse) {
            QTest::addRow("rejected applicant: %s", qPrintable(op)) << kRejected << op << false;
            QTest::addRow("suspended mentor: %s", qPrintable(op))
                << kSuspendedMentor << op << false;
        }
        QTest::newRow("rejected applicant: sendPasswordReset")
            << kRejected << "sendPasswordReset" << true;
        QTest::newRow("suspended mentor: sendPasswordReset")
            << kSuspendedMentor << "sendPasswordReset" << true;
    }
    void suspensionGate()
    {
        QFETCH(QString, userId);
        QFETCH(QString, operation);
        QFETCH(bool, allowed);
        Fixture f;
        // Signs in through the ordinary route with the stored address, which works because
        // suspended mentors are let in. Each row has a fresh Fixture, so a resubmission in one row
        // cannot lift the suspension in another.
        runTask(f.repo.signIn(f.stored(userId).email.value(), QStringLiteral("12345678")));
        MockTandrelRepository &repo = f.repo;
        std::exception_ptr error;
        // The texts must match the lists in suspensionGate_data. A name without a branch here ends
        // in QFAIL, so a new row cannot pass by doing nothing.
        if (operation == "updateMyProfile")
            error = taskError(repo.updateMyProfile(updateNamed(f.stored(userId).name)));
        else if (operation == "recordPopiaConsent")
            error = taskError(repo.recordPopiaConsent());
        else if (operation == "listDomains")
            error = taskError(repo.listDomains());
        else if (operation == "domainsOf")
            error = taskError(repo.domainsOf(userId));
        else if (operation == "resubmitMentorApplication")
            error = taskError(repo.resubmitMentorApplication());
        else if (operation == "listMentors")
            error = taskError(repo.listMentors({}, false, 1, std::nullopt));
        else if (operation == "getMentor")
            error = taskError(repo.getMentor(kDemoMentor));
        else if (operation == "openSlots")
            error = taskError(repo.openSlots(kDemoMentor, kNow, kNow.addDays(7)));
        else if (operation == "myAvailability")
            error = taskError(repo.myAvailability());
        else if (operation == "addRecurringSlot")
            error = taskError(repo.addRecurringSlot({ 2, LocalTime(18, 0), LocalTime(19, 0) }));
        else if (operation == "myOverrides")
            error = taskError(repo.myOverrides());
        else if (operation == "sendPasswordReset")
            error = taskError(repo.sendPasswordReset(QStringLiteral("rui@mentors.example")));
        else
            QFAIL("unknown operation");
        // The operation has to succeed outright, not merely fail for another reason. This is why
        // updateMyProfile is given the person's own name.
        if (allowed) {
            QCOMPARE(errorText(error), QStringLiteral("no failure"));
        } else {
            // The text is the one a suspended mentee sees at sign-in, but the kind differs: the
            // gate raises a RuleViolation, sign-in an AuthFailure.
            QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
            QCOMPARE(errorText(error),
                QStringLiteral("This account is suspended. Contact Quorvane for help."));
        }
    }

    void errorScenarioFailsEveryWaitingOperationButSignOut()
    {
        Fixture f(MockScenario::error);
        const QString unreachable = ConnectionFailure::defaultMessage();
        // The scenario's failure comes ahead of the operations' own checks. updatePassword is
        // called without a recovery session, for instance, and still reports the connection and
        // not an expired link.
        const std::exception_ptr errors[] = {
            taskError(f.repo.signIn(alias("demo.mentee"), QStringLiteral("12345678"))),
            taskError(f.repo.signUp(signUpInput(QStringLiteral("new@students.example")))),
            taskError(f.repo.updatePassword(QStringLiteral("12345678"))),
            taskError(f.repo.sendPasswordReset(QStringLiteral("new@students.example"))),
            taskError(f.repo.listDomains()),
            taskError(f.repo.domainsOf(kDemoMentee)),
        };
        for (const std::exception_ptr &error : errors) {
            QCOMPARE(failureKind(error), QStringLiteral("ConnectionFailure"));
            QCOMPARE(errorText(error), unreachable);
        }
        // The failed registration must not have stored its profile before giving up.
        QVERIFY(f.repo.data().profiles.size() == accountSet().profiles.size());

        // signInAs still works in this scenario, which gives the test a user to sign out. signOut
        // must then succeed, so that nobody is stuck in a session while the connection is down.
        f.repo.signInAs(kDemoMentee);
        QCOMPARE(f.repo.currentUser()->id, kDemoMentee);
        runTask(f.repo.signOut());
        QVERIFY(!f.repo.currentUser());
    }

    void emptyScenarioStillAnswersAccountOperations()
    {
        Fixture f(MockScenario::empty);
        // The empty scenario does not reach these operations: all four domains, the sign-in and
        // the mentee's one tag are there as usual.
        QCOMPARE(runTask(f.repo.listDomains()).size(), 4);
        QCOMPARE(runTask(f.repo.signIn(alias("demo.mentee"), QStringLiteral("12345678"))).id,
            kDemoMentee);
        QCOMPARE(runTask(f.repo.domainsOf(kDemoMentee)).size(), 1);
    }

    // Real waits, so kept to three calls.
    void operationsWaitTheScenarioLatency_data()
    {
        // The upper limit for "normal" is 2000 ms and the lower limit for "slow" is 2375 ms. The
        // ranges do not overlap, so a mix-up of the two scenarios fails the test.
        QTest::addColumn<MockScenario>("scenario");
        // Chooses the call to measure: signIn when true, listDomains when false.
        QTest::addColumn<bool>("ownWait");
        QTest::addColumn<int>("atLeastMs");
        QTest::addColumn<int>("belowMs");
        // Qt's coarse timers may fire up to 5 % early.
        QTest::newRow("normal") << MockScenario::normal << false << 425 << 2000;
        QTest::newRow("slow") << MockScenario::slow << false << 2375 << 60000;
        QTest::newRow("slow, own wait of signIn") << MockScenario::slow << true << 2375 << 60000;
    }
    void operationsWaitTheScenarioLatency()
    {
        QFETCH(MockScenario, scenario);
        QFETCH(bool, ownWait);
        QFETCH(int, atLeastMs);
        QFETCH(int, belowMs);
        FixedClock clock(kNow);
        // Built directly because Fixture sets the latency to zero. An absent latency leaves the
        // scenario's own waiting time in force.
        MockTandrelRepository repo(scenario, accountSet(), MockOptions { &clock, std::nullopt });
        // Measures real time. The FixedClock moves only when a test advances it, so it could not
        // show the waiting.
        QElapsedTimer timer;
        timer.start();
        if (ownWait)
            runTask(repo.signIn(alias("demo.mentee"), QStringLiteral("12345678")));
        else
            runTask(repo.listDomains());
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed >= atLeastMs, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < belowMs, qPrintable(QString::number(elapsed)));
    }

    // An unknown person is not an error, and the call works with nobody signed in.
    void domainsOfAnUnknownIdIsEmpty()
    {
        Fixture f;
        QVERIFY(runTask(f.repo.domainsOf(QStringLiteral("no-such-user"))).isEmpty());
    }

    // Against the generated demo data set, once it is part of the build.
    void demoDataSet()
    {
        FixedClock clock(kNow);
        // No fixture set is passed, so the repository uses its built-in demo data. The counts and
        // the first and last domain names below have to be updated whenever that data changes.
        MockTandrelRepository repo(
            MockScenario::normal, MockOptions { &clock, std::chrono::milliseconds(0) });
        QCOMPARE(repo.data().profiles.size(), qsizetype(57));
        const QList<Domain> domains = runTask(repo.listDomains());
        QCOMPARE(domains.size(), 12);
        QCOMPARE(domains.first().name, QStringLiteral("Business Development"));
        QCOMPARE(domains.last().name, QStringLiteral("Web Development"));
        QCOMPARE(
            runTask(repo.signIn(alias("demo.mentor"), QStringLiteral("12345678"))).id, kDemoMentor);
        // The mentee's stored address must lead to the same id that the tests above reach through
        // an alias.
        QCOMPARE(runTask(repo.signIn(FixtureSet::demoMenteeEmail(), QStringLiteral("12345678"))).id,
            kDemoMentee);
        const Profile applicant
            = runTask(repo.signIn(alias("demo.applicant"), QStringLiteral("12345678")));
        QCOMPARE(applicant.status, ProfileStatus::pending);
        // The alias has just worked with eight characters, so the seven-character password is the
        // only thing that can cause this refusal.
        const std::exception_ptr rejected = taskError(repo.signIn(
            QStringLiteral("demo.applicant@") + MockTandrelRepository::demoAliasDomain(),
            QStringLiteral("1234567")));
        QCOMPARE(errorText(rejected), QStringLiteral("Invalid email or password."));
    }
};

// Provides a main function with a QCoreApplication and no graphical interface, so the tests run
// without a display. The include after it is needed because the Q_OBJECT class is declared in a
// source file, not in a header.
QTEST_GUILESS_MAIN(MockAccountTest)
#include "tst_mock_account.moc"

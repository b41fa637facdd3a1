// The authentication state: who is signed in, the home location, the organisation look-up
// and when listeners hear of a change.
#include "core/auth_state.h"
#include "mock/mock_tandrel_repository.h"
#include "support/fake_repository.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Drives AuthState through a repository and checks the user, home path and held organisations it
// reports, with a signal spy counting `changed`. The first three tests sign in to the mock
// repository; the rest announce users on a fake one whose organisation look-up can answer at once,
// fail or be held and released later. An announced mentee or mentor starts a look-up, and
// `changed` follows its answer; an administrator or a sign-out notifies at once. Every test builds
// its repository before the AuthState that points to it, so the repository outlives the state.
const Instant kNow = Instant::fromUtc(2026, 3, 10, 8);
// Two mentees are needed for the tests in which one user follows another while a look-up is still
// open.
const QString kMenteeA = QStringLiteral("a1000000-0000-4000-7000-000000000001");
const QString kMenteeB = QStringLiteral("a1000000-0000-4000-7000-000000000002");
const QString kMentor = QStringLiteral("a2000000-0000-4000-7000-000000000001");
const QString kAdmin = QStringLiteral("a3000000-0000-4000-7000-000000000001");
const QString kOrgOne = QStringLiteral("0a100000-0000-4000-7000-000000000001");
const QString kOrgTwo = QStringLiteral("0a100000-0000-4000-7000-000000000002");

Profile menteeA()
{
    return FakeRepository::profile(kMenteeA, UserRole::mentee, QStringLiteral("Lerato Nkosi"));
}
Profile menteeB()
{
    return FakeRepository::profile(kMenteeB, UserRole::mentee, QStringLiteral("Ayesha Patel"));
}
Profile mentor()
{
    return FakeRepository::profile(kMentor, UserRole::mentor, QStringLiteral("Thandi Mokoena"));
}
Profile admin()
{
    return FakeRepository::profile(kAdmin, UserRole::admin, QStringLiteral("Quorvane Admin"));
}

// Keeps the order of the ids; an empty list of ids gives an empty answer, which is how a user
// without organisations is scripted.
QList<Organisation> organisations(const QStringList &ids)
{
    QList<Organisation> list;
    for (const QString &id : ids)
        list.append(FakeRepository::organisation(id));
    return list;
}

} // namespace

// Lets a Profile be stored in a QVariant, as the `user` column of homePathByUser needs. The macro
// belongs outside any namespace, hence its place after the anonymous one.
Q_DECLARE_METATYPE(Profile)

class AuthStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- against the demo backend
    void appliesTheUserSignedInBeforeItExisted();
    // The three demo tests check sign-in, grant and look-up working together; the scripted ones
    // below control when and how the look-up answers.
    void demoMenteeGrantedOneOrganisationIsHomeThere();
    void demoMenteeWithTwoOrganisationsIsHomeOnTheList();

    // --- against the scripted repository
    void homePathByUser_data();
    void homePathByUser();
    void signedOutHomeIsTheSignInPage();
    void administratorIsNotifiedAtOnceWithoutLookUp();
    void nonAdministratorIsNotifiedOnlyOnceTheLookUpAnswered();
    void administratorHomeIgnoresOrganisationsHeldFromEarlierUser();
    void failedLookUpCountsAsNoOrganisationAndStillNotifies_data();
    void failedLookUpCountsAsNoOrganisationAndStillNotifies();
    void unexpectedLookUpErrorCountsAsNoOrganisation();
    void secondEventForSameUserLoadsNothingAndNotifies();
    void signingOutClearsHeldOrganisationsSoTheNextSignInLoadsAgain();
    void answerForEarlierUserIsDropped();
    void earlierUsersLateAnswerIsDroppedAfterTheNewOnesArrived();
    void answerAfterSignOutIsDropped();
    void disposeWhileLookUpPendingNotifiesNobody();
    void disposedStateIgnoresLaterEvents();
    void settingRegisteringNotifiesNobody();
};

// --- demo backend ---------------------------------------------------------------------------

void AuthStateTest::appliesTheUserSignedInBeforeItExisted()
{
    // The repository holds a pointer to the clock, so the clock is declared first and destroyed
    // last.
    FixedClock clock(kNow);
    MockTandrelRepository repository(
        MockScenario::normal, { &clock, std::chrono::milliseconds(0) });
    const Profile mentee = repository.signInAsDemo(UserRole::mentee);

    // Created after the sign-in, so no later event tells it about the user: it has to take over
    // the current one by itself while being constructed.
    AuthState auth(&repository);
    QCOMPARE(auth.user(), std::optional(mentee));
    // Nothing is awaited between construction and this check, so the look-up must already have
    // been answered.
    QCOMPARE(auth.loadedForUserId(), std::optional(mentee.id));
    QCOMPARE(auth.homePath(), QStringLiteral("/home"));
    QVERIFY(!auth.managesOrganisations());
}

void AuthStateTest::demoMenteeGrantedOneOrganisationIsHomeThere()
{
    FixedClock clock(kNow);
    MockTandrelRepository repository(
        MockScenario::normal, { &clock, std::chrono::milliseconds(0) });
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);

    // The administrator signs in first because the grant needs an organisation from that account's
    // list. The grant must be in place before the mentee signs in, since the organisations are
    // looked up at that moment.
    repository.signInAsDemo(UserRole::admin);
    const QString orgId = runTask(repository.myOrganisations()).first().id;
    runTask(repository.addOrgAdmin({ .orgId = orgId, .email = FixtureSet::demoMenteeEmail() }));
    repository.signInAsDemo(UserRole::mentee);

    // One change for the administrator and one for the mentee; granting the organisation adds
    // none.
    QCOMPARE(changed.count(), 2);
    QVERIFY(auth.managesOrganisations());
    QCOMPARE(auth.organisationIds(), QStringList { orgId });
    QCOMPARE(auth.homePath(), QStringLiteral("/organisations/") + orgId);
}

void AuthStateTest::demoMenteeWithTwoOrganisationsIsHomeOnTheList()
{
    FixedClock clock(kNow);
    MockTandrelRepository repository(
        MockScenario::normal, { &clock, std::chrono::milliseconds(0) });
    AuthState auth(&repository);

    repository.signInAsDemo(UserRole::admin);
    const QString first = runTask(repository.myOrganisations()).first().id;
    // With two grants there is no single organisation to open, so the home must become the list.
    const QString second
        = runTask(repository.createOrganisation({ .name = QStringLiteral("Second Trust"),
                      .slug = QStringLiteral("second-trust"),
                      .contactEmail = QStringLiteral("hello@second.example.org") }))
              .id;
    for (const QString &orgId : { first, second })
        runTask(repository.addOrgAdmin({ .orgId = orgId, .email = FixtureSet::demoMenteeEmail() }));
    repository.signInAsDemo(UserRole::mentee);

    QCOMPARE(auth.organisationIds().size(), 2);
    QCOMPARE(auth.homePath(), QStringLiteral("/organisations"));
}

// --- scripted repository ----------------------------------------------------------------------

void AuthStateTest::homePathByUser_data()
{
    // `home` and `manages` are separate columns because they do not follow from each other: a
    // mentor with an organisation manages it but still starts at /home.
    QTest::addColumn<Profile>("user");
    QTest::addColumn<QStringList>("organisationIds");
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("manages");

    QTest::newRow("mentee, no organisation") << menteeA() << QStringList() << "/home" << false;
    QTest::newRow("mentee, one organisation")
        << menteeA() << QStringList { kOrgOne } << "/organisations/" + kOrgOne << true;
    // With one organisation the path ends in its id; from two on it is the bare list.
    QTest::newRow("mentee, two organisations")
        << menteeA() << QStringList { kOrgOne, kOrgTwo } << "/organisations" << true;
    QTest::newRow("mentor, no organisation") << mentor() << QStringList() << "/home" << false;
    QTest::newRow("mentor, one organisation")
        << mentor() << QStringList { kOrgOne } << "/home" << true;
    QTest::newRow("mentor, two organisations")
        << mentor() << QStringList { kOrgOne, kOrgTwo } << "/home" << true;
    QTest::newRow("admin") << admin() << QStringList() << "/admin" << false;
}

void AuthStateTest::homePathByUser()
{
    QFETCH(Profile, user);
    QFETCH(QStringList, organisationIds);
    QFETCH(QString, home);
    QFETCH(bool, manages);

    FakeRepository repository;
    // The answer is scripted before the user is announced, because the announcement itself
    // triggers the look-up. It answers at once, so the results can be read on the next line.
    repository.scripts.myOrganisations.answer(organisations(organisationIds));
    AuthState auth(&repository);
    repository.announce(user);

    QCOMPARE(auth.homePath(), home);
    QCOMPARE(auth.managesOrganisations(), manages);
}

// No user is announced, so this is the state as constructed over a repository with nobody signed
// in.
void AuthStateTest::signedOutHomeIsTheSignInPage()
{
    FakeRepository repository;
    AuthState auth(&repository);
    QCOMPARE(auth.user(), std::nullopt);
    QVERIFY(!auth.signedIn());
    QCOMPARE(auth.homePath(), QStringLiteral("/login"));
    QVERIFY(!auth.managesOrganisations());
}

void AuthStateTest::administratorIsNotifiedAtOnceWithoutLookUp()
{
    FakeRepository repository;
    // Were a look-up started, it would stay open and hold back the notification, so the count of 1
    // shows that the administrator does not wait for one.
    repository.scripts.myOrganisations.hold();
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);

    repository.announce(admin());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(repository.scripts.myOrganisations.calls(), 0);
    QCOMPARE(auth.homePath(), QStringLiteral("/admin"));
}

// The user is switched immediately, but listeners hear of it after the organisations are known. A
// listener that acted earlier would send this mentee to /home and not to the organisation's page.
void AuthStateTest::nonAdministratorIsNotifiedOnlyOnceTheLookUpAnswered()
{
    FakeRepository repository;
    repository.scripts.myOrganisations.hold();
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);

    repository.announce(menteeA());
    QCOMPARE(changed.count(), 0);
    // Meanwhile the new user is current, without organisations.
    QCOMPARE(auth.user()->id, kMenteeA);
    QCOMPARE(auth.homePath(), QStringLiteral("/home"));

    // The number is the look-up's position in the order of calls, starting at 0.
    repository.scripts.myOrganisations.release(0, organisations({ kOrgOne }));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(auth.homePath(), QStringLiteral("/organisations/") + kOrgOne);
}

// Switching straight from the mentee to the administrator, with no sign-out between them, is what
// leaves organisations behind. The role therefore has to be asked before the held list, both for
// the home and for managesOrganisations().
void AuthStateTest::administratorHomeIgnoresOrganisationsHeldFromEarlierUser()
{
    FakeRepository repository;
    repository.scripts.myOrganisations.answer(organisations({ kOrgOne }));
    AuthState auth(&repository);
    repository.announce(menteeA());
    QCOMPARE(auth.homePath(), QStringLiteral("/organisations/") + kOrgOne);

    repository.announce(admin());
    // Nothing held is changed for an administrator, and nothing of it counts.
    QCOMPARE(auth.organisationIds(), QStringList { kOrgOne });
    QCOMPARE(auth.homePath(), QStringLiteral("/admin"));
    QVERIFY(!auth.managesOrganisations());
}

// One row for each kind of failure the state must absorb silently. They travel as exception_ptr so
// that one column can hold different exception types.
void AuthStateTest::failedLookUpCountsAsNoOrganisationAndStillNotifies_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::newRow("connection") << std::make_exception_ptr(ConnectionFailure());
    QTest::newRow("needs connection")
        << std::make_exception_ptr(NeedsConnection(NeedsConnection::notSavedMessage()));
    QTest::newRow("refused") << std::make_exception_ptr(RuleViolation(
        Refusal::permissionDenied, QStringLiteral("You do not have permission to do that.")));
    QTest::newRow("signed out") << std::make_exception_ptr(
        AuthFailure(QStringLiteral("You need to sign in.")));
    QTest::newRow("server") << std::make_exception_ptr(
        RepositoryException(QStringLiteral("Something went wrong.")));
}

void AuthStateTest::failedLookUpCountsAsNoOrganisationAndStillNotifies()
{
    QFETCH(std::exception_ptr, failure);
    FakeRepository repository;
    repository.scripts.myOrganisations.fail(failure);
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);

    repository.announce(menteeA());
    QCOMPARE(changed.count(), 1);
    // The user counts as loaded although the look-up failed; an empty list is what is held from
    // then on.
    QCOMPARE(auth.loadedForUserId(), std::optional(kMenteeA));
    QCOMPARE(auth.organisationIds(), QStringList());
    QVERIFY(!auth.managesOrganisations());
    QCOMPARE(auth.homePath(), QStringLiteral("/home"));
}

// A FormatError is treated like the failures above as far as the user goes, but it also leaves a
// warning in the log.
void AuthStateTest::unexpectedLookUpErrorCountsAsNoOrganisation()
{
    FakeRepository repository;
    repository.scripts.myOrganisations.failWith(FormatError(QStringLiteral("Missing key \"id\"")));
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);

    // Must be set before the look-up runs. It does more than silence the output: Qt Test fails the
    // test if the announced message does not arrive, so the wording is checked too.
    QTest::ignoreMessage(
        QtWarningMsg, "Organisation look-up failed unexpectedly: Missing key \"id\"");
    repository.announce(menteeA());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(auth.homePath(), QStringLiteral("/home"));
}

// The held organisations are tied to the user's id, so a second event with the same id can notify
// straight away, without another look-up.
void AuthStateTest::secondEventForSameUserLoadsNothingAndNotifies()
{
    FakeRepository repository;
    repository.scripts.myOrganisations.answer(organisations({ kOrgOne }));
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);
    repository.announce(menteeA());
    QCOMPARE(repository.scripts.myOrganisations.calls(), 1);

    // A saved change of the own profile is announced again for the same user.
    Profile renamed = menteeA();
    renamed.name = QStringLiteral("Lerato N. Nkosi");
    repository.announce(renamed);
    // The look-up count stays at 1 while `changed` rises to 2, and the home still comes from the
    // first answer.
    QCOMPARE(repository.scripts.myOrganisations.calls(), 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(auth.user()->name, QStringLiteral("Lerato N. Nkosi"));
    QCOMPARE(auth.homePath(), QStringLiteral("/organisations/") + kOrgOne);
}

void AuthStateTest::signingOutClearsHeldOrganisationsSoTheNextSignInLoadsAgain()
{
    FakeRepository repository;
    repository.scripts.myOrganisations.answer(organisations({ kOrgOne }));
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);
    repository.announce(menteeA());

    // Signing out needs no look-up, so it notifies at once: the second change after the sign-in.
    repository.announce(std::nullopt);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(auth.loadedForUserId(), std::nullopt);
    QCOMPARE(auth.organisationIds(), QStringList());
    QCOMPARE(auth.homePath(), QStringLiteral("/login"));

    // The script now gives a different answer for the same user. If the old list had survived the
    // sign-out, the home would still be the page of the first organisation.
    repository.scripts.myOrganisations.answer(organisations({ kOrgOne, kOrgTwo }));
    repository.announce(menteeA());
    // Two look-ups, one per sign-in, and three changes: in, out and in again.
    QCOMPARE(repository.scripts.myOrganisations.calls(), 2);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(auth.homePath(), QStringLiteral("/organisations"));
}

// Two look-ups are open at once and are answered in the order they were asked. An answer counts
// only if the user it was asked for is still the current one.
void AuthStateTest::answerForEarlierUserIsDropped()
{
    FakeRepository repository;
    repository.scripts.myOrganisations.hold();
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);

    repository.announce(menteeA());
    repository.announce(menteeB());
    QCOMPARE(repository.scripts.myOrganisations.held(), 2);

    repository.scripts.myOrganisations.release(0, organisations({ kOrgOne }));
    // The first answer belongs to a user who is no longer current: nobody is notified, nothing
    // counts as loaded, and B is still shown without organisations.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(auth.loadedForUserId(), std::nullopt);
    QCOMPARE(auth.homePath(), QStringLiteral("/home"));

    repository.scripts.myOrganisations.release(1, organisations({ kOrgTwo }));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(auth.loadedForUserId(), std::optional(kMenteeB));
    QCOMPARE(auth.homePath(), QStringLiteral("/organisations/") + kOrgTwo);
}

// The same two look-ups answered in reverse order, so the outdated answer arrives when everything
// for B is already settled.
void AuthStateTest::earlierUsersLateAnswerIsDroppedAfterTheNewOnesArrived()
{
    FakeRepository repository;
    repository.scripts.myOrganisations.hold();
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);

    repository.announce(menteeA());
    repository.announce(menteeB());
    // B's answer is empty on purpose. If A's later answer slipped through, the list would no
    // longer be empty and the home would change from /home.
    repository.scripts.myOrganisations.release(1, {});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(auth.homePath(), QStringLiteral("/home"));

    // A's answer must not overwrite what is held for B.
    repository.scripts.myOrganisations.release(0, organisations({ kOrgOne }));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(auth.loadedForUserId(), std::optional(kMenteeB));
    QCOMPARE(auth.organisationIds(), QStringList());
    QCOMPARE(auth.homePath(), QStringLiteral("/home"));
}

void AuthStateTest::answerAfterSignOutIsDropped()
{
    FakeRepository repository;
    repository.scripts.myOrganisations.hold();
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);

    repository.announce(menteeA());
    repository.announce(std::nullopt);
    // The one change comes from the sign-out; the open look-up for A has not notified anybody.
    QCOMPARE(changed.count(), 1);

    // With nobody signed in there is no user the answer could belong to, so neither the count nor
    // the held list may move.
    repository.scripts.myOrganisations.release(0, organisations({ kOrgOne }));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(auth.loadedForUserId(), std::nullopt);
    QCOMPARE(auth.organisationIds(), QStringList());
}

void AuthStateTest::disposeWhileLookUpPendingNotifiesNobody()
{
    FakeRepository repository;
    repository.scripts.myOrganisations.hold();
    // Held by pointer because the second half of the test destroys such a state while its look-ups
    // are still open.
    auto auth = std::make_unique<AuthState>(&repository);
    QSignalSpy changed(auth.get(), &AuthState::changed);

    repository.announce(menteeA());
    // Disposing does not destroy the object, so the spy and the getters can still be asked once
    // the late answer has come.
    auth->dispose();
    repository.scripts.myOrganisations.release(0, organisations({ kOrgOne }));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(auth->loadedForUserId(), std::nullopt);

    // The state may also be gone entirely by the time the answer comes.
    auto other = std::make_unique<AuthState>(&repository);
    repository.announce(menteeB());
    other.reset();
    // Both look-ups of the gone state (its first one and the one for B) answer late.
    QCOMPARE(repository.scripts.myOrganisations.waiting(), 2);
    // Released newest first, after the object is gone. No check follows: the point is that
    // resuming them does not touch the destroyed state.
    repository.scripts.myOrganisations.release(2, organisations({ kOrgOne }));
    repository.scripts.myOrganisations.release(1, organisations({ kOrgOne }));
}

void AuthStateTest::disposedStateIgnoresLaterEvents()
{
    FakeRepository repository;
    // The look-up would answer at once, so a missing notification cannot be put down to an answer
    // still outstanding.
    repository.scripts.myOrganisations.answer({});
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);
    auth.dispose();
    QVERIFY(auth.isDisposed());

    // Both paths are tried: an administrator would be notified of directly, a mentee by way of a
    // look-up. Neither may happen after dispose(), and the look-up must not even be asked for.
    repository.announce(admin());
    repository.announce(menteeA());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(repository.scripts.myOrganisations.calls(), 0);
}

// The flag can be read back immediately, but it is not part of what `changed` announces, so both
// setting and clearing it leave the spy at 0.
void AuthStateTest::settingRegisteringNotifiesNobody()
{
    FakeRepository repository;
    AuthState auth(&repository);
    QSignalSpy changed(&auth, &AuthState::changed);
    QVERIFY(!auth.registering());

    auth.setRegistering(true);
    QVERIFY(auth.registering());
    auth.setRegistering(false);
    QCOMPARE(changed.count(), 0);
}

// A core application without a GUI is enough, since no test here shows anything. The moc file has
// to be included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(AuthStateTest)
#include "tst_auth_state.moc"

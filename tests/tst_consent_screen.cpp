// The privacy consent page's state without a window: nothing happens until the box is ticked,
// the busy flag and failure text around recording the consent, where each role goes next,
// and signing out to a plain sign-in page.
#include "mock/mock_tandrel_repository.h"
#include "screens/public/consent_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <stdexcept>

namespace {

// Scripted as the failure's message and also compared with the state's error text, so the tests
// show that a connection failure's own wording reaches the page unchanged.
const QString kOffline
    = QStringLiteral("This needs a connection. Connect to the internet and try again.");

// Takes the profile by value, so clearing the consent changes a copy and the caller's profile
// keeps its own.
Profile withoutConsent(Profile profile)
{
    profile.popiaConsentAt.reset();
    return profile;
}

Profile consented(Profile profile)
{
    // The same instant that ScriptedScope and DemoScope set as their time, so the consent is dated
    // at the scope's "now".
    profile.popiaConsentAt = Instant::fromUtc(2026, 1, 6, 9, 30);
    return profile;
}

// A signed-in mentee without consent on the consent page, over the scripted repository.
struct ScriptedScope : ScreenScope
{
    // The repository member's initialiser runs before this body, so the fake is already owned by
    // the scope when start() is called. The profile signed in here has no consent, which is what
    // makes /consent the page to stay on.
    ScriptedScope()
    {
        at(Instant::fromUtc(2026, 1, 6, 9, 30))
            .fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .signedIn(withoutConsent(MockFixtures::mentee()))
            .on(QStringLiteral("/consent"))
            .start();
    }

    FakeRepository &repository = own<FakeRepository>();
};

const QString kManagedOrgId = QStringLiteral("org-1");

// The demo backend over the small fixture set with the person signed in without consent,
// managing one organisation when `managesOrg`.
struct DemoScope : ScreenScope
{
    // The fixture set depends on the arguments, so the repository is made inside the body and kept
    // as a pointer, unlike the reference in ScriptedScope. It has to exist before start().
    explicit DemoScope(const QString &personId, bool managesOrg = false)
    {
        FixtureSet data = MockFixtures::people();
        // Clears the consent of the chosen person alone; the other profiles keep what the fixtures
        // gave them.
        for (Profile &p : data.profiles)
            if (p.id == personId) p.popiaConsentAt.reset();
        if (managesOrg) {
            data.organisations.append(Organisation { .id = kManagedOrgId,
                .name = QStringLiteral("Velmar Bursaries"),
                .slug = QStringLiteral("velmar-bursaries"),
                .contactEmail = QStringLiteral("bursaries@example.org") });
            // The link that makes the person a manager. It carries the same organisation id as the
            // row above, and that id turns up again in the location expected after accepting.
            data.orgAdmins.append(
                OrgAdmin { .orgId = kManagedOrgId, .userId = personId, .createdAt = std::nullopt });
        }
        at(Instant::fromUtc(2026, 1, 6, 9, 30));
        repository
            = &own<MockTandrelRepository>(MockScenario::normal, std::move(data), mockOptions());
        fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .signedIn(personId)
            .on(QStringLiteral("/consent"))
            .start();
    }

    MockTandrelRepository *repository = nullptr;
};

} // namespace

class ConsentScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withTheBoxUntickedAcceptDoesNothing();
    void tickingEnablesAccept();
    void busyWhileRecordingAndEverythingWaits();
    void acceptedConsentLeadsToTheRolesPage_data();
    void acceptedConsentLeadsToTheRolesPage();
    void failureStaysOnThePageWithTheTickKept_data();
    void failureStaysOnThePageWithTheTickKept();
    void tryAgainActsOnlyWhileTheBoxIsTicked();
    void answerAfterThePageWentChangesNothing();
    void signingOutEndsOnTheSignInPageWithoutFrom();
    void failedSignOutChangesNothing();
    void signOutWaitsWhileBusy();
    void signingOutHoldsThePageWithoutTheAcceptSpinner();
};

void ConsentScreenTest::withTheBoxUntickedAcceptDoesNothing()
{
    ScriptedScope f;
    // An answer is scripted although no call is expected: if the unticked box let one through, it
    // would succeed and show up in the count below instead of hanging the test.
    f.repository.scripts.recordPopiaConsent.answer(consented(MockFixtures::mentee()));
    ConsentScreenState state;
    QVERIFY(!state.agreed());
    QVERIFY(!state.canAccept());
    runTask(state.doAccept());
    QCOMPARE(f.repository.scripts.recordPopiaConsent.calls(), 0);
    QVERIFY(!state.actions()->busy());
    QCOMPARE(f.router->location(), QStringLiteral("/consent"));
}

void ConsentScreenTest::tickingEnablesAccept()
{
    ConsentScreenState state;
    // Counts the notifications as well as checking the value. Going from false to true and back to
    // false is two changes, so two signals are expected; a binding on the accept button depends on
    // them to refresh.
    QSignalSpy canAccept(&state, &ConsentScreenState::canAcceptChanged);
    state.setAgreed(true);
    QVERIFY(state.canAccept());
    state.setAgreed(false);
    QVERIFY(!state.canAccept());
    QCOMPARE(canAccept.size(), 2);
}

void ConsentScreenTest::busyWhileRecordingAndEverythingWaits()
{
    ScriptedScope f;
    // Held calls stay unanswered until release(), which leaves the state suspended in the middle
    // of recording so that the busy flag can be looked at.
    f.repository.scripts.recordPopiaConsent.hold();
    ConsentScreenState state;
    state.setAgreed(true);
    // The task runs as far as the held call as soon as it is created, so busy can be checked on
    // the next line without running an event loop. The task is kept so that it can be finished
    // further down.
    auto accepting = state.doAccept();
    QVERIFY(state.actions()->busy());
    QVERIFY(!state.canAccept());
    // A second press while busy sends nothing more.
    runTask(state.doAccept());
    QCOMPARE(f.repository.scripts.recordPopiaConsent.calls(), 1);

    const Profile updated = consented(MockFixtures::mentee());
    // The fake does not change its current user when it answers, so the test does it by hand. It
    // happens before the release so that the signed-in profile already carries the consent when
    // the state resumes and moves on.
    f.repository.setCurrentUser(updated);
    f.repository.scripts.recordPopiaConsent.release(0, updated);
    runTask(std::move(accepting));
    QVERIFY(!state.actions()->busy());
    QCOMPARE(state.errorText(), QString());
    QCOMPARE(f.router->location(), QStringLiteral("/home"));
    QVERIFY(f.messages.shown.isEmpty());
}

// The last row is the same mentee as the first but managing an organisation, and it leads to that
// organisation's page instead of /home. So managing an organisation outweighs the mentee's usual
// destination.
void ConsentScreenTest::acceptedConsentLeadsToTheRolesPage_data()
{
    QTest::addColumn<QString>("personId");
    QTest::addColumn<bool>("managesOrg");
    QTest::addColumn<QString>("location");
    // Only the organisations list, which its organisation's page lies under, is beneath.
    QTest::addColumn<bool>("listBeneath");
    QTest::newRow("mentee") << MockFixtures::menteeId() << false << QStringLiteral("/home")
                            << false;
    QTest::newRow("mentor") << MockFixtures::mentorId() << false << QStringLiteral("/home")
                            << false;
    QTest::newRow("administrator")
        << MockFixtures::adminId() << false << QStringLiteral("/admin") << false;
    QTest::newRow("organisation admin")
        << MockFixtures::menteeId() << true << QStringLiteral("/organisations/") + kManagedOrgId
        << true;
}

void ConsentScreenTest::acceptedConsentLeadsToTheRolesPage()
{
    QFETCH(QString, personId);
    QFETCH(bool, managesOrg);
    QFETCH(QString, location);
    QFETCH(bool, listBeneath);
    DemoScope f(personId, managesOrg);
    QTRY_COMPARE(f.router->location(), QStringLiteral("/consent"));
    // Accepting has to wait until the session knows about the organisations. Started earlier, it
    // could choose the next page without them, and the organisation admin row would depend on
    // timing.
    QTRY_COMPARE(f.auth->managesOrganisations(), managesOrg);
    ConsentScreenState state;
    state.setAgreed(true);
    runTask(state.doAccept());
    QCOMPARE(state.errorText(), QString());
    // Reads the consent back from the demo backend, which shows that it was stored and not merely
    // that the page moved on.
    QVERIFY(f.repository->currentUser()->popiaConsentAt.has_value());
    QCOMPARE(f.router->location(), location);
    // Gone to, not pushed.
    QCOMPARE(f.router->canPop(), listBeneath);
}

// The unexpected row throws a plain std::runtime_error saying "disk full". The generic sentence is
// expected in its place, so the technical text must not reach the page.
void ConsentScreenTest::failureStaysOnThePageWithTheTickKept_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unexpected");
    QTest::newRow("offline") << kOffline << false;
    QTest::newRow("unexpected") << QStringLiteral(
        "Something unexpected happened. Please try again.")
                                << true;
}

void ConsentScreenTest::failureStaysOnThePageWithTheTickKept()
{
    QFETCH(QString, text);
    QFETCH(bool, unexpected);
    ScriptedScope f;
    if (unexpected)
        f.repository.scripts.recordPopiaConsent.failWith(std::runtime_error("disk full"));
    else
        f.repository.scripts.recordPopiaConsent.failWith(NeedsConnection(kOffline));
    ConsentScreenState state;
    state.setAgreed(true);
    runTask(state.doAccept());
    QCOMPARE(state.errorText(), text);
    QVERIFY(!state.actions()->busy());
    QVERIFY(state.agreed());
    // Accepting needs a ticked box and no work in progress. Both hold again after the failure, so
    // the person can retry without ticking anew.
    QVERIFY(state.canAccept());
    QCOMPARE(f.router->location(), QStringLiteral("/consent"));
    QVERIFY(f.messages.shown.isEmpty());

    // The next attempt clears the banner before it runs.
    f.repository.scripts.recordPopiaConsent.hold();
    // With the call held, the attempt stops between clearing the old error and getting its result,
    // the one moment at which an empty error text can be told apart from a new failure.
    auto again = state.doAccept();
    QCOMPARE(state.errorText(), QString());
    QVERIFY(state.actions()->busy());
    // The index counts held calls, not all calls: the earlier failed attempt was not held, so this
    // one is number 0.
    f.repository.scripts.recordPopiaConsent.releaseFailure(
        0, std::make_exception_ptr(NeedsConnection(kOffline)));
    runTask(std::move(again));
    QCOMPARE(state.errorText(), kOffline);
}

// A refused attempt must leave no trace: the count stays at 1 and the old error text stays too.
// The check for the tick therefore has to come before the error is cleared, or the banner would
// vanish without a new attempt being made.
void ConsentScreenTest::tryAgainActsOnlyWhileTheBoxIsTicked()
{
    ScriptedScope f;
    f.repository.scripts.recordPopiaConsent.failWith(NeedsConnection(kOffline));
    ConsentScreenState state;
    state.setAgreed(true);
    runTask(state.doAccept());
    QCOMPARE(f.repository.scripts.recordPopiaConsent.calls(), 1);

    state.setAgreed(false);
    QVERIFY(!state.canAccept());
    runTask(state.doAccept());
    QCOMPARE(f.repository.scripts.recordPopiaConsent.calls(), 1);
    QCOMPARE(state.errorText(), kOffline);
}

void ConsentScreenTest::answerAfterThePageWentChangesNothing()
{
    ScriptedScope f;
    f.repository.scripts.recordPopiaConsent.hold();
    auto state = std::make_unique<ConsentScreenState>();
    state->setAgreed(true);
    auto accepting = state->doAccept();
    // Destroys the state while its coroutine is still waiting for the repository. The task
    // outlives it, so the code after the wait must notice that the state is gone before it touches
    // a member or the router.
    state.reset();
    f.repository.scripts.recordPopiaConsent.release(0, consented(MockFixtures::mentee()));
    runTask(std::move(accepting));
    QCOMPARE(f.router->location(), QStringLiteral("/consent"));
}

// Runs over the demo backend because signing out has to really remove the current user. The whole
// location is compared, so a "from" query left on /login would fail the test.
void ConsentScreenTest::signingOutEndsOnTheSignInPageWithoutFrom()
{
    DemoScope f(MockFixtures::menteeId());
    QTRY_COMPARE(f.router->location(), QStringLiteral("/consent"));
    ConsentScreenState state;
    runTask(state.doSignOut());
    QVERIFY(!f.repository->currentUser());
    QCOMPARE(f.router->location(), QStringLiteral("/login"));
}

// A sign-out that fails is silent: no banner, no message and no move. The error text belongs to
// recording the consent.
void ConsentScreenTest::failedSignOutChangesNothing()
{
    ScriptedScope f;
    f.repository.scripts.signOut.failWith(RepositoryException(QStringLiteral("Server error.")));
    ConsentScreenState state;
    runTask(state.doSignOut());
    QCOMPARE(f.router->location(), QStringLiteral("/consent"));
    QCOMPARE(state.errorText(), QString());
    QVERIFY(f.messages.shown.isEmpty());
}

void ConsentScreenTest::signOutWaitsWhileBusy()
{
    ScriptedScope f;
    f.repository.scripts.recordPopiaConsent.hold();
    // Would let a sign-out succeed at once, so the count of 0 below comes from the busy check and
    // not from an unanswered call.
    f.repository.scripts.signOut.answer();
    ConsentScreenState state;
    state.setAgreed(true);
    auto accepting = state.doAccept();
    runTask(state.doSignOut());
    QCOMPARE(f.repository.scripts.signOut.calls(), 0);
    // Ends the held recording so that the accept task can run to its end before the scope is torn
    // down.
    f.repository.scripts.recordPopiaConsent.releaseFailure(
        0, std::make_exception_ptr(NeedsConnection(kOffline)));
    runTask(std::move(accepting));
}

// Busy covers both actions, while accepting() is true for recording the consent alone. The first
// half signs out and sees busy without accepting; the second half accepts and sees accepting() go
// up and come down again.
void ConsentScreenTest::signingOutHoldsThePageWithoutTheAcceptSpinner()
{
    ScriptedScope f;
    f.repository.scripts.signOut.hold();
    ConsentScreenState state;
    state.setAgreed(true);
    auto signingOut = state.doSignOut();
    QVERIFY(state.actions()->busy());
    QVERIFY(!state.accepting());
    // Nothing else starts meanwhile.
    runTask(state.doAccept());
    // Both presses return without sending anything, so the sign-out count stays at 1, the call
    // that is still held.
    runTask(state.doSignOut());
    QCOMPARE(f.repository.scripts.recordPopiaConsent.calls(), 0);
    QCOMPARE(f.repository.scripts.signOut.calls(), 1);
    f.repository.scripts.signOut.release(0);
    runTask(std::move(signingOut));
    // (The scripted user stays signed in, so the guard keeps this page.)
    QVERIFY(!state.actions()->busy());

    f.repository.scripts.recordPopiaConsent.hold();
    auto accepting = state.doAccept();
    QVERIFY(state.accepting());
    f.repository.scripts.recordPopiaConsent.releaseFailure(
        0, std::make_exception_ptr(NeedsConnection(kOffline)));
    runTask(std::move(accepting));
    QVERIFY(!state.accepting());
}

// Needs an event loop for the tasks but no window, so a core application is enough.
QTEST_GUILESS_MAIN(ConsentScreenTest)
#include "tst_consent_screen.moc"

// The two password-recovery pages' states without a window: asking for a reset link (what is
// sent, the confirmation that never tells whether an account exists, failures, the way back
// to the form) and choosing a new password (the recovery session, the two fields' messages,
// where a save leads, failures), over a scripted repository, the demo backend and the hosted
// backend's stand-in reached through a recovery link.
#include "screens/public/forgot_password_screen.h"
#include "screens/public/reset_password_screen.h"

#include "core/backend_choice.h"
#include "failures.h"
#include "support/fake_repository.h"
#include "support/hosted_conformance_subject.h"
#include "support/hosted_fixture.h"
#include "support/memory_session_store.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QJsonDocument>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// The expected texts are written out in full here, so a change of wording on a page fails the rows
// that compare with it.
const QString kInvalidEmail
    = QStringLiteral("Enter a valid email address, like name@students.velmar.ac.za.");
// Goes in as the text of a NeedsConnection failure and is expected back unchanged: the page shows
// the failure's own words.
const QString kOffline
    = QStringLiteral("This needs a connection. Connect to the internet and try again.");
// Belongs to the confirmation field. The rows that expect it expect no message on the password
// field.
const QString kMismatch = QStringLiteral("The two passwords do not match.");

// A visitor on `location` over the scripted repository.
struct ScriptedScope : ScreenScope
{
    // Starts at once, so a test scripts the repository's answers after the start, but before the
    // call that needs them.
    explicit ScriptedScope(const QString &location)
    {
        fakes(Fake::messages | Fake::dialogs | Fake::clock).on(location).start();
    }
    // As a member initialiser this runs before the constructor's body, so the repository exists by
    // the time start() is reached.
    FakeRepository &repository = own<FakeRepository>();
};

// The demo backend over the small fixture set (or the whole demo data set), on `location`.
struct DemoScope : ScreenScope
{
    // Leaves start() to the test, unlike ScriptedScope: a recovery link or a signed-in user has to
    // be in place before the scope starts.
    explicit DemoScope(const QString &location, bool wholeDataSet = false)
    {
        // own() hands back a reference and the member keeps its address; nothing in this struct
        // deletes it. The small set is people(), the whole one is built for defaultNow().
        repository = &own<MockTandrelRepository>(MockScenario::normal,
            wholeDataSet ? FixtureSet::build(defaultNow()) : MockFixtures::people(), mockOptions());
        fakes(Fake::messages | Fake::dialogs | Fake::clock).on(location);
    }
    MockTandrelRepository *repository = nullptr;
};

} // namespace

// The states are made without arguments and still reach the scope's repository and router, so each
// test sets up its scope before it makes a state. runTask() drives a send or save to its end;
// where a test has to look at the page midway, it holds the scripted call and keeps the task.
class PasswordRecoveryScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void refusedAddressShowsItsMessageAndSendsNothing_data();
    void refusedAddressShowsItsMessageAndSendsNothing();
    void linkIsAskedForTheTrimmedAddressAndNamesIt();
    void confirmationIsTheSameWithOrWithoutAnAccount_data();
    void confirmationIsTheSameWithOrWithoutAnAccount();
    void failedRequestKeepsTheFormWithItsText_data();
    void failedRequestKeepsTheFormWithItsText();
    void differentEmailReturnsToTheFilledForm();

    void formShowsOnlyWithARecoverySession();
    void refusedPasswordsShowTheirMessagesAndSendNothing_data();
    void refusedPasswordsShowTheirMessagesAndSendNothing();
    void savedPasswordLeadsHomeByRole_data();
    void savedPasswordLeadsHomeByRole();
    void failedSaveShowsItsTextAndReadsTheSessionAgain();
    void demoRecoveryLinkSetsTheNewPasswordOnce();
    void signedInWithoutRecoveryLinkSeesTheExpiredView();
    void hostedRecoveryLinkReachesTheFormAndSavesThePassword();
    void linksReplaceTheLocation();
};

void PasswordRecoveryScreensTest::initTestCase()
{
    // A proxy from the environment must not divert loopback traffic.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

// Three blanks get the message of an empty field, not that of a malformed address, so blanks are
// dropped before the check for emptiness. The row with two at signs shows that merely containing
// one is not enough.
void PasswordRecoveryScreensTest::refusedAddressShowsItsMessageAndSendsNothing_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << QStringLiteral("Enter your email address.");
    QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("Enter your email address.");
    QTest::newRow("no at sign") << QStringLiteral("lerato.example.org") << kInvalidEmail;
    QTest::newRow("two at signs") << QStringLiteral("le@rato@example.org") << kInvalidEmail;
}

// The error is read before and after the send, which pins the check to the send itself. A refused
// send ends normally: the repository sees no call and the page is not left busy.
void PasswordRecoveryScreensTest::refusedAddressShowsItsMessageAndSendsNothing()
{
    QFETCH(QString, email);
    QFETCH(QString, message);
    ScriptedScope f(QStringLiteral("/forgot-password"));
    ForgotPasswordScreenState state;
    state.setEmail(email);
    QCOMPARE(state.emailError(), QString()); // nothing is checked while typing
    runTask(state.doSend());
    QCOMPARE(state.emailError(), message);
    QCOMPARE(f.repository.scripts.sendPasswordReset.calls(), 0);
    QVERIFY(!state.sent());
    QVERIFY(!state.actions()->busy());
}

// Follows one send through its three stages: waiting, pressed again while waiting, and answered.
void PasswordRecoveryScreensTest::linkIsAskedForTheTrimmedAddressAndNamesIt()
{
    ScriptedScope f(QStringLiteral("/forgot-password"));
    // Holding the call keeps the send unfinished until release(), which gives the test time to
    // look at the busy page.
    f.repository.scripts.sendPasswordReset.hold();
    ForgotPasswordScreenState state;
    state.setEmail(QStringLiteral("  lerato@students.velmar.ac.za "));
    // The send runs up to the held call before anything waits for it, so busy() is already true on
    // the next line. The task is kept because it has to be run to its end after the release.
    auto task = state.doSend();
    QVERIFY(state.actions()->busy());
    QVERIFY(!state.sent());
    runTask(state.doSend()); // a second press while busy is ignored
    QCOMPARE(f.repository.scripts.sendPasswordReset.calls(), 1);
    // Two blanks before the address and one after it were typed; none of them reaches the
    // repository.
    QCOMPARE(f.repository.scripts.sendPasswordReset.arguments(),
        QStringList { QStringLiteral("lerato@students.velmar.ac.za") });
    f.repository.scripts.sendPasswordReset.release(0);
    runTask(std::move(task));
    QVERIFY(!state.actions()->busy());
    QVERIFY(state.sent());
    QCOMPARE(state.sentTo(), QStringLiteral("lerato@students.velmar.ac.za"));
    // The text names the trimmed address, and says "if" because the page must not tell whether the
    // account exists.
    QCOMPARE(state.confirmationText(),
        QStringLiteral("If an account exists for lerato@students.velmar.ac.za, a link to reset "
                       "your password is on its way."));
    // The confirmation takes the form's place on the same page, so the location stays as it was.
    QCOMPARE(f.router->location(), QStringLiteral("/forgot-password"));
}

void PasswordRecoveryScreensTest::confirmationIsTheSameWithOrWithoutAnAccount_data()
{
    QTest::addColumn<QString>("email");
    // The address is looked up in the fixtures rather than repeated here, so the row stays right
    // when the fixture's address changes.
    QString known;
    for (const Profile &p : MockFixtures::people().profiles)
        if (p.id == MockFixtures::menteeId()) known = p.email.value_or(QString());
    // An empty address would be refused by the form before reaching the backend, and the row would
    // then say nothing about known accounts.
    QVERIFY(!known.isEmpty());
    QTest::newRow("an account's address") << known;
    QTest::newRow("no account") << QStringLiteral("nobody.here@example.org");
}

// Runs over the demo backend, which holds real fixture accounts, so the two rows differ in what
// the backend knows and must not differ in what the page shows.
void PasswordRecoveryScreensTest::confirmationIsTheSameWithOrWithoutAnAccount()
{
    QFETCH(QString, email);
    DemoScope f(QStringLiteral("/forgot-password"));
    f.start();
    ForgotPasswordScreenState state;
    state.setEmail(email);
    runTask(state.doSend());
    QCOMPARE(state.errorText(), QString());
    QVERIFY(state.sent());
    // The expected text is built from the row's address alone: any other difference between a
    // known and an unknown address would give away which accounts exist.
    QCOMPARE(state.confirmationText(),
        QStringLiteral("If an account exists for ") + email
            + QStringLiteral(", a link to reset your password is on its way."));
}

// Lets a test data column carry an exception_ptr. The macro has to stand at global scope, outside
// the unnamed namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(std::exception_ptr)

void PasswordRecoveryScreensTest::failedRequestKeepsTheFormWithItsText_data()
{
    // An exception_ptr keeps the exception's real type, so a row can choose both the kind of
    // failure and its text.
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("offline") << std::make_exception_ptr(NeedsConnection(kOffline)) << kOffline;
    // A refusal's own text is written for the person and is shown as it is.
    QTest::newRow("too many requests")
        << std::make_exception_ptr(RuleViolation(Refusal::notDone,
               QStringLiteral("Too many requests. Wait a "
                              "minute and try again.")))
        << QStringLiteral("Too many requests. Wait a minute and try again.");
    // "boom" must not appear on the page: an exception of an unforeseen type is replaced by a
    // general text.
    QTest::newRow("anything else")
        << std::make_exception_ptr(std::runtime_error("boom"))
        << QStringLiteral("Something unexpected happened. Please try again.");
}

// Makes two attempts with one state: the first fails and must leave the form as it was, the second
// must succeed from there without the address being typed again.
void PasswordRecoveryScreensTest::failedRequestKeepsTheFormWithItsText()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, text);
    ScriptedScope f(QStringLiteral("/forgot-password"));
    f.repository.scripts.sendPasswordReset.fail(failure);
    ForgotPasswordScreenState state;
    state.setEmail(QStringLiteral("lerato@example.org"));
    // The failure does not come out of the task. The send catches it and turns it into
    // errorText().
    runTask(state.doSend());
    QCOMPARE(state.errorText(), text);
    QVERIFY(!state.sent());
    QVERIFY(!state.actions()->busy());
    QCOMPARE(state.email(), QStringLiteral("lerato@example.org"));

    // The next attempt clears the old text before it runs.
    f.repository.scripts.sendPasswordReset.hold();
    auto task = state.doSend();
    // Read while the second call is still held, so the text was cleared by the start of the
    // attempt and not by its success.
    QCOMPARE(state.errorText(), QString());
    f.repository.scripts.sendPasswordReset.release(0);
    runTask(std::move(task));
    QVERIFY(state.sent());
}

void PasswordRecoveryScreensTest::differentEmailReturnsToTheFilledForm()
{
    ScriptedScope f(QStringLiteral("/forgot-password"));
    f.repository.scripts.sendPasswordReset.answer();
    ForgotPasswordScreenState state;
    // Watches from before the address is typed, so a signal sent by typing would be counted too.
    QSignalSpy sentChanges(&state, &ForgotPasswordScreenState::sentToChanged);
    state.setEmail(QStringLiteral(" lerato@example.org"));
    runTask(state.doSend());
    QVERIFY(state.sent());
    state.useDifferentEmail();
    QVERIFY(!state.sent());
    // One change when the link was sent and one when the form came back; typing the address adds
    // none.
    QCOMPARE(sentChanges.size(), 2);
    // The leading blank is still there. Trimming applies to what is sent, while the field keeps
    // what was typed.
    QCOMPARE(state.email(), QStringLiteral(" lerato@example.org"));
    QCOMPARE(state.errorText(), QString());
    QCOMPARE(state.emailError(), QString());
}

// The page may open before the recovery session exists, so the state has to follow the repository
// instead of reading it once when it is made.
void PasswordRecoveryScreensTest::formShowsOnlyWithARecoverySession()
{
    ScriptedScope f(QStringLiteral("/reset-password"));
    ResetPasswordScreenState state;
    QVERIFY(!state.hasRecoverySession());
    QSignalSpy changes(&state, &ResetPasswordScreenState::recoverySessionChanged);
    // The recovery sign-in arrives while the page is open.
    f.repository.setRecoverySession(true);
    // The session is set before the announcement because the announcement is what makes the state
    // look again. In the other order it would find no recovery session.
    f.repository.announce(MockFixtures::mentee());
    // How often the signal comes is left open here; what counts is that it came at all.
    QVERIFY(changes.size() >= 1);
    QVERIFY(state.hasRecoverySession());
    // Signing in must not carry the person off to their home page before they have chosen a
    // password.
    QCOMPARE(f.router->location(), QStringLiteral("/reset-password"));
}

void PasswordRecoveryScreensTest::refusedPasswordsShowTheirMessagesAndSendNothing_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("passwordError");
    QTest::addColumn<QString>("confirmationError");
    // Two empty fields are equal, so there is no mismatch to report and the password's message
    // stands alone.
    QTest::newRow("both empty") << QString() << QString() << QStringLiteral("Choose a password.")
                                << QString();
    // One character short of the eight required. Both fields are the same, so the length is the
    // one thing wrong.
    QTest::newRow("seven characters") << QStringLiteral("abc1234") << QStringLiteral("abc1234")
                                      << QStringLiteral("Use at least 8 characters.") << QString();
    // Blanks count as typed: eight with the blank, and the blank is part of the password.
    QTest::newRow("seven and a blank is long enough, confirmation lacks it")
        << QStringLiteral("abc1234 ") << QStringLiteral("abc1234") << QString() << kMismatch;
    // The confirmation is compared as typed too: one extra blank at its end makes it a different
    // password.
    QTest::newRow("confirmation with a trailing blank")
        << QStringLiteral("correct horse") << QStringLiteral("correct horse ") << QString()
        << kMismatch;
    // An empty confirmation has no message of its own; it counts as a mismatch.
    QTest::newRow("confirmation empty")
        << QStringLiteral("correct horse") << QString() << QString() << kMismatch;
}

void PasswordRecoveryScreensTest::refusedPasswordsShowTheirMessagesAndSendNothing()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, passwordError);
    QFETCH(QString, confirmationError);
    ScriptedScope f(QStringLiteral("/reset-password"));
    // With a recovery session in place, a refusal can be put down to the fields and not to an
    // expired link.
    f.repository.setRecoverySession(true);
    ResetPasswordScreenState state;
    state.setPassword(password);
    state.setConfirmation(confirmation);
    runTask(state.doSave());
    QCOMPARE(state.passwordError(), passwordError);
    QCOMPARE(state.confirmationError(), confirmationError);
    QCOMPARE(f.repository.scripts.updatePassword.calls(), 0);
}

void PasswordRecoveryScreensTest::savedPasswordLeadsHomeByRole_data()
{
    QTest::addColumn<Profile>("profile");
    QTest::addColumn<bool>("managesOrg");
    QTest::addColumn<QString>("location");
    QTest::newRow("mentee") << MockFixtures::mentee() << false << QStringLiteral("/home");
    QTest::newRow("mentor") << MockFixtures::mentor() << false << QStringLiteral("/home");
    QTest::newRow("administrator") << MockFixtures::admin() << false << QStringLiteral("/admin");
    // Uses the same profile as the first row, so the managed organisation alone changes the
    // destination from "/home" to the organisation's page.
    QTest::newRow("organisation admin")
        << MockFixtures::mentee() << true << QStringLiteral("/organisations/org-1");
}

// The destination depends on the profile and on the organisations the person manages, so both must
// be known to the app before the save.
void PasswordRecoveryScreensTest::savedPasswordLeadsHomeByRole()
{
    QFETCH(Profile, profile);
    QFETCH(bool, managesOrg);
    QFETCH(QString, location);
    ScriptedScope f(QStringLiteral("/reset-password"));
    QList<Organisation> managed;
    if (managesOrg)
        managed.append(Organisation { .id = QStringLiteral("org-1"),
            .name = QStringLiteral("Velmar Bursaries"),
            .slug = QStringLiteral("velmar-bursaries"),
            .contactEmail = QStringLiteral("bursaries@example.org") });
    // Scripted before announce(), since announcing the user is what sets off the look-up of their
    // organisations.
    f.repository.scripts.myOrganisations.answer(managed);
    f.repository.setRecoverySession(true);
    f.repository.announce(profile);
    // Waits for that look-up to arrive. Saving earlier in the organisation row could still lead to
    // "/home".
    QTRY_COMPARE(f.auth->managesOrganisations(), managesOrg);
    f.repository.scripts.updatePassword.answer(profile);
    ResetPasswordScreenState state;
    // Ten characters with a blank at each end. They must reach the repository untouched, unlike an
    // email address, which is trimmed.
    state.setPassword(QStringLiteral(" new pass "));
    state.setConfirmation(QStringLiteral(" new pass "));
    runTask(state.doSave());
    QCOMPARE(f.repository.scripts.updatePassword.arguments(),
        QStringList { QStringLiteral(" new pass ") });
    QCOMPARE(state.errorText(), QString());
    // Compared without waiting: the move to the new location is part of the save.
    QCOMPARE(f.router->location(), location);
}

// A failed save is also a reason to ask the repository again whether the link still holds, because
// nothing else may have reported its end.
void PasswordRecoveryScreensTest::failedSaveShowsItsTextAndReadsTheSessionAgain()
{
    ScriptedScope f(QStringLiteral("/reset-password"));
    f.repository.setRecoverySession(true);
    f.repository.announce(MockFixtures::mentee());
    const QString expired = QStringLiteral("This link has expired. Ask for a new one.");
    f.repository.scripts.updatePassword.hold();
    ResetPasswordScreenState state;
    // Made after the announcement above, so what it counts comes from the save.
    QSignalSpy changes(&state, &ResetPasswordScreenState::recoverySessionChanged);
    state.setPassword(QStringLiteral("correct horse"));
    state.setConfirmation(QStringLiteral("correct horse"));
    auto task = state.doSave();
    QVERIFY(state.actions()->busy());
    // The link went stale meanwhile, without any announcement.
    f.repository.setRecoverySession(false);
    // By now the session is gone but the state has not been told; the failure is its one cue to
    // read the session again.
    f.repository.scripts.updatePassword.releaseFailure(
        0, std::make_exception_ptr(AuthFailure(expired)));
    runTask(std::move(task));
    QCOMPARE(state.errorText(), expired);
    QVERIFY(!state.actions()->busy());
    // Exactly one signal, and with no announcement in between it can come only from the failed
    // save.
    QCOMPARE(changes.size(), 1);
    QVERIFY(!state.hasRecoverySession());
    QCOMPARE(f.router->location(), QStringLiteral("/reset-password"));
}

void PasswordRecoveryScreensTest::demoRecoveryLinkSetsTheNewPasswordOnce()
{
    DemoScope f(QStringLiteral("/reset-password"), true);
    // Comes before start(), so the app starts with the recovery session already there.
    f.repository->simulateRecoveryLink();
    f.start();
    // The recovering user is signed in, and even so must stay on this page rather than be sent on.
    QTRY_COMPARE(f.router->location(), QStringLiteral("/reset-password"));
    ResetPasswordScreenState state;
    QVERIFY(state.hasRecoverySession());
    state.setPassword(QStringLiteral("a brand new one"));
    state.setConfirmation(QStringLiteral("a brand new one"));
    runTask(state.doSave());
    QCOMPARE(state.errorText(), QString());
    // The demo's recovering mentee has not consented yet: the guard takes "/home" on.
    QTRY_COMPARE(f.router->location(), QStringLiteral("/consent"));
    // The link is used up.
    QVERIFY(!f.repository->hasRecoverySession());
}

// Being signed in and holding a recovery session are two different things: the page opens, but it
// must not offer the form.
void PasswordRecoveryScreensTest::signedInWithoutRecoveryLinkSeesTheExpiredView()
{
    DemoScope f(QStringLiteral("/reset-password"));
    f.signedIn(MockFixtures::menteeId()).start();
    QTRY_COMPARE(f.router->location(), QStringLiteral("/reset-password"));
    ResetPasswordScreenState state;
    // An ordinary session is no licence to set a new password.
    QVERIFY(!state.hasRecoverySession());
    // The save is tried although the form would not be shown, to prove that the refusal does not
    // rest on the view alone.
    state.setPassword(QStringLiteral("a brand new one"));
    state.setConfirmation(QStringLiteral("a brand new one"));
    runTask(state.doSave());
    QCOMPARE(state.errorText(), QStringLiteral("This link has expired. Ask for a new one."));
    QCOMPARE(f.router->location(), QStringLiteral("/reset-password"));
}

// Goes the whole way over HTTP: the link's code is exchanged for a session, the user's profile is
// read, the form saves, and the requests that arrived are checked at the end.
void PasswordRecoveryScreensTest::hostedRecoveryLinkReachesTheFormAndSavesThePassword()
{
    HostedStandIn standIn;
    // Set before the repository is made: the settings below carry neither the address nor the key.
    qputenv("TANDREL_SUPABASE_URL", standIn.url().toString().toUtf8());
    qputenv("TANDREL_SUPABASE_ANON_KEY", kStandInAnonKey.toUtf8());
    QTemporaryDir home;
    FixedClock clock { Instant::fromUtc(2024, 3, 1, 10) };
    // Lives outside the repository and is declared before it, because the store factory below
    // refers to it for as long as the repository may ask.
    MemorySessionStore kept;
    // The verifier the reset request kept when the link was asked for.
    kept.entries[SessionStore::Entry::PkceVerifier] = QJsonDocument(
        QJsonObject { { "verifier", "v3r1f13r-kept-by-the-reset-request-000000000000" },
            { "recovery", true } }).toJson(QJsonDocument::Compact);
    const QString menteeId = HostedSubject::personaId(Persona::mentee);
    // Whole seconds since 1970, one hour ahead of the fixed clock: 10:00 UTC on 1 March 2024 is
    // 1709287200, so the session ends at 1709290800. Reckoned from the same clock the repository
    // gets, it cannot look expired however late the test is run.
    const qint64 expiresAt = clock.now().micros() / Instant::kMicrosPerSecond + 3600;
    const QJsonObject user
        = HostedSubject::authUser(menteeId, HostedSubject::personaEmail(Persona::mentee));
    // Answers the exchange of the link's code for a session. The reply is good for one request, as
    // a code is spent by its first use.
    standIn
        .on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(200,
                HostedFixture::sessionJson(QStringLiteral("recovery-access"),
                    QStringLiteral("recovery-refresh"), expiresAt, user)))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("pkce"))
        .times(1);
    // The filter on the id ties the reply to the user named in the session, so asking for any
    // other profile does not match it.
    standIn
        .on("GET", QStringLiteral("/rest/v1/profiles"),
            StandInReply::json(200, QJsonArray { HostedSubject::personaRow(Persona::mentee) }))
        .withQuery(QStringLiteral("id"), QStringLiteral("eq.") + menteeId);
    standIn.on("PUT", QStringLiteral("/auth/v1/user"), StandInReply::json(200, user));

    BackendSettings settings;
    settings.clock = &clock;
    // Each store the factory makes is a new object over the same kept entries, which is how the
    // verifier above reaches the repository.
    settings.sessionStore = [&kept] { return std::make_unique<KeptSessionStore>(kept); };
    settings.cacheDirectory = home.path() + QStringLiteral("/support/");
    SupabaseTimings timings;
    timings.requestTimeout = 2000ms;
    timings.refreshTick = 3600s;
    settings.hostedTimings = timings;
    // The code stands for the one that a recovery link carries. The exchange is part of making the
    // repository, so the session exists when this returns.
    StartupRepository startup
        = runTask(createHostedRepository(QStringLiteral("4e1c7b2a-code"), settings));
    QCOMPARE(startup.message, std::nullopt);

    {
        // The inner block ends the scope and the state before the repository they were built over.
        ScreenScope scope;
        scope.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::dialogs)
            .over(*startup.repository)
            .on(QStringLiteral("/reset-password"))
            .start();
        // The organisations look-up of the restored user.
        QTRY_VERIFY(scope.auth->loadedForUserId() == startup.repository->currentUser()->id);
        QCOMPARE(scope.router->location(), QStringLiteral("/reset-password"));

        ResetPasswordScreenState state;
        QVERIFY(state.hasRecoverySession());
        // Quotes, a plus sign and blanks would show up any mistake in encoding the password for
        // the request.
        state.setPassword(QStringLiteral("n3w \"pass\" + more"));
        state.setConfirmation(QStringLiteral("n3w \"pass\" + more"));
        runTask(state.doSave());
        QCOMPARE(state.errorText(), QString());
        QTRY_COMPARE(scope.router->location(), QStringLiteral("/home"));
        QVERIFY(!startup.repository->hasRecoverySession());
        scope.dispose();
    }

    QList<StandInRequest> changes;
    for (const StandInRequest &request : standIn.requests())
        if (request.method == "PUT" && request.path == QStringLiteral("/auth/v1/user"))
            changes << request;
    QCOMPARE(changes.size(), 1);
    // The token is the one handed out for the link's code, so the change was made with the
    // recovery session.
    QCOMPARE(changes.first().header("authorization"), QByteArray("Bearer recovery-access"));
    // Compares the whole body: the password arrives exactly as typed, and no other field is sent
    // with it.
    QCOMPARE(changes.first().jsonObject(),
        (QJsonObject { { QStringLiteral("password"), QStringLiteral("n3w \"pass\" + more") } }));
    // The environment belongs to the process, so leaving these set would let them reach the tests
    // that run after this one.
    qunsetenv("TANDREL_SUPABASE_URL");
    qunsetenv("TANDREL_SUPABASE_ANON_KEY");
}

// Walks from page to page with both states over one router. Each link takes the place of the
// current location, so there is no entry to go back to.
void PasswordRecoveryScreensTest::linksReplaceTheLocation()
{
    ScriptedScope f(QStringLiteral("/reset-password"));
    ResetPasswordScreenState reset;
    reset.forgotPassword();
    QCOMPARE(f.router->location(), QStringLiteral("/forgot-password"));
    QVERIFY(!f.router->canPop());
    ForgotPasswordScreenState forgot;
    forgot.backToSignIn();
    QCOMPARE(f.router->location(), QStringLiteral("/login"));
    // Pressed when the location is already "/login": it stays there, and nothing is stacked on top
    // of it.
    reset.backToSignIn();
    QCOMPARE(f.router->location(), QStringLiteral("/login"));
    QVERIFY(!f.router->canPop());
}

// Runs on a QCoreApplication without the GUI, so code tested here must not need a window, a font
// or an image on screen.
QTEST_GUILESS_MAIN(PasswordRecoveryScreensTest)
#include "tst_password_recovery_screens.moc"

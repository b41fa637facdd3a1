// The sign-in page's state without a window: the form's messages and what is sent, the busy
// flag and the failure text around a sign-in, the hidden password, the page's links, and
// where the router takes a user after signing in over the demo backend.
#include "mock/mock_tandrel_repository.h"
#include "screens/public/login_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <memory>
#include <stdexcept>

namespace {

// Shared by the first form test and the table of invalid forms, so a change of wording is made
// once.
const QString kInvalidEmail
    = QStringLiteral("Enter a valid email address, like name@students.velmar.ac.za.");

// Notes what each sign-in was given before answering as scripted.
class SignInRecorder : public FakeRepository
{
public:
    // One call's arguments, kept exactly as the repository received them.
    struct Attempt
    {
        QString email;
        QString password;
    };
    // Grows by one entry per call, in call order, whatever the scripted outcome is.
    QList<Attempt> attempts;

    // A plain function that returns the base's task, not a coroutine itself, so the attempt is
    // noted at the call, even if the answer is held back or fails.
    QCoro::Task<Profile> signIn(QString email, QString password) override
    {
        attempts.append({ email, password });
        return FakeRepository::signIn(email, password);
    }
};

// A signed-out visitor on the sign-in page, over the scripted repository.
struct SignedOutScope : ScreenScope
{
    // The time, the fakes and the location are all set before start(), which comes last.
    SignedOutScope()
    {
        at(Instant::fromUtc(2026, 1, 6, 9, 30))
            .fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .on(QStringLiteral("/login"))
            .start();
    }

    // A default member initialiser runs before the constructor body, so the recorder is already in
    // place when start() is called.
    SignInRecorder &repository = own<SignInRecorder>();
};

// The demo backend over the small fixture set, nobody signed in, the router at `location`.
struct DemoScope : ScreenScope
{
    // Prepares the data first, then builds the repository from it, and only then starts the scope
    // at the given location.
    explicit DemoScope(const QString &location, bool menteeConsented = true)
    {
        FixtureSet data = MockFixtures::people();
        // Only the mentee loses the consent date; the other profiles keep theirs. This has to
        // happen before the set is moved into the repository below.
        if (!menteeConsented)
            for (Profile &p : data.profiles)
                if (p.id == MockFixtures::menteeId()) p.popiaConsentAt.reset();
        at(Instant::fromUtc(2026, 1, 6, 9, 30));
        repository
            = &own<MockTandrelRepository>(MockScenario::normal, std::move(data), mockOptions());
        fakes(Fake::messages | Fake::dialogs | Fake::clock).on(location).start();
    }

    // A pointer, not a reference, because the repository is built in the constructor body from
    // data prepared there.
    MockTandrelRepository *repository = nullptr;
};

// Fills in the fields without checking them; the checks run in doSignIn(). The state is on the
// heap so that a test can destroy it in the middle of a sign-in. Callers create their scope first,
// so the state is destroyed before the scope.
std::unique_ptr<LoginScreenState> filledForm(const QString &email, const QString &password)
{
    auto state = std::make_unique<LoginScreenState>();
    state->setEmail(email);
    state->setPassword(password);
    return state;
}

} // namespace

// Lets a failure of any exception type be a table column.
Q_DECLARE_METATYPE(std::exception_ptr)

class LoginScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formIsCheckedOnlyWhenSignInRuns();
    void invalidFormShowsMessagesAndSendsNothing_data();
    void invalidFormShowsMessagesAndSendsNothing();
    void addressIsTrimmedAndPasswordSentAsTyped_data();
    void addressIsTrimmedAndPasswordSentAsTyped();
    void busyWhileSigningInThenTheFailureStands();
    void failureTexts_data();
    void failureTexts();
    void nextAttemptClearsTheOldFailureBeforeItRuns();
    void pressWhileBusyIsIgnored();
    void successLeavesTheLocationToTheRouter();
    void answerAfterThePageWentChangesNothing();
    void passwordToggleFlipsDotsIconAndTooltip();
    void linksReplaceTheLocation_data();
    void linksReplaceTheLocation();

    void signedInUserEndsWhereTheGuardSends_data();
    void signedInUserEndsWhereTheGuardSends();
};

// Both fields are wrong from the start, yet the messages stay empty until doSignIn() runs.
void LoginScreenTest::formIsCheckedOnlyWhenSignInRuns()
{
    SignedOutScope f;
    LoginScreenState state;
    state.setEmail(QStringLiteral("not an address"));
    state.setPassword(QString());
    QCOMPARE(state.emailError(), QString());
    QCOMPARE(state.passwordError(), QString());

    runTask(state.doSignIn());
    QCOMPARE(state.emailError(), kInvalidEmail);
    QCOMPARE(state.passwordError(), QStringLiteral("Enter your password."));
    // Typing a fix leaves the message until the next press.
    state.setEmail(QStringLiteral("lerato@students.velmar.ac.za"));
    QCOMPARE(state.emailError(), kInvalidEmail);
}

// The last two columns are the expected messages, where an empty string means that the field is
// accepted.
void LoginScreenTest::invalidFormShowsMessagesAndSendsNothing_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("emailError");
    QTest::addColumn<QString>("passwordError");
    const QString enterEmail = QStringLiteral("Enter your email address.");
    const QString enterPassword = QStringLiteral("Enter your password.");
    QTest::newRow("both empty") << QString() << QString() << enterEmail << enterPassword;
    // Three blanks count as an empty address, so the visitor is asked for one instead of being
    // told that it is invalid.
    QTest::newRow("blank address")
        << QStringLiteral("   ") << QStringLiteral("secret12") << enterEmail << QString();
    QTest::newRow("no at sign") << QStringLiteral("lerato.example.org")
                                << QStringLiteral("secret12") << kInvalidEmail << QString();
    // An at sign alone is not enough: lerato@example is refused because its domain has no point.
    QTest::newRow("no point in the domain")
        << QStringLiteral("lerato@example") << QStringLiteral("secret12") << kInvalidEmail
        << QString();
    QTest::newRow("empty password")
        << QStringLiteral("lerato@example.org") << QString() << QString() << enterPassword;
}

// The sign-in is scripted to hold, so a form that slipped through would wait for an answer instead
// of finishing. The call count of 0 shows that the repository was never asked.
void LoginScreenTest::invalidFormShowsMessagesAndSendsNothing()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, emailError);
    QFETCH(QString, passwordError);
    SignedOutScope f;
    f.repository.scripts.signIn.hold();
    const auto state = filledForm(email, password);

    runTask(state->doSignIn());
    QCOMPARE(state->emailError(), emailError);
    QCOMPARE(state->passwordError(), passwordError);
    QCOMPARE(f.repository.scripts.signIn.calls(), 0);
    // A refused form leaves the page ready for the next press, and its messages stay at the
    // fields, not in the general failure text.
    QVERIFY(!state->actions()->busy());
    QCOMPARE(state->errorText(), QString());
}

void LoginScreenTest::addressIsTrimmedAndPasswordSentAsTyped_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("sentEmail");
    // The address loses its two leading blanks and the trailing blank and tab, while " secret pass
    // " keeps its outer blanks.
    QTest::newRow("blanks around both")
        << QStringLiteral("  lerato@example.org \t") << QStringLiteral(" secret pass ")
        << QStringLiteral("lerato@example.org");
    // Only emptiness is checked here; the backend judges the length.
    QTest::newRow("one-character password")
        << QStringLiteral("lerato@example.org") << QStringLiteral("x")
        << QStringLiteral("lerato@example.org");
}

// Reads the recorder's attempts, since the arguments matter here and not just the number of calls.
// The password needs no expected column: it has to equal what was typed.
void LoginScreenTest::addressIsTrimmedAndPasswordSentAsTyped()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, sentEmail);
    SignedOutScope f;
    f.repository.scripts.signIn.answer(MockFixtures::mentee());
    const auto state = filledForm(email, password);

    runTask(state->doSignIn());
    // QCOMPARE leaves the test when it fails, so first() below is not reached with an empty list.
    QCOMPARE(f.repository.attempts.size(), 1);
    QCOMPARE(f.repository.attempts.first().email, sentEmail);
    QCOMPARE(f.repository.attempts.first().password, password);
    QCOMPARE(state->emailError(), QString());
    QCOMPARE(state->passwordError(), QString());
}

// Starts the sign-in without waiting for it, looks at the page while the answer is held, then
// releases a failure and looks again.
void LoginScreenTest::busyWhileSigningInThenTheFailureStands()
{
    SignedOutScope f;
    f.repository.scripts.signIn.hold();
    const auto state = filledForm(QStringLiteral("lerato@example.org"), QStringLiteral("wrong"));

    // The task runs up to the held answer before the call returns, so busy can be checked on the
    // next line without turning the event loop.
    auto signingIn = state->doSignIn();
    QVERIFY(state->actions()->busy());
    QCOMPARE(state->errorText(), QString());
    f.repository.scripts.signIn.releaseFailure(
        0, std::make_exception_ptr(AuthFailure(QStringLiteral("Invalid email or password."))));
    // Runs the released task to its end; the checks below describe the page after the failure.
    runTask(std::move(signingIn));

    QVERIFY(!state->actions()->busy());
    QCOMPARE(state->errorText(), QStringLiteral("Invalid email or password."));
    // The fields keep what was typed.
    QCOMPARE(state->email(), QStringLiteral("lerato@example.org"));
    QCOMPARE(state->password(), QStringLiteral("wrong"));
    // The failure is shown on the page alone: no message appears and the router stays where it
    // was.
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.router->location(), QStringLiteral("/login"));
}

void LoginScreenTest::failureTexts_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("text");
    const QString suspended
        = QStringLiteral("This account is suspended. Contact Quorvane for help.");
    // The app's own failure types carry text meant for the user, which the page shows unchanged.
    QTest::newRow("suspended") << std::make_exception_ptr(AuthFailure(suspended)) << suspended;
    const QString unreachable
        = QStringLiteral("We could not reach Tandrel. Check your connection and try again.");
    QTest::newRow("unreachable") << std::make_exception_ptr(ConnectionFailure(unreachable))
                                 << unreachable;
    const QString offline
        = QStringLiteral("This needs a connection. Connect to the internet and try again.");
    QTest::newRow("offline") << std::make_exception_ptr(NeedsConnection(offline)) << offline;
    // Any other exception gets a general sentence, so internal text such as "boom" does not reach
    // the page.
    QTest::newRow("unexpected") << std::make_exception_ptr(std::runtime_error(
        "boom")) << QStringLiteral("Something unexpected happened. Please try again.");
}

// Besides the text, each failure has to end the busy state, or the visitor could not try again.
void LoginScreenTest::failureTexts()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, text);
    SignedOutScope f;
    f.repository.scripts.signIn.fail(failure);
    const auto state = filledForm(QStringLiteral("lerato@example.org"), QStringLiteral("secret12"));

    runTask(state->doSignIn());
    QCOMPARE(state->errorText(), text);
    QVERIFY(!state->actions()->busy());
}

// Two sign-ins on one state: the first fails at once, the second is held so that the moment
// between the press and the answer can be seen.
void LoginScreenTest::nextAttemptClearsTheOldFailureBeforeItRuns()
{
    SignedOutScope f;
    f.repository.scripts.signIn.failWith(AuthFailure(QStringLiteral("Invalid email or password.")));
    const auto state = filledForm(QStringLiteral("lerato@example.org"), QStringLiteral("wrong"));
    runTask(state->doSignIn());
    QCOMPARE(state->errorText(), QStringLiteral("Invalid email or password."));

    // Replaces the failing script, so only the second attempt waits.
    f.repository.scripts.signIn.hold();
    auto again = state->doSignIn();
    // The old text is already gone while the new answer is pending, not just once it arrives.
    QCOMPARE(state->errorText(), QString());
    QVERIFY(state->actions()->busy());
    // Index 0 refers to the held call, although an earlier call has already failed.
    f.repository.scripts.signIn.release(0, MockFixtures::mentee());
    runTask(std::move(again));
    QCOMPARE(state->errorText(), QString());
    // Success leaves the page busy, unlike a failure, which clears the flag.
    QVERIFY(state->actions()->busy());
}

// Checks two times at which a press must be ignored: while an answer is pending, and after a
// success while the page is still there.
void LoginScreenTest::pressWhileBusyIsIgnored()
{
    SignedOutScope f;
    f.repository.scripts.signIn.hold();
    const auto state = filledForm(QStringLiteral("lerato@example.org"), QStringLiteral("secret12"));
    auto first = state->doSignIn();
    // Ends although the first sign-in is still held, because an ignored press never gets as far as
    // the repository.
    runTask(state->doSignIn());
    QCOMPARE(f.repository.scripts.signIn.calls(), 1);
    f.repository.scripts.signIn.release(0, MockFixtures::mentee());
    runTask(std::move(first));
    // Signed in, the page still waits for the router: presses stay ignored.
    QVERIFY(state->actions()->busy());
    runTask(state->doSignIn());
    QCOMPARE(f.repository.scripts.signIn.calls(), 1);
}

// The scripted answer returns a profile but announces no signed-in user, so any change of location
// could come only from the page.
void LoginScreenTest::successLeavesTheLocationToTheRouter()
{
    SignedOutScope f;
    // Signed in, but nothing announced: the page itself must not move.
    f.repository.scripts.signIn.answer(MockFixtures::mentee());
    const auto state = filledForm(QStringLiteral("lerato@example.org"), QStringLiteral("secret12"));
    runTask(state->doSignIn());
    QCOMPARE(f.router->location(), QStringLiteral("/login"));
    QCOMPARE(state->errorText(), QString());
    // Busy until the page goes, so it never looks idle while the move is pending.
    QVERIFY(state->actions()->busy());
    QVERIFY(f.messages.shown.isEmpty());
}

// A sign-in can outlive its page. The task is still owned here after the state is destroyed, and
// when it resumes it must not touch the state's busy flag or failure text.
void LoginScreenTest::answerAfterThePageWentChangesNothing()
{
    SignedOutScope f;
    f.repository.scripts.signIn.hold();
    auto state = filledForm(QStringLiteral("lerato@example.org"), QStringLiteral("secret12"));
    auto signingIn = state->doSignIn();
    // Destroys the page state while its task is suspended at the held answer.
    state.reset();
    // A failure is the harder case, since on a living page it would set the text and clear busy.
    f.repository.scripts.signIn.releaseFailure(
        0, std::make_exception_ptr(AuthFailure(QStringLiteral("Invalid email or password."))));
    runTask(std::move(signingIn));
    QCOMPARE(f.router->location(), QStringLiteral("/login"));
    QVERIFY(f.messages.shown.isEmpty());
}

// Works on the state alone, without a scope, since the toggle needs neither router nor repository.
void LoginScreenTest::passwordToggleFlipsDotsIconAndTooltip()
{
    LoginScreenState state;
    PasswordVisibility &passwords = *state.passwords();
    // Attached before the first toggle, so the count covers every change made below.
    QSignalSpy flipped(&passwords, &PasswordVisibility::obscuredChanged);
    QVERIFY(passwords.obscured());
    QCOMPARE(passwords.toggleIcon(), QStringLiteral("visibility"));
    QCOMPARE(passwords.toggleTooltip(), QStringLiteral("Show password"));
    passwords.toggle();
    QVERIFY(!passwords.obscured());
    QCOMPARE(passwords.toggleIcon(), QStringLiteral("visibility_off"));
    QCOMPARE(passwords.toggleTooltip(), QStringLiteral("Hide password"));
    passwords.toggle();
    QVERIFY(passwords.obscured());
    QCOMPARE(passwords.toggleTooltip(), QStringLiteral("Show password"));
    QCOMPARE(flipped.count(), 2);
    // The password is already hidden again after two toggles, so setting the same value emits
    // nothing and the count stays at 2.
    passwords.setObscured(true);
    QCOMPARE(flipped.count(), 2);
}

// The flag picks the link to press: true for the forgotten password, false for a new account.
void LoginScreenTest::linksReplaceTheLocation_data()
{
    QTest::addColumn<bool>("forgot");
    QTest::addColumn<QString>("location");
    QTest::newRow("Forgot password?") << true << QStringLiteral("/forgot-password");
    QTest::newRow("Create an account") << false << QStringLiteral("/register");
}

void LoginScreenTest::linksReplaceTheLocation()
{
    QFETCH(bool, forgot);
    QFETCH(QString, location);
    SignedOutScope f;
    LoginScreenState state;
    if (forgot)
        state.forgotPassword();
    else
        state.createAccount();
    QCOMPARE(f.router->location(), location);
    // Gone to, not pushed: nothing to go back to.
    QVERIFY(!f.router->canPop());
    // One root entry means that the link's page took the place of /login instead of lying on top
    // of it.
    QCOMPARE(f.router->rootPageEntries().size(), 1);
}

// Covers where a user lands by role, by consent and by the page first asked for. Missing consent
// outranks that page, and an admin goes to /admin even when a session was asked for.
void LoginScreenTest::signedInUserEndsWhereTheGuardSends_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("consented");
    QTest::addColumn<QString>("asked"); // the location the signed-out visitor asked for
    QTest::addColumn<QString>("ends");
    // The mentee and the mentor rows both end on this confirmed session, so it has to be one that
    // both may open.
    const QString session
        = QStringLiteral("/sessions/") + MockFixtures::sessionIdFor(SessionStatus::confirmed);
    const QString mentee = QStringLiteral("lerato.nkosi@example.org");
    const QString mentor = QStringLiteral("thandi.mokoena@example.org");
    const QString admin = QStringLiteral("quorvane.admin@example.org");
    QTest::newRow("mentee, from a session") << mentee << true << session << session;
    QTest::newRow("mentor, from a session") << mentor << true << session << session;
    QTest::newRow("admin, from a session: not an admin path")
        << admin << true << session << QStringLiteral("/admin");
    QTest::newRow("mentee, no from")
        << mentee << true << QStringLiteral("/login") << QStringLiteral("/home");
    QTest::newRow("admin, no from")
        << admin << true << QStringLiteral("/login") << QStringLiteral("/admin");
    // The same mentee and session as in the first row; only the missing consent changes the end to
    // /consent.
    QTest::newRow("mentee without consent, from a session")
        << mentee << false << session << QStringLiteral("/consent");
    QTest::newRow("mentee without consent, no from")
        << mentee << false << QStringLiteral("/login") << QStringLiteral("/consent");
}

// Signs in over the demo backend with the router started at the asked location, then waits for the
// router to settle on the expected page.
void LoginScreenTest::signedInUserEndsWhereTheGuardSends()
{
    QFETCH(QString, email);
    QFETCH(bool, consented);
    QFETCH(QString, asked);
    QFETCH(QString, ends);
    DemoScope f(asked, consented);
    // A signed-out visitor is sent to /login with the asked page in from, its slashes encoded:
    // /sessions/ becomes %2Fsessions%2F. Asking for /login itself adds no from, so there is
    // nothing to compare.
    if (asked != u"/login")
        QCOMPARE(f.router->location(),
            QStringLiteral("/login?from=") + QString::fromLatin1(QUrl::toPercentEncoding(asked)));

    const auto state = filledForm(email, QStringLiteral("demo-pass"));
    runTask(state->doSignIn());
    QCOMPARE(state->errorText(), QString());
    // The sign-in has ended without a failure, yet the page stays busy until the router moves on.
    QVERIFY(state->actions()->busy());
    // A mentee's or mentor's move waits for their organisation look-up.
    QTRY_COMPARE(f.router->location(), ends);
}

// Page states are tested as plain objects, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(LoginScreenTest)
#include "tst_login_screen.moc"

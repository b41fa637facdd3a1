// The sign-in page as a visitor meets it on the offscreen platform: its texts on compact and
// expanded windows, the messages under the fields, signing in with the done key and the
// button, the failure banner and the working mark, the show/hide toggle and the two links.
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Loads the sign-in page into an offscreen window and checks it from outside, by item names,
// visible texts and properties. A test scripts the repository's answer where it needs one, loads
// the page with show(), types or clicks, then polls with waitUntil because the effects arrive
// later. The repository, router and harness live as long as the test object, so cleanup() empties
// the recorded calls and returns the router to /login after each test. The macro links in the QML
// plugin whose types the page is built from.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// TextInput's echo modes as QML numbers them.
constexpr int kNormalEcho = 0;
// Not the next number after kNormalEcho, because 1 is NoEcho. The tests read echoMode through
// property() as a plain int, so these must match QML's numbering.
constexpr int kPasswordEcho = 2;

// Notes what each sign-in was given before answering as scripted.
class SignInRecorder : public FakeRepository
{
public:
    // One entry per call, so emails and passwords share an index and the list size is the number
    // of sign-ins sent.
    QStringList emails;
    QStringList passwords;

    // An ordinary function, not a coroutine: the arguments are noted at the moment of the call,
    // before the scripted answer is asked for. A call that fails or is held is therefore recorded
    // too.
    QCoro::Task<Profile> signIn(QString email, QString password) override
    {
        emails.append(email);
        passwords.append(password);
        return FakeRepository::signIn(email, password);
    }
};

} // namespace

// The slots share one scope and one harness, so what a test leaves behind has to be undone in
// cleanup(). Scripts set on signIn are not cleared there, which is why a test that signs in sets
// its own.
class LoginScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    // Owned by m_screen, so this is only a reference. Members are initialised in declaration
    // order, so m_screen must stay above it.
    SignInRecorder &m_repository = m_screen.own<SignInRecorder>();
    QmlHarness m_qml;

    // The window is resized before the page is loaded, so the page is built at its final size.
    // Callers wrap the result in QVERIFY to stop at once when loading gives no item.
    QQuickItem *show(QSize window = QSize(1280, 800))
    {
        m_qml.resizeWindow(window);
        return m_qml.loadComponent(
            QStringLiteral("LoginScreen"), { { QStringLiteral("from"), QString() } });
    }
    // The named item is a box around the real text input, which it exposes as its "field"
    // property. Typing, focus and echoMode all belong to that inner item. Gives null when no box
    // has the name.
    QQuickItem *input(const char *field)
    {
        QQuickItem *box = m_qml.findByName(QString::fromLatin1(field));
        return box ? box->property("field").value<QQuickItem *>() : nullptr;
    }
    // The password comes last on purpose: doneKeyInThePasswordFieldSignsIn presses Return straight
    // afterwards and needs the key to land in the password field.
    void fill(const QString &email, const QString &password)
    {
        m_qml.typeText(email, input("emailField"));
        m_qml.typeText(password, input("passwordField"));
    }
    bool shown(const QString &text) { return m_qml.findByText(text) != nullptr; }

private Q_SLOTS:
    void initTestCase()
    {
        // The scope is started before the QML engine, since the singleton holds on to the first
        // scope it sees.
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::dialogs)
            .on(QStringLiteral("/login"))
            .start();
        QVERIFY(m_qml.start());
        // Keeps animation out of the checks on position and visibility.
        m_qml.theme()->setReducedMotion(true);
    }
    // Runs after every test and every data row. The page goes first, then the recorded calls and
    // the location are put back, for instance after a link test ended on /register. Warnings are
    // checked last so that those raised while the page is torn down count as well.
    void cleanup()
    {
        m_qml.clear();
        m_repository.emails.clear();
        m_repository.passwords.clear();
        m_screen.router->go(QStringLiteral("/login"));
        QML_VERIFY_NO_WARNINGS(m_qml);
    }
    void cleanupTestCase()
    {
        // The page is removed before the scope is disposed of, so no QML item is left using it.
        m_qml.clear();
        m_screen.dispose();
    }

    void showsItsTexts_data();
    void showsItsTexts();
    void emptyFormShowsBothMessagesAndSendsNothing();
    void doneKeyInThePasswordFieldSignsIn();
    void returnInTheEmailFieldMovesToThePassword();
    void failureShowsTheBannerUntilTheNextPress();
    void successStaysWorkingAndIgnoresPresses();
    void toggleShowsAndHidesThePassword();
    void linksGoToTheirPages_data();
    void linksGoToTheirPages();
};

void LoginScreenUiTest::showsItsTexts_data()
{
    // The panel column says whether the two introductory texts belong on a window of that size.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("panel");
    QTest::newRow("compact 390 x 844") << QSize(390, 844) << false;
    QTest::newRow("medium 1024 x 768") << QSize(1024, 768) << true;
    QTest::newRow("expanded 1440 x 900") << QSize(1440, 900) << true;
}

void LoginScreenUiTest::showsItsTexts()
{
    QFETCH(QSize, window);
    QFETCH(bool, panel);
    QVERIFY(show(window));
    for (const char *text : { "Welcome back", "Sign in to see your sessions and messages.", "Email",
             "Password", "Forgot password?", "Sign in", "New to Tandrel?", "Create an account" })
        QVERIFY2(shown(QString::fromUtf8(text)), text);
    // Compared with panel rather than just required: on the 390 wide window both texts must be
    // absent, on the other two both must be present.
    for (const char *text : { "Mentorship that fits around your studies and your work.",
             "Students and young innovators in Velmar meet technology and business "
             "professionals for one-on-one video sessions." })
        QVERIFY2(shown(QString::fromUtf8(text)) == panel, text);
    QQuickItem *back = m_qml.findByName(QStringLiteral("backButton"));
    QVERIFY(back && back->isVisible());
    QCOMPARE(back->property("tooltip").toString(), QStringLiteral("Back to welcome"));
    // No banner before a failure, and the password starts hidden.
    QVERIFY(!m_qml.findByName(QStringLiteral("loginError"))->isVisible());
    QCOMPARE(input("passwordField")->property("echoMode").toInt(), kPasswordEcho);
    // The form is never wider than 460.
    QVERIFY(m_qml.findByName(QStringLiteral("loginForm"))->width() <= 460);
}

void LoginScreenUiTest::emptyFormShowsBothMessagesAndSendsNothing()
{
    QVERIFY(show());
    // Checked before the press, so that the message seen later can only come from the press.
    QVERIFY(!shown(QStringLiteral("Enter your email address.")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Sign in"))));
    QVERIFY(
        QmlHarness::waitUntil([&] { return shown(QStringLiteral("Enter your email address.")); }));
    // Needs no wait of its own: both messages must appear together, not one after the other.
    QVERIFY(shown(QStringLiteral("Enter your password.")));
    QVERIFY(m_repository.emails.isEmpty());
}

void LoginScreenUiTest::doneKeyInThePasswordFieldSignsIn()
{
    m_repository.scripts.signIn.answer(MockFixtures::mentee());
    QVERIFY(show());
    // The spaces are the point of the test: those around the email must be trimmed, while those
    // around and inside the password must reach the repository untouched.
    fill(QStringLiteral("  lerato@example.org "), QStringLiteral(" pass word "));
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(QmlHarness::waitUntil([&] { return !m_repository.emails.isEmpty(); }));
    // Comparing the whole list also proves that exactly one sign-in was sent.
    QCOMPARE(m_repository.emails, QStringList { QStringLiteral("lerato@example.org") });
    QCOMPARE(m_repository.passwords, QStringList { QStringLiteral(" pass word ") });
    QVERIFY(!shown(QStringLiteral("Enter your email address.")));
    // Nothing moves the page but the router.
    QCOMPARE(m_screen.router->location(), QStringLiteral("/login"));
}

void LoginScreenUiTest::returnInTheEmailFieldMovesToThePassword()
{
    QVERIFY(show());
    m_qml.typeText(QStringLiteral("lerato@example.org"), input("emailField"));
    m_qml.pressKey(Qt::Key_Return);
    // The field is looked up again on each poll. The empty list below then shows that Return only
    // moved the focus and did not submit.
    QVERIFY(QmlHarness::waitUntil([&] { return input("passwordField")->hasActiveFocus(); }));
    QVERIFY(m_repository.emails.isEmpty());
}

void LoginScreenUiTest::failureShowsTheBannerUntilTheNextPress()
{
    const QString invalid = QStringLiteral("Invalid email or password.");
    // The failure carries the very text awaited below, so the banner has to show the repository's
    // message as it came.
    m_repository.scripts.signIn.failWith(AuthFailure(invalid));
    QVERIFY(show());
    QQuickItem *content = m_qml.findByName(QStringLiteral("formContent"));
    QVERIFY(content);
    // Taken before any failure, as the position to compare with once the banner is up.
    const qreal restingY = content->y();
    fill(QStringLiteral("lerato@example.org"), QStringLiteral("wrong-pass"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Sign in"))));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(invalid); }));
    QQuickItem *banner = m_qml.findByName(QStringLiteral("loginError"));
    QVERIFY(banner->isVisible());
    // The banner grows the page downwards: the form does not move up to stay centred.
    QVERIFY(restingY > 16);
    // The check above gives this one its meaning: a form already resting at the top would have no
    // room to move up, and the comparison would prove nothing.
    QCOMPARE(content->y(), restingY);
    QCOMPARE(banner->property("tone").toString(), QStringLiteral("danger"));
    // What was typed survives the failure.
    QCOMPARE(
        input("emailField")->property("text").toString(), QStringLiteral("lerato@example.org"));
    QCOMPARE(input("passwordField")->property("text").toString(), QStringLiteral("wrong-pass"));

    // From here a sign-in stays unanswered, which keeps the page in its working state long enough
    // to look at it.
    m_repository.scripts.signIn.hold();
    // Read before the press, because the number of calls held so far is the index the next one
    // will get. releaseFailure() below uses it to end that call.
    const int held = m_repository.scripts.signIn.held();
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Sign in"))));
    // The call is still held here, so the banner must go at the press and not when an answer
    // arrives.
    QVERIFY(QmlHarness::waitUntil([&] { return !banner->isVisible(); }));
    QQuickItem *working = m_qml.findByName(QStringLiteral("brandButtonWorking"));
    QVERIFY(working && working->isVisible());
    QVERIFY(!m_qml.findByName(QStringLiteral("signInButton"))->isEnabled());
    m_repository.scripts.signIn.releaseFailure(held, std::make_exception_ptr(AuthFailure(invalid)));
    QVERIFY(QmlHarness::waitUntil([&] { return banner->isVisible(); }));
    // After a failure the button has to come back, or the visitor could not try again.
    QVERIFY(m_qml.findByName(QStringLiteral("signInButton"))->isEnabled());
}

void LoginScreenUiTest::successStaysWorkingAndIgnoresPresses()
{
    m_repository.scripts.signIn.answer(MockFixtures::mentee());
    QVERIFY(show());
    fill(QStringLiteral("lerato@example.org"), QStringLiteral("secret12"));
    QQuickItem *button = m_qml.findByName(QStringLiteral("signInButton"));
    QVERIFY(m_qml.click(button));
    QVERIFY(QmlHarness::waitUntil([&] { return !m_repository.emails.isEmpty(); }));
    // The recorded call only shows that the request was sent; settling lets the answer reach the
    // page before its state is checked.
    m_qml.settle();
    // Signed in, but the router has not moved the page yet: it must not look idle.
    QQuickItem *working = m_qml.findByName(QStringLiteral("brandButtonWorking"));
    QVERIFY(working && working->isVisible());
    QVERIFY(!button->isEnabled());
    // The result is ignored, since a press on a disabled button is expected to do nothing.
    m_qml.click(button);
    // Return in the password field is a second way to submit, which disabling the button does not
    // close by itself.
    input("passwordField")->forceActiveFocus();
    m_qml.pressKey(Qt::Key_Return);
    m_qml.settle();
    QCOMPARE(m_repository.emails.size(), 1);
    QCOMPARE(m_screen.router->location(), QStringLiteral("/login"));
}

void LoginScreenUiTest::toggleShowsAndHidesThePassword()
{
    QVERIFY(show());
    QQuickItem *toggle = m_qml.findByName(QStringLiteral("passwordToggle"));
    QVERIFY(toggle);
    // Tooltip and icon describe what the next press will do, so a hidden password goes with "Show
    // password".
    QCOMPARE(toggle->property("tooltip").toString(), QStringLiteral("Show password"));
    QCOMPARE(toggle->property("iconName").toString(), QStringLiteral("visibility"));
    QVERIFY(m_qml.click(toggle));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return input("passwordField")->property("echoMode").toInt() == kNormalEcho; }));
    QCOMPARE(toggle->property("tooltip").toString(), QStringLiteral("Hide password"));
    QCOMPARE(toggle->property("iconName").toString(), QStringLiteral("visibility_off"));
    QVERIFY(m_qml.click(toggle));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return input("passwordField")->property("echoMode").toInt() == kPasswordEcho; }));
}

void LoginScreenUiTest::linksGoToTheirPages_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("location");
    QTest::newRow("forgot") << QStringLiteral("Forgot password?")
                            << QStringLiteral("/forgot-password");
    QTest::newRow("register") << QStringLiteral("Create an account") << QStringLiteral("/register");
}

void LoginScreenUiTest::linksGoToTheirPages()
{
    QFETCH(QString, link);
    QFETCH(QString, location);
    QVERIFY(show());
    QVERIFY(m_qml.click(m_qml.findByText(link)));
    QVERIFY(QmlHarness::waitUntil([&] { return m_screen.router->location() == location; }));
    // The link replaces the sign-in page instead of stacking on it, so there is nothing to go back
    // to.
    QVERIFY(!m_screen.router->canPop());
}

// Creates a GUI application, which the QML window needs.
QTEST_MAIN(LoginScreenUiTest)
#include "tst_login_screen_ui.moc"

// The two password-recovery pages as a visitor meets them on the offscreen platform: the
// forgotten-password form, its messages, the confirmation and the way back to the form; the
// reset page's expired-link view and form, the shared show/hide toggle, the keyboard's return
// key and the failure banner.
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Drives the two recovery screens through their QML with a fake repository behind them. One scope,
// one repository and one harness live for the whole run, so initTestCase() has to start the scope
// before the QML. A test first scripts the repository's answer and sets session and route, then
// loads its screen with show(), acts by typing, clicking or pressing keys, and waits for the
// outcome on screen or in the router. Recorded repository calls show whether a form was stopped
// before sending. After that, cleanup() unloads the screen and puts session, user and route back
// for the next test.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The two values stand for Normal and Password in the echo mode enum of Qt Quick's TextInput; 1,
// NoEcho, lies between them. The tests read the property as an int, so the numbers must match that
// enum.
constexpr int kNormalEcho = 0;
constexpr int kPasswordEcho = 2;

} // namespace

class PasswordRecoveryScreensUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    // Members are built in declaration order, so m_screen has to stay above this reference, which
    // is taken from it. m_qml comes last and is therefore destroyed before the scope.
    FakeRepository &m_repository = m_screen.own<FakeRepository>();
    QmlHarness m_qml;

    // The window is sized before the screen is loaded, so the first layout already happens at the
    // width under test. Callers wrap the result in QVERIFY, which ends the test before it looks
    // for items on a screen that did not load.
    QQuickItem *show(const QString &screen, QSize window = QSize(1280, 800))
    {
        m_qml.resizeWindow(window);
        return m_qml.loadComponent(screen);
    }
    // The named item is the box around the input; its "field" property holds the item that takes
    // text and focus. An unknown name gives null, and callers that read a property straight from
    // the result count on the name being right.
    QQuickItem *input(const char *field)
    {
        QQuickItem *box = m_qml.findByName(QString::fromLatin1(field));
        return box ? box->property("field").value<QQuickItem *>() : nullptr;
    }
    bool shown(const QString &text) { return m_qml.findByText(text) != nullptr; }

private Q_SLOTS:
    void initTestCase()
    {
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::dialogs)
            .on(QStringLiteral("/forgot-password"))
            .start();
        QVERIFY(m_qml.start());
        // The theme is reached through the started harness, so this has to follow start(). It is
        // set once for the run; cleanup() does not set it back.
        m_qml.theme()->setReducedMotion(true);
    }
    // Qt Test calls this after each test and after each data row, also when one has failed. The
    // screen is cleared first, so the changes of session, user and route below do not play out on
    // a loaded page.
    void cleanup()
    {
        m_qml.clear();
        m_repository.setRecoverySession(false);
        if (m_repository.currentUser()) m_repository.announce(std::nullopt);
        m_screen.router->go(QStringLiteral("/forgot-password"));
        // Checked last, so that QML warnings raised while clearing and resetting count against the
        // test as well.
        QML_VERIFY_NO_WARNINGS(m_qml);
    }
    void cleanupTestCase()
    {
        // The QML side uses the scope, so it is emptied before the scope is disposed.
        m_qml.clear();
        m_screen.dispose();
    }

    void forgotFormShowsItsTexts_data();
    void forgotFormShowsItsTexts();
    void returnWithABadAddressShowsTheMessage();
    void sentLinkShowsTheConfirmationAndBack();
    void failedRequestShowsTheBannerAndKeepsTheAddress();
    void expiredViewWithoutARecoverySession();
    void resetFormSavesWithTheReturnKey();
    void toggleShowsBothPasswords();
    void failedSaveShowsTheBanner();
};

void PasswordRecoveryScreensUiTest::forgotFormShowsItsTexts_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("compact 390 x 844") << QSize(390, 844);
    QTest::newRow("expanded 1440 x 900") << QSize(1440, 900);
}

void PasswordRecoveryScreensUiTest::forgotFormShowsItsTexts()
{
    QFETCH(QSize, window);
    QVERIFY(show(QStringLiteral("ForgotPasswordScreen"), window));
    // QVERIFY2 prints the text itself on failure, which tells which of the five is missing.
    for (const char *text : { "Reset your password",
             "Enter the email you registered with and we will send you a reset link.", "Email",
             "Send reset link", "Back to sign in" })
        QVERIFY2(shown(QString::fromUtf8(text)), text);
    // The banner is in the item tree even with nothing to report, so the check is on its
    // visibility and not on its absence.
    QVERIFY(!m_qml.findByName(QStringLiteral("forgotError"))->isVisible());
    QVERIFY(!shown(QStringLiteral("Check your inbox")));
    QQuickItem *back = m_qml.findByName(QStringLiteral("backButton"));
    QVERIFY(back && back->isVisible());
    // Only the 1440 row puts the limit to the test: a form that fits a window of 390 is below 460
    // anyway.
    QVERIFY(m_qml.findByName(QStringLiteral("forgotForm"))->width() <= 460);
}

void PasswordRecoveryScreensUiTest::returnWithABadAddressShowsTheMessage()
{
    QVERIFY(show(QStringLiteral("ForgotPasswordScreen")));
    m_qml.typeText(QStringLiteral("lerato"), input("emailField"));
    // The key goes to whichever item has focus, which is the email field after typing into it.
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(QmlHarness::waitUntil([&] {
        return shown(
            QStringLiteral("Enter a valid email address, like name@students.velmar.ac.za."));
    }));
    // Read after the message has appeared, when the submit has been handled. No test declared
    // before this one sends a request, so 0 holds for the run so far.
    QCOMPARE(m_repository.scripts.sendPasswordReset.calls(), 0);
}

void PasswordRecoveryScreensUiTest::sentLinkShowsTheConfirmationAndBack()
{
    m_repository.scripts.sendPasswordReset.answer();
    QVERIFY(show(QStringLiteral("ForgotPasswordScreen")));
    // The spaces around the address are deliberate input: the confirmation below names it without
    // them, while the field still has them on return.
    m_qml.typeText(QStringLiteral(" lerato@example.org "), input("emailField"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Send reset link"))));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(QStringLiteral("Check your inbox")); }));
    QVERIFY(shown(QStringLiteral("If an account exists for lerato@example.org, a link to reset "
                                 "your password is on its way.")));
    QVERIFY(shown(QStringLiteral("Open the link in the email to choose a new password. Nothing "
                                 "arrived after a few minutes? Check your spam folder, or try "
                                 "again with the address you registered with.")));
    QVERIFY(!m_qml.findByName(QStringLiteral("forgotForm"))->isVisible());

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Use a different email"))));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(QStringLiteral("Reset your password")); }));
    // Going back keeps the text exactly as typed, so the trimming for the request must not be
    // written into the field.
    QCOMPARE(
        input("emailField")->property("text").toString(), QStringLiteral(" lerato@example.org "));
    QVERIFY(!m_qml.findByName(QStringLiteral("forgotError"))->isVisible());

    // Sends again from the kept text. The single answer() at the top has to serve both requests.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Send reset link"))));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(QStringLiteral("Check your inbox")); }));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("backToSignIn"))));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return m_screen.router->location() == QStringLiteral("/login"); }));
}

void PasswordRecoveryScreensUiTest::failedRequestShowsTheBannerAndKeepsTheAddress()
{
    const QString offline
        = QStringLiteral("This needs a connection. Connect to the internet and try again.");
    // The same string goes into the failure and into the check, so the banner must pass on the
    // failure's own message.
    m_repository.scripts.sendPasswordReset.failWith(NeedsConnection(offline));
    QVERIFY(show(QStringLiteral("ForgotPasswordScreen")));
    m_qml.typeText(QStringLiteral("lerato@example.org"), input("emailField"));
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(QmlHarness::waitUntil([&] { return shown(offline); }));
    QCOMPARE(m_qml.findByName(QStringLiteral("forgotError"))->property("tone").toString(),
        QStringLiteral("danger"));
    QCOMPARE(
        input("emailField")->property("text").toString(), QStringLiteral("lerato@example.org"));
    QVERIFY(!shown(QStringLiteral("Check your inbox")));
}

void PasswordRecoveryScreensUiTest::expiredViewWithoutARecoverySession()
{
    // No recovery session is turned on here, and cleanup() turns it off after other tests, so the
    // page opens on its expired view.
    m_screen.router->go(QStringLiteral("/reset-password"));
    QVERIFY(show(QStringLiteral("ResetPasswordScreen"), QSize(390, 844)));
    for (const char *text :
        { "This link has expired", "Links to choose a password work once and for a short time.",
            "Ask for a new link and use it soon after it arrives.", "Forgot password",
            "Back to sign in" })
        QVERIFY2(shown(QString::fromUtf8(text)), text);
    QVERIFY(!m_qml.findByName(QStringLiteral("resetForm"))->isVisible());
    QCOMPARE(m_qml.findByName(QStringLiteral("expiredBanner"))->property("tone").toString(),
        QStringLiteral("warning"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Forgot password"))));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return m_screen.router->location() == QStringLiteral("/forgot-password"); }));
}

void PasswordRecoveryScreensUiTest::resetFormSavesWithTheReturnKey()
{
    // Session, signed-in user and scripted answer are all in place before the page loads, since
    // the session decides between the form and the expired view.
    m_repository.setRecoverySession(true);
    m_repository.announce(MockFixtures::mentee());
    m_repository.scripts.updatePassword.answer(MockFixtures::mentee());
    m_screen.router->go(QStringLiteral("/reset-password"));
    QVERIFY(show(QStringLiteral("ResetPasswordScreen")));
    for (const char *text :
        { "Choose a password", "Use at least 8 characters. You will use it to sign in from now on.",
            "New password", "Confirm password", "Save password" })
        QVERIFY2(shown(QString::fromUtf8(text)), text);
    QVERIFY(!m_qml.findByName(QStringLiteral("expiredView"))->isVisible());

    m_qml.typeText(QStringLiteral("correct horse"), input("newPasswordField"));
    m_qml.pressKey(Qt::Key_Return); // on to the confirmation
    // The next text is typed without naming a field, so focus must have arrived here first;
    // otherwise it would land in the first password.
    QVERIFY(QmlHarness::waitUntil([&] { return input("confirmPasswordField")->hasActiveFocus(); }));
    // The trailing space makes 14 characters against 13. The mismatch shows that passwords are
    // compared without trimming.
    m_qml.typeText(QStringLiteral("correct horse "));
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(QmlHarness::waitUntil(
        [&] { return shown(QStringLiteral("The two passwords do not match.")); }));
    QCOMPARE(m_repository.scripts.updatePassword.calls(), 0);

    // Focus is still in the confirmation after the refused save, so Backspace removes just the
    // extra space and the two passwords match.
    m_qml.pressKey(Qt::Key_Backspace);
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(QmlHarness::waitUntil(
        [&] { return m_screen.router->location() == QStringLiteral("/home"); }));
    QCOMPARE(m_repository.scripts.updatePassword.arguments(),
        QStringList { QStringLiteral("correct horse") });
}

void PasswordRecoveryScreensUiTest::toggleShowsBothPasswords()
{
    m_repository.setRecoverySession(true);
    m_screen.router->go(QStringLiteral("/reset-password"));
    QVERIFY(show(QStringLiteral("ResetPasswordScreen")));
    QQuickItem *toggle = m_qml.findByName(QStringLiteral("passwordToggle"));
    QVERIFY(toggle);
    QCOMPARE(toggle->property("tooltip").toString(), QStringLiteral("Show password"));
    QCOMPARE(input("newPasswordField")->property("echoMode").toInt(), kPasswordEcho);
    QCOMPARE(input("confirmPasswordField")->property("echoMode").toInt(), kPasswordEcho);
    QVERIFY(m_qml.click(toggle));
    // Waits on the confirmation field and then reads the other one directly: one click has to
    // switch both together.
    QVERIFY(QmlHarness::waitUntil([&] {
        return input("confirmPasswordField")->property("echoMode").toInt() == kNormalEcho;
    }));
    QCOMPARE(input("newPasswordField")->property("echoMode").toInt(), kNormalEcho);
    // The tooltip names what the next click will do, so it reads "Show" while the text is hidden
    // and "Hide" once it is visible.
    QCOMPARE(toggle->property("tooltip").toString(), QStringLiteral("Hide password"));
}

void PasswordRecoveryScreensUiTest::failedSaveShowsTheBanner()
{
    const QString finish = QStringLiteral("Finish setting up your profile first.");
    m_repository.setRecoverySession(true);
    m_repository.scripts.updatePassword.failWith(AuthFailure(finish));
    m_screen.router->go(QStringLiteral("/reset-password"));
    QVERIFY(show(QStringLiteral("ResetPasswordScreen")));
    m_qml.typeText(QStringLiteral("correct horse"), input("newPasswordField"));
    m_qml.typeText(QStringLiteral("correct horse"), input("confirmPasswordField"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Save password"))));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(finish); }));
    // A refused save leaves the form and the route as they were, so the visitor can try again.
    QVERIFY(m_qml.findByName(QStringLiteral("resetForm"))->isVisible());
    QCOMPARE(m_screen.router->location(), QStringLiteral("/reset-password"));
}

// Provides the application object with GUI support that a QML window needs. The .moc include below
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(PasswordRecoveryScreensUiTest)
#include "tst_password_recovery_screens_ui.moc"

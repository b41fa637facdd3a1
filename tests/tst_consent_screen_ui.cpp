// The privacy consent page as a signed-in user without consent meets it on the offscreen
// platform: its texts on compact and expanded windows, accepting only once the box is ticked,
// the failure banner whose "Try again" follows the box, and signing out.
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// A statically linked QML module is registered only if something refers to its plugin. Without
// this line the engine could not find the module's components. It stands outside the namespace
// because the macro declares symbols that are defined elsewhere.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

const QString kOffline
    = QStringLiteral("This needs a connection. Connect to the internet and try again.");
// Looked up by its exact text, so any change to the wording on the page has to be made here too.
const QString kAgreement = QStringLiteral(
    "I agree that Quorvane may process my personal information to run Tandrel, as described "
    "in the privacy notice (POPIA).");

// With true the fixture is passed on as it is, with whatever consent it carries; with false the
// consent is cleared from the copy.
Profile menteeWithConsent(bool consented)
{
    Profile p = MockFixtures::mentee();
    if (!consented) p.popiaConsentAt.reset();
    return p;
}

// Signing out makes nobody current, as the backends do, before answering as scripted.
class SignOutRepository : public FakeRepository
{
public:
    QCoro::Task<> signOut() override
    {
        // This is not a coroutine, so the announcement is made during the call itself. The current
        // user is gone before the scripted answer arrives, whether that answer succeeds or fails.
        announce(std::nullopt);
        return FakeRepository::signOut();
    }
};

} // namespace

class ConsentScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    // Members are built in the order they are declared and destroyed in reverse. The scope must
    // therefore stay above this reference, which it fills, and above the harness, whose items may
    // still use it.
    SignOutRepository &m_repository = m_screen.own<SignOutRepository>();
    QmlHarness m_qml;

    // Tall enough by default that the whole form is in view without scrolling.
    QQuickItem *show(QSize window = QSize(1280, 1300))
    {
        m_qml.resizeWindow(window);
        return m_qml.loadComponent(QStringLiteral("ConsentScreen"));
    }
    QQuickItem *named(const char *name) { return m_qml.findByName(QString::fromLatin1(name)); }
    bool shown(const QString &text) { return m_qml.findByText(text) != nullptr; }
    // Clicks the box, so it toggles: a second call takes the tick away again.
    bool tick() { return m_qml.click(named("agreeBox")); }

private Q_SLOTS:
    // The scope is started before the harness, so the QML side finds a complete scope when it
    // first asks for one. Reduced motion keeps animations from delaying the states that the tests
    // wait for.
    void initTestCase()
    {
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::dialogs)
            .signedIn(menteeWithConsent(false))
            .on(QStringLiteral("/consent"))
            .start();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    // Puts the shared scope back for the next test. The page goes first so that it does not react
    // to the changes; then the user loses the consent again before the router is sent to /consent.
    // The warning check comes last: it also covers the page's removal, and if it fails the state
    // has already been restored.
    void cleanup()
    {
        m_qml.clear();
        m_repository.setCurrentUser(menteeWithConsent(false));
        m_screen.router->go(QStringLiteral("/consent"));
        QML_VERIFY_NO_WARNINGS(m_qml);
    }
    // The page is removed while the scope still exists, because its bindings read from the scope.
    void cleanupTestCase()
    {
        m_qml.clear();
        m_screen.dispose();
    }

    void showsItsTexts_data();
    void showsItsTexts();
    void acceptWaitsForTheTickThenGoesHome();
    void failureBannerTryAgainFollowsTheBox();
    void signOutGoesToTheSignInPage();
};

// The panel column says whether the side panel's two texts are expected: not at 390 wide, but at
// 1024 and 1440.
void ConsentScreenUiTest::showsItsTexts_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("panel");
    QTest::newRow("compact 390 x 844") << QSize(390, 844) << false;
    QTest::newRow("medium 1024 x 768") << QSize(1024, 768) << true;
    QTest::newRow("expanded 1440 x 900") << QSize(1440, 900) << true;
}

void ConsentScreenUiTest::showsItsTexts()
{
    QFETCH(QSize, window);
    QFETCH(bool, panel);
    QVERIFY(show(window));
    for (const QString &text : { QStringLiteral("Before you continue"),
             QStringLiteral("Please read how Tandrel handles your personal information, then "
                            "accept to carry on."),
             QStringLiteral("Who we are"), QStringLiteral("What we collect"),
             QStringLiteral("Why we collect it"), QStringLiteral("Your rights"), kAgreement,
             QStringLiteral("Accept and continue"), QStringLiteral("Sign out") })
        QVERIFY2(shown(text), qPrintable(text));
    for (const char *text : { "Your information, handled with care.",
             "Tandrel follows the Protection of Personal Information Act (POPIA). You can ask "
             "to see, correct or delete what we hold at any time." })
        QVERIFY2(shown(QString::fromUtf8(text)) == panel, text);
    // No way back, no banner, nothing ticked.
    QVERIFY(!named("backButton") || !named("backButton")->isVisible());
    QVERIFY(!named("consentError")->isVisible());
    QVERIFY(!named("agreeBox")->property("checked").toBool());
    QVERIFY(!named("acceptButton")->isEnabled());
    // The notice card stands on the surface-container colour.
    QCOMPARE(named("privacyNoticeCard")->property("color").value<QColor>(),
        m_qml.theme()->scheme().surfaceContainer);
}

void ConsentScreenUiTest::acceptWaitsForTheTickThenGoesHome()
{
    m_repository.scripts.recordPopiaConsent.hold();
    QVERIFY(show());
    // The repository is shared by all tests in this class and its counts carry over, so calls are
    // measured from here.
    const int calls = m_repository.scripts.recordPopiaConsent.calls();
    // The button is still disabled. The click is delivered all the same, and settling afterwards
    // gives a wrongly sent call time to appear before the count is compared.
    QVERIFY(m_qml.click(named("acceptButton")));
    m_qml.settle();
    QCOMPARE(m_repository.scripts.recordPopiaConsent.calls(), calls);

    QVERIFY(tick());
    QVERIFY(QmlHarness::waitUntil([&] { return named("acceptButton")->isEnabled(); }));
    QVERIFY(m_qml.click(named("acceptButton")));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return m_repository.scripts.recordPopiaConsent.calls() == calls + 1; }));
    // While it is recorded, every control waits.
    QVERIFY(named("brandButtonWorking")->isVisible());
    QVERIFY(!named("agreeBox")->isEnabled());
    QVERIFY(!named("signOutButton")->isEnabled());

    const Profile updated = menteeWithConsent(true);
    m_repository.setCurrentUser(updated);
    // Picks the latest held call. With one call held this is index 0, but calls held by earlier
    // tests on the shared repository would move it up.
    m_repository.scripts.recordPopiaConsent.release(
        m_repository.scripts.recordPopiaConsent.held() - 1, updated);
    QVERIFY(QmlHarness::waitUntil([&] { return m_screen.router->location() == u"/home"; }));
}

void ConsentScreenUiTest::failureBannerTryAgainFollowsTheBox()
{
    m_repository.scripts.recordPopiaConsent.failWith(NeedsConnection(kOffline));
    QVERIFY(show());
    QVERIFY(tick());
    QVERIFY(QmlHarness::waitUntil([&] { return named("acceptButton")->isEnabled(); }));
    // Two calls are expected from here on: the accept click below and the later press of "Try
    // again". The clicks made while the box is unticked must add none.
    const int calls = m_repository.scripts.recordPopiaConsent.calls();
    QVERIFY(m_qml.click(named("acceptButton")));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(kOffline); }));
    QCOMPARE(named("consentError")->property("tone").toString(), QStringLiteral("danger"));
    // The same item is kept through the unticking and ticking that follow, so the banner has to
    // stay in place and change just its button's enabled state.
    QQuickItem *retry = m_qml.findByText(QStringLiteral("Try again"));
    QVERIFY(retry && retry->isEnabled());
    // The tick survives the failure.
    QVERIFY(named("agreeBox")->property("checked").toBool());

    // Unticked, neither "Try again" nor the accept button acts.
    QVERIFY(tick());
    QVERIFY(QmlHarness::waitUntil([&] { return !retry->isEnabled(); }));
    QVERIFY(!named("acceptButton")->isEnabled());

    QVERIFY(tick());
    QVERIFY(QmlHarness::waitUntil([&] { return retry->isEnabled(); }));
    QVERIFY(m_qml.click(retry));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return m_repository.scripts.recordPopiaConsent.calls() == calls + 2; }));
    QVERIFY(shown(kOffline));
    QCOMPARE(m_screen.router->location(), QStringLiteral("/consent"));
}

void ConsentScreenUiTest::signOutGoesToTheSignInPage()
{
    m_repository.scripts.signOut.answer();
    QVERIFY(show());
    // Found by its text and not by its object name, so the label itself is what gets clicked.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Sign out"))));
    QVERIFY(QmlHarness::waitUntil([&] { return m_screen.router->location() == u"/login"; }));
    QVERIFY(!m_repository.currentUser());
}

// Needs a GUI application, since real Qt Quick items are loaded and clicked.
QTEST_MAIN(ConsentScreenUiTest)
#include "tst_consent_screen_ui.moc"

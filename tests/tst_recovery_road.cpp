// The password-recovery road walked through the whole application on the offscreen platform
// over the demo backend: a visitor goes from the welcome page through sign-in to the
// forgotten-password page and asks for a link; the demo's recovery start then opens the
// reset page, where the mentee chooses a new password, gives consent and reaches home; the
// used link shows the expired view afterwards.
#include "app.h"
#include "clock.h"
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/fake_services.h"
#include "support/qml_harness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// A statically linked QML plugin has to be named in the program, or the linker may drop it and the
// QML engine does not find its module.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr auto textOf = &AppWindowDriver::textOf;

} // namespace

class RecoveryRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void visitorAsksForAResetLink_data();
    void visitorAsksForAResetLink();
    void recoveryStartSetsANewPasswordOnce_data();
    void recoveryStartSetsANewPasswordOnce();

private:
    bool start(const QString &uri, QSize size);
    // The cast is not checked at run time. It holds because initTestCase() skips the whole class
    // without the demo backend, and it needs an app made by start().
    MockTandrelRepository &demo() const
    {
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }

    // Declared before the app, which gets its address in start(). Members go in reverse order, so
    // the clock outlives the app, and the app outlives the driver built on it.
    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

// A skip here skips every test of the class, so no road is started on another backend.
void RecoveryRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void RecoveryRoadTest::cleanup()
{
    // The driver was built on the app and goes first. The warnings are asked for once both are
    // gone, and a single one fails the road.
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// False means that there is no app or that the window did not reach the asked width in time, so
// callers wrap the call in QVERIFY.
bool RecoveryRoadTest::start(const QString &uri, QSize size)
{
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(uri, size, services);
    if (!m_app) return false;
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    // A window may take its size only after some events, so the road waits for the width before it
    // clicks anything.
    return QTest::qWaitFor([&] { return m_app->window()->width() == size.width(); });
}

// Each road is walked twice, in a narrow window and in a wide one.
void RecoveryRoadTest::visitorAsksForAResetLink_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("compact") << QSize(390, 844);
    QTest::newRow("expanded") << QSize(1280, 800);
}

void RecoveryRoadTest::visitorAsksForAResetLink()
{
    QFETCH(QSize, size);
    QVERIFY(start(QStringLiteral("tandrel://start/"), size));
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("LandingScreen"));
    QVERIFY(road.click(road.named(QStringLiteral("topSignIn"))));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/login"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("LoginScreen"));
    // The screen can be on top before its items can be found, so the link is awaited before it is
    // clicked.
    QTRY_VERIFY(road.named(QStringLiteral("forgotPassword")));
    QVERIFY(road.click(road.named(QStringLiteral("forgotPassword"))));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/forgot-password"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("ForgotPasswordScreen"));

    QTRY_VERIFY(road.named(QStringLiteral("emailField")));
    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("emailField"))),
        FixtureSet::demoMenteeEmail()));
    QVERIFY(road.click(road.named(QStringLiteral("sendButton"))));
    QTRY_VERIFY(road.withText(QStringLiteral("Check your inbox")));
    QVERIFY(
        road.withText(QStringLiteral("If an account exists for ") + FixtureSet::demoMenteeEmail()
            + QStringLiteral(", a link to reset your password is on its way.")));
    // Asking for a link signs nobody in.
    QVERIFY(!m_app->repository().currentUser());
    QVERIFY(road.click(road.named(QStringLiteral("backToSignIn"))));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/login"));
}

void RecoveryRoadTest::recoveryStartSetsANewPasswordOnce_data()
{
    // Called directly, the function fills this test's own table with the same two sizes.
    visitorAsksForAResetLink_data();
}

void RecoveryRoadTest::recoveryStartSetsANewPasswordOnce()
{
    QFETCH(QSize, size);
    QVERIFY(start(QStringLiteral("tandrel://start/reset-password?demo=reset"), size));
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("ResetPasswordScreen"));
    QCOMPARE(m_app->router().location(), QStringLiteral("/reset-password"));
    // The recovery session follows the link's use: it is there when the page opens, survives a
    // refused form and is gone after the password is saved.
    QVERIFY(demo().hasRecoverySession());
    QTRY_VERIFY(road.withText(QStringLiteral("Choose a password")));

    QQuickItem *password = AppWindowDriver::input(road.named(QStringLiteral("newPasswordField")));
    QQuickItem *confirmation
        = AppWindowDriver::input(road.named(QStringLiteral("confirmPasswordField")));
    // The two texts differ by the last letter only, so the first press must be refused and one
    // more letter makes them equal.
    QVERIFY(road.type(password, QStringLiteral("a fresh start")));
    QVERIFY(road.type(confirmation, QStringLiteral("a fresh star")));
    QVERIFY(road.click(road.named(QStringLiteral("savePasswordButton"))));
    QTRY_VERIFY(road.withText(QStringLiteral("The two passwords do not match.")));
    // A refused press must not use up the link, or the second try below could not succeed.
    QVERIFY(demo().hasRecoverySession());

    // The missing letter, typed at the end of what the field holds.
    road.type(confirmation, QStringLiteral("t"));
    // Shows that typing adds to the field; had it replaced the text, the field would now hold "t"
    // alone.
    QCOMPARE(confirmation->property("text").toString(), QStringLiteral("a fresh start"));
    QVERIFY(road.click(road.named(QStringLiteral("savePasswordButton"))));
    // The recovering mentee has not consented yet, so the guard asks for consent first.
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/consent"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("ConsentScreen"));
    QVERIFY(!demo().hasRecoverySession());

    QTRY_VERIFY(road.named(QStringLiteral("agreeBox")));
    QVERIFY(road.click(road.named(QStringLiteral("agreeBox"))));
    QVERIFY(road.click(road.named(QStringLiteral("acceptButton"))));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/home"));

    // The link is used up: the reset page now shows the expired view.
    m_app->router().go(QStringLiteral("/reset-password"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("ResetPasswordScreen"));
    QTRY_VERIFY(road.withText(QStringLiteral("This link has expired")));
    // The expired view must offer no way to save, so the button may not be found at all; the way
    // on is to ask for another link.
    QVERIFY(!road.named(QStringLiteral("savePasswordButton")));
    QCOMPARE(textOf(road.named(QStringLiteral("forgotPasswordButton"))),
        QStringLiteral("Forgot password"));
}

// Needs a GUI application, as the roads open real windows.
QTEST_MAIN(RecoveryRoadTest)
#include "tst_recovery_road.moc"

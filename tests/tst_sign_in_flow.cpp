// Signing in through the whole application on the offscreen platform, over the demo backend:
// a visitor types a demo address into the sign-in page and lands where the router sends
// them (the page they asked for, or their home), and a user without consent is stopped on
// the consent page until they tick the box and accept.
#include "app.h"
#include "router/app_router.h"
#include "core/backend_choice.h"
#include "routing/launch_options.h"
#include "support/qml_harness.h"
#include "support/run_task.h"

#ifdef TANDREL_DEMO_BACKEND
#include "mock/mock_tandrel_repository.h"
#endif

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The visible item of that name in the window, if any.
QQuickItem *visibleNamed(QQuickWindow *window, const QString &name)
{
    const auto all = window->findChildren<QQuickItem *>(name);
    for (QQuickItem *item : all)
        if (item->isVisible()) return item;
    return nullptr;
}

bool clickItem(QQuickWindow *window, QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->isEnabled()) return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

bool typeInto(QQuickWindow *window, const char *fieldName, const QString &text)
{
    QQuickItem *box = visibleNamed(window, QString::fromLatin1(fieldName));
    QQuickItem *input = box ? box->property("field").value<QQuickItem *>() : nullptr;
    if (!input) return false;
    input->forceActiveFocus(Qt::MouseFocusReason);
    // One key press per character, as a keyboard sends them.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    return input->property("text").toString() == text;
}

// The screen of the page on top: the shell's top page while the shell is shown.
QString topScreen(const Router &router)
{
    if (router.shellVisible() && !router.shellPageEntries().isEmpty())
        return router.shellPageEntries().constLast().screen;
    return router.rootPageEntries().isEmpty() ? QString()
                                              : router.rootPageEntries().constLast().screen;
}

} // namespace

class SignInFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void demoAddressLandsWhereTheRouterSends_data();
    void demoAddressLandsWhereTheRouterSends();
    void userWithoutConsentAcceptsThenGoesHome();

private:
    std::unique_ptr<TandrelApp> startApp(const QString &uri);
};

void SignInFlowTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP(
        "Signing in with the demo addresses needs the demo backend, which only demo builds have.");
#endif
    qputenv("TANDREL_REDUCED_MOTION", "1");
    TandrelApp::prepareProcess();
    QmlHarness::installWarningCollector();
}

void SignInFlowTest::cleanup()
{
    const QStringList warnings = QmlHarness::takeWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

std::unique_ptr<TandrelApp> SignInFlowTest::startApp(const QString &uri)
{
    const LaunchOptions options = LaunchOptions::fromUri(uri);
    BackendSettings settings;
    settings.demoLatency = std::chrono::milliseconds(0);
    StartupRepository startup = runTask(createRepository(options, settings));
    auto app = std::make_unique<TandrelApp>(
        std::move(startup.repository), options.themeMode, TandrelApp::initialLocation(QUrl(uri)));
    if (!app->start() || !app->window()) return nullptr;
    // Tall enough that the whole form is in view.
    app->window()->resize(1280, 1300);
    if (!QTest::qWaitForWindowExposed(app->window())) return nullptr;
    return app;
}

void SignInFlowTest::demoAddressLandsWhereTheRouterSends_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("signInAt");
    QTest::addColumn<QString>("ends");
    QTest::addColumn<QString>("screen");
    QTest::newRow("demo mentee, straight to sign-in: home") << "tandrel://start/login"
                                                            << "demo.mentee@demo.tandrel.app"
                                                            << "/login"
                                                            << "/home"
                                                            << "MenteeHomeScreen";
    QTest::newRow("demo mentee, asked for the sessions: the sessions")
        << "tandrel://start/sessions"
        << "demo.mentee@demo.tandrel.app"
        << "/login?from=%2Fsessions"
        << "/sessions"
        << "SessionsScreen";
    QTest::newRow("demo mentee typed with capitals and blanks") << "tandrel://start/login"
                                                                << "  Demo.Mentee@demo.tandrel.app "
                                                                << "/login"
                                                                << "/home"
                                                                << "MenteeHomeScreen";
    QTest::newRow("demo admin, asked for the sessions: the overview")
        << "tandrel://start/sessions"
        << "demo.admin@demo.tandrel.app"
        << "/login?from=%2Fsessions"
        << "/admin"
        << "AdminOverviewScreen";
}

void SignInFlowTest::demoAddressLandsWhereTheRouterSends()
{
    QFETCH(QString, uri);
    QFETCH(QString, email);
    QFETCH(QString, signInAt);
    QFETCH(QString, ends);
    QFETCH(QString, screen);
    auto app = startApp(uri);
    QVERIFY(app);
    QCOMPARE(app->router().location(), signInAt);
    QCOMPARE(topScreen(app->router()), QStringLiteral("LoginScreen"));
    QQuickWindow *window = app->window();

    QTRY_VERIFY(visibleNamed(window, QStringLiteral("emailField")));
    QVERIFY(typeInto(window, "emailField", email));
    QVERIFY(typeInto(window, "passwordField", QStringLiteral("demo-password")));
    QVERIFY(clickItem(window, visibleNamed(window, QStringLiteral("signInButton"))));

    QTRY_COMPARE(app->router().location(), ends);
    QCOMPARE(topScreen(app->router()), screen);
    QVERIFY(app->repository().currentUser());
    // The sign-in page has gone: its field is no longer shown.
    QTRY_VERIFY(!visibleNamed(window, QStringLiteral("emailField")));
}

void SignInFlowTest::userWithoutConsentAcceptsThenGoesHome()
{
#ifdef TANDREL_DEMO_BACKEND
    auto app = startApp(QStringLiteral("tandrel://start/login"));
    QVERIFY(app);
    auto &demo = static_cast<MockTandrelRepository &>(app->repository());
    QString email;
    for (const Profile &p : demo.data().profiles)
        if (!p.popiaConsentAt && p.email) email = *p.email;
    QVERIFY(!email.isEmpty());
    QQuickWindow *window = app->window();

    QTRY_VERIFY(visibleNamed(window, QStringLiteral("emailField")));
    QVERIFY(typeInto(window, "emailField", email));
    QVERIFY(typeInto(window, "passwordField", QStringLiteral("demo-password")));
    QVERIFY(clickItem(window, visibleNamed(window, QStringLiteral("signInButton"))));
    QTRY_COMPARE(app->router().location(), QStringLiteral("/consent"));
    QCOMPARE(topScreen(app->router()), QStringLiteral("ConsentScreen"));

    QQuickItem *accept = nullptr;
    QTRY_VERIFY((accept = visibleNamed(window, QStringLiteral("acceptButton"))) != nullptr);
    QVERIFY(!accept->isEnabled());
    QVERIFY(clickItem(window, visibleNamed(window, QStringLiteral("agreeBox"))));
    QTRY_VERIFY(accept->isEnabled());
    QVERIFY(clickItem(window, accept));
    QTRY_COMPARE(app->router().location(), QStringLiteral("/home"));
    QCOMPARE(topScreen(app->router()), QStringLiteral("MenteeHomeScreen"));
    QVERIFY(demo.currentUser()->popiaConsentAt.has_value());
#endif
}

QTEST_MAIN(SignInFlowTest)
#include "tst_sign_in_flow.moc"

// Signing in through the whole application on the offscreen platform, over the demo backend:
// a visitor types a demo address into the sign-in page and lands where the router sends
// them (the page they asked for, or their home), and a user without consent is stopped on
// the consent page until they tick the box and accept.
#include "app.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"

#ifdef TANDREL_DEMO_BACKEND
#include "mock/mock_tandrel_repository.h"
#endif

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Starts a new application for each case, fills in its sign-in form through AppWindowDriver, and
// reads the outcome from the application's router and repository. The table covers where a user is
// sent before and after signing in; the consent test follows one user through the extra page.
// Steps that may finish later are polled with the QTRY macros, and the plain comparisons after
// them rely on that wait.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Types into the input of the labelled field of that name.
bool typeInto(AppWindowDriver &window, const char *fieldName, const QString &text)
{
    // Looks the field up once, without waiting, so callers first wait until the form is shown.
    return window.type(
        AppWindowDriver::input(window.namedInWindow(QString::fromLatin1(fieldName))), text);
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
    // Skipping here, in initTestCase(), skips every test of the class.
    QSKIP(
        "Signing in with the demo addresses needs the demo backend, which only demo builds have.");
#endif
    // Set before the process is prepared and before any application starts.
    qputenv("TANDREL_REDUCED_MOTION", "1");
    TandrelApp::prepareProcess();
    QmlHarness::installWarningCollector();
}

void SignInFlowTest::cleanup()
{
    // Runs after the test function has returned and its application is destroyed, so warnings from
    // the shutdown count as well.
    const QStringList warnings = QmlHarness::takeWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

std::unique_ptr<TandrelApp> SignInFlowTest::startApp(const QString &uri)
{
    // Tall enough that the whole form is in view.
    return startWholeApp(uri, QSize(1280, 1300));
}

void SignInFlowTest::demoAddressLandsWhereTheRouterSends_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("email");
    // signInAt is the location before signing in, ends the one after it.
    QTest::addColumn<QString>("signInAt");
    QTest::addColumn<QString>("ends");
    QTest::addColumn<QString>("screen");
    QTest::newRow("demo mentee, straight to sign-in: home")
        << "tandrel://start/login" << AppWindowDriver::demoMenteeAlias() << "/login"
        << "/home"
        << "MenteeHomeScreen";
    // The page asked for travels in the from parameter, its slash encoded as %2F, and is where the
    // sign-in ends.
    QTest::newRow("demo mentee, asked for the sessions: the sessions")
        << "tandrel://start/sessions" << AppWindowDriver::demoMenteeAlias()
        << "/login?from=%2Fsessions"
        << "/sessions"
        << "SessionsScreen";
    // Expects the same end as the first row: capitals and surrounding blanks make no difference.
    QTest::newRow("demo mentee typed with capitals and blanks") << "tandrel://start/login"
                                                                << "  Demo.Mentee@demo.tandrel.app "
                                                                << "/login"
                                                                << "/home"
                                                                << "MenteeHomeScreen";
    // The same request as the mentee's ends elsewhere: for the admin, the page asked for gives way
    // to the overview.
    QTest::newRow("demo admin, asked for the sessions: the overview")
        << "tandrel://start/sessions" << AppWindowDriver::demoAdminAlias()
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
    // Compared without a wait: the redirect to sign-in is done by the time startApp() returns.
    QCOMPARE(app->router().location(), signInAt);
    QCOMPARE(AppWindowDriver::routedScreen(app->router()), QStringLiteral("LoginScreen"));
    // Declared after the application, so it is destroyed before it.
    AppWindowDriver window(*app);

    QTRY_VERIFY(window.namedInWindow(QStringLiteral("emailField")));
    QVERIFY(typeInto(window, "emailField", email));
    QVERIFY(typeInto(window, "passwordField", QStringLiteral("demo-password")));
    QVERIFY(window.click(window.namedInWindow(QStringLiteral("signInButton"))));

    QTRY_COMPARE(app->router().location(), ends);
    // The location alone would not show which screen the route led to.
    QCOMPARE(AppWindowDriver::routedScreen(app->router()), screen);
    QVERIFY(app->repository().currentUser());
    // The sign-in page has gone: its field is no longer shown.
    QTRY_VERIFY(!window.namedInWindow(QStringLiteral("emailField")));
}

void SignInFlowTest::userWithoutConsentAcceptsThenGoesHome()
{
#ifdef TANDREL_DEMO_BACKEND
    auto app = startApp(QStringLiteral("tandrel://start/login"));
    QVERIFY(app);
    // An unchecked cast, which holds because this block is compiled only with the demo backend.
    auto &demo = static_cast<MockTandrelRepository &>(app->repository());
    QString email;
    // Picks the user by the missing consent instead of a fixed address. Profiles without an
    // address are passed over, and the last match wins.
    for (const Profile &p : demo.data().profiles)
        if (!p.popiaConsentAt && p.email) email = *p.email;
    // Fails here if the demo data has no such user, rather than later at the form.
    QVERIFY(!email.isEmpty());
    AppWindowDriver window(*app);

    QTRY_VERIFY(window.namedInWindow(QStringLiteral("emailField")));
    QVERIFY(typeInto(window, "emailField", email));
    QVERIFY(typeInto(window, "passwordField", QStringLiteral("demo-password")));
    QVERIFY(window.click(window.namedInWindow(QStringLiteral("signInButton"))));
    QTRY_COMPARE(app->router().location(), QStringLiteral("/consent"));
    QCOMPARE(AppWindowDriver::routedScreen(app->router()), QStringLiteral("ConsentScreen"));

    QQuickItem *accept = nullptr;
    // The assignment is repeated on each try, so accept ends up holding the button once it is
    // shown.
    QTRY_VERIFY((accept = window.namedInWindow(QStringLiteral("acceptButton"))) != nullptr);
    // The button starts out disabled; ticking the box is what enables it.
    QVERIFY(!accept->isEnabled());
    QVERIFY(window.click(window.namedInWindow(QStringLiteral("agreeBox"))));
    QTRY_VERIFY(accept->isEnabled());
    QVERIFY(window.click(accept));
    QTRY_COMPARE(app->router().location(), QStringLiteral("/home"));
    QCOMPARE(AppWindowDriver::routedScreen(app->router()), QStringLiteral("MenteeHomeScreen"));
    // The consent is stored with the user, so reaching the home page is not the only proof.
    QVERIFY(demo.currentUser()->popiaConsentAt.has_value());
#endif
}

QTEST_MAIN(SignInFlowTest)
#include "tst_sign_in_flow.moc"

// Every page of the application, once loaded and its entrance over, stands still: the window
// asks for no frame (the call page only for its clock, once a second). One application runs
// per role and goes from page to page, as the shell's navigation does.
#include "app.h"
#include "mock/fixture_set.h"
#include "router/app_router.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The demo data's people and records the detail pages show besides the demo mentee and
// organisation: a mentor, the demo mentor's first programme with the demo organisation, the
// demo mentee's session in its join window and the completed one not yet rated.
const QString kMentorId = QStringLiteral("a2000000-0000-4000-8000-000000000002");
const QString kCohortId = QStringLiteral("0a200000-0000-4000-8000-000000000001");
const QString kJoinableId = QStringLiteral("c0000000-0000-4000-8000-000000000001");
const QString kCompletedId = QStringLiteral("c0000000-0000-4000-8000-000000000005");

} // namespace

class IdlePagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void loadedPageDrawsNoFrames_data();
    void loadedPageDrawsNoFrames();

private:
    // The application started at `start` with its motion on, kept for the next row that
    // starts there too.
    TandrelApp *appAt(const QString &start);

    std::unique_ptr<TandrelApp> m_app;
    QString m_start;
};

void IdlePagesTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The pages sign in through the demo backend, which only demo builds have.");
#endif
    // Entrances run as a person sees them: an animation left running is what this looks for.
    qputenv("TANDREL_REDUCED_MOTION", "0");
    TandrelApp::prepareProcess();
    QmlHarness::installWarningCollector();
}

void IdlePagesTest::cleanup()
{
    const QStringList warnings = QmlHarness::takeWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void IdlePagesTest::cleanupTestCase()
{
    m_app.reset();
}

TandrelApp *IdlePagesTest::appAt(const QString &start)
{
    if (m_app && m_start == start) return m_app.get();
    m_app.reset();
    m_start = start;
    m_app = startWholeApp(start, QSize(1280, 860));
    if (!m_app) return nullptr;
    // The organisation look-up after a sign-in may still move a user who is not an
    // administrator to another home.
    const std::optional<Profile> user = m_app->auth().user();
    if (user && user->role != UserRole::admin && !QTest::qWaitFor([&] { return m_app->auth().loadedForUserId() == user->id; }))
        return nullptr;
    return m_app.get();
}

void IdlePagesTest::loadedPageDrawsNoFrames_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("loaded");
    // Frames the page may ask for while it is counted: its clock's, once a second, with room
    // for a tick drawn twice on a loaded machine (a running animation draws over a hundred).
    QTest::addColumn<int>("ticking");

    const QString out = QStringLiteral("tandrel://start/");
    QTest::newRow("landing") << out << "/" << "LandingScreen" << "heroHeadline" << 0;
    QTest::newRow("login") << out << "/login" << "LoginScreen" << "signInButton" << 0;
    QTest::newRow("register") << out << "/register" << "RegisterScreen" << "domainPicker" << 0;
    QTest::newRow("forgot password") << out << "/forgot-password" << "ForgotPasswordScreen"
                                     << "sendButton" << 0;
    QTest::newRow("reset password") << "tandrel://start/reset-password?demo=reset"
                                    << "/reset-password" << "ResetPasswordScreen"
                                    << "savePasswordButton" << 0;
    QTest::newRow("consent") << "tandrel://start/consent?demo=consent" << "/consent"
                             << "ConsentScreen" << "acceptButton" << 0;

    const QString mentee = QStringLiteral("tandrel://start/home?demo=mentee");
    QTest::newRow("mentee home") << mentee << "/home" << "MenteeHomeScreen" << "greeting" << 0;
    QTest::newRow("discover") << mentee << "/mentors" << "DiscoverScreen" << "mentorCard" << 0;
    QTest::newRow("mentor profile") << mentee << "/mentors/" + kMentorId
                                    << "MentorProfileScreen" << "timeChip" << 0;
    QTest::newRow("request session") << mentee << "/mentors/" + kMentorId + "/request"
                                     << "RequestSessionScreen" << "noteField" << 0;
    QTest::newRow("sessions") << mentee << "/sessions" << "SessionsScreen" << "sessionTile" << 0;
    QTest::newRow("session detail") << mentee << "/sessions/" + kCompletedId
                                    << "SessionDetailScreen" << "feedbackCard" << 0;
    QTest::newRow("chat") << mentee << "/sessions/" + kJoinableId + "/chat" << "ChatScreen"
                          << "chatMessages" << 0;
    QTest::newRow("feedback") << mentee << "/sessions/" + kCompletedId + "/feedback"
                              << "FeedbackScreen" << "submitButton" << 0;
    QTest::newRow("notifications") << mentee << "/notifications" << "NotificationsScreen"
                                   << "notificationCard" << 0;
    QTest::newRow("profile") << mentee << "/profile" << "ProfileScreen" << "profileName" << 0;
    // The call clock counts the seconds in the call: two seconds, at most three frames.
    QTest::newRow("call") << mentee << "/sessions/" + kJoinableId + "/call" << "CallScreen"
                          << "callClock" << 6;

    const QString mentor = QStringLiteral("tandrel://start/home?demo=mentor");
    QTest::newRow("mentor home") << mentor << "/home" << "MentorHomeScreen" << "requestTile" << 0;
    QTest::newRow("mentees") << mentor << "/mentees" << "MenteesScreen" << "menteeCard" << 0;
    QTest::newRow("availability") << mentor << "/availability" << "AvailabilityScreen"
                                  << "slotChip" << 0;
    QTest::newRow("mentee progress")
        << mentor << "/mentees/" + FixtureSet::demoMenteeId() << "MenteeProgressScreen"
        << "headerCard" << 0;
    QTest::newRow("evidence") << mentor
                              << "/cohorts/" + kCohortId + "/evidence/" + FixtureSet::demoMenteeId()
                              << "EvidenceScreen"
                              << "downloadButton" << 0;

    const QString admin = QStringLiteral("tandrel://start/admin?demo=admin");
    QTest::newRow("admin overview") << admin << "/admin" << "AdminOverviewScreen" << "kpiTile"
                                    << 0;
    QTest::newRow("pending") << admin << "/admin/pending" << "AdminPendingScreen"
                             << "applicationCard" << 0;
    QTest::newRow("users") << admin << "/admin/users" << "AdminUsersScreen" << "userTable" << 0;
    QTest::newRow("user detail") << admin << "/admin/users/" + FixtureSet::demoMenteeId()
                                 << "AdminUserDetailScreen"
                                 << "personCard" << 0;
    QTest::newRow("interest areas") << admin << "/admin/domains" << "AdminDomainsScreen"
                                    << "domainEntry" << 0;
    QTest::newRow("engagement") << admin << "/admin/engagement" << "AdminEngagementScreen"
                                << "weeklyPanel" << 0;
    QTest::newRow("admin sessions") << admin << "/admin/sessions" << "AdminSessionsScreen"
                                    << "sessionTable" << 0;
    QTest::newRow("admin session detail") << admin << "/admin/sessions/" + kJoinableId
                                          << "AdminSessionDetailScreen" << "transcript" << 0;
    QTest::newRow("organisations") << admin << "/organisations" << "OrganisationsScreen"
                                   << "organisationCard" << 0;
    QTest::newRow("organisation detail")
        << admin << "/organisations/" + FixtureSet::demoOrganisationId()
        << "OrganisationDetailScreen"
        << "programmeCard" << 0;
    QTest::newRow("programme detail")
        << admin << "/organisations/" + FixtureSet::demoOrganisationId() + "/cohorts/" + kCohortId
        << "CohortDetailScreen"
        << "rosterRow" << 0;
}

void IdlePagesTest::loadedPageDrawsNoFrames()
{
    QFETCH(QString, start);
    QFETCH(QString, location);
    QFETCH(QString, screen);
    QFETCH(QString, loaded);
    QFETCH(int, ticking);

    TandrelApp *app = appAt(start);
    QVERIFY(app);
    QVERIFY(!app->theme()->reducedMotion());
    if (app->router().path() != location) app->router().go(location);
    QTRY_COMPARE(app->router().path(), location);
    AppWindowDriver driver(*app);
    QTRY_VERIFY_WITH_TIMEOUT(driver.pagesSettled(), 15000);
    QTRY_COMPARE(driver.topScreen(), screen);
    QTRY_VERIFY(driver.named(loaded) != nullptr);
    // The entrance, a short message and the first answers settle.
    QTest::qWait(1500);

    int frames = 0;
    const auto counting = connect(app->window(), &QQuickWindow::beforeSynchronizing, this,
        [&frames] { ++frames; }, Qt::DirectConnection);
    QTest::qWait(2000);
    disconnect(counting);
    QVERIFY2(frames <= ticking, qPrintable(QStringLiteral("%1 frames").arg(frames)));
    if (ticking > 0) QVERIFY(frames > 0);
}

QTEST_MAIN(IdlePagesTest)
#include "tst_idle_pages.moc"

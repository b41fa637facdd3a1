// A renewal of the sign-in that fails, seen in the whole hosted application window over the
// stand-in, during a run and at start: a rate limit, a server failure or gateway page, a
// time-out or no reply leaves the user signed in on the page with its saved copy, and the next
// try renews the session; only the service's refusal of the session ends it, and the sign-in
// page then says "Your session has expired. Please sign in again.".
#include "app.h"
#include "core/backend_choice.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/hosted_conformance_subject.h"
#include "support/hosted_fixture.h"
#include "support/hosted_session_row.h"
#include "support/memory_session_store.h"
#include "support/refresh_reply_cases.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

using namespace std::chrono_literals;

const QString kMenteeId = HostedSubject::personaId(Persona::mentee);
const QString kMentorId = HostedSubject::personaId(Persona::mentor);
const QString kSession = QStringLiteral("5e550000-0000-4000-8000-000000000001");
const QString kExpired = QStringLiteral("Your session has expired. Please sign in again.");

QJsonObject sessionRow()
{
    return hostedSessionRow(kSession, kMentorId, kMenteeId);
}

} // namespace

class SessionRenewalWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aFailedRenewalDuringARunSignsOutOnlyWhenRefused_data() { addRefreshReplyRows(); }
    void aFailedRenewalDuringARunSignsOutOnlyWhenRefused();
    void aFailedRenewalAtStartSignsOutOnlyWhenRefused_data() { addRefreshReplyRows(); }
    void aFailedRenewalAtStartSignsOutOnlyWhenRefused();

private:
    // The kept sign-in of an earlier run, with that many seconds to live.
    void keepSession(qint64 secondsLeft);
    // The mentee's own profile and the sessions page's reads.
    void scriptReads();
    // The whole application at /sessions over the hosted backend, as main() starts it.
    std::unique_ptr<TandrelApp> startApp();
    // The refresh keeps failing with `reply` until the route is used up.
    StandInRoute &refuseRenewals(const StandInReply &reply);
    // The sign-in page is shown with the word on the ended session.
    void showsTheSignInPageWithTheExpiry(TandrelApp &app);

    FixedClock m_clock { Instant::fromUtc(2024, 3, 1, 10) };
    std::unique_ptr<HostedStandIn> m_standIn;
    std::unique_ptr<QTemporaryDir> m_home;
    MemorySessionStore m_kept;
};

void SessionRenewalWindowTest::initTestCase()
{
    AppWindowDriver::prepareRoads();
    // A proxy from the environment must not divert loopback traffic.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

void SessionRenewalWindowTest::init()
{
    m_standIn = std::make_unique<HostedStandIn>();
    m_home = std::make_unique<QTemporaryDir>();
    m_kept.entries.clear();
    qputenv("TANDREL_SUPABASE_URL", m_standIn->url().toString().toUtf8());
    qputenv("TANDREL_SUPABASE_ANON_KEY", kStandInAnonKey.toUtf8());
}

void SessionRenewalWindowTest::cleanup()
{
    qunsetenv("TANDREL_SUPABASE_URL");
    qunsetenv("TANDREL_SUPABASE_ANON_KEY");
    m_standIn.reset();
    m_home.reset();
}

void SessionRenewalWindowTest::keepSession(qint64 secondsLeft)
{
    const qint64 expiresAt = m_clock.now().micros() / Instant::kMicrosPerSecond + secondsLeft;
    m_kept.entries[SessionStore::Entry::Session] = QJsonDocument(
        HostedFixture::sessionJson(QStringLiteral("kept-access"), QStringLiteral("kept-refresh"),
            expiresAt,
            HostedSubject::authUser(kMenteeId, HostedSubject::personaEmail(Persona::mentee))))
                                                       .toJson(QJsonDocument::Compact);
}

void SessionRenewalWindowTest::scriptReads()
{
    m_standIn
        ->on("GET", QStringLiteral("/rest/v1/profiles"),
            StandInReply::json(200, QJsonArray { HostedSubject::personaRow(Persona::mentee) }))
        .withQuery(QStringLiteral("id"), QStringLiteral("eq.") + kMenteeId);
    m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_sessions"),
        StandInReply::json(200, QJsonArray { sessionRow() }));
    m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_chat_summary"),
        StandInReply::json(200, QJsonArray {}));
}

std::unique_ptr<TandrelApp> SessionRenewalWindowTest::startApp()
{
    BackendSettings settings;
    settings.clock = &m_clock;
    settings.sessionStore = [this] { return std::make_unique<KeptSessionStore>(m_kept); };
    settings.cacheDirectory = m_home->path() + QStringLiteral("/support/");
    SupabaseTimings timings;
    timings.requestTimeout = kRefreshCaseTimeout;
    timings.refreshTick = 20ms; // the ticks run; the back-off waits run on the test's clock
    settings.hostedTimings = timings;
    settings.syncPeriod = 100ms;
    StartupRepository startup = runTask(createHostedRepository(std::nullopt, settings));
    if (!startup.repository) return nullptr;
    AppServices services;
    services.clock = &m_clock;
    auto app = std::make_unique<TandrelApp>(
        std::move(startup.repository), ThemeMode::light, QStringLiteral("/sessions"), services);
    if (!app->start() || !app->window()) return nullptr;
    if (startup.message) app->showMessage(*startup.message);
    app->window()->resize(1024, 768);
    if (!QTest::qWaitForWindowExposed(app->window())) return nullptr;
    return app;
}

StandInRoute &SessionRenewalWindowTest::refuseRenewals(const StandInReply &reply)
{
    // Tried before any route added later.
    return m_standIn->on("POST", QStringLiteral("/auth/v1/token"), reply)
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
}

void SessionRenewalWindowTest::showsTheSignInPageWithTheExpiry(TandrelApp &app)
{
    AppWindowDriver driver(app);
    QTRY_VERIFY(app.router().location().startsWith(QStringLiteral("/login")));
    QTRY_COMPARE(driver.topScreen(), QStringLiteral("LoginScreen"));
    QQuickItem *banner = driver.named(QStringLiteral("loginError"));
    QVERIFY(banner);
    QCOMPARE(banner->property("message").toString(), kExpired);
    QVERIFY(!m_kept.has(SessionStore::Entry::Session));
}

void SessionRenewalWindowTest::aFailedRenewalDuringARunSignsOutOnlyWhenRefused()
{
    QFETCH(StandInReply, reply);
    QFETCH(bool, ends);
    keepSession(3600);
    StandInRoute &refusing = refuseRenewals(reply);
    scriptReads();
    std::unique_ptr<TandrelApp> app = startApp();
    QVERIFY(app);
    AppWindowDriver driver(*app);
    QTRY_VERIFY(driver.pageLoaded());
    QCOMPARE(app->router().location(), QStringLiteral("/sessions"));
    QVERIFY(driver.inWindow(QStringLiteral("Sipho Nkosi")));
    QCOMPARE(refreshRequests(*m_standIn), 0);

    // A minute before the token runs out, the ticker asks for a new one.
    m_clock.advanceSecs(3600 - 60);
    QTRY_COMPARE(refreshRequests(*m_standIn), 1);
    if (ends) {
        ROAD_STEP(showsTheSignInPageWithTheExpiry(*app));
        return;
    }

    // The token runs out while renewals are turned away; the user goes on using the window.
    m_clock.advanceSecs(120);
    QVERIFY(driver.openDestination(QStringLiteral("Home")));
    QTRY_COMPARE(app->router().location(), QStringLiteral("/home"));
    QVERIFY(driver.openDestination(QStringLiteral("Sessions")));
    QTRY_COMPARE(app->router().location(), QStringLiteral("/sessions"));
    QTRY_VERIFY(driver.pageLoaded());
    QVERIFY(driver.inWindow(QStringLiteral("Sipho Nkosi"))); // the saved copy
    QVERIFY(!driver.inWindow(kExpired));
    QVERIFY(m_kept.has(SessionStore::Entry::Session));
    QVERIFY(app->auth().signedIn());

    // The service takes renewals again: the next try after the wait renews the session.
    refusing.times(0);
    const qint64 expiresAt = m_clock.now().micros() / Instant::kMicrosPerSecond + 3600;
    m_standIn
        ->on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(200,
                HostedFixture::sessionJson(QStringLiteral("renewed-access"),
                    QStringLiteral("renewed-refresh"), expiresAt,
                    HostedSubject::authUser(
                        kMenteeId, HostedSubject::personaEmail(Persona::mentee)))))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    // Time passes (a try still under way ends first) until the next try renews the session.
    const auto renewedAfterAWhile = [&] {
        m_clock.advanceSecs(10);
        return QJsonDocument::fromJson(m_kept.entries[SessionStore::Entry::Session])
                   .object()
                   .value(QStringLiteral("refresh_token"))
                   .toString()
            == QLatin1String("renewed-refresh");
    };
    QTRY_VERIFY(renewedAfterAWhile());
    QCOMPARE(app->router().location(), QStringLiteral("/sessions"));
    QVERIFY(driver.inWindow(QStringLiteral("Sipho Nkosi")));
}

void SessionRenewalWindowTest::aFailedRenewalAtStartSignsOutOnlyWhenRefused()
{
    QFETCH(StandInReply, reply);
    QFETCH(bool, ends);
    keepSession(60); // renewed before the first frame
    refuseRenewals(reply);
    scriptReads();
    std::unique_ptr<TandrelApp> app = startApp();
    QVERIFY(app);
    QCOMPARE(refreshRequests(*m_standIn), 1);
    if (ends) {
        ROAD_STEP(showsTheSignInPageWithTheExpiry(*app));
        return;
    }
    AppWindowDriver driver(*app);
    QTRY_VERIFY(driver.pageLoaded());
    QCOMPARE(app->router().location(), QStringLiteral("/sessions"));
    QVERIFY(driver.inWindow(QStringLiteral("Sipho Nkosi")));
    QVERIFY(m_kept.has(SessionStore::Entry::Session));
}

QTEST_MAIN(SessionRenewalWindowTest)
#include "tst_session_renewal_window.moc"

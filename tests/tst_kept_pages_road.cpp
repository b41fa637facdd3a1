// Pages a person goes back and forth between, walked through the whole application on the
// offscreen platform over the demo backend: a page that is kept when left comes back as it
// was (what was typed in it, without loading again) unless the pages changed stored data
// meanwhile; a page that is not kept is made anew; only the last few are kept; and signing
// out lets every kept page go.
#include "app.h"
#include "clock.h"
#include "core/app_scope.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/run_task.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class KeptPagesRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void keptPageComesBackAsItWasLeft();
    void keptPageLoadsAgainAfterAChange();
    void keptPageFollowsAResizeWhileAway();
    void pageNotKeptIsMadeAnew();
    void onlyTheLastFewAreKept();
    void signingOutLetsTheKeptPagesGo();

private:
    void start(const QString &who);
    // Goes to the location through the router, as the rail does, and waits for its screen
    // to show its data; the page shown.
    QQuickItem *visit(const QString &location, const QString &screen);
    // The number of loads the page's first loader view has begun.
    static int loads(QQuickItem *page);

    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

void KeptPagesRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void KeptPagesRoadTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void KeptPagesRoadTest::start(const QString &who)
{
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(
        QStringLiteral("tandrel://start/profile?demo=") + who, QSize(1280, 900), services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("ProfileScreen"));
}

QQuickItem *KeptPagesRoadTest::visit(const QString &location, const QString &screen)
{
    m_app->router().go(location);
    if (!QTest::qWaitFor([&] { return m_road->topScreen() == screen && m_road->pageLoaded(); }))
        return nullptr;
    m_road->settle();
    return m_road->topPage();
}

int KeptPagesRoadTest::loads(QQuickItem *page)
{
    const auto views = page->findChildren<QQuickItem *>();
    for (QQuickItem *view : views)
        if (auto *state = view->property("state").value<QObject *>();
            state && state->inherits("AsyncViewState"))
            return state->property("loadNumber").toInt();
    return -1;
}

// Walked with the rail, as a person does.
void KeptPagesRoadTest::keptPageComesBackAsItWasLeft()
{
    ROAD_STEP(start(QStringLiteral("mentee")));
    QVERIFY(m_road->openDestination(QStringLiteral("Discover")));
    QTRY_VERIFY(m_road->topScreen() == QStringLiteral("DiscoverScreen") && m_road->pageLoaded());
    QPointer<QQuickItem> discover = m_road->topPage();
    QQuickItem *search = AppWindowDriver::input(m_road->named(QStringLiteral("mentorSearch")));
    QVERIFY(search);
    QVERIFY(m_road->type(search, QStringLiteral("data")));
    const int loadsBefore = loads(discover);
    QVERIFY(loadsBefore > 0);

    QVERIFY(m_road->openDestination(QStringLiteral("Profile")));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("ProfileScreen"));
    m_road->settle();
    QVERIFY2(discover, "the page left was destroyed");
    QVERIFY(!discover->isVisible());

    QVERIFY(m_road->openDestination(QStringLiteral("Discover")));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("DiscoverScreen"));
    QCOMPARE(m_road->topPage(), discover.data());
    QVERIFY(m_road->pageLoaded());
    QCOMPARE(AppWindowDriver::textOf(search), QStringLiteral("data"));
    QCOMPARE(loads(discover), loadsBefore);
}

void KeptPagesRoadTest::keptPageLoadsAgainAfterAChange()
{
    ROAD_STEP(start(QStringLiteral("mentee")));
    QPointer<QQuickItem> home = visit(QStringLiteral("/home"), QStringLiteral("MenteeHomeScreen"));
    QVERIFY(home);
    const int loadsBefore = loads(home);
    QVERIFY(visit(QStringLiteral("/profile"), QStringLiteral("ProfileScreen")));
    // What a page's action does once it changed stored data.
    m_app->scope().noteDataChanged();

    QCOMPARE(visit(QStringLiteral("/home"), QStringLiteral("MenteeHomeScreen")), home.data());
    QTRY_COMPARE(loads(home), loadsBefore + 1);
}

// The window changed size while the page was away: it comes back laid out for the new size.
void KeptPagesRoadTest::keptPageFollowsAResizeWhileAway()
{
    ROAD_STEP(start(QStringLiteral("mentee")));
    QPointer<QQuickItem> discover
        = visit(QStringLiteral("/mentors"), QStringLiteral("DiscoverScreen"));
    QVERIFY(discover);
    QQuickItem *profile = visit(QStringLiteral("/profile"), QStringLiteral("ProfileScreen"));
    QVERIFY(profile);
    m_app->window()->resize(1024, 768);
    QTRY_COMPARE(m_app->window()->width(), 1024);
    m_road->settle();
    const QSizeF shown = profile->size();

    QCOMPARE(visit(QStringLiteral("/mentors"), QStringLiteral("DiscoverScreen")), discover.data());
    QCOMPARE(discover->size(), shown);
    QQuickItem *search = m_road->named(QStringLiteral("mentorSearch"));
    QVERIFY(search);
    const QRectF place = search->mapRectToItem(discover, search->boundingRect());
    QVERIFY2(place.right() <= discover->width(), "the search field runs off the page");
}

void KeptPagesRoadTest::pageNotKeptIsMadeAnew()
{
    ROAD_STEP(start(QStringLiteral("mentee")));
    QPointer<QQuickItem> profile = m_road->topPage();
    QVERIFY(profile);
    QVERIFY(visit(QStringLiteral("/home"), QStringLiteral("MenteeHomeScreen")));
    QTRY_VERIFY2(!profile, "the profile page was kept");
    QVERIFY(visit(QStringLiteral("/profile"), QStringLiteral("ProfileScreen")));
}

void KeptPagesRoadTest::onlyTheLastFewAreKept()
{
    ROAD_STEP(start(QStringLiteral("admin")));
    const struct
    {
        const char *location;
        const char *screen;
    } pages[] = {
        { "/admin", "AdminOverviewScreen" },
        { "/admin/pending", "AdminPendingScreen" },
        { "/admin/users", "AdminUsersScreen" },
        { "/admin/sessions", "AdminSessionsScreen" },
        { "/admin/domains", "AdminDomainsScreen" },
        { "/organisations", "OrganisationsScreen" },
    };
    QList<QPointer<QQuickItem>> made;
    for (const auto &page : pages) {
        made.append(visit(QString::fromLatin1(page.location), QString::fromLatin1(page.screen)));
        QVERIFY2(made.constLast(), page.location);
    }
    QVERIFY(visit(QStringLiteral("/profile"), QStringLiteral("ProfileScreen")));
    // Four are kept: the first two visited went.
    QTRY_VERIFY(!made.at(0) && !made.at(1));
    for (qsizetype i = 2; i < made.size(); ++i)
        QVERIFY2(made.at(i), pages[i].location);
    QCOMPARE(visit(QStringLiteral("/admin/users"), QStringLiteral("AdminUsersScreen")),
        made.at(2).data());
    QVERIFY(visit(QStringLiteral("/admin"), QStringLiteral("AdminOverviewScreen")));
}

void KeptPagesRoadTest::signingOutLetsTheKeptPagesGo()
{
    ROAD_STEP(start(QStringLiteral("mentee")));
    QPointer<QQuickItem> home = visit(QStringLiteral("/home"), QStringLiteral("MenteeHomeScreen"));
    QVERIFY(home);
    QVERIFY(visit(QStringLiteral("/profile"), QStringLiteral("ProfileScreen")));
    QVERIFY(home);
    runTask(m_app->repository().signOut());
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("LoginScreen"));
    QTRY_VERIFY2(!home, "a kept page outlived its user");
}

QTEST_MAIN(KeptPagesRoadTest)
#include "tst_kept_pages_road.moc"

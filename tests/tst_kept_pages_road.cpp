// Pages a person goes back and forth between, walked through the whole application on the
// offscreen platform over the demo backend: a page that is kept when left is the same page on
// the next visit, and shows what a fresh page there would (its search, filters and scroll
// put back, laid out for the window's size, without a transition's leftovers), loading again
// only when the pages changed stored data meanwhile; going back to it shows what was left; a
// page that is not kept is made anew; only the last few are kept; and signing out lets every
// kept page go.
#include "app.h"
#include "clock.h"
#include "core/app_scope.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/page_scene.h"
#include "support/route_sweep.h"
#include "support/run_task.h"
#include "support/table_rows.h"
#include "support/wheel_scroll.h"
#include "theme/theme.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class KeptPagesRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void keptPageComesBackAsItWasLeft();
    void keptPageBeneathShowsWhatWasLeft();
    void interestChipAskedAgainChoosesItsArea();
    void keptPageShownAgainByTheRailIsFresh_data();
    void keptPageShownAgainByTheRailIsFresh();
    void keptPanelLaidOutAfterAResizeWhileAway();
    void keptTableKeepsItsRows_data();
    void keptTableKeepsItsRows();
    void keptPageLeftMidTransitionComesBackUnmoved();
    void keptPageLoadsAgainAfterAChange();
    void keptPageFollowsAResizeWhileAway();
    void pageNotKeptIsMadeAnew();
    void onlyTheLastFewAreKept();
    void signingOutLetsTheKeptPagesGo();

private:
    void start(const QString &who, QSize size = QSize(1280, 900),
        const QString &page = QStringLiteral("profile"),
        const QString &screen = QStringLiteral("ProfileScreen"));
    // The window's scene differs from `expected`: fails the running test with the first
    // difference.
    void compareScene(const VisibleScene &expected);
    // The window's scene with the pointer resting where it hovers nothing.
    VisibleScene restedScene();
    // Opens discovery through the mentee home's "Fintech" interest chip.
    void openFintechFromHome();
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

void KeptPagesRoadTest::start(
    const QString &who, QSize size, const QString &page, const QString &screen)
{
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(
        QStringLiteral("tandrel://start/") + page + QStringLiteral("?demo=") + who, size, services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    QTRY_VERIFY(m_road->topScreen() == screen && m_road->pageLoaded());
    m_road->settle();
}

VisibleScene KeptPagesRoadTest::restedScene()
{
    // The pointer rests in the window's corner, so that nothing shows it hovered.
    QTest::mouseMove(m_app->window(), QPoint(1, m_app->window()->height() - 2));
    m_road->settle();
    return shownScene(*m_app);
}

void KeptPagesRoadTest::compareScene(const VisibleScene &expected)
{
    QTest::mouseMove(m_app->window(), QPoint(1, m_app->window()->height() - 2));
    m_road->settle();
    const QString difference = firstSceneDifference(shownScene(*m_app), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void KeptPagesRoadTest::openFintechFromHome()
{
    QTRY_VERIFY(
        !m_road->namedShowing(QStringLiteral("domainChip"), QStringLiteral("Fintech")).isEmpty());
    QVERIFY(m_road->click(
        m_road->namedShowing(QStringLiteral("domainChip"), QStringLiteral("Fintech")).first()));
    QTRY_VERIFY(m_road->topScreen() == QStringLiteral("DiscoverScreen") && m_road->pageLoaded());
    QVERIFY(m_app->router().location().startsWith(QStringLiteral("/mentors?domain=")));
    waitUntilLaidOut(*m_road);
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

// Walked with the rail, as a person does: the same page comes back, as a fresh one shows it.
void KeptPagesRoadTest::keptPageComesBackAsItWasLeft()
{
    ROAD_STEP(start(QStringLiteral("mentee")));
    QVERIFY(m_road->openDestination(QStringLiteral("Discover")));
    QTRY_VERIFY(m_road->topScreen() == QStringLiteral("DiscoverScreen") && m_road->pageLoaded());
    QPointer<QQuickItem> discover = m_road->topPage();
    const QString countLine = AppWindowDriver::textOf(m_road->named(QStringLiteral("countLine")));
    QQuickItem *search = AppWindowDriver::input(m_road->named(QStringLiteral("mentorSearch")));
    QVERIFY(search);
    QVERIFY(m_road->type(search, QStringLiteral("data")));
    QTRY_VERIFY(m_road->pageLoaded());

    QVERIFY(m_road->openDestination(QStringLiteral("Profile")));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("ProfileScreen"));
    m_road->settle();
    QVERIFY2(discover, "the page left was destroyed");
    QVERIFY(!discover->isVisible());

    QVERIFY(m_road->openDestination(QStringLiteral("Discover")));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("DiscoverScreen"));
    QCOMPARE(m_road->topPage(), discover.data());
    QCOMPARE(AppWindowDriver::textOf(search), QString());
    QTRY_COMPARE(AppWindowDriver::textOf(m_road->named(QStringLiteral("countLine"))), countLine);
}

// Back to the list beneath a mentor's profile: the search typed is still there.
void KeptPagesRoadTest::keptPageBeneathShowsWhatWasLeft()
{
    ROAD_STEP(start(QStringLiteral("mentee")));
    QVERIFY(m_road->openDestination(QStringLiteral("Discover")));
    QTRY_VERIFY(m_road->topScreen() == QStringLiteral("DiscoverScreen") && m_road->pageLoaded());
    QQuickItem *search = AppWindowDriver::input(m_road->named(QStringLiteral("mentorSearch")));
    QVERIFY(m_road->type(search, QStringLiteral("data")));
    QTRY_VERIFY(m_road->pageLoaded() && !m_road->allNamed(QStringLiteral("mentorCard")).isEmpty());
    const QString countLine = AppWindowDriver::textOf(m_road->named(QStringLiteral("countLine")));
    QVERIFY(m_road->click(m_road->allNamed(QStringLiteral("mentorCard")).constFirst()));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("MentorProfileScreen"));
    QVERIFY(m_road->click(m_road->named(QStringLiteral("backButton"))));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("DiscoverScreen"));
    QCOMPARE(AppWindowDriver::textOf(search), QStringLiteral("data"));
    QCOMPARE(AppWindowDriver::textOf(m_road->named(QStringLiteral("countLine"))), countLine);
}

// Home → "Fintech" → "Clear" → Home → "Fintech": discovery shows Fintech chosen again.
void KeptPagesRoadTest::interestChipAskedAgainChoosesItsArea()
{
    ROAD_STEP(start(QStringLiteral("mentee"), QSize(1440, 900), QStringLiteral("home"),
        QStringLiteral("MenteeHomeScreen")));
    ROAD_STEP(openFintechFromHome());
    const VisibleScene fresh = restedScene();
    QVERIFY(m_road->click(m_road->named(QStringLiteral("clearFilters"))));
    QTRY_VERIFY(!m_road->named(QStringLiteral("clearFilters")));
    QVERIFY(m_road->openDestination(QStringLiteral("Home")));
    QTRY_VERIFY(m_road->topScreen() == QStringLiteral("MenteeHomeScreen") && m_road->pageLoaded());
    ROAD_STEP(openFintechFromHome());
    ROAD_STEP(compareScene(fresh));
}

using PageChange = std::function<void(AppWindowDriver &)>;
Q_DECLARE_METATYPE(PageChange)

void KeptPagesRoadTest::keptPageShownAgainByTheRailIsFresh_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<PageChange>("change");
    const auto typeInto = [](const char *name, const char *text) {
        return [=](AppWindowDriver &road) {
            QQuickItem *field = AppWindowDriver::input(road.named(QString::fromLatin1(name)));
            QVERIFY(field);
            QVERIFY(road.type(field, QString::fromLatin1(text)));
        };
    };
    const auto pick = [](const char *name, const char *text) {
        return [=](AppWindowDriver &road) {
            QTRY_VERIFY(
                !road.namedShowing(QString::fromLatin1(name), QString::fromLatin1(text)).isEmpty());
            QVERIFY(road.click(
                road.namedShowing(QString::fromLatin1(name), QString::fromLatin1(text)).first()));
            road.settle();
        };
    };
    QTest::newRow("users: a search and the Mentors filter")
        << "admin"
        << "admin/users"
        << "AdminUsersScreen"
        << "Users"
        << "Overview" << PageChange([=](AppWindowDriver &road) {
               typeInto("userSearch", "kh")(road);
               if (QTest::currentTestFailed()) return;
               pick("roleChip", "Mentors")(road);
           });
    QTest::newRow("sessions: Completed")
        << "mentee"
        << "sessions"
        << "SessionsScreen"
        << "Sessions"
        << "Discover" << PageChange(pick("statusRow", "Completed"));
    QTest::newRow("interest areas: a name typed")
        << "admin"
        << "admin/domains"
        << "AdminDomainsScreen"
        << "Domains"
        << "Users" << PageChange(typeInto("domainNameField", "Robotics"));
}

// Changed, left through the rail and shown again through it: as fresh as the first visit.
void KeptPagesRoadTest::keptPageShownAgainByTheRailIsFresh()
{
    QFETCH(QString, who);
    QFETCH(QString, page);
    QFETCH(QString, screen);
    QFETCH(QString, destination);
    QFETCH(QString, elsewhere);
    QFETCH(PageChange, change);
    ROAD_STEP(start(who, QSize(1440, 900), page, screen));
    waitUntilLaidOut(*m_road);
    const VisibleScene fresh = restedScene();
    ROAD_STEP(change(*m_road));
    QTRY_VERIFY(m_road->pageLoaded());
    QVERIFY(m_road->openDestination(elsewhere));
    QTRY_VERIFY(m_road->topScreen() != screen && m_road->pageLoaded());
    QVERIFY(m_road->openDestination(destination));
    QTRY_VERIFY(m_road->topScreen() == screen && m_road->pageLoaded());
    waitUntilLaidOut(*m_road);
    ROAD_STEP(compareScene(fresh));
}

// Discovery left at 1280 wide, the window made 1440 wide on another page: the Filters panel
// comes back laid out as a fresh one ("Clear" at the end of its header).
void KeptPagesRoadTest::keptPanelLaidOutAfterAResizeWhileAway()
{
    ROAD_STEP(start(QStringLiteral("mentee"), QSize(1280, 900), QStringLiteral("home"),
        QStringLiteral("MenteeHomeScreen")));
    ROAD_STEP(openFintechFromHome());
    const QString location = m_app->router().location();
    QVERIFY(m_road->openDestination(QStringLiteral("Profile")));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("ProfileScreen"));
    m_app->window()->resize(1440, 900);
    QTRY_COMPARE(m_app->window()->width(), 1440);
    m_road->settle();
    QVERIFY(m_road->openDestination(QStringLiteral("Home")));
    QTRY_VERIFY(m_road->topScreen() == QStringLiteral("MenteeHomeScreen") && m_road->pageLoaded());
    ROAD_STEP(openFintechFromHome());
    const VisibleScene shown = restedScene();
    const std::optional<VisibleScene> fresh = freshScene(*m_app, location);
    QVERIFY(fresh);
    const QString difference = firstSceneDifference(shown, *fresh);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void KeptPagesRoadTest::keptTableKeepsItsRows_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("table");
    QTest::newRow("users") << "admin/users"
                           << "AdminUsersScreen"
                           << "Users"
                           << "userTable";
    QTest::newRow("sessions") << "admin/sessions"
                              << "AdminSessionsScreen"
                              << "Sessions"
                              << "sessionTable";
}

// A long table left through the rail keeps the rows it made while it is kept, and shown again
// through the rail it shows them at once, then follows the wheel down to its last row.
void KeptPagesRoadTest::keptTableKeepsItsRows()
{
    QFETCH(QString, page);
    QFETCH(QString, screen);
    QFETCH(QString, destination);
    QFETCH(QString, table);
    ROAD_STEP(start(QStringLiteral("admin"), QSize(1440, 900), page, screen));
    QQuickItem *shown = m_road->named(table);
    QVERIFY(shown);
    QList<QPointer<QQuickItem>> rows;
    for (QQuickItem *row : m_road->allNamed(QStringLiteral("calmRow"), shown))
        rows.append(row);
    QVERIFY(!rows.isEmpty());

    QVERIFY(m_road->openDestination(QStringLiteral("Overview")));
    QTRY_VERIFY(
        m_road->topScreen() == QStringLiteral("AdminOverviewScreen") && m_road->pageLoaded());
    m_road->settle();
    for (const QPointer<QQuickItem> &row : std::as_const(rows))
        QVERIFY2(row, "the kept table let a row go");

    QVERIFY(m_road->openDestination(destination));
    QTRY_VERIFY(m_road->topScreen() == screen && m_road->pageLoaded());
    QCOMPARE(m_road->named(table), shown);
    QCOMPARE(m_road->allNamed(QStringLiteral("calmRow"), shown).constFirst(), rows.constFirst());

    QQuickItem *scroller = m_road->named(QStringLiteral("mainColumn"));
    QVERIFY(scroller);
    QVERIFY(wheel_scroll::toEnd(scroller, [&] { m_road->settle(); }));
    const int count = shown->property("count").toInt();
    const auto lastShown = [&] {
        for (QQuickItem *row : m_road->allNamed(QStringLiteral("calmRow"), shown))
            if (row->property("index").toInt() == count - 1)
                return table_rows::shownRect(row).height() >= row->height() - 0.5;
        return false;
    };
    QTRY_VERIFY2(lastShown(), "the last row does not show at the end of the page");
    const auto blank = table_rows::blankStretch(shown);
    QVERIFY2(!blank,
        qPrintable(QStringLiteral("no rows from %1 to %2").arg(blank->first).arg(blank->second)));
}

// With motion: a mentor's profile → "Request a session" → the rail's Home while the request
// page enters → Discover → the same card: the profile comes back at its place and size.
void KeptPagesRoadTest::keptPageLeftMidTransitionComesBackUnmoved()
{
    ROAD_STEP(start(QStringLiteral("mentee"), QSize(1440, 900), QStringLiteral("mentors"),
        QStringLiteral("DiscoverScreen")));
    m_app->theme()->setReducedMotion(false);
    const auto settled = [&](const QString &screen) {
        return m_road->topScreen() == screen && m_road->pagesSettled() && m_road->pageLoaded();
    };
    QTRY_VERIFY(!m_road->allNamed(QStringLiteral("mentorCard")).isEmpty());
    QVERIFY(m_road->click(m_road->allNamed(QStringLiteral("mentorCard")).constFirst()));
    QTRY_VERIFY(settled(QStringLiteral("MentorProfileScreen")));
    const QString profileAt = m_app->router().location();
    QPointer<QQuickItem> profile = m_road->topPage();
    QQuickItem *request = nullptr;
    QTRY_VERIFY((request = m_road->named(QStringLiteral("requestSessionButton"))) != nullptr);
    QVERIFY(m_road->click(request));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("RequestSessionScreen"));
    QVERIFY2(!m_road->pagesSettled(), "the request page entered at once");
    QVERIFY(m_road->openDestination(QStringLiteral("Home")));
    QTRY_VERIFY(settled(QStringLiteral("MenteeHomeScreen")));
    QVERIFY(m_road->openDestination(QStringLiteral("Discover")));
    QTRY_VERIFY(settled(QStringLiteral("DiscoverScreen")));
    QVERIFY(m_road->click(m_road->allNamed(QStringLiteral("mentorCard")).constFirst()));
    QTRY_VERIFY(settled(QStringLiteral("MentorProfileScreen")));
    QCOMPARE(m_app->router().location(), profileAt);
    QVERIFY2(profile && m_road->topPage() == profile.data(), "the profile was not kept");
    m_road->settle();
    QCOMPARE(profile->scale(), 1.0);
    QCOMPARE(profile->position(), QPointF(0, 0));
    QCOMPARE(profile->opacity(), 1.0);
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
        { "/admin/engagement", "AdminEngagementScreen" },
        { "/notifications", "NotificationsScreen" },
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

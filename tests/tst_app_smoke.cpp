// The application root on the offscreen platform over the demo backend: each role's shell,
// every route framed by its page, pages kept under their details, the call page above the
// shell, and not one QML warning along the way.
#include "app.h"
#include "mock/fixture_set.h"
#include "navigation/app_router.h"
#include "navigation/guard.h"
#include "routes/route_table.h"
#include "shell/screen_catalog.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

QObject *findNamed(QObject *root, const QString &name)
{
    if (!root) return nullptr;
    const auto all = root->findChildren<QObject *>(name);
    for (QObject *object : all) {
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item || item->isVisible()) return object;
    }
    return all.isEmpty() ? nullptr : all.constFirst();
}

bool pagesSettled(TandrelApp &app)
{
    return AppWindowDriver(app).pagesSettled();
}

// The visible page on top: the shell's page while the shell is on top, else the root's; none
// while a wanted page is still being made or an entrance runs.
QQuickItem *topPage(TandrelApp &app)
{
    if (!pagesSettled(app)) return nullptr;
    return AppWindowDriver(app).topPage();
}

QString titleOf(QQuickItem *page)
{
    QObject *title = page ? page->findChild<QObject *>(QStringLiteral("pageTitle")) : nullptr;
    return title ? title->property("text").toString() : QString();
}

// The navigator names each page after the screen it shows.
QString screenNameOf(QQuickItem *page)
{
    return page ? page->objectName() : QString();
}

// The "label" role of each row of a destinations model, as the rail and the bar read it.
QStringList labelsOf(const QVariant &destinations)
{
    QStringList labels;
    const auto *model = destinations.value<QAbstractItemModel *>();
    if (!model) return labels;
    const int role = model->roleNames().key(QByteArrayLiteral("label"), -1);
    for (int row = 0; row < model->rowCount(); ++row)
        labels << model->data(model->index(row, 0), role).toString();
    return labels;
}

// The `required property` declarations of a page's own object in its QML file, as
// "name type" ("sessionId string"), sorted: what it must be handed when it is made. Those of
// the objects inside it (a delegate's row values) stand deeper than the page's members.
QStringList declaredParameters(const QString &screen)
{
    QFile file(QLatin1Char(':') + ScreenCatalog::scan().value(screen).path());
    if (!file.open(QIODevice::ReadOnly)) return { QStringLiteral("no file for ") + screen };
    static const QRegularExpression declaration(
        QStringLiteral("^    required property (\\w+) (\\w+)\\s*$"),
        QRegularExpression::MultilineOption);
    QStringList declared;
    auto matches = declaration.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext()) {
        const auto match = matches.next();
        declared << match.captured(2) + u' ' + match.captured(1);
    }
    declared.sort();
    return declared;
}

// The route's page parameters as "name type", sorted: text is a QML `string`, a time a `date`.
QStringList routeParameters(int route)
{
    QStringList params;
    if (route < 0) return params;
    for (const RouteParam &param : routeTable().at(route).pageParameters())
        params << param.name
                + (param.type == ParamType::time ? QStringLiteral(" date")
                                                 : QStringLiteral(" string"));
    params.sort();
    return params;
}

// The page's properties of those names hold what the navigator hands it: a QString for text,
// a QDateTime for a time. Empty when they all do; else the first that does not.
QString mistypedParameter(const QObject &page, int route)
{
    if (route < 0) return {};
    for (const RouteParam &param : routeTable().at(route).pageParameters()) {
        const QMetaType wanted = param.type == ParamType::time ? QMetaType::fromType<QDateTime>()
                                                               : QMetaType::fromType<QString>();
        if (page.property(param.name.toUtf8().constData()).metaType() != wanted) return param.name;
    }
    return {};
}

// "/mentors/:mentorId/request" → "/mentors/p-mentorId/request".
QString sampleLocation(const QString &pattern)
{
    QStringList segments = pattern.split(u'/');
    for (QString &segment : segments)
        if (segment.startsWith(u':')) segment = QStringLiteral("p-") + segment.mid(1);
    return segments.join(u'/');
}

} // namespace

class AppSmokeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void shellShowsTheRoleDestinations_data();
    void shellShowsTheRoleDestinations();
    void compactAdministratorHasTheAccountButton_data();
    void compactAdministratorHasTheAccountButton();
    void everyRouteScreenHasAPage();
    void everyRouteIsShownFramedByItsPage_data();
    void everyRouteIsShownFramedByItsPage();
    void unknownLocationLeadsHome();
    void malformedParametersShowTheirUsualPage_data();
    void malformedParametersShowTheirUsualPage();
    void listPageIsKeptUnderItsDetail();
    void callPageCoversTheShell();
    void pageTransitionsRunWithoutWarnings();
    void darkLaunchShowsTheDarkTheme();
    void pageResizedWhileHiddenIsLaidOutWhenShown_data();
    void pageResizedWhileHiddenIsLaidOutWhenShown();
    void compactCompletedSessionSurvivesItsChat();
    void aHandedOverUriMovesTheRunningWindow();

private:
    std::unique_ptr<TandrelApp> startApp(const QString &uri, int width = 1280, int height = 860);
};

void AppSmokeTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The smoke test signs in through the demo backend, which only demo builds have.");
#endif
    // Pages appear at once, so each check sees the page it navigated to.
    qputenv("TANDREL_REDUCED_MOTION", "1");
    TandrelApp::prepareProcess();
    QmlHarness::installWarningCollector();
}

void AppSmokeTest::cleanup()
{
    const QStringList warnings = QmlHarness::takeWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

std::unique_ptr<TandrelApp> AppSmokeTest::startApp(const QString &uri, int width, int height)
{
    auto app = startWholeApp(uri, QSize(width, height));
    if (!app) return nullptr;
    // The organisation look-up after a sign-in may still move a user who is not an
    // administrator to another home: wait until it has answered for that user.
    const std::optional<Profile> user = app->auth().user();
    if (user && user->role != UserRole::admin
        && !QTest::qWaitFor([&] { return app->auth().loadedForUserId() == user->id; }))
        return nullptr;
    // Pages are made between frames: wait until the first ones are shown.
    if (!QTest::qWaitFor([&] { return pagesSettled(*app); }, 15000)) return nullptr;
    return app;
}

void AppSmokeTest::shellShowsTheRoleDestinations_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("navigation");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("selected");
    const QStringList mentee { "Home", "Discover", "Sessions", "Profile" };
    const QStringList mentor { "Home", "Sessions", "Availability", "Mentees", "Profile" };
    const QStringList admin { "Overview", "Approvals", "Users", "Sessions", "Domains" };
    QTest::newRow("mentee, compact") << "?demo=mentee" << 400 << "/home"
                                     << "bar" << mentee << 0;
    QTest::newRow("mentee, medium") << "?demo=mentee" << 800 << "/home"
                                    << "rail" << mentee << 0;
    QTest::newRow("mentee, expanded") << "?demo=mentee" << 1280 << "/home"
                                      << "extendedRail" << mentee << 0;
    QTest::newRow("mentor, compact") << "?demo=mentor" << 400 << "/home"
                                     << "bar" << mentor << 0;
    QTest::newRow("mentor, expanded") << "?demo=mentor" << 1280 << "/home"
                                      << "extendedRail" << mentor << 0;
    QTest::newRow("admin, compact") << "?demo=admin" << 400 << "/admin"
                                    << "bar" << admin << 0;
    QTest::newRow("admin, medium") << "?demo=admin" << 1279 << "/admin"
                                   << "rail" << admin << 0;
    QTest::newRow("organisation admin")
        << "?demo=orgadmin" << 1280 << "/organisations/" + FixtureSet::demoOrganisationId()
        << "extendedRail" << QStringList { "Organisation", "Discover", "Sessions", "Profile" } << 0;
    QTest::newRow("mentee on notifications: nothing selected")
        << "tandrel://start/notifications?demo=mentee" << 400 << "/notifications"
        << "bar" << mentee << -1;
    QTest::newRow("compact chat: no bar")
        << "tandrel://start/sessions/s1/chat?demo=mentee" << 599 << "/sessions/s1/chat"
        << "none" << mentee << 2;
}

void AppSmokeTest::shellShowsTheRoleDestinations()
{
    QFETCH(QString, uri);
    QFETCH(int, width);
    QFETCH(QString, location);
    QFETCH(QString, navigation);
    QFETCH(QStringList, labels);
    QFETCH(int, selected);

    auto app = startApp(uri, width);
    QVERIFY(app);
    QTRY_COMPARE(app->router().location(), location);
    QQuickWindow *window = app->window();
    QObject *state = nullptr;
    QTRY_VERIFY((state = findNamed(window, QStringLiteral("shellState"))) != nullptr);
    QTRY_COMPARE(state->property("navigation").toString(), navigation);
    QCOMPARE(labelsOf(state->property("destinations")), labels);
    QCOMPARE(state->property("selectedIndex").toInt(), selected);

    // Only the navigation that is shown is made.
    auto *rail = qobject_cast<QQuickItem *>(findNamed(window, QStringLiteral("navigationRail")));
    auto *bar = qobject_cast<QQuickItem *>(findNamed(window, QStringLiteral("navigationBar")));
    const bool railShown = navigation == u"rail" || navigation == u"extendedRail";
    QCOMPARE(rail && rail->isVisible(), railShown);
    QCOMPARE(bar && bar->isVisible(), navigation == u"bar");
    if (railShown) {
        QCOMPARE(rail->width(), navigation == u"extendedRail" ? 248.0 : 96.0);
        QCOMPARE(labelsOf(rail->property("destinations")), labels);
    }
    if (navigation == u"bar") {
        QCOMPARE(bar->height(), 68.0);
        QCOMPARE(bar->property("selectedIndex").toInt(), selected);
    }
    // The pages take the rest of the window, whichever class it opened in.
    auto *stack = qobject_cast<QQuickItem *>(findNamed(window, QStringLiteral("shellStack")));
    QVERIFY(stack);
    QTRY_COMPARE(stack->x(), railShown ? rail->width() : 0.0);
    QTRY_COMPARE(stack->width(), window->width() - (railShown ? rail->width() : 0.0));
    QTRY_COMPARE(stack->height(), window->height() - (navigation == u"bar" ? 68.0 : 0.0));
    QVERIFY(!titleOf(topPage(*app)).isEmpty());
}

void AppSmokeTest::compactAdministratorHasTheAccountButton_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    QTest::newRow("admin, compact") << "?demo=admin" << 599 << true;
    QTest::newRow("admin, medium") << "?demo=admin" << 600 << false;
    QTest::newRow("mentee, compact") << "?demo=mentee" << 400 << false;
}

void AppSmokeTest::compactAdministratorHasTheAccountButton()
{
    QFETCH(QString, uri);
    QFETCH(int, width);
    QFETCH(bool, shown);
    auto app = startApp(uri, width);
    QVERIFY(app);
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = topPage(*app)) != nullptr);
    auto *account = page->findChild<QQuickItem *>(QStringLiteral("accountButton"));
    auto *bell = page->findChild<QQuickItem *>(QStringLiteral("notificationBell"));
    QVERIFY(bell);
    // The button is made only where it is shown.
    QTRY_COMPARE(
        (account = page->findChild<QQuickItem *>(QStringLiteral("accountButton"))) != nullptr
            && account->isVisible(),
        shown);
    QVERIFY(bell->isVisible());
}

void AppSmokeTest::everyRouteScreenHasAPage()
{
    const QHash<QString, QUrl> files = ScreenCatalog::scan();
    QStringList screens { Router::notFoundScreen(), Router::shellScreen() };
    for (const RouteDef &route : routeTable()) {
        screens << route.screen;
        if (!route.mentorScreen.isEmpty()) screens << route.mentorScreen;
    }
    for (const QString &screen : screens)
        QVERIFY2(files.contains(screen), qPrintable(screen + QStringLiteral(" has no QML file")));
}

void AppSmokeTest::everyRouteIsShownFramedByItsPage_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("route");
    for (int index = 0; index < routeTable().size(); ++index) {
        const RouteDef &route = routeTable().at(index);
        const QString location = sampleLocation(route.path);
        QString uri = QStringLiteral("?demo=mentee");
        if (isPublicPath(route.path))
            uri = QString();
        else if (route.path == u"/consent")
            uri = QStringLiteral("?demo=consent");
        else if (const auto roles = rolesForPath(route.path)) {
            if (!roles->contains(UserRole::mentee))
                uri = roles->contains(UserRole::mentor) ? QStringLiteral("?demo=mentor")
                                                        : QStringLiteral("?demo=admin");
        }
        QTest::newRow(qPrintable(location)) << uri << location << route.screen << index;
        if (!route.mentorScreen.isEmpty())
            QTest::newRow(qPrintable(location + QStringLiteral(" (mentor)")))
                << QStringLiteral("?demo=mentor") << location << route.mentorScreen << index;
    }
    QTest::newRow("unknown location") << "?demo=mentor"
                                      << "/no/such/page" << Router::notFoundScreen() << -1;
}

void AppSmokeTest::everyRouteIsShownFramedByItsPage()
{
    QFETCH(QString, uri);
    QFETCH(QString, location);
    QFETCH(QString, screen);
    QFETCH(int, route);
    auto app = startApp(uri, 1024, 768);
    QVERIFY(app);
    app->router().go(location);
    QTRY_COMPARE(app->router().location(), location);
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = topPage(*app)) != nullptr
        && page->property("pageKey").toString() != Router::shellKey()
        && !screenNameOf(page).isEmpty());
    if (screen == Router::notFoundScreen())
        QCOMPARE(titleOf(page), QStringLiteral("Page not found"));
    else
        QCOMPARE(screenNameOf(page), screen);
    QVERIFY(page->isVisible());
    QTRY_VERIFY(page->width() > 0 && page->height() > 0);
    // The page takes what its route hands it, by name and type, and nothing else.
    QCOMPARE(declaredParameters(screen), routeParameters(route));
    QCOMPARE(mistypedParameter(*page, route), QString());
}

void AppSmokeTest::unknownLocationLeadsHome()
{
    auto app = startApp(QStringLiteral("tandrel://start/no/such/page?demo=mentor"));
    QVERIFY(app);
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = topPage(*app)) && titleOf(page) == u"Page not found");
    AppWindowDriver road(*app);
    QVERIFY(road.click(road.named(QStringLiteral("goHomeButton"))));
    QTRY_COMPARE(app->router().location(), QStringLiteral("/home"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MentorHomeScreen"));
}

void AppSmokeTest::malformedParametersShowTheirUsualPage_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("text");
    // A mentor with open times in the demo data.
    const QString request
        = QStringLiteral("tandrel://start/mentors/a2000000-0000-4000-8000-000000000002/request");
    const QString requestScreen = QStringLiteral("RequestSessionScreen");
    QTest::newRow("a time that is not one") << request + QStringLiteral("?at=tomorrow&demo=mentee")
                                            << requestScreen << QStringLiteral("Not chosen yet");
    QTest::newRow("an empty time") << request + QStringLiteral("?at=&demo=mentee") << requestScreen
                                   << QStringLiteral("Not chosen yet");
    QTest::newRow("a missing id") << QStringLiteral("tandrel://start/mentors//request?demo=mentee")
                                  << Router::notFoundScreen() << QStringLiteral("Page not found");
    QTest::newRow("an id of no session")
        << QStringLiteral("tandrel://start/sessions/no-such-session?demo=mentee")
        << QStringLiteral("SessionDetailScreen") << QStringLiteral("Session not found.");
}

// A start address with a parameter that does not read shows what the page shows for it,
// without a warning.
void AppSmokeTest::malformedParametersShowTheirUsualPage()
{
    QFETCH(QString, uri);
    QFETCH(QString, screen);
    QFETCH(QString, text);
    auto app = startApp(uri);
    QVERIFY(app);
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = topPage(*app)) && screenNameOf(page) == screen);
    AppWindowDriver road(*app);
    QTRY_VERIFY(road.withText(text, page));
}

void AppSmokeTest::listPageIsKeptUnderItsDetail()
{
    auto app = startApp(QStringLiteral("tandrel://start/sessions?demo=mentee"));
    QVERIFY(app);
    QQuickItem *list = nullptr;
    QTRY_VERIFY((list = topPage(*app)) && screenNameOf(list) == u"SessionsScreen");
    QPointer<QQuickItem> kept(list);
    app->router().push(QStringLiteral("/sessions/s1"));
    QTRY_COMPARE(screenNameOf(topPage(*app)), QStringLiteral("SessionDetailScreen"));
    QVERIFY(kept);
    QVERIFY(app->router().canPop());
    app->router().pop();
    QTRY_COMPARE(topPage(*app), kept.data());
}

void AppSmokeTest::callPageCoversTheShell()
{
    auto app = startApp(QStringLiteral("tandrel://start/sessions/s1?demo=mentee"));
    QVERIFY(app);
    QTRY_COMPARE(screenNameOf(topPage(*app)), QStringLiteral("SessionDetailScreen"));
    app->router().push(QStringLiteral("/sessions/s1/call"));
    QObject *rootStack = findNamed(app->window(), QStringLiteral("rootStack"));
    QTRY_COMPARE(rootStack->property("depth").toInt(), 2);
    auto *call = rootStack->property("currentPage").value<QQuickItem *>();
    QCOMPARE(screenNameOf(call), QStringLiteral("CallScreen"));
    auto *rail
        = qobject_cast<QQuickItem *>(findNamed(app->window(), QStringLiteral("navigationRail")));
    QTRY_VERIFY(!rail || !rail->isVisible());
}

void AppSmokeTest::pageTransitionsRunWithoutWarnings()
{
    qputenv("TANDREL_REDUCED_MOTION", "0");
    auto app = startApp(QStringLiteral("?demo=mentee"), 1280, 860);
    qputenv("TANDREL_REDUCED_MOTION", "1");
    QVERIFY(app);
    QVERIFY(!app->theme()->reducedMotion());
    QObject *rootStack = findNamed(app->window(), QStringLiteral("rootStack"));
    QQuickItem *shell = rootStack->property("currentPage").value<QQuickItem *>();
    QVERIFY(shell);
    QObject *shellStack = findNamed(shell, QStringLiteral("shellStack"));
    for (const QString &location : { QStringLiteral("/sessions"), QStringLiteral("/sessions/s1"),
             QStringLiteral("/sessions/s1/chat") }) {
        app->router().push(location);
        QTRY_VERIFY(!shellStack->property("busy").toBool());
    }
    app->router().pop();
    QTRY_VERIFY(!shellStack->property("busy").toBool());
    app->router().go(QStringLiteral("/mentors"));
    QTRY_COMPARE(screenNameOf(topPage(*app)), QStringLiteral("DiscoverScreen"));
    QTRY_VERIFY(!shellStack->property("busy").toBool());
    QCOMPARE(topPage(*app)->opacity(), 1.0);
    QCOMPARE(topPage(*app)->scale(), 1.0);
}

namespace {

// The demo mentor of data science, and two of the demo mentee's sessions with the demo mentor:
// one in its join window, one completed without feedback.
const QString kDemoMentorId = QStringLiteral("a2000000-0000-4000-8000-000000000002");
const QString kJoinableId = QStringLiteral("c0000000-0000-4000-8000-000000000001");
const QString kCompletedId = QStringLiteral("c0000000-0000-4000-8000-000000000005");

// The shown items of that name in the visual tree under the root (a Repeater's delegates are
// not the root's QObject children).
QList<QQuickItem *> shownNamed(QQuickItem *root, const QString &name)
{
    return AppWindowDriver::shownItems(
        root, [&](QQuickItem *item) { return item->objectName() == name; });
}

// The tiles of every shown card grid under the root, with their grid.
QList<QPair<QQuickItem *, QQuickItem *>> gridTiles(QQuickItem *root, const QString &tileName)
{
    QList<QPair<QQuickItem *, QQuickItem *>> found;
    const auto items = shownNamed(root, tileName);
    for (QQuickItem *tile : items) {
        if (!tile->isVisible()) continue;
        QQuickItem *grid = tile->parentItem() ? tile->parentItem()->parentItem() : nullptr;
        if (grid) found.append(qMakePair(grid, tile));
    }
    return found;
}

} // namespace

void AppSmokeTest::pageResizedWhileHiddenIsLaidOutWhenShown_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("tileName");
    QTest::addColumn<int>("builtWidth");
    QTest::addColumn<int>("shownWidth");
    const QString sessions = "tandrel://start/sessions/" + kJoinableId + "?demo=mentee";
    const QString discover = "tandrel://start/mentors/" + kDemoMentorId + "?demo=mentee";
    const QList<QPair<int, int>> widths { { 1024, 390 }, { 1440, 1024 }, { 390, 1440 } };
    for (const auto &[built, shown] : widths) {
        QTest::addRow("sessions %d to %d", built, shown)
            << sessions << "sessionTile" << built << shown;
        QTest::addRow("discover %d to %d", built, shown)
            << discover << "mentorCard" << built << shown;
    }
}

// A list built under its detail and never shown, the window resized across the window classes
// while it is hidden: once shown, every group is laid out within the new width.
void AppSmokeTest::pageResizedWhileHiddenIsLaidOutWhenShown()
{
    QFETCH(QString, uri);
    QFETCH(QString, tileName);
    QFETCH(int, builtWidth);
    QFETCH(int, shownWidth);
    auto app = startApp(uri, builtWidth, 844);
    QVERIFY(app);
    QTRY_VERIFY(app->router().canPop());
    for (const int width : { 390, 1024, 1440, shownWidth }) {
        app->window()->resize(width, 844);
        QTRY_COMPARE(app->window()->width(), width);
        AppWindowDriver(*app).settle();
    }
    app->router().pop();
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = topPage(*app)) && !gridTiles(page, tileName).isEmpty());
    QTRY_VERIFY(pagesSettled(*app));
    AppWindowDriver(*app).settle();

    const auto tiles = gridTiles(page, tileName);
    QSet<QQuickItem *> grids;
    QSet<QPair<qreal, qreal>> places;
    for (const auto &[grid, tile] : tiles) {
        grids.insert(grid);
        QVERIFY(grid->width() > 0 && grid->width() <= shownWidth);
        QVERIFY2(tile->x() >= 0 && tile->x() + tile->width() <= grid->width() + 0.5,
            qPrintable(QStringLiteral("a tile at %1 wide %2 in a grid %3 wide")
                           .arg(tile->x())
                           .arg(tile->width())
                           .arg(grid->width())));
        QVERIFY(tile->y() + tile->height() <= grid->height() + 0.5);
        places.insert({ grid->mapToScene(QPointF(tile->x(), tile->y())).x(),
            grid->mapToScene(QPointF(tile->x(), tile->y())).y() });
    }
    // No two tiles share a place, and each grid is as tall as its tiles.
    QCOMPARE(places.size(), tiles.size());
    for (QQuickItem *grid : grids)
        QVERIFY(grid->height() > 0);
}

// The feedback card's sentence at 390 wide, after the chat was opened over the session and
// closed (any warning, a binding loop included, fails the test in cleanup()).
void AppSmokeTest::compactCompletedSessionSurvivesItsChat()
{
    auto app = startApp("tandrel://start/sessions/" + kCompletedId + "?demo=mentee", 390, 844);
    QVERIFY(app);
    QTRY_COMPARE(screenNameOf(topPage(*app)), QStringLiteral("SessionDetailScreen"));
    QTRY_VERIFY(findNamed(topPage(*app), QStringLiteral("feedbackCard")));
    QPointer<QQuickItem> session(topPage(*app));
    app->router().push("/sessions/" + kCompletedId + "/chat");
    QTRY_COMPARE(screenNameOf(topPage(*app)), QStringLiteral("ChatScreen"));
    QTRY_VERIFY(pagesSettled(*app));
    app->router().pop();
    QTRY_COMPARE(topPage(*app), session.data());
    QTRY_VERIFY(pagesSettled(*app));
    AppWindowDriver(*app).settle();
    auto *card = qobject_cast<QQuickItem *>(findNamed(session, QStringLiteral("feedbackCard")));
    QVERIFY(card && card->isVisible());
    QVERIFY(card->width() > 0 && card->width() <= 390);
}

void AppSmokeTest::darkLaunchShowsTheDarkTheme()
{
    auto app = startApp(QStringLiteral("?demo=mentor&theme=dark"));
    QVERIFY(app);
    QVERIFY(app->theme()->isDark());
    QCOMPARE(app->window()->color(), QColor(0x0B, 0x12, 0x22));
    QCOMPARE(app->window()->title(), QStringLiteral("Tandrel by Quorvane"));
}

void AppSmokeTest::aHandedOverUriMovesTheRunningWindow()
{
    auto app = startApp(QStringLiteral("tandrel://start/sessions?demo=mentee"));
    QVERIFY(app);
    QTRY_COMPARE(app->router().location(), QStringLiteral("/sessions"));
    const QString mentee = app->repository().currentUser()->id;
    app->window()->showMinimized();

    // A later start's URI: its location, without the launch keys, which count only at start.
    app->openHandedOverUri(
        QStringLiteral("tandrel://start/mentors?domain=d%201&demo=mentor&theme=dark"));
    QTRY_COMPARE(app->router().location(), QStringLiteral("/mentors?domain=d%201"));
    QCOMPARE(app->repository().currentUser()->id, mentee);
    QVERIFY(!(app->window()->windowStates() & Qt::WindowMinimized));
    QVERIFY(app->window()->isVisible());
    // The test's platform says that it cannot raise a window; nothing else may complain.
    const auto onlyRaiseWarnings = [] {
        for (const QString &warning : QmlHarness::takeWarnings())
            if (warning != u"This plugin does not support raise()") return warning;
        return QString();
    };
    QCOMPARE(onlyRaiseWarnings(), QString());

    // A start from the menu only brings the window forward.
    app->router().push(QStringLiteral("/sessions/s1"));
    QTRY_COMPARE(app->router().location(), QStringLiteral("/sessions/s1"));
    app->openHandedOverUri(QString());
    // Kept: nothing may move within a moment, and there is no event to wait for.
    QTest::qWait(20);
    QCOMPARE(app->router().location(), QStringLiteral("/sessions/s1"));
    QCOMPARE(onlyRaiseWarnings(), QString());
}

QTEST_MAIN(AppSmokeTest)
#include "tst_app_smoke.moc"

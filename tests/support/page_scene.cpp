/*
 * Moves the running app to a route and captures what its window then draws. visitPage() makes one
 * move and waits for the page and its data, and shownScene() captures whatever is showing.
 * freshScene() combines them: it stops the navigators keeping left pages, goes elsewhere and back
 * so the page is built anew, then restores the limit before capturing.
 */
#include "support/page_scene.h"

#include "app.h"
#include "core/auth_state.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/route_sweep.h"

#include <QQuickItem>
#include <QSet>
#include <QTest>

namespace {

// The navigators' pages that are shown: the root's top page and, under the shell, the shell's.
QList<QQuickItem *> shownPages(TandrelApp &app)
{
    // An item without a pageKey property reads as empty text and is passed over.
    return AppWindowDriver::shownItems(app.window()->contentItem(),
        [](QQuickItem *item) { return !item->property("pageKey").toString().isEmpty(); });
}

// Every navigator: the root's and, while the shell is made, the shell's.
QList<QQuickItem *> navigators(TandrelApp &app)
{
    QList<QQuickItem *> found;
    const auto all = app.window()->contentItem()->findChildren<QQuickItem *>();
    for (QQuickItem *item : all)
        if (item->objectName() == QStringLiteral("rootStack")
            || item->objectName() == QStringLiteral("shellStack"))
            found.append(item);
    return found;
}

// How many left pages the navigators keep; 0 lets every kept page go on the next change.
void keepAtMost(TandrelApp &app, int pages)
{
    for (QQuickItem *stack : navigators(app))
        stack->setProperty("keptLimit", pages);
}

// The place to leave to must differ from the one asked for, or nothing would be left. Signed in,
// /profile and paths below it lead to /notifications, and others lead to /profile.
QString awayFrom(TandrelApp &app, const QString &location)
{
    if (!app.auth().user())
        return location == QStringLiteral("/") ? QStringLiteral("/login") : QStringLiteral("/");
    return location.startsWith(QStringLiteral("/profile")) ? QStringLiteral("/notifications")
                                                           : QStringLiteral("/profile");
}

} // namespace

VisibleScene shownScene(TandrelApp &app)
{
    QSet<const QQuickItem *> live;
    const auto pages = shownPages(app);
    for (QQuickItem *page : pages) {
        // A page lists its live items by objectName; every item below it with a listed name
        // counts, and a page without the list adds none.
        const QStringList names = page->property("liveItems").toStringList();
        const auto items = page->findChildren<QQuickItem *>();
        for (const QQuickItem *item : items)
            if (names.contains(item->objectName())) live.insert(item);
    }
    return captureVisibleScene(
        app.window(), {}, [&](const QQuickItem *item) { return live.contains(item); });
}

bool visitPage(TandrelApp &app, const QString &location)
{
    app.router().go(location);
    AppWindowDriver driver(app);
    const QString screen = AppWindowDriver::routedScreen(app.router());
    // A matching location alone doesn't show that the page has arrived, so the screen, its
    // settling and its data are awaited too. A route that redirects elsewhere runs into the
    // timeout.
    if (!QTest::qWaitFor(
            [&] {
                return app.router().location() == location && driver.topScreen() == screen
                    && driver.pagesSettled() && driver.pageLoaded();
            },
            15000)) {
        QTest::qFail(qPrintable(QStringLiteral("%1 did not settle with its data: %2 at %3")
                                    .arg(location, driver.topScreen(), app.router().location())),
            __FILE__, __LINE__);
        // qFail records the failure but doesn't leave the function, so callers must act on the
        // result.
        return false;
    }
    waitUntilLaidOut(driver);
    return true;
}

std::optional<VisibleScene> freshScene(TandrelApp &app, const QString &location)
{
    const QList<QQuickItem *> stacks = navigators(app);
    // One limit is read, from the first navigator, and later put back on all of them, which relies
    // on their sharing it.
    const int limit = stacks.isEmpty() ? 0 : stacks.constFirst()->property("keptLimit").toInt();
    keepAtMost(app, 0);
    bool shown = visitPage(app, awayFrom(app, location));
    if (shown) {
        // The shell's navigator may have been made on the way.
        keepAtMost(app, 0);
        shown = visitPage(app, location);
    }
    // Restored before the result is checked, so a failed visit doesn't leave the limit at 0 for
    // later tests.
    keepAtMost(app, limit);
    if (!shown) return std::nullopt;
    return shownScene(app);
}

// bench_page_items: for every page of the sweeps (one per route and screen, at 1280x860),
// the items the page has built once it has settled with its data, and of them those shown,
// those inside the window and those that draw; then the QML types that built the most.
//
// With --visits N, also the processor time of N warm visits (the page left for another and
// opened again, from router.go() to the first frame with its data), as a median: it moves
// less than the wall time with the other load of a shared machine, though still by tenths.
//
//     bench_page_items [--rows "mentee /home,mentee /mentors"] [--types N] [--visits N]
#include "app.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/item_tree.h"
#include "support/route_sweep.h"

#include <QGuiApplication>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The QML type of an item: its document's name, or the C++ type's for plain items (a type
// derived from a derived QML type carries one suffix per level).
QString typeName(const QObject *object)
{
    static const QRegularExpression suffix(QStringLiteral("(_QML(TYPE)?_[0-9]+)+$"));
    QString name = QString::fromLatin1(object->metaObject()->className());
    name.remove(suffix);
    return name;
}

struct PageCount
{
    int built = 0;
    int shown = 0; // visible, not wholly transparent, ancestors too
    int inWindow = 0; // shown and at least partly inside the window
    int drawn = 0; // in the window and with contents of its own
    QHash<QString, int> perType;
    QHash<QString, int> perTypeOutside; // built but not shown inside the window
};

bool effectivelyShown(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (!isShown(at)) return false;
    return true;
}

PageCount countPage(QQuickItem *page, QQuickWindow *window)
{
    PageCount count;
    const QRectF windowRect(QPointF(0, 0), window->size());
    // The visual tree: a delegate or a loaded item has its item parent but no object parent.
    QList<QQuickItem *> items;
    collectItems(
        page, [](QQuickItem *) { return true; }, items);
    for (QQuickItem *item : std::as_const(items)) {
        ++count.built;
        const QString type = typeName(item);
        ++count.perType[type];
        bool inside = false;
        if (effectivelyShown(item)) {
            ++count.shown;
            const QRectF rect = item->mapRectToScene(item->boundingRect());
            inside = rect.intersects(windowRect)
                || (rect.isEmpty() && windowRect.contains(rect.topLeft()));
            // Clipped away by a scroller or clipping ancestor: outside as well.
            for (const QQuickItem *at = item->parentItem(); inside && at; at = at->parentItem())
                if (at->clip() && !at->mapRectToScene(at->boundingRect()).intersects(rect))
                    inside = false;
            if (inside) {
                ++count.inWindow;
                if (item->flags() & QQuickItem::ItemHasContents) ++count.drawn;
            }
        }
        if (!inside) ++count.perTypeOutside[type];
    }
    return count;
}

double processCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// The median processor time of `visits` warm visits to the stop's page, or a negative
// value when a visit did not show.
double visitCpuMs(TandrelApp &app, const SweepStop &stop, int visits)
{
    AppWindowDriver driver(app);
    QQuickWindow *window = app.window();
    const QString away = stop.route == QStringLiteral("/profile") ? QStringLiteral("/notifications")
                                                                  : QStringLiteral("/profile");
    QList<double> times;
    for (int i = 0; i < visits; ++i) {
        app.router().go(away);
        if (!QTest::qWaitFor(
                [&] { return driver.topScreen() != stop.screen && driver.pagesSettled(); }))
            return -1;
        QTest::qWait(100);
        int frames = 0;
        const auto counting = QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [&] { ++frames; }, Qt::DirectConnection);
        const double start = processCpuMs();
        app.router().go(stop.location);
        int framesAtLoad = -1;
        const bool shown = QTest::qWaitFor(
            [&] {
                if (framesAtLoad < 0 && driver.topScreen() == stop.screen && driver.pageLoaded()) {
                    framesAtLoad = frames;
                    window->update();
                }
                return framesAtLoad >= 0 && frames > framesAtLoad;
            },
            10000);
        const double spent = processCpuMs() - start;
        QObject::disconnect(counting);
        if (!shown) return -1;
        times.append(spent);
    }
    std::sort(times.begin(), times.end());
    return times.isEmpty() ? 0 : times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    AppWindowDriver::prepareRoads();
    const QStringList args = application.arguments();
    QStringList onlyRows;
    const qsizetype rowsAt = args.indexOf(QStringLiteral("--rows"));
    if (rowsAt > 0 && rowsAt + 1 < args.size()) onlyRows = args.at(rowsAt + 1).split(u',');
    int visits = 0;
    const qsizetype visitsAt = args.indexOf(QStringLiteral("--visits"));
    if (visitsAt > 0 && visitsAt + 1 < args.size()) visits = args.at(visitsAt + 1).toInt();
    int types = 12;
    const qsizetype typesAt = args.indexOf(QStringLiteral("--types"));
    if (typesAt > 0 && typesAt + 1 < args.size()) types = args.at(typesAt + 1).toInt();

    std::printf("%-34s %6s %6s %6s %6s %8s\n", "page", "built", "shown", "window", "drawn",
        visits > 0 ? "cpu ms" : "");
    QStringList counted;
    SweepApps apps;
    for (SweepStop stop : sweepStops({ 1280 })) {
        const QString page = stop.route + u' ' + stop.screen;
        const QString name = stop.role + u' ' + stop.route;
        if (counted.contains(page) || (!onlyRows.isEmpty() && !onlyRows.contains(name))) continue;
        counted.append(page);
        stop.size = QSize(1280, 860);
        TandrelApp *app = apps.open(stop);
        if (!app) {
            std::fprintf(stderr, "%s: did not open\n", qPrintable(name));
            apps.reset();
            continue;
        }
        AppWindowDriver driver(*app);
        const PageCount count = countPage(driver.topPage(), app->window());
        const double cpu = visits > 0 ? visitCpuMs(*app, stop, visits) : 0;
        std::printf("%-34s %6d %6d %6d %6d %8.1f\n", qPrintable(name.left(34)), count.built,
            count.shown, count.inWindow, count.drawn, cpu);
        if (types > 0) {
            QList<QString> names = count.perType.keys();
            std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
                return count.perType.value(a) > count.perType.value(b);
            });
            for (const QString &type : names.mid(0, types))
                std::printf("    %-30s %5d  (%d not in the window)\n", qPrintable(type),
                    count.perType.value(type), count.perTypeOutside.value(type));
        }
        apps.reset();
    }
    return 0;
}

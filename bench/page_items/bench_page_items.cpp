// bench_page_items: for every page of the sweeps (one per route and screen, at 1280x860),
// the items the page has built once it has settled with its data, and of them those shown,
// those inside the window and those that draw; then the QML types that built the most.
//
//     bench_page_items [--rows "mentee /,mentee /mentors"] [--types N]
#include "app.h"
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

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The QML type of an item: its document's name, or the C++ type's for plain items.
QString typeName(const QObject *object)
{
    static const QRegularExpression suffix(QStringLiteral("_QML(TYPE)?_[0-9]+$"));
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

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    AppWindowDriver::prepareRoads();
    const QStringList args = application.arguments();
    QStringList onlyRows;
    const qsizetype rowsAt = args.indexOf(QStringLiteral("--rows"));
    if (rowsAt > 0 && rowsAt + 1 < args.size()) onlyRows = args.at(rowsAt + 1).split(u',');
    int types = 12;
    const qsizetype typesAt = args.indexOf(QStringLiteral("--types"));
    if (typesAt > 0 && typesAt + 1 < args.size()) types = args.at(typesAt + 1).toInt();

    std::printf("%-34s %6s %6s %6s %6s\n", "page", "built", "shown", "window", "drawn");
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
        std::printf("%-34s %6d %6d %6d %6d\n", qPrintable(name.left(34)), count.built, count.shown,
            count.inWindow, count.drawn);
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

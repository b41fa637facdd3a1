// bench_components: what the shared components cost a page.
//   --census "mentee /,admin /admin/engagement": for each page (role and route, as the sweeps
//     name them), the items built under the page once it shows its data, grouped by the QML
//     file that declares them, and how many of them draw anything.
//   --make "SurfaceCard {};;AppText { text: \"a\" }" [--count 200] [--runs 7]: the median time
//     to create that many of each snippet (each `import QtQuick; import Tandrel` and the
//     snippet) in the application's engine, per item, in processor time.
//   --visits "mentee /home" [--runs 7]: the median processor time from router.go() to the
//     page shown with its data, cold (first visit) and warm (after a visit elsewhere). Processor
//     time, unlike the wall clock, does not grow with what else the machine runs.
// Runs over the demo backend without its wait, with reduced motion, on the basic render loop.
#include "app.h"
#include "median.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/bench_app.h"
#include "support/route_sweep.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// The QML type an item is an instance of ("SurfaceCard"), or its C++ class.
QString typeOf(const QObject *object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype qml = name.indexOf(QStringLiteral("_QML"));
    return qml > 0 ? name.left(qml) : name;
}

// The file that declares the item, by name ("SurfaceCard"); "?" when not known.
QString declaredIn(QObject *object)
{
    const QQmlContext *context = qmlContext(object);
    if (!context) return QStringLiteral("?");
    return QFileInfo(context->baseUrl().path()).completeBaseName();
}

// Whether the item puts anything on screen: shown (with its ancestors), not transparent,
// inside the window, and with contents of its own.
bool draws(QQuickItem *item, const QRectF &window)
{
    if (!item->isVisible() || !item->flags().testFlag(QQuickItem::ItemHasContents)) return false;
    for (QQuickItem *at = item; at; at = at->parentItem())
        if (at->opacity() <= 0) return false;
    const QRectF bounds = item->mapRectToScene(item->boundingRect());
    if (bounds.isEmpty() || !bounds.intersects(window)) return false;
    if (item->inherits("QQuickRectangle")) {
        const QColor color = item->property("color").value<QColor>();
        const QObject *border = item->property("border").value<QObject *>();
        const bool edged = border && border->property("width").toReal() > 0
            && border->property("color").value<QColor>().alpha() > 0;
        return color.alpha() > 0 || edged;
    }
    if (item->inherits("QQuickText")) return !item->property("text").toString().isEmpty();
    return true;
}

struct Tally
{
    int built = 0;
    int drawn = 0;
};

void census(QQuickItem *item, const QRectF &window, QMap<QString, Tally> &byFile,
    QMap<QString, Tally> &byType, Tally &total)
{
    const bool drawn = draws(item, window);
    const QString file = declaredIn(item);
    const QString type = typeOf(item);
    for (Tally *tally : { &byFile[file], &byType[type], &total }) {
        ++tally->built;
        if (drawn) ++tally->drawn;
    }
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        census(child, window, byFile, byType, total);
}

void printTallies(const char *heading, const QMap<QString, Tally> &tallies)
{
    QList<std::pair<QString, Tally>> sorted;
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it)
        sorted.append({ it.key(), it.value() });
    std::sort(sorted.begin(), sorted.end(),
        [](const auto &a, const auto &b) { return a.second.built > b.second.built; });
    std::printf("  %-34s %6s %6s\n", heading, "built", "drawn");
    for (const auto &[name, tally] : std::as_const(sorted))
        std::printf("  %-34s %6d %6d\n", qPrintable(name), tally.built, tally.drawn);
}

// The sweeps' stop of a row ("mentee /home"), at a 1280 wide window.
std::optional<SweepStop> stopOf(const QString &row)
{
    const QList<SweepStop> stops = sweepStops({ 1280 });
    const auto stop = std::find_if(stops.cbegin(), stops.cend(),
        [&](const SweepStop &s) { return s.role + u' ' + s.route == row; });
    if (stop != stops.cend()) return *stop;
    std::fprintf(stderr, "no page %s; the pages:\n", qPrintable(row));
    for (const SweepStop &s : stops)
        std::fprintf(stderr, "  %s %s\n", qPrintable(s.role), qPrintable(s.route));
    return std::nullopt;
}

// Processor milliseconds from go() to the page shown with its data.
std::optional<double> visitCpu(TandrelApp &app, const SweepStop &stop)
{
    AppWindowDriver driver(app);
    const double started = cpuMs();
    app.router().go(stop.location);
    if (!QTest::qWaitFor(
            [&] { return driver.topScreen() == stop.screen && driver.pageLoaded(); }, 20000))
        return std::nullopt;
    return cpuMs() - started;
}

int runVisits(const QStringList &rows, int runs)
{
    std::printf("%-46s %10s %10s\n", "page", "cold cpu", "warm cpu");
    for (const QString &row : rows) {
        const std::optional<SweepStop> stop = stopOf(row);
        if (!stop) return 1;
        const QString away = stop->route == QStringLiteral("/profile")
            ? QStringLiteral("/notifications")
            : QStringLiteral("/profile");
        QUrl start(stop->start);
        start.setPath(away);
        QList<double> cold, warm;
        for (int run = 0; run < runs; ++run) {
            auto app = bench::startApp(start.toString());
            if (!app) return 1;
            QTest::qWait(300);
            const auto first = visitCpu(*app, *stop);
            QTest::qWait(150);
            app->router().go(away);
            QTest::qWait(300);
            const auto second = visitCpu(*app, *stop);
            if (!first || !second) {
                std::fprintf(stderr, "%s did not show\n", qPrintable(row));
                return 1;
            }
            cold.append(*first);
            warm.append(*second);
        }
        std::printf("%-46s %10.1f %10.1f\n", qPrintable(row), median(cold), median(warm));
    }
    return 0;
}

int runCensus(const QStringList &rows)
{
    for (const QString &row : rows) {
        const std::optional<SweepStop> stop = stopOf(row);
        if (!stop) return 1;
        QUrl start(stop->start);
        start.setPath(QUrl(QStringLiteral("tandrel://x") + stop->location).path());
        auto app = bench::startApp(start.toString());
        if (!app) return 1;
        AppWindowDriver driver(*app);
        if (!QTest::qWaitFor(
                [&] { return driver.topScreen() == stop->screen && driver.pageLoaded(); }, 20000)) {
            std::fprintf(stderr, "%s did not show\n", qPrintable(row));
            return 1;
        }
        QTest::qWait(500);
        QQuickItem *page = driver.topPage();
        QMap<QString, Tally> byFile, byType;
        Tally total;
        census(page, QRectF(QPointF(), app->window()->size()), byFile, byType, total);
        std::printf(
            "%s (%s): %d items built in the visual tree, %d draw; %lld QObject-children items\n",
            qPrintable(row), qPrintable(stop->location), total.built, total.drawn,
            (long long)page->findChildren<QQuickItem *>().size());
        printTallies("declared in", byFile);
        printTallies("type", byType);
        std::printf("\n");
    }
    return 0;
}

int runMake(const QStringList &snippets, int count, int runs)
{
    auto app = bench::startApp(QStringLiteral("tandrel://start/nowhere?demo=mentee"));
    if (!app) return 1;
    QTest::qWait(300);
    QQuickItem *host = app->window()->contentItem();
    std::printf("%-52s %10s %10s\n", "snippet", "us each", "items each");
    for (const QString &snippet : snippets) {
        QQmlComponent component(app->engine());
        component.setData(
            (QStringLiteral("import QtQuick\nimport Tandrel\n") + snippet).toUtf8(), QUrl());
        if (component.isError()) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        QList<double> perItem;
        int itemsEach = 0;
        for (int run = 0; run < runs; ++run) {
            QList<QObject *> made;
            made.reserve(count);
            const double started = cpuMs();
            for (int i = 0; i < count; ++i) {
                QObject *object = component.beginCreate(app->engine()->rootContext());
                if (auto *item = qobject_cast<QQuickItem *>(object)) item->setParentItem(host);
                component.completeCreate();
                made.append(object);
            }
            perItem.append((cpuMs() - started) * 1e3 / count);
            if (auto *item = qobject_cast<QQuickItem *>(made.constFirst()))
                itemsEach = 1 + int(item->findChildren<QQuickItem *>().size());
            qDeleteAll(made);
            QCoreApplication::processEvents();
        }
        std::sort(perItem.begin(), perItem.end());
        std::printf(
            "%-52s %10.1f %10d\n", qPrintable(snippet.left(52)), perItem.at(runs / 2), itemsEach);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::prepareProcess();
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const auto value = [&](const char *name) { return bench::optionValue(args, name); };
    if (const QString rows = value("--census"); !rows.isEmpty()) return runCensus(rows.split(u','));
    const int runs = value("--runs").isEmpty() ? 7 : std::max(1, value("--runs").toInt());
    if (const QString rows = value("--visits"); !rows.isEmpty())
        return runVisits(rows.split(u','), runs);
    if (const QString snippets = value("--make"); !snippets.isEmpty()) {
        const int count = value("--count").isEmpty() ? 200 : value("--count").toInt();
        return runMake(snippets.split(QStringLiteral(";;")), std::max(1, count), runs);
    }
    std::fprintf(
        stderr, "usage: bench_components --census ROWS | --visits ROWS | --make SNIPPETS\n");
    return 2;
}

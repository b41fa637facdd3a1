/*
 * Scrolls the administration tables with a synthetic mouse wheel and compares their frame
 * intervals with those of a flat copy of the same rows. The parent side starts this same
 * executable again for each run and platform; the child opens the application over enlarged data,
 * scrolls each table and then its floor, and prints one result line for each. The parent reads
 * those lines from the child's standard output, groups them by table, platform and kind, and
 * prints medians, ranges and goals. The two sides share nothing but the arguments and that line,
 * so its field order must match in both.
 */
#include "table_scroll.h"

#include "app.h"
#include "flat_scene.h"
#include "median.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "scaled_fixture.h"
#include "support/bench_app.h"
#include "support/table_rows.h"
#include "support/wheel_scroll.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace table_scroll {
namespace {

// A wheel notch every 16 ms, as a wheel turned briskly sends them.
constexpr int kNotchMs = 16;
constexpr double kMedianGoal = 1.5; // the table's median frame interval against its floor's
constexpr double kSpreadGoal = 2; // the table's p99 frame interval against its own median

// The id goes into the space-separated result line, the parent's grouping key and the scene
// directory's name, so it must hold no space. The screen and table strings are looked up in the
// running page, and the page's rows must be named calmRow for the wait and the last-row check to
// work.
struct Table
{
    const char *id;
    const char *name;
    const char *location;
    const char *screen;
    const char *table;
};

const Table kTables[] = {
    { "users", "admin users", "/admin/users", "AdminUsersScreen", "userTable" },
    { "sessions", "admin sessions", "/admin/sessions", "AdminSessionsScreen", "sessionTable" },
};

// Taken from nanoseconds to keep the fraction: whole milliseconds would turn a 16.7 ms frame into
// 16.
double msOf(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Nearest rank, without interpolation: for p 0.99 and 250 values, ceil(247.5) is 248, so the value
// at index 247 is returned. With 50 values the rank is 50, which is the largest one. The list is
// taken by value because it is sorted here.
double percentile(QList<double> values, double p)
{
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = qsizetype(std::ceil(p * double(values.size()))) - 1;
    return values.at(std::clamp<qsizetype>(at, 0, values.size() - 1));
}

// The one-minute load average now.
double loadNow()
{
    // The first field of the line is the one-minute average; -1 stands for a file that could not
    // be opened.
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return QString::fromLatin1(file.readLine()).section(u' ', 0, 0).toDouble();
}

struct WheelRun
{
    QList<double> intervals; // ms between one frame's swap and the next's
    int notches = 0;
    bool atEnd = false;
};

// Turns the wheel down over the scroller, a notch every 16 ms by the clock (those that fell
// due while a frame was made come together after it, as a device's queued events do), until
// it rests at its end or `maxNotches` were sent, then lets its glide finish; the intervals
// between the frames swapped from its first move to its rest, with `eachFrame` called after
// each.
WheelRun wheelThrough(QQuickWindow *window, QQuickItem *scroller, int maxNotches,
    const std::function<void()> &eachFrame)
{
    WheelRun run;
    QElapsedTimer clock;
    std::optional<double> lastSwap;
    bool turning = true;
    // The first timed frame is recognised by contentY differing from this value, so the scroller
    // must already be at rest when the function is called.
    const double startY = scroller->property("contentY").toDouble();
    const auto atEnd = [&] { return scroller->property("atYEnd").toBool(); };
    const auto moving = [&] { return scroller->property("moving").toBool(); };
    QEventLoop loop;
    const auto swapped = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            // Once the wheel has stopped, the first frame that finds the scroller at rest ends the
            // loop, and its own interval is not recorded.
            if (!turning && !moving()) {
                loop.quit();
                return;
            }
            // From the first frame that shows the content moved: a wheel turned briskly moves
            // it only once its notches pause, and the wait before is not a frame's.
            if (!lastSwap && scroller->property("contentY").toDouble() == startY) return;
            const double now = msOf(clock);
            // The first frame that shows movement only sets the starting point, so there is one
            // interval fewer than frames timed: swaps at 100, 116 and 133 ms give 16 and 17. The
            // callback still runs for that first frame.
            if (lastSwap) run.intervals.append(now - *lastSwap);
            lastSwap = now;
            if (eachFrame) eachFrame();
        },
        Qt::DirectConnection);
    const QPointF at = wheel_scroll::middleOf(scroller);
    QTimer wheel;
    wheel.setTimerType(Qt::PreciseTimer);
    wheel.setInterval(kNotchMs);
    QObject::connect(&wheel, &QTimer::timeout, &loop, [&] {
        // The number owed by now, counting the one sent at time 0: at 50 ms it is int(3.125) + 1 =
        // 4, so if a slow frame let only two go out, the loop sends two more at once. The end is
        // checked before each notch, so none is sent past it.
        const int due = std::min(maxNotches, int(msOf(clock) / kNotchMs) + 1);
        while (run.notches < due && !atEnd()) {
            wheel_scroll::notch(window, at, -1);
            ++run.notches;
        }
        if (run.notches < maxNotches && !atEnd()) return;
        wheel.stop();
        turning = false;
        // The loop is left only from the frame handler, so one more frame is asked for; if the
        // content were already at rest, no swap might follow and the loop would wait for the
        // guard.
        window->update();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Ends the loop if the scroller never comes to rest: eight times the nominal turning time plus
    // ten seconds, which is 22.8 s for 100 notches.
    guard.start(maxNotches * kNotchMs * 8 + 10000);
    // Started just before the first notch, since both the notches due and the frame times are read
    // from this clock.
    clock.start();
    wheel_scroll::notch(window, at, -1);
    run.notches = 1;
    wheel.start();
    loop.exec();
    // The handler captures this function's locals by reference while the window lives on, so it
    // must be gone before returning.
    QObject::disconnect(swapped);
    run.atEnd = atEnd();
    return run;
}

// The search begins with the item itself and accepts classes derived from Flickable. A null item
// gives null, which lets the caller check the table and its scroller together.
QQuickItem *enclosingFlickable(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickFlickable")) return item;
    return nullptr;
}

// Writes the ten space-separated fields that run() picks out by position. A field added, removed
// or moved here must be changed there as well.
void printResult(const Table &table, const char *kind, const WheelRun &run, int blank,
    int misplaced, bool lastRowShown)
{
    std::printf("result %s %s %.3f %.3f %lld %d %d %d %d\n", table.id, kind, median(run.intervals),
        percentile(run.intervals, 0.99), qlonglong(run.intervals.size()), run.notches, blank,
        misplaced, lastRowShown ? 1 : 0);
    std::fflush(stdout);
}

// One table: its floor written from the rows it shows a few screens down, then the table and
// its floor each scrolled from the top by the same wheel.
bool measureTable(const Table &t, int maxNotches, const QString &sceneDir)
{
    auto app
        = bench::startApp(bench::demoStart(QStringLiteral("admin"), QStringLiteral("/profile")),
            { 1440, 900 }, [](MockTandrelRepository &repo) {
                repo.data() = scaledFixture(repo.data().builtAt(), 100);
            });
    if (!app) return false;
    QQuickWindow *window = app->window();
    bench::waitUntilQuiet(window);
    const QString screen = QString::fromLatin1(t.screen);
    app->router().go(QString::fromLatin1(t.location));
    if (!bench::waitForFrame(
            window, [&] { return bench::shows(*app, screen, QStringLiteral("calmRow")); })) {
        std::fprintf(stderr, "%s did not show its rows\n", t.name);
        return false;
    }
    bench::waitUntilQuiet(window);
    auto *table = qobject_cast<QQuickItem *>(
        bench::findNamed(bench::topPage(*app), QString::fromLatin1(t.table)));
    QQuickItem *scroller = enclosingFlickable(table);
    if (!table || !scroller) return false;

    // The floor: what the scroller shows with rows from edge to edge.
    const auto *content = scroller->property("contentItem").value<QQuickItem *>();
    const double tableTop = table->mapToItem(content, QPointF(0, 0)).y();
    // Three viewport heights below the table's top: with the table 200 down and a viewport of 800,
    // contentY becomes 2600. The table has to reach at least four heights for its rows to fill the
    // view.
    scroller->setProperty("contentY", tableTop + 3 * scroller->height());
    bench::waitUntilQuiet(window);
    QString error;
    const std::optional<FlatScene> floor = writeFlatScroller(window, scroller, sceneDir, &error);
    if (!floor) {
        std::fprintf(stderr, "%s: %s\n", t.name, qPrintable(error));
        return false;
    }
    // Back to the top before the timed scroll, and quiet again so that this jump does not count as
    // the wheel's first movement.
    scroller->setProperty("contentY", 0);
    bench::waitUntilQuiet(window);

    // Both count frames, not rows: each check adds at most one a frame, however many rows are
    // affected. A frame failing both is counted in each.
    int blank = 0;
    int misplaced = 0;
    const WheelRun real = wheelThrough(window, scroller, maxNotches, [&] {
        blank += table_rows::blankStretch(table).has_value();
        misplaced += table_rows::misplacedRow(table).has_value();
    });
    bench::waitUntilQuiet(window);
    // When the notches ran out before the end, the last row is not expected to be in view, so the
    // check counts as passed.
    bool lastRowShown = !real.atEnd;
    if (real.atEnd) {
        const int rows = table->property("count").toInt();
        const auto made = table->findChildren<QQuickItem *>(QStringLiteral("calmRow"));
        // The row must be the last by index, visible, and shown to within half a pixel of its full
        // height; a row 40 high needs 39.5 in view.
        lastRowShown = std::any_of(made.cbegin(), made.cend(), [&](const QQuickItem *row) {
            return row->isVisible() && row->property("index").toInt() == rows - 1
                && table_rows::shownRect(row).height() >= row->height() - 0.5;
        });
    }
    printResult(t, "table", real, blank, misplaced, lastRowShown);

    // The same window, its own items hidden, holding the floor.
    const auto own = window->contentItem()->childItems();
    // The list was taken before the floor is added, so only the page's items are hidden. They are
    // not destroyed, and the application keeps running behind the floor.
    for (QQuickItem *item : own)
        item->setVisible(false);
    QQmlComponent component(
        app->engine(), QUrl::fromLocalFile(floor->pagePath), QQmlComponent::PreferSynchronous);
    // Setting the parent item later gives the floor a place in the scene but no owner, so this
    // pointer deletes it. Being declared after the application, it goes first, while the engine
    // and window still exist.
    std::unique_ptr<QQuickItem> flat(qobject_cast<QQuickItem *>(component.create()));
    if (!flat) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return false;
    }
    flat->setParentItem(window->contentItem());
    bench::waitUntilQuiet(window);
    auto *flatScroller = flat->findChild<QQuickItem *>(QStringLiteral("flatScroller"));
    if (!flatScroller) return false;
    // As many notches as the table took, so that both travel as far.
    const WheelRun plain = wheelThrough(window, flatScroller, real.notches, {});
    printResult(t, "floor", plain, 0, 0, true);
    return true;
}

// Filled by position from the result line, so the order of the fields matters. The frames value is
// the number of intervals.
struct Result
{
    double median = 0;
    double p99 = 0;
    int frames = 0;
    int blank = 0;
    int misplaced = 0;
    bool lastRowShown = true;
};

struct Range
{
    double low = 0;
    double high = 0;
};

Range rangeOf(const QList<double> &values)
{
    if (values.isEmpty()) return {};
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    return { *low, *high };
}

} // namespace

// The child's side. An empty or non-numeric --notches converts to 0 and is raised to 1. The first
// table that fails ends the process with 1, which makes the parent discard the whole run.
int measure(const QStringList &args)
{
    const int notches = std::max(1, bench::optionValue(args, "--notches").toInt());
    // Removed with its scenes on return; each floor is loaded within measureTable, so nothing
    // needs the files afterwards.
    QTemporaryDir scenes;
    for (const Table &t : kTables)
        if (!measureTable(t, notches, QDir(scenes.path()).filePath(QString::fromLatin1(t.id))))
            return 1;
    return 0;
}

int run(const QStringList &args)
{
    int runs = std::max(1, bench::optionValue(args, "--runs").toInt());
    // An absent --runs has already been raised from 0 to 1 above, so the default is decided from
    // the text itself.
    if (bench::optionValue(args, "--runs").isEmpty()) runs = 3;
    QString notches = bench::optionValue(args, "--notches");
    if (notches.isEmpty()) notches = QStringLiteral("100");
    QStringList platforms = bench::optionValue(args, "--platforms").split(u',', Qt::SkipEmptyParts);
    if (platforms.isEmpty()) {
        platforms = { QStringLiteral("offscreen") };
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms.append(QStringLiteral("xcb"));
    }

    // By table, platform and kind ("table", "floor"): one result a run.
    QMap<QString, QList<Result>> results;
    const double loadAtStart = loadNow();
    std::fprintf(stderr, "tables: load average %.2f at the start\n", loadAtStart);
    for (int r = 0; r < runs; ++r) {
        for (const QString &platform : std::as_const(platforms)) {
            // Qt picks its platform plugin when the application object is made, so each platform
            // needs a process of its own.
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
            child.setProcessEnvironment(environment);
            // The child's messages go straight to this process's error stream, while its standard
            // output is kept for the result lines.
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            const double loadBefore = loadNow();
            child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--table-run"), QStringLiteral("--notches"), notches });
            // Gives the child thirty minutes. The exit code means something only after a normal
            // exit, so the status is checked first.
            if (!child.waitForFinished(30 * 60 * 1000) || child.exitStatus() != QProcess::NormalExit
                || child.exitCode() != 0) {
                std::fprintf(
                    stderr, "tables on %s: the measuring process failed\n", qPrintable(platform));
                return 1;
            }
            const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
            for (const QString &line : lines) {
                const QStringList f = line.split(u' ');
                if (f.size() != 10 || f.at(0) != QLatin1String("result")) continue;
                // The key reads like users|xcb|table. Field 6, the notches sent, is not kept.
                results[f.at(1) + u'|' + platform + u'|' + f.at(2)].append(
                    { f.at(3).toDouble(), f.at(4).toDouble(), f.at(5).toInt(), f.at(7).toInt(),
                        f.at(8).toInt(), f.at(9) == QLatin1String("1") });
            }
            std::fprintf(stderr, "tables run %d of %d on %s done, load average %.2f to %.2f\n",
                r + 1, runs, qPrintable(platform), loadBefore, loadNow());
        }
    }
    const double loadAtEnd = loadNow();

    std::printf("%-16s %-9s %6s %7s %7s %-19s %-7s %7s %-19s %-7s %5s\n", "table, 100x data",
        "platform", "frames", "median", "floor", "x floor (range)", "goal", "p99", "p99/median",
        "goal", "wrong");
    bool allShown = true;
    for (const Table &t : kTables) {
        for (const QString &platform : std::as_const(platforms)) {
            const QString key = QString::fromLatin1(t.id) + u'|' + platform + u'|';
            const QList<Result> table = results.value(key + QStringLiteral("table"));
            const QList<Result> floor = results.value(key + QStringLiteral("floor"));
            // Exactly one result a run is required, so that index r below pairs a table with the
            // floor measured in the same child process.
            if (table.size() != runs || floor.size() != runs) {
                std::fprintf(stderr, "%s on %s: results missing\n", t.name, qPrintable(platform));
                return 1;
            }
            QList<double> medians, floors, againstFloor, spread, frames;
            int wrong = 0;
            for (int r = 0; r < runs; ++r) {
                medians.append(table.at(r).median);
                floors.append(floor.at(r).median);
                // Divided run by run, so load that slows one child affects both halves: 12 ms
                // against 8 ms gives 1.5, which still meets the goal.
                againstFloor.append(table.at(r).median / floor.at(r).median);
                spread.append(table.at(r).p99 / table.at(r).median);
                frames.append(table.at(r).frames);
                wrong += table.at(r).blank + table.at(r).misplaced;
                if (!table.at(r).lastRowShown) {
                    std::fprintf(stderr, "%s on %s: the last row did not show at the end\n", t.name,
                        qPrintable(platform));
                    allShown = false;
                }
            }
            allShown = allShown && wrong == 0;
            const Range vsFloor = rangeOf(againstFloor);
            const Range vsMedian = rangeOf(spread);
            QList<double> p99s;
            for (const Result &result : table)
                p99s.append(result.p99);
            // The highest ratio decides each goal: runs of 1.40, 1.45 and 1.60 print a median of
            // 1.45 but "not met".
            std::printf("%-16s %-9s %6.0f %7.2f %7.2f %4.2f (%4.2f-%4.2f)   %-7s %7.2f %4.2f "
                        "(%4.2f-%4.2f)   %-7s %5d\n",
                t.name, qPrintable(platform), median(frames), median(medians), median(floors),
                median(againstFloor), vsFloor.low, vsFloor.high,
                vsFloor.high <= kMedianGoal ? "met" : "not met", median(p99s), median(spread),
                vsMedian.low, vsMedian.high, vsMedian.high <= kSpreadGoal ? "met" : "not met",
                wrong);
        }
    }
    std::printf(
        "\n%d runs a platform, alternating; load average %.2f at the start, %.2f at the end.\n"
        "Each table over the 100x data in 1440x900, scrolled from its top by a mouse wheel, a\n"
        "notch (120) every %d ms, up to %s notches or its end, and timed from its first move\n"
        "to its rest (the wheel's burst moves it once the notches stop); then its floor, the same "
        "window\n"
        "holding what the page's scroller showed a few screens down as flat items in a plain\n"
        "Flickable as tall as the page, scrolled by as many notches. median, floor, p99: frame\n"
        "intervals in ms, medians of the runs; x floor: the table's median over its floor's, run\n"
        "by run (goal at most %gx); p99/median: the table's p99 over its own median (goal at\n"
        "most %gx); a goal is met when the whole range is. wrong: frames in which a part of the\n"
        "rows in view had no row, or a row stood away from its place (must be 0).\n",
        runs, loadAtStart, loadAtEnd, kNotchMs, qPrintable(notches), kMedianGoal, kSpreadGoal);
    // Only misdrawn rows or a missing last row fail the run; a missed speed goal is printed and
    // leaves the exit code at 0.
    return allShown ? 0 : 1;
}

} // namespace table_scroll

// bench_navigation: for every page of the route table (the sweeps' stops, one per route and
// screen), the time from router.go() to the first frame that shows the page with its data, on
// the first visit (cold: a fresh application each time) and the second (warm: the page left
// and visited again), against the page's own content floor measured alongside in the same run:
// the page's visible items, once it has settled, written as one flat static scene (see
// flat_scene.h) and loaded into a fresh, plain engine and window, cold and warm alike. Also
// the longest stretch the event loop spends without waiting during each visit, the share of
// pixels in which the page and its flat scene differ, and the items each page made per item it
// draws. Then the chat page opened over a short and a long transcript and the processor time
// one new message costs in each, and the administration tables over large data scrolled by a
// mouse wheel against their floor (table_scroll.h).
//
// Runs over the demo backend without its simulated wait, with reduced motion so that a page
// shows at once; every measurement is repeated and the medians printed.
#include "app.h"
#include "features/message_model.h"
#include "flat_scene.h"
#include "median.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "scaled_fixture.h"
#include "screens/shared/chat_screen.h"
#include "support/bench_app.h"
#include "support/page_items.h"
#include "support/route_sweep.h"
#include "support/run_task.h"
#include "table_scroll.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

using bench::findNamed;
using bench::onTop;
using bench::shows;
using bench::topPage;

const QString kDemoMentorId = QStringLiteral("a2000000-0000-4000-8000-000000000002");
const QString kJoinableId = QStringLiteral("c0000000-0000-4000-8000-000000000001");

struct Visit
{
    QString startUri; // the application's start, which picks the signed-in demo user
    QString from; // where the page is left for between the two visits
    QString to;
    QString screen;
    QString ready; // an item shown only with the page's data; empty: nothing left loading
};

struct Row
{
    QString name;
    Visit visit;
};

// Where a visit starts and what its page is left for between its two visits: a page of the
// same user that every such user may open, other than the page measured.
QString awayFrom(const SweepStop &stop)
{
    if (stop.role == QStringLiteral("visitor"))
        return stop.route == QStringLiteral("/") ? QStringLiteral("/login") : QStringLiteral("/");
    if (stop.role == QStringLiteral("reset")) return QStringLiteral("/consent");
    if (stop.role == QStringLiteral("consent")) return QStringLiteral("/reset-password");
    return stop.route == QStringLiteral("/profile") ? QStringLiteral("/notifications")
                                                    : QStringLiteral("/profile");
}

// One visit: until its first frame with the data, the longest stretch the event loop spent
// without waiting for events (go() itself is one), the last frame's synchronisation, drawing
// and swap, and the time in go() (or, for a flat scene, in making it).
struct VisitTime
{
    double ms = 0;
    double longestBlockMs = 0;
    double lastFrameMs = 0;
    double goMs = 0;
    int frames = 0;
    PageItems items; // the page's, at that frame
};

struct Timing
{
    VisitTime cold;
    VisitTime warm;
};

// --detail: where a visit's time went, printed per visit.
bool g_detail = false;

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

double msOf(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The longest stretch between the event loop waking and its next wait, from its start (the
// caller is busy then) to finish().
class BlockWatch
{
public:
    explicit BlockWatch(const QElapsedTimer &clock)
        : m_clock(clock)
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        m_awake = QObject::connect(
            dispatcher, &QAbstractEventDispatcher::awake, dispatcher,
            [this] {
                if (!m_busy) m_busySince = msOf(m_clock);
                m_busy = true;
            },
            Qt::DirectConnection);
        m_blocking = QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
            [this] {
                if (m_busy) m_longest = std::max(m_longest, msOf(m_clock) - m_busySince);
                m_busy = false;
            },
            Qt::DirectConnection);
    }
    ~BlockWatch()
    {
        QObject::disconnect(m_awake);
        QObject::disconnect(m_blocking);
    }
    double finish(double atMs) const
    {
        return m_busy ? std::max(m_longest, atMs - m_busySince) : m_longest;
    }

private:
    const QElapsedTimer &m_clock;
    QMetaObject::Connection m_awake;
    QMetaObject::Connection m_blocking;
    bool m_busy = true;
    double m_busySince = 0;
    double m_longest = 0;
};

// Times `start` (which begins the visit) to the end of the first frame after which `shown`
// holds; none when it did not show within the time-out.
std::optional<VisitTime> timeFrames(
    QQuickWindow *window, const std::function<void()> &start, const std::function<bool()> &shown)
{
    QElapsedTimer clock;
    VisitTime time;
    std::optional<double> shownAt;
    double syncStartedAt = 0; // the start of the last frame's synchronisation
    QEventLoop loop;
    const auto syncing = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window, [&] { syncStartedAt = msOf(clock); },
        Qt::DirectConnection);
    // The basic render loop swaps on this thread, so the items can be read at each frame.
    const auto swapped = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (shownAt) return;
            ++time.frames;
            if (!shown()) return;
            shownAt = msOf(clock);
            loop.quit();
        },
        Qt::DirectConnection);
    clock.start();
    std::optional<BlockWatch> blocks;
    blocks.emplace(clock);
    start();
    time.goMs = msOf(clock);
    window->update();
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!shownAt) loop.exec();
    QObject::disconnect(swapped);
    QObject::disconnect(syncing);
    if (!shownAt) return std::nullopt;
    time.ms = *shownAt;
    time.longestBlockMs = blocks->finish(*shownAt);
    time.lastFrameMs = *shownAt - syncStartedAt;
    return time;
}

void printDetail(const QString &what, const VisitTime &time, PageItems items)
{
    if (!g_detail) return;
    std::fprintf(stderr,
        "  %-40s go %6.1f  frames %d  last frame %6.1f  longest block %6.1f  total %6.1f  "
        "items made %d, drawn %d\n",
        qPrintable(what.left(40)), time.goMs, time.frames, time.lastFrameMs, time.longestBlockMs,
        time.ms, items.made, items.drawn);
}

// From go() to the end of the first frame that shows the page with its data, and the page's
// items as that frame left them (counted after the time is taken, before any other event).
std::optional<VisitTime> timeVisit(
    TandrelApp &app, const QString &location, const QString &screen, const QString &ready)
{
    auto time = timeFrames(
        app.window(), [&] { app.router().go(location); },
        [&] { return shows(app, screen, ready); });
    if (!time) {
        std::fprintf(stderr, "%s did not show %s\n", qPrintable(location), qPrintable(ready));
        return std::nullopt;
    }
    time->items = countPageItems(topPage(app));
    printDetail(location, *time, time->items);
    return time;
}

std::unique_ptr<TandrelApp> startApp(
    const QString &uri, const std::function<void(MockTandrelRepository &)> &prepare = {})
{
    return bench::startApp(uri, { 1280, 860 }, prepare);
}

QString demo(const QString &who, const QString &path)
{
    return bench::demoStart(who, path);
}

// Lets the first answers and a short message settle before the next step; false when the
// page did not stay on top, so that the run measures nothing after it.
bool settle(TandrelApp &app, const QString &screen)
{
    if (!QTest::qWaitFor([&] { return onTop(app, screen); }, 10000)) {
        std::fprintf(stderr, "%s did not stay on top\n", qPrintable(screen));
        return false;
    }
    bench::waitUntilQuiet(app.window(), 150);
    return true;
}

// What the first run finds of a page, besides its times: its flat scene and its picture.
struct Capture
{
    std::optional<FlatScene> scene;
    QImage page;
    QImage flat;
};

// False when the page that was left stays on top: the warm visit would then time nothing.
bool leave(TandrelApp &app, const Visit &visit)
{
    app.router().go(visit.from);
    const bool left = QTest::qWaitFor(
        [&] {
            QQuickItem *page = topPage(app);
            return page && page->property("pageKey").isValid() && !onTop(app, visit.screen);
        },
        10000);
    if (!left) {
        std::fprintf(
            stderr, "%s was not left for %s\n", qPrintable(visit.to), qPrintable(visit.from));
        return false;
    }
    bench::waitUntilQuiet(app.window());
    return true;
}

// The page's two visits; on the first run, also writes its flat scene into `sceneDir`.
std::optional<Timing> measure(const Visit &visit, Capture *capture, const QString &sceneDir)
{
    auto app = startApp(visit.startUri);
    if (!app) return std::nullopt;
    bench::waitUntilQuiet(app->window());
    Timing timing;
    const auto cold = timeVisit(*app, visit.to, visit.screen, visit.ready);
    if (!cold) return std::nullopt;
    timing.cold = *cold;
    if (!settle(*app, visit.screen) || !leave(*app, visit)) return std::nullopt;
    const auto warm = timeVisit(*app, visit.to, visit.screen, visit.ready);
    if (!warm) return std::nullopt;
    timing.warm = *warm;
    if (capture && !capture->scene) {
        if (!settle(*app, visit.screen)) return std::nullopt;
        bench::waitUntilQuiet(app->window(), 500);
        QString error;
        capture->scene = writeFlatScene(app->window(), sceneDir, &error);
        if (!capture->scene) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return std::nullopt;
        }
        capture->page = app->window()->grabWindow();
    }
    return timing;
}

// At most this many items made per item drawn, on every page's first frame.
constexpr double kItemsPerDrawnGoal = 2;

const char *metOrNot(bool met)
{
    return met ? "met" : "not met";
}

// The page's items at the first frame that shows it with its data, on a first visit.
std::optional<PageItems> itemsAtFirstFrame(const Visit &visit)
{
    auto app = startApp(visit.startUri);
    if (!app) return std::nullopt;
    bench::waitUntilQuiet(app->window());
    const auto cold = timeVisit(*app, visit.to, visit.screen, visit.ready);
    if (!cold) return std::nullopt;
    return cold->items;
}

// Makes the flat scene in the window.
std::optional<VisitTime> timeFlat(
    QQmlEngine &engine, QQuickWindow &window, const QUrl &scene, QQuickItem **made)
{
    return timeFrames(
        &window,
        [&] {
            QQmlComponent component(&engine, scene, QQmlComponent::PreferSynchronous);
            *made = qobject_cast<QQuickItem *>(component.create());
            if (*made)
                (*made)->setParentItem(window.contentItem());
            else
                std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        },
        [&] { return *made != nullptr; });
}

// The page's flat scene made twice in a fresh, plain engine and window of the application's
// size and colour: cold (the scene's first making in that engine) and warm (made again after
// it was taken down). Plain, as the start-up benchmark's floor is: the application's window
// with its own items hidden still costs the same scene a fifth to a third more.
std::optional<Timing> measureFlat(const Visit &visit, const FlatScene &scene, Capture *capture)
{
    QQmlEngine engine;
    QQuickWindow window;
    window.setColor(scene.windowColor);
    window.resize(scene.size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return std::nullopt;
    bench::waitUntilQuiet(&window);
    const QUrl url = QUrl::fromLocalFile(scene.pagePath);
    Timing timing;
    for (VisitTime *visitTime : { &timing.cold, &timing.warm }) {
        QQuickItem *made = nullptr;
        const auto time = timeFlat(engine, window, url, &made);
        if (!time) return std::nullopt;
        *visitTime = *time;
        printDetail(QStringLiteral("flat ") + visit.to, *time,
            { scene.counts.drawn, scene.counts.drawn, {} });
        bench::waitUntilQuiet(&window);
        if (capture && capture->flat.isNull()) capture->flat = window.grabWindow();
        delete made;
        bench::waitUntilQuiet(&window);
    }
    return timing;
}

QString slug(const QString &name)
{
    QString out;
    for (const QChar c : name)
        out += c.isLetterOrNumber() ? c.toLower() : u'-';
    return out;
}

void appendMessages(MockTandrelRepository &demo, int count)
{
    FixtureSet &data = demo.data();
    QList<Message> kept;
    for (const Message &message : std::as_const(data.messages))
        if (message.sessionId != kJoinableId) kept.append(message);
    const std::optional<Profile> me = demo.currentUser();
    const Instant start = Instant::fromUtc(2024, 1, 1, 8, 0);
    for (int i = 0; i < count; ++i) {
        Message message;
        message.id = QStringLiteral("bench-%1").arg(i);
        message.sessionId = kJoinableId;
        message.senderId = i % 3 == 0 && me ? me->id : kDemoMentorId;
        message.body = QStringLiteral("Message %1 of the long chat, about the next steps.").arg(i);
        message.sentAt = start.addMinutes(i * 7);
        kept.append(message);
    }
    data.messages = kept;
}

struct ChatTiming
{
    double openMs = 0;
    double cpuPerMessageMs = 0; // the median of the messages shown in time
    int shown = 0; // new messages a frame showed within the wait
    int timedOut = 0; // new messages no frame showed in time: left out of the median
};

constexpr int kMessageWaitMs = 10000;

std::optional<ChatTiming> measureChat(int messages, int incoming)
{
    auto app = startApp(demo(QStringLiteral("mentee"), QStringLiteral("/profile")),
        [messages](MockTandrelRepository &repo) { appendMessages(repo, messages); });
    if (!app) return std::nullopt;
    QTest::qWait(300);
    const QString chat = QStringLiteral("/sessions/") + kJoinableId + QStringLiteral("/chat");
    const auto open
        = timeVisit(*app, chat, QStringLiteral("ChatScreen"), QStringLiteral("chatMessages"));
    if (!open) return std::nullopt;
    QTest::qWait(300);
    auto *state = topPage(*app)->findChild<ChatScreenState *>();
    if (!state) return std::nullopt;
    MessageModel *model = state->messageModel();
    QList<double> costs;
    int timedOut = 0;
    QQuickWindow *window = app->window();
    for (int i = 0; i < incoming; ++i) {
        const int before = model->count();
        bool framed = false;
        const auto connection = QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [&] { framed = model->count() > before; },
            Qt::DirectConnection);
        const double started = cpuMs();
        runTask(
            app->repository().sendMessage(kJoinableId, QStringLiteral("New message %1").arg(i)));
        const bool shown = QTest::qWaitFor([&] { return framed; }, kMessageWaitMs);
        const double cost = cpuMs() - started;
        QObject::disconnect(connection);
        // A message never shown measured the wait, not the work: it would raise the median.
        if (shown)
            costs.append(cost);
        else
            ++timedOut;
        QTest::qWait(50);
    }
    return ChatTiming { open->ms, median(costs), int(costs.size()), timedOut };
}

// --detail: the item types that draw nothing on a page, most made first.
void printUndrawn(const PageItems &items)
{
    QList<std::pair<int, QString>> types;
    for (auto it = items.undrawnByType.cbegin(); it != items.undrawnByType.cend(); ++it)
        types.append({ it.value(), it.key() });
    std::sort(types.begin(), types.end(), std::greater<>());
    for (const auto &[count, type] :
        std::as_const(types).first(std::min<qsizetype>(types.size(), 25)))
        std::printf("    %5d  %s\n", count, qPrintable(type));
}

} // namespace

int main(int argc, char *argv[])
{
    bench::prepareProcess();
    QGuiApplication application(argc, argv);
    bench::remakeApplicationFont();
    int runs = 5;
    const QStringList args = application.arguments();
    if (args.contains(QStringLiteral("--table-run"))) return table_scroll::measure(args);
    const auto option = [&](const char *name) { return bench::optionValue(args, name); };
    if (const QString value = option("--runs"); !value.isEmpty()) runs = std::max(1, value.toInt());
    // --parts pages,chat,tables: the parts to run, those three by default; `items` counts each
    // page's items made and drawn at its first frame alone, without timing anything.
    QStringList parts { QStringLiteral("pages"), QStringLiteral("chat"), QStringLiteral("tables") };
    if (const QString value = option("--parts"); !value.isEmpty()) parts = value.split(u',');
    g_detail = args.contains(QStringLiteral("--detail"));
    // --rows "mentee /mentors/:mentorId,mentee /mentors": only those page rows, each its role and
    // its route.
    QStringList onlyRows;
    if (const QString value = option("--rows"); !value.isEmpty()) onlyRows = value.split(u',');
    // --scenes DIR: where the pages' flat scenes (and, with --pictures, both pictures of each
    // page) are written; a fresh temporary directory by default.
    QString scenes = option("--scenes");
    QTemporaryDir temporary;
    if (scenes.isEmpty()) scenes = temporary.path();
    const bool pictures = args.contains(QStringLiteral("--pictures"));

    // Each route once per screen it shows, opened by the first demo role the sweeps open it
    // with.
    QList<Row> rows;
    QStringList benched;
    for (const SweepStop &stop : sweepStops({ 1280 })) {
        const QString page = stop.route + u' ' + stop.screen;
        if (benched.contains(page)) continue;
        benched.append(page);
        const QString from = awayFrom(stop);
        QUrl start(stop.start);
        start.setPath(from);
        rows.append({ stop.role + u' ' + stop.route,
            { start.toString(), from, stop.location, stop.screen, QString() } });
    }
    if (!onlyRows.isEmpty()) {
        QStringList names;
        for (const Row &row : std::as_const(rows))
            names.append(row.name);
        rows.removeIf([&](const Row &row) { return !onlyRows.contains(row.name); });
        if (rows.isEmpty()) {
            std::fprintf(stderr, "No such rows; the rows are:\n  %s\n",
                qPrintable(names.join(QStringLiteral("\n  "))));
            return 2;
        }
    }

    if (parts.contains(QStringLiteral("items"))) {
        std::printf("%-46s %6s %6s %7s  %s\n", "page", "made", "drawn", "x", "goal");
        int met = 0;
        for (const Row &row : std::as_const(rows)) {
            const std::optional<PageItems> items = itemsAtFirstFrame(row.visit);
            if (!items) {
                std::fprintf(stderr, "%s: no count\n", qPrintable(row.name));
                return 1;
            }
            const bool within = items->perDrawn() <= kItemsPerDrawnGoal;
            met += within;
            std::printf("%-46s %6d %6d %7.2f  %s\n", qPrintable(row.name.left(46)), items->made,
                items->drawn, items->perDrawn(), metOrNot(within));
            if (g_detail) printUndrawn(*items);
        }
        std::printf(
            "\nAt the page's first frame with its data, on a first visit: made, every item\n"
            "the page created, shown or not; drawn, those of them that draw in the window.\n"
            "Goal: at most %gx made per drawn (met by %d of %d pages).\n\n",
            kItemsPerDrawnGoal, met, int(rows.size()));
    }

    if (parts.contains(QStringLiteral("pages"))) {
        // The runs go row by row in turn, page then its flat scene, so that a change in the
        // machine's load falls on all.
        QList<Capture> captures(rows.size());
        QList<QList<Timing>> real(rows.size());
        QList<QList<Timing>> flat(rows.size());
        for (int run = 0; run < runs; ++run) {
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const Visit &visit = rows.at(r).visit;
                const std::optional<Timing> page = measure(visit, run == 0 ? &captures[r] : nullptr,
                    QDir(scenes).filePath(slug(rows.at(r).name)));
                const std::optional<Timing> floor = page && captures.at(r).scene
                    ? measureFlat(visit, *captures.at(r).scene, run == 0 ? &captures[r] : nullptr)
                    : std::nullopt;
                if (!page || !floor) {
                    std::fprintf(stderr, "%s: no measurement\n", qPrintable(rows.at(r).name));
                    return 1;
                }
                real[r].append(*page);
                flat[r].append(*floor);
            }
            std::fprintf(stderr, "run %d of %d done\n", run + 1, runs);
        }

        const auto med = [](const QList<Timing> &timings, auto field) {
            QList<double> values;
            for (const Timing &timing : timings)
                values.append(field(timing));
            return median(values);
        };
        std::printf("%-38s %5s %5s %5s %7s %7s %7s %5s %7s %7s %5s %7s %7s %7s %7s %6s\n", "page",
            "made", "drawn", "x", "items", "cold ms", "flat", "x", "warm ms", "flat", "x",
            "block c", "block w", "frame", "flat fr", "diff %");
        int coldMet = 0;
        int warmMet = 0;
        int blocksMet = 0;
        int itemsMet = 0;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const double cold = med(real.at(r), [](const Timing &t) { return t.cold.ms; });
            const double warm = med(real.at(r), [](const Timing &t) { return t.warm.ms; });
            const double flatCold = med(flat.at(r), [](const Timing &t) { return t.cold.ms; });
            const double flatWarm = med(flat.at(r), [](const Timing &t) { return t.warm.ms; });
            const double blockCold
                = med(real.at(r), [](const Timing &t) { return t.cold.longestBlockMs; });
            const double blockWarm
                = med(real.at(r), [](const Timing &t) { return t.warm.longestBlockMs; });
            const double frame
                = med(real.at(r), [](const Timing &t) { return t.warm.lastFrameMs; });
            const double flatFrame
                = med(flat.at(r), [](const Timing &t) { return t.warm.lastFrameMs; });
            const double differing
                = differingPixelShare(captures.at(r).page, captures.at(r).flat) * 100;
            const PageItems items = real.at(r).constFirst().cold.items;
            const bool itemsWithin = items.perDrawn() <= kItemsPerDrawnGoal;
            itemsMet += itemsWithin;
            coldMet += cold <= 2 * flatCold;
            warmMet += warm <= 1.5 * flatWarm;
            blocksMet += blockCold <= flatCold && blockWarm <= flatWarm;
            std::printf(
                "%-38s %5d %5d %5.2f %7s %7.1f %7.1f %5.2f %7.1f %7.1f %5.2f %7.1f %7.1f %7.1f "
                "%7.1f %6.2f\n",
                qPrintable(rows.at(r).name.left(38)), items.made, items.drawn, items.perDrawn(),
                metOrNot(itemsWithin), cold, flatCold, cold / flatCold, warm, flatWarm,
                warm / flatWarm, blockCold, blockWarm, frame, flatFrame, differing);
            if (pictures) {
                const QDir dir(QDir(scenes).filePath(slug(rows.at(r).name)));
                captures.at(r).page.save(dir.filePath(QStringLiteral("page.png")));
                captures.at(r).flat.save(dir.filePath(QStringLiteral("flat.png")));
            }
        }
        const auto rowCount = int(rows.size());
        std::printf(
            "\n%d runs, medians; from router.go() to the first frame with the page's data, "
            "against\n"
            "the page's flat scene (its visible items once settled, written flat and static) made\n"
            "in a fresh, plain engine and window: cold its first making, warm made again.\n"
            "made: every item the page created, shown or not, at its first cold frame; drawn:\n"
            "those of them that draw in the window; x: made per drawn; items: that at most %gx\n"
            "(met by %d of %d pages). block c/w: the longest stretch the event loop ran without\n"
            "waiting during the cold/warm visit; frame: the warm visit's last frame alone\n"
            "(synchronised, drawn, swapped), of the page and of its flat scene; diff %%: the "
            "share\n"
            "of pixels in which the settled page and its flat scene differ.\n"
            "Goals: cold at most 2x and warm at most 1.5x the flat scene (met by %d and %d of\n"
            "%d pages); no block longer than the flat scene's whole visit (met by %d).\n"
            "Flat scenes in %s.\n\n",
            runs, kItemsPerDrawnGoal, itemsMet, rowCount, coldMet, warmMet, rowCount, blocksMet,
            qPrintable(temporary.isValid() && scenes == temporary.path()
                    ? QStringLiteral("a temporary directory (--scenes DIR keeps them)")
                    : scenes));
    }

    if (parts.contains(QStringLiteral("chat"))) {
        // Each run measures the three chats one after the other; the ratios are per run, so
        // that a change in the machine's load touches both halves of a ratio alike.
        QList<double> open25, open5000, cpu25, cpu1000, cpu5000, ratio1000, ratio5000;
        int timedOut = 0;
        for (int run = 0; run < runs; ++run) {
            const auto small = measureChat(25, 5);
            const auto large = measureChat(5000, 5);
            const auto thousand = measureChat(1000, 5);
            if (!small || !large || !thousand) {
                std::fprintf(stderr, "chat: no measurement\n");
                return 1;
            }
            open25.append(small->openMs);
            open5000.append(large->openMs);
            if (small->shown) cpu25.append(small->cpuPerMessageMs);
            if (thousand->shown) cpu1000.append(thousand->cpuPerMessageMs);
            if (large->shown) cpu5000.append(large->cpuPerMessageMs);
            if (small->shown && thousand->shown)
                ratio1000.append(thousand->cpuPerMessageMs / small->cpuPerMessageMs);
            if (small->shown && large->shown)
                ratio5000.append(large->cpuPerMessageMs / small->cpuPerMessageMs);
            timedOut += small->timedOut + thousand->timedOut + large->timedOut;
        }
        const auto range = [](const QList<double> &values) {
            if (values.isEmpty()) return QStringLiteral("-");
            return QStringLiteral("%1x (%2-%3)")
                .arg(median(values), 0, 'f', 2)
                .arg(*std::min_element(values.cbegin(), values.cend()), 0, 'f', 2)
                .arg(*std::max_element(values.cbegin(), values.cend()), 0, 'f', 2);
        };
        std::printf("%-32s %9s\n", "chat", "median ms");
        std::printf("%-32s %9.1f\n", "open, 25 messages", median(open25));
        std::printf("%-32s %9.1f  %.2fx\n", "open, 5000 messages", median(open5000),
            median(open5000) / median(open25));
        std::printf("%-32s %9.2f\n", "CPU per new message, 25", median(cpu25));
        std::printf("%-32s %9.2f  %s\n", "CPU per new message, 1000", median(cpu1000),
            qPrintable(range(ratio1000)));
        std::printf("%-32s %9.2f  %s\n", "CPU per new message, 5000", median(cpu5000),
            qPrintable(range(ratio5000)));
        if (timedOut > 0)
            std::printf("%d new message(s) not shown within %d s, left out of the CPU medians.\n",
                timedOut, kMessageWaitMs / 1000);
        std::printf("\nRatios: median of the runs' own ratios to 25 messages (range). Goals: all "
                    "at most 1.5x.\n\n");
    }

    if (!parts.contains(QStringLiteral("tables"))) return 0;
    return table_scroll::run(args);
}

// bench_navigation: the time from router.go() to the first frame that shows a page with its
// data, on the first visit (cold: a fresh application each time) and the second (warm: the
// page left and visited again), for every page of the route table (the sweeps' stops, one per
// route and screen) against a trivial page (the page of an unknown location) measured
// alongside in the same run; then the chat page opened over a
// short and a long transcript, and the processor time one new message costs in each.
// Runs over the demo backend without its simulated wait, with reduced motion so that a page
// shows at once; every measurement is repeated and the medians printed.
#include "app.h"
#include "core/backend_choice.h"
#include "features/message_model.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "navigation/launch_options.h"
#include "scaled_fixture.h"
#include "screens/shared/chat_screen.h"
#include "support/app_window_driver.h"
#include "support/route_sweep.h"
#include "support/run_task.h"
#include "support/table_rows.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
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
    bool administration = false; // also set against the session page
    bool sessionDetail = false; // the page the administration pages are set against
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

struct Timing
{
    double coldMs = 0;
    double warmMs = 0;
    double frameMs = 0; // the warm visit's last frame alone: synchronised and drawn
};

// The last visit's last frame, from the start of its synchronisation to its swap.
double g_lastFrameMs = 0;

// --detail: where a visit's time went, printed per visit.
bool g_detail = false;

double median(QList<double> values)
{
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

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

// The page on top: the shell's while the shell is on top, else the root's.
QQuickItem *topPage(TandrelApp &app)
{
    auto *rootStack = findNamed(app.window(), QStringLiteral("rootStack"));
    if (!rootStack || rootStack->property("busy").toBool()) return nullptr;
    auto *page = rootStack->property("currentPage").value<QQuickItem *>();
    if (page && page->property("pageKey").toString() == Router::shellKey()) {
        auto *shellStack = findNamed(page, QStringLiteral("shellStack"));
        if (!shellStack || shellStack->property("busy").toBool()) return nullptr;
        page = shellStack->property("currentPage").value<QQuickItem *>();
    }
    return page;
}

bool showsNamed(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible()) return false;
    if (root->objectName() == name) return true;
    const auto children = root->childItems();
    return std::any_of(children.cbegin(), children.cend(),
        [&](QQuickItem *child) { return showsNamed(child, name); });
}

bool onTop(TandrelApp &app, const QString &screen)
{
    QQuickItem *page = topPage(app);
    return page && page->objectName() == screen;
}

bool shows(TandrelApp &app, const QString &screen, const QString &ready)
{
    QQuickItem *page = topPage(app);
    if (!page || page->objectName() != screen) return false;
    return ready.isEmpty() ? AppWindowDriver(app).pageLoaded() : showsNamed(page, ready);
}

std::unique_ptr<TandrelApp> startApp(
    const QString &uri, const std::function<void(MockTandrelRepository &)> &prepare = {})
{
    const LaunchOptions options = LaunchOptions::fromUri(uri);
    BackendSettings settings;
    settings.demoLatency = std::chrono::milliseconds(0);
    StartupRepository startup = runTask(createRepository(options, settings));
    if (prepare)
        if (auto *demo = qobject_cast<MockTandrelRepository *>(startup.repository.get()))
            prepare(*demo);
    auto app = std::make_unique<TandrelApp>(
        std::move(startup.repository), options.themeMode, TandrelApp::initialLocation(QUrl(uri)));
    if (!app->start() || !app->window()) return nullptr;
    app->window()->resize(1280, 860);
    if (!QTest::qWaitForWindowExposed(app->window())) return nullptr;
    const std::optional<Profile> user = app->auth().user();
    if (user && user->role != UserRole::admin
        && !QTest::qWaitFor([&] { return app->auth().loadedForUserId() == user->id; }, 10000))
        return nullptr;
    return app;
}

// Milliseconds from go() to the end of the first frame that shows the page with its data;
// none when it did not show within the time-out.
std::optional<double> timeVisit(
    TandrelApp &app, const QString &location, const QString &screen, const QString &ready)
{
    QElapsedTimer clock;
    std::optional<double> shownAt;
    QQuickWindow *window = app.window();
    int frames = 0;
    double syncStartedAt = 0; // the start of the last frame's synchronisation
    const auto syncing = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] { syncStartedAt = double(clock.nsecsElapsed()) / 1e6; }, Qt::DirectConnection);
    // The basic render loop swaps on this thread, so the items can be read at each frame.
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (shownAt) return;
            ++frames;
            if (shows(app, screen, ready)) shownAt = double(clock.nsecsElapsed()) / 1e6;
        },
        Qt::DirectConnection);
    clock.start();
    app.router().go(location);
    const double goMs = double(clock.nsecsElapsed()) / 1e6;
    window->update();
    const bool done = QTest::qWaitFor([&] { return shownAt.has_value(); }, 20000);
    QObject::disconnect(connection);
    QObject::disconnect(syncing);
    if (done) g_lastFrameMs = *shownAt - syncStartedAt;
    if (done && g_detail) {
        QQuickItem *page = topPage(app);
        std::fprintf(stderr,
            "  %-40s go %6.1f  frames %d  last frame %6.1f  total %6.1f  items %lld\n",
            qPrintable(location.left(40)), goMs, frames, *shownAt - syncStartedAt, *shownAt,
            page ? (long long)page->findChildren<QQuickItem *>().size() : 0LL);
    }
    if (!done) {
        std::fprintf(stderr, "%s did not show %s\n", qPrintable(location), qPrintable(ready));
        return std::nullopt;
    }
    return shownAt;
}

// Lets the first answers and a short message settle before the next step.
void settle(TandrelApp &app, const QString &screen)
{
    QTest::qWaitFor([&] { return onTop(app, screen); }, 10000);
    QTest::qWait(150);
}

std::optional<Timing> measure(const Visit &visit)
{
    auto app = startApp(visit.startUri);
    if (!app) return std::nullopt;
    QTest::qWait(300);
    Timing timing;
    const auto cold = timeVisit(*app, visit.to, visit.screen, visit.ready);
    if (!cold) return std::nullopt;
    timing.coldMs = *cold;
    settle(*app, visit.screen);
    app->router().go(visit.from);
    QTest::qWaitFor(
        [&] {
            QQuickItem *page = topPage(*app);
            return page && page->property("pageKey").isValid() && !onTop(*app, visit.screen);
        },
        10000);
    QTest::qWait(300);
    const auto warm = timeVisit(*app, visit.to, visit.screen, visit.ready);
    if (!warm) return std::nullopt;
    timing.warmMs = *warm;
    timing.frameMs = g_lastFrameMs;
    return timing;
}

QString demo(const QString &who, const QString &path)
{
    return QStringLiteral("tandrel://start") + path + QStringLiteral("?demo=") + who;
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
    double cpuPerMessageMs = 0;
};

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
        QTest::qWaitFor([&] { return framed; }, 10000);
        costs.append(cpuMs() - started);
        QObject::disconnect(connection);
        QTest::qWait(50);
    }
    return ChatTiming { *open, median(costs) };
}

struct ScrollTiming
{
    double openMs = 0;
    int rows = 0; // the table's rows
    int madeRows = 0; // the rows made as items, at the top
    QList<double> frameMs;
    int blankFrames = 0; // frames in which a part of the rows in view had no row made
    bool lastRowMade = false; // at the end, the table's last row made and in view
};

QQuickItem *enclosingFlickable(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickFlickable")) return item;
    return nullptr;
}

// The visible items of that name under the root, in the visual tree.
void collectNamed(QQuickItem *root, const QString &name, QList<QQuickItem *> &found)
{
    if (!root->isVisible()) return;
    if (root->objectName() == name) found.append(root);
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        collectNamed(child, name, found);
}

int countNamed(QQuickItem *root, const QString &name)
{
    int count = root->objectName() == name ? 1 : 0;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        count += countNamed(child, name);
    return count;
}

// Opens an administration table over the 100x data set in a 1440x900 window and scrolls its
// page from top to bottom, one step a frame; each frame's time runs from the step to the end
// of the frame that shows it, and each frame is checked to show a made row wherever the
// table's rows are in view.
std::optional<ScrollTiming> measureScroll(
    const QString &location, const QString &screen, const QString &table)
{
    auto app = startApp(
        demo(QStringLiteral("admin"), QStringLiteral("/profile")), [](MockTandrelRepository &repo) {
            repo.data() = scaledFixture(repo.data().builtAt(), 100);
        });
    if (!app) return std::nullopt;
    QQuickWindow *window = app->window();
    window->resize(1440, 900);
    QTest::qWait(300);
    ScrollTiming timing;
    const auto open = timeVisit(*app, location, screen, QStringLiteral("calmRow"));
    if (!open) return std::nullopt;
    timing.openMs = *open;
    QTest::qWait(300);
    auto *tableItem = qobject_cast<QQuickItem *>(findNamed(topPage(*app), table));
    QQuickItem *flickable = enclosingFlickable(tableItem);
    if (!tableItem || !flickable) return std::nullopt;
    timing.rows = tableItem->property("count").toInt();
    timing.madeRows = countNamed(tableItem, QStringLiteral("calmRow"));

    QEventLoop frame;
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit, Qt::DirectConnection);
    const double step = 240; // a brisk flick at sixty frames a second
    QElapsedTimer clock;
    for (;;) {
        const double end = flickable->property("contentHeight").toDouble() - flickable->height();
        const double y = flickable->property("contentY").toDouble();
        if (y >= end - 0.5) break;
        clock.start();
        flickable->setProperty("contentY", std::min(end, y + step));
        window->update();
        QTimer::singleShot(5000, &frame, &QEventLoop::quit);
        frame.exec();
        timing.frameMs.append(double(clock.nsecsElapsed()) / 1e6);
        if (table_rows::blankStretch(tableItem)) ++timing.blankFrames;
    }
    QObject::disconnect(connection);
    QList<QQuickItem *> made;
    collectNamed(tableItem, QStringLiteral("calmRow"), made);
    for (QQuickItem *row : std::as_const(made))
        if (row->property("index").toInt() == timing.rows - 1)
            timing.lastRowMade = table_rows::shownRect(row).height() >= row->height() - 0.5;
    return timing;
}

double percentile(QList<double> values, double p)
{
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = qsizetype(std::ceil(p * double(values.size()))) - 1;
    return values.at(std::clamp<qsizetype>(at, 0, values.size() - 1));
}

} // namespace

int main(int argc, char *argv[])
{
    // Pages appear at once; frames are swapped on this thread.
    qputenv("TANDREL_REDUCED_MOTION", "1");
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP")) qputenv("QSG_RENDER_LOOP", "basic");
    TandrelApp::prepareProcess();
    QGuiApplication application(argc, argv);
    int runs = 5;
    const QStringList args = application.arguments();
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    if (runsAt > 0 && runsAt + 1 < args.size()) runs = std::max(1, args.at(runsAt + 1).toInt());
    // --parts pages,chat,tables: the parts to run, all by default.
    QStringList parts { QStringLiteral("pages"), QStringLiteral("chat"), QStringLiteral("tables") };
    const qsizetype partsAt = args.indexOf(QStringLiteral("--parts"));
    if (partsAt > 0 && partsAt + 1 < args.size()) parts = args.at(partsAt + 1).split(u',');

    g_detail = args.contains(QStringLiteral("--detail"));
    // --rows "mentee /mentors/:id,mentee /mentors": only those page rows, each its role and
    // its route (and the trivial and session detail pages).
    QStringList onlyRows;
    const qsizetype rowsAt = args.indexOf(QStringLiteral("--rows"));
    if (rowsAt > 0 && rowsAt + 1 < args.size()) onlyRows = args.at(rowsAt + 1).split(u',');

    // Each route once per screen it shows, opened by the first demo role the sweeps open it
    // with; the administrator's pages are also set against the session detail page.
    const QString trivialRow = QStringLiteral("trivial page");
    const QString sessionRoute = QStringLiteral("/sessions/:id");
    QList<Row> rows { { trivialRow,
        { demo(QStringLiteral("mentee"), QStringLiteral("/profile")), QStringLiteral("/profile"),
            QStringLiteral("/nowhere"), Router::notFoundScreen(), QString() } } };
    QStringList benched;
    for (const SweepStop &stop : sweepStops({ 1280 })) {
        const QString page = stop.route + u' ' + stop.screen;
        if (benched.contains(page)) continue;
        benched.append(page);
        const QString from = awayFrom(stop);
        QUrl start(stop.start);
        start.setPath(from);
        rows.append({ stop.role + u' ' + stop.route,
            { start.toString(), from, stop.location, stop.screen, QString() },
            stop.role == QStringLiteral("admin"), stop.route == sessionRoute });
    }
    if (!onlyRows.isEmpty())
        rows.removeIf([&](const Row &row) {
            return row.name != trivialRow && !row.sessionDetail && !onlyRows.contains(row.name);
        });
    const qsizetype sessionRow = std::find_if(rows.cbegin(), rows.cend(), [](const Row &row) {
        return row.sessionDetail;
    }) - rows.cbegin();
    if (sessionRow == rows.size()) {
        std::fprintf(stderr, "the route table has no session detail page\n");
        return 1;
    }

    if (parts.contains(QStringLiteral("pages"))) {
        // The runs go row by row in turn, so that a change in the machine's load falls on all.
        QList<QList<double>> cold(rows.size());
        QList<QList<double>> warm(rows.size());
        QList<QList<double>> frame(rows.size());
        for (int run = 0; run < runs; ++run) {
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const std::optional<Timing> timing = measure(rows.at(r).visit);
                if (!timing) {
                    std::fprintf(stderr, "%s: no measurement\n", qPrintable(rows.at(r).name));
                    return 1;
                }
                cold[r].append(timing->coldMs);
                warm[r].append(timing->warmMs);
                frame[r].append(timing->frameMs);
            }
            std::fprintf(stderr, "run %d of %d done\n", run + 1, runs);
        }

        const double trivialCold = median(cold.at(0));
        const double trivialWarm = median(warm.at(0));
        const double sessionCold = median(cold.at(sessionRow));
        const double sessionWarm = median(warm.at(sessionRow));
        std::printf("%-46s %8s %9s %9s %8s %9s %9s %8s %9s\n", "page", "cold ms", "x trivial",
            "x session", "warm ms", "x trivial", "x session", "frame ms", "x trivial");
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const double c = median(cold.at(r));
            const double w = median(warm.at(r));
            const double f = median(frame.at(r));
            const QByteArray againstSession = rows.at(r).administration
                ? QByteArray::number(c / sessionCold, 'f', 2)
                : QByteArray();
            const QByteArray againstSessionWarm = rows.at(r).administration
                ? QByteArray::number(w / sessionWarm, 'f', 2)
                : QByteArray();
            std::printf("%-46s %8.1f %9.2f %9s %8.1f %9.2f %9s %8.1f %9.2f\n",
                qPrintable(rows.at(r).name), c, c / trivialCold, againstSession.constData(), w,
                w / trivialWarm, againstSessionWarm.constData(), f, f / trivialWarm);
        }
        std::printf(
            "\n%d runs, medians; from router.go() to the first frame with the page's data;\n"
            "x session: against the session detail page, for the administration pages;\n"
            "frame ms: the warm visit's last frame alone (synchronised and drawn), x trivial:\n"
            "against the trivial page's whole warm visit.\n"
            "Goals: cold at most 2x, warm at most 1.3x the trivial page.\n\n",
            runs);
    }

    if (parts.contains(QStringLiteral("chat"))) {
        QList<double> open25, open5000, cpu25, cpu1000;
        for (int run = 0; run < runs; ++run) {
            const auto small = measureChat(25, 5);
            const auto large = measureChat(5000, 0);
            const auto thousand = measureChat(1000, 5);
            if (!small || !large || !thousand) {
                std::fprintf(stderr, "chat: no measurement\n");
                return 1;
            }
            open25.append(small->openMs);
            cpu25.append(small->cpuPerMessageMs);
            open5000.append(large->openMs);
            cpu1000.append(thousand->cpuPerMessageMs);
        }
        std::printf("%-32s %9s\n", "chat", "median ms");
        std::printf("%-32s %9.1f\n", "open, 25 messages", median(open25));
        std::printf("%-32s %9.1f  %.2fx\n", "open, 5000 messages", median(open5000),
            median(open5000) / median(open25));
        std::printf("%-32s %9.2f\n", "CPU per new message, 25", median(cpu25));
        std::printf("%-32s %9.2f  %.2fx\n", "CPU per new message, 1000", median(cpu1000),
            median(cpu1000) / median(cpu25));
        std::printf("\nGoals: both ratios at most 1.5x.\n\n");
    }

    if (!parts.contains(QStringLiteral("tables"))) return 0;

    struct Table
    {
        const char *name;
        QString location;
        QString screen;
        QString table;
    };
    const Table tables[] = {
        { "admin users", QStringLiteral("/admin/users"), QStringLiteral("AdminUsersScreen"),
            QStringLiteral("userTable") },
        { "admin sessions", QStringLiteral("/admin/sessions"),
            QStringLiteral("AdminSessionsScreen"), QStringLiteral("sessionTable") },
    };
    std::printf("%-18s %6s %6s %9s %7s %9s %8s %8s %8s %6s\n", "table, 100x data", "rows", "made",
        "open ms", "frames", "median ms", "p99 ms", "worst ms", "over 50", "blank");
    bool allShown = true;
    for (const Table &t : tables) {
        const std::optional<ScrollTiming> scroll = measureScroll(t.location, t.screen, t.table);
        if (!scroll) {
            std::fprintf(stderr, "%s: no scrolling measurement\n", t.name);
            return 1;
        }
        const auto stalls = std::count_if(
            scroll->frameMs.cbegin(), scroll->frameMs.cend(), [](double ms) { return ms > 50; });
        std::printf("%-18s %6d %6d %9.1f %7lld %9.2f %8.2f %8.2f %8lld %6d\n", t.name, scroll->rows,
            scroll->madeRows, scroll->openMs, qlonglong(scroll->frameMs.size()),
            median(scroll->frameMs), percentile(scroll->frameMs, 0.99),
            percentile(scroll->frameMs, 1.0), qlonglong(stalls), scroll->blankFrames);
        if (scroll->blankFrames > 0 || !scroll->lastRowMade) {
            std::fprintf(stderr, "%s: %d frames without the rows in view%s\n", t.name,
                scroll->blankFrames, scroll->lastRowMade ? "" : ", and no last row at the end");
            allShown = false;
        }
    }
    std::printf(
        "\nScrolled top to bottom in 1440x900, %g px a frame, once per table; made: the rows\n"
        "made as items at the top; over 50: frames longer than 50 ms; blank: frames in which\n"
        "rows in view were not made (the last row must be made and in view at the end).\n",
        240.0);
    return allShown ? 0 : 1;
}

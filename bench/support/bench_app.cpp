/*
 * Runs the application inside the benchmark process and gives the means to tell what it shows and
 * when. prepareProcess sets the environment, startApp returns an application whose window is
 * exposed, and topPage finds the current page for onTop and shows. Such checks can serve as the
 * condition of waitForFrame, which tests it at each swapped frame, while waitUntilQuiet waits for
 * frames to stop.
 */
#include "bench_app.h"

#include "app.h"
#include "core/backend_choice.h"
#include "core/launch_options.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace bench {

QString optionValue(const QStringList &args, const char *name)
{
    const qsizetype at = args.indexOf(QString::fromLatin1(name));
    // Index 0 is the program's name and -1 means not found, so both give an empty string, as does
    // an option that comes last without a value.
    return at > 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

void prepareProcess()
{
    qputenv("TANDREL_REDUCED_MOTION", "1");
    // The basic loop renders on the GUI thread, so the frameSwapped handlers below, connected
    // directly, read items and stop event loops on that thread. A loop already chosen in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP")) qputenv("QSG_RENDER_LOOP", "basic");
    TandrelApp::prepareProcess();
}

void remakeApplicationFont()
{
    const QFont before = QGuiApplication::font();
    // Only the family and size carry over; every other attribute returns to its default. A size
    // set in points reports a pixel size of -1, hence the two branches.
    QFont font(before.family());
    if (before.pixelSize() > 0)
        font.setPixelSize(before.pixelSize());
    else
        font.setPointSizeF(before.pointSizeF());
    QGuiApplication::setFont(font);
}

std::unique_ptr<TandrelApp> startApp(
    const QString &uri, QSize size, const std::function<void(MockTandrelRepository &)> &prepare)
{
    const LaunchOptions options = LaunchOptions::fromUri(uri);
    BackendSettings settings;
    settings.demoLatency = std::chrono::milliseconds(0);
    StartupRepository startup = runTask(createRepository(options, settings));
    if (prepare)
        if (auto *demo = qobject_cast<MockTandrelRepository *>(startup.repository.get()))
            prepare(*demo);
    // The repository is moved away here, so prepare has to change it before this point.
    auto app = std::make_unique<TandrelApp>(
        std::move(startup.repository), options.themeMode, TandrelApp::initialLocation(QUrl(uri)));
    if (!app->start() || !app->window()) return nullptr;
    app->window()->resize(size);
    if (!QTest::qWaitForWindowExposed(app->window())) return nullptr;
    const std::optional<Profile> user = app->auth().user();
    // An admin or a signed-out start returns without this wait; for other users the data loaded
    // must belong to this very user, or the start fails after ten seconds.
    if (user && user->role != UserRole::admin
        && !QTest::qWaitFor([&] { return app->auth().loadedForUserId() == user->id; }, 10000))
        return nullptr;
    return app;
}

QString demoStart(const QString &who, const QString &path)
{
    return QStringLiteral("tandrel://start") + path + QStringLiteral("?demo=") + who;
}

QObject *findNamed(QObject *root, const QString &name)
{
    if (!root) return nullptr;
    const auto all = root->findChildren<QObject *>(name);
    for (QObject *object : all) {
        auto *item = qobject_cast<QQuickItem *>(object);
        // A hidden item is passed over for a later visible match; only when all matches are hidden
        // is the first one returned.
        if (!item || item->isVisible()) return object;
    }
    return all.isEmpty() ? nullptr : all.constFirst();
}

QQuickItem *topPage(TandrelApp &app)
{
    auto *rootStack = findNamed(app.window(), QStringLiteral("rootStack"));
    // A busy stack counts as having no page yet, so onTop and shows stay false until it settles.
    if (!rootStack || rootStack->property("busy").toBool()) return nullptr;
    auto *page = rootStack->property("currentPage").value<QQuickItem *>();
    // The shell page holds a stack of its own, and the page wanted is the current one there.
    if (page && page->property("pageKey").toString() == Router::shellKey()) {
        auto *shellStack = findNamed(page, QStringLiteral("shellStack"));
        if (!shellStack || shellStack->property("busy").toBool()) return nullptr;
        page = shellStack->property("currentPage").value<QQuickItem *>();
    }
    return page;
}

bool showsNamed(QQuickItem *root, const QString &name)
{
    // Visibility is tested before the name, so a hidden item rules out its whole subtree even
    // where a name matches.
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

bool waitForFrame(QQuickWindow *window, const std::function<bool()> &done, int timeoutMs)
{
    // A real event loop, not QTest::qWaitFor: that one sleeps between its rounds, which would
    // hold back the page's own queued work and count the sleeps as the page's time.
    QEventLoop loop;
    bool held = false;
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, &loop,
        [&] {
            if (held || !done()) return;
            held = true;
            loop.quit();
        },
        Qt::DirectConnection);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Asks for a frame once the handler is connected: an idle window might swap none, and a
    // condition that already holds would go unnoticed until the timeout.
    window->update();
    loop.exec();
    QObject::disconnect(connection);
    return held;
}

bool waitUntilQuiet(QQuickWindow *window, int quietMs, int timeoutMs)
{
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(quietMs);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Each frame restarts the countdown: with quietMs 200 and frames at 50 and 120 ms, the wait
    // ends at about 320 ms.
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &quiet,
        qOverload<>(&QTimer::start), Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Started here as well, so that a window that draws nothing ends the wait after quietMs.
    quiet.start();
    loop.exec();
    QObject::disconnect(connection);
    return clock.elapsed() < timeoutMs;
}

} // namespace bench

// tandrel_screenshot: starts the application at a start URI in a window of a given size,
// waits until the pages have settled, and writes the window's picture to a PNG file; or
// renders one section of the component gallery (tools/gallery) the same way.
#include "app.h"
#include "core/backend_choice.h"
#include "core/launch_options.h"
#include "navigation/app_router.h"
#include "theme/theme.h"

#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtMath>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <optional>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

struct Request
{
    QString uri;
    QString gallerySection; // a gallery section instead of the application when set
    QString galleryDir;
    std::optional<ThemeMode> themeMode;
    QSize size;
    QString output;
    QList<QKeyCombination> keys; // pressed once the pages have settled, before the picture
    int settleMs = 1200;
    int timeoutMs = 30000;
};

QCoro::Task<> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

bool save(QQuickWindow *window, const QString &output, const QString &what)
{
    const QImage image = window->grabWindow();
    if (image.isNull() || !image.save(output, "PNG")) {
        std::fprintf(stderr, "Could not write %s\n", qPrintable(output));
        return false;
    }
    std::printf(
        "%s (%dx%d) %s\n", qPrintable(output), image.width(), image.height(), qPrintable(what));
    return true;
}

// Watches a window's size and frames: laid out once it has the size asked for, no item waits
// for its polish and a frame has been drawn since the last resize. Xvfb applies a resize only
// when the server answers, so a busy machine can draw a frame or two at the old size first.
class LayoutWatch
{
public:
    explicit LayoutWatch(QQuickWindow *window)
        : m_window(window)
    {
        const auto resized = [this] { m_framedSinceResize = false; };
        QObject::connect(window, &QWindow::widthChanged, &m_context, resized);
        QObject::connect(window, &QWindow::heightChanged, &m_context, resized);
        // Sent from the render thread, taken here on the window's.
        QObject::connect(window, &QQuickWindow::frameSwapped, &m_context,
            [this] { m_framedSinceResize = true; });
    }
    LayoutWatch(const LayoutWatch &) = delete;
    LayoutWatch &operator=(const LayoutWatch &) = delete;

    bool laidOut(QSize size) const
    {
        const QQuickItem *content = m_window->contentItem();
        return m_window->isExposed() && m_window->size() == size && content
            && content->size() == QSizeF(size) && m_framedSinceResize
            && !QQuickTest::qIsPolishScheduled(m_window);
    }

private:
    QQuickWindow *m_window;
    QObject m_context; // ends the connections with the watch
    bool m_framedSinceResize = false;
};

// Waits until the watched window is laid out at `size` (or `timeoutMs` passes); false on time-out.
QCoro::Task<bool> waitLaidOut(const LayoutWatch &watch, QSize size, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!watch.laidOut(size)) {
        if (waited.elapsed() > timeoutMs) co_return false;
        co_await pause(20);
    }
    co_return true;
}

// Presses the keys in the window (after making it the active one, which Tab needs), then
// waits for the focus change to be drawn.
QCoro::Task<> pressKeys(QQuickWindow *window, const LayoutWatch &watch, QList<QKeyCombination> keys,
    QSize size, int timeoutMs)
{
    if (keys.isEmpty()) co_return;
    window->requestActivate();
    QElapsedTimer waited;
    waited.start();
    while (!window->isActive() && waited.elapsed() < 2000)
        co_await pause(20);
    for (const QKeyCombination key : keys) {
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
        co_await pause(150);
    }
    // Focus rings fade in over a short animation unless motion is reduced.
    co_await pause(400);
    const bool laidOut = co_await waitLaidOut(watch, size, timeoutMs);
    if (!laidOut) std::fprintf(stderr, "The window did not settle after the keys.\n");
}

// Busy while any page stack runs a transition.
bool stacksBusy(QQuickWindow *window)
{
    for (QObject *stack : window->findChildren<QObject *>()) {
        const QString name = stack->objectName();
        if ((name == u"rootStack" || name == u"shellStack") && stack->property("busy").toBool())
            return true;
    }
    return false;
}

// Still loading while any shown part of a page shows a loading placeholder (a skeleton, which
// screens also place themselves under names of their own).
bool stillLoading(QQuickItem *item)
{
    if (!item->isVisible()) return false;
    if (QByteArrayView(item->metaObject()->className()).startsWith("LoadingSkeleton_QML"))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), stillLoading);
}

QCoro::Task<int> capture(Request request)
{
    LaunchOptions options = LaunchOptions::fromUri(request.uri);
    if (request.themeMode) options.themeMode = *request.themeMode;
    StartupRepository startup = co_await createRepository(options);
    auto app = std::make_unique<TandrelApp>(std::move(startup.repository), options.themeMode,
        TandrelApp::initialLocation(QUrl(request.uri)));
    if (!app->start()) {
        std::fprintf(stderr, "The application's window could not be loaded.\n");
        co_return 1;
    }
    if (startup.message) app->showMessage(*startup.message);
    QQuickWindow *window = app->window();
    const LayoutWatch watch(window);
    window->resize(request.size);

    // Settled: the window is laid out at its size, and for `settleMs` the router has not
    // changed its pages (an organisation look-up or a slow demo answer may still move the
    // user), the window has not been resized, no part of a page has been loading and no
    // transition has run.
    QElapsedTimer sinceChange;
    sinceChange.start();
    QObject::connect(
        &app->router(), &Router::pagesChanged, [&sinceChange] { sinceChange.restart(); });
    // A resize lays the page out anew (another window class, other columns): settle after it.
    QObject::connect(
        window, &QWindow::widthChanged, window, [&sinceChange] { sinceChange.restart(); });
    QObject::connect(
        window, &QWindow::heightChanged, window, [&sinceChange] { sinceChange.restart(); });
    // frameSwapped comes from the render thread: the look at the stacks runs on this one,
    // where the items live (walking them from the render thread raced their deletion).
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&sinceChange, window] {
        if (stacksBusy(window)) sinceChange.restart();
    });
    QElapsedTimer total;
    total.start();
    while (true) {
        QTimer tick;
        tick.setSingleShot(true);
        tick.start(100);
        co_await tick;
        if (total.elapsed() > request.timeoutMs) {
            std::fprintf(stderr,
                "The pages did not settle within %d ms; taking the picture anyway.\n",
                request.timeoutMs);
            break;
        }
        if (stillLoading(window->contentItem())) sinceChange.restart();
        if (watch.laidOut(request.size) && !stacksBusy(window)
            && sinceChange.elapsed() >= request.settleMs)
            break;
    }
    co_await pressKeys(window, watch, request.keys, request.size, request.timeoutMs);
    co_return save(window, request.output, app->router().location()) ? 0 : 1;
}

// The gallery section in its own window, over the same scope, engine preparation and theme
// as the application (signed out, demo data), so components look as they do there. The
// picture is as tall as the section needs, and at least the requested height.
QCoro::Task<int> captureGallery(Request request)
{
    const QString galleryFile = QDir(request.galleryDir).filePath(QStringLiteral("Gallery.qml"));
    const QString sectionFile
        = QDir(request.galleryDir)
              .filePath(QStringLiteral("sections/%1Section.qml").arg(request.gallerySection));
    if (!QFileInfo::exists(sectionFile)) {
        std::fprintf(stderr, "There is no gallery section %s.\n", qPrintable(sectionFile));
        co_return 2;
    }
    const ThemeMode mode = request.themeMode.value_or(ThemeMode::light);
    const LaunchOptions options;
    auto starting = createRepository(options);
    StartupRepository startup = co_await std::move(starting);
    // Made for its scope (AppScope, the router, the AuthState); its own window is not shown.
    TandrelApp app(std::move(startup.repository), mode);
    Theme::setStartMode(mode);
    QQmlEngine engine;
    TandrelApp::prepareEngine(engine);
    QQmlComponent component(&engine, QUrl::fromLocalFile(galleryFile));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        { { QStringLiteral("section"), request.gallerySection },
            { QStringLiteral("width"), request.size.width() },
            { QStringLiteral("height"), request.size.height() } }));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        std::fprintf(
            stderr, "The gallery could not be loaded: %s\n", qPrintable(component.errorString()));
        co_return 1;
    }
    if (Theme *theme = engine.singletonInstance<Theme *>(qmlTypeId("Tandrel", 1, 0, "Theme")))
        theme->setInitialMode(mode);
    if (window->property("sectionFailed").toBool()) {
        std::fprintf(
            stderr, "The gallery section %s did not load.\n", qPrintable(request.gallerySection));
        co_return 1;
    }
    const LayoutWatch watch(window);
    QSize size = request.size;
    const bool laidOut = co_await waitLaidOut(watch, size, request.timeoutMs);
    if (!laidOut)
        std::fprintf(stderr, "The gallery was not laid out within %d ms.\n", request.timeoutMs);
    co_await pause(request.settleMs);
    const int pageHeight = qCeil(window->property("pageHeight").toDouble());
    if (pageHeight > window->height()) {
        size.setHeight(pageHeight);
        window->resize(size);
        co_await pause(std::max(300, request.settleMs / 2));
        const bool grown = co_await waitLaidOut(watch, size, request.timeoutMs);
        if (!grown)
            std::fprintf(stderr, "The gallery was not laid out at %dx%d within %d ms.\n",
                size.width(), size.height(), request.timeoutMs);
    }
    co_await pressKeys(window, watch, request.keys, size, request.timeoutMs);
    co_return save(window, request.output, QStringLiteral("gallery %1").arg(request.gallerySection))
        ? 0
        : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Pictures show pages at rest: no entrance animations unless asked for.
    if (qEnvironmentVariableIsEmpty("TANDREL_REDUCED_MOTION"))
        qputenv("TANDREL_REDUCED_MOTION", "1");
    QGuiApplication qtApp(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tandrel"));
    TandrelApp::prepareProcess();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Renders Tandrel at a start URI and window size into a PNG; with "
                       "--gallery, a section of the component gallery instead."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("uri"),
        QStringLiteral("Start URI, e.g. tandrel://start?demo=mentee (not with --gallery)"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write"));
    const QCommandLineOption galleryOption(QStringLiteral("gallery"),
        QStringLiteral("Render the gallery section NAME (tools/gallery/sections/NAMESection.qml)."),
        QStringLiteral("name"));
    const QCommandLineOption galleryDirOption(QStringLiteral("gallery-dir"),
        QStringLiteral("Folder holding Gallery.qml (the source tree's tools/gallery)."),
        QStringLiteral("dir"), QStringLiteral(TANDREL_GALLERY_DIR));
    const QCommandLineOption themeOption(QStringLiteral("theme"),
        QStringLiteral("light or dark (the gallery's default is light; a URI's own theme "
                       "key is overridden)."),
        QStringLiteral("mode"));
    const QCommandLineOption sizeOption(QStringList { QStringLiteral("s"), QStringLiteral("size") },
        QStringLiteral("Window size WIDTHxHEIGHT (1280x860)."), QStringLiteral("size"),
        QStringLiteral("1280x860"));
    const QCommandLineOption settleOption(QStringLiteral("settle"),
        QStringLiteral("Milliseconds without navigation before the picture (1200)."),
        QStringLiteral("ms"), QStringLiteral("1200"));
    const QCommandLineOption keysOption(QStringLiteral("keys"),
        QStringLiteral("Keys to press once settled, before the picture, comma-separated "
                       "(Tab,Tab,Shift+Tab,Space)."),
        QStringLiteral("keys"));
    parser.addOption(sizeOption);
    parser.addOption(keysOption);
    parser.addOption(settleOption);
    parser.addOption(galleryOption);
    parser.addOption(galleryDirOption);
    parser.addOption(themeOption);
    parser.process(qtApp);

    const QStringList args = parser.positionalArguments();
    const bool gallery = parser.isSet(galleryOption);
    if (args.size() != (gallery ? 1 : 2)) parser.showHelp(2);
    Request request;
    if (gallery) {
        request.gallerySection = parser.value(galleryOption);
        request.galleryDir = parser.value(galleryDirOption);
        request.output = args.at(0);
    } else {
        request.uri = args.at(0);
        request.output = args.at(1);
    }
    if (parser.isSet(themeOption)) {
        const QString theme = parser.value(themeOption);
        if (theme != u"light" && theme != u"dark") {
            std::fprintf(stderr, "A theme is light or dark.\n");
            return 2;
        }
        request.themeMode = theme == u"dark" ? ThemeMode::dark : ThemeMode::light;
    }
    const QStringList parts = parser.value(sizeOption).split(u'x');
    bool okW = false;
    bool okH = false;
    if (parts.size() == 2) request.size = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
    if (!okW || !okH || request.size.isEmpty()) {
        std::fprintf(stderr, "A size is WIDTHxHEIGHT, like 400x800.\n");
        return 2;
    }
    request.settleMs = parser.value(settleOption).toInt();
    if (parser.isSet(keysOption)) {
        for (const QString &name : parser.value(keysOption).split(u',', Qt::SkipEmptyParts)) {
            const QKeySequence key = QKeySequence::fromString(name.trimmed());
            if (key.count() != 1 || key[0].key() == Qt::Key_unknown) {
                std::fprintf(stderr, "Not a key: %s\n", qPrintable(name));
                return 2;
            }
            request.keys.append(key[0]);
        }
    }

    int code = 1;
    QTimer::singleShot(0, &qtApp, [&] {
        (request.gallerySection.isEmpty() ? capture(request) : captureGallery(request))
            .then(
                [&code](int result) {
                    code = result;
                    QCoreApplication::quit();
                },
                [](const std::exception &error) {
                    std::fprintf(stderr, "Failed: %s\n", error.what());
                    QCoreApplication::exit(1);
                });
    });
    const int loop = QGuiApplication::exec();
    return loop != 0 ? loop : code;
}

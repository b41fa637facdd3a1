// tandrel_screenshot: starts the application at a start URI in a window of a given size,
// waits until the pages have settled, and writes the window's picture to a PNG file; or
// renders one section of the component gallery (tools/gallery) the same way.
#include "app.h"
#include "router/app_router.h"
#include "core/backend_choice.h"
#include "routing/launch_options.h"
#include "theme/theme.h"

#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtMath>
#include <QtQml/qqmlextensionplugin.h>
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
    window->resize(request.size);

    // Settled: the router has not changed its pages for `settleMs` (an organisation look-up
    // or a slow demo answer may still move the user) and no transition is running.
    QElapsedTimer sinceChange;
    sinceChange.start();
    QObject::connect(
        &app->router(), &Router::pagesChanged, [&sinceChange] { sinceChange.restart(); });
    QObject::connect(window, &QQuickWindow::frameSwapped, [&sinceChange, window] {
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
        if (window->isExposed() && !stacksBusy(window) && sinceChange.elapsed() >= request.settleMs)
            break;
    }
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
    StartupRepository startup = co_await createRepository(LaunchOptions {});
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
    QElapsedTimer total;
    total.start();
    while (!window->isExposed() && total.elapsed() < request.timeoutMs)
        co_await pause(50);
    co_await pause(request.settleMs);
    const int pageHeight = qCeil(window->property("pageHeight").toDouble());
    if (pageHeight > window->height()) {
        window->resize(window->width(), pageHeight);
        co_await pause(std::max(300, request.settleMs / 2));
    }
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
    parser.addOption(sizeOption);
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

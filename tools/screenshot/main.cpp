// tandrel_screenshot: starts the application at a start URI in a window of a given size,
// waits until the pages have settled, and writes the window's picture to a PNG file.
#include "app.h"
#include "app_router.h"
#include "backend_choice.h"
#include "launch_options.h"

#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

struct Request
{
    QString uri;
    QSize size;
    QString output;
    int settleMs = 1200;
    int timeoutMs = 30000;
};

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
    const LaunchOptions options = LaunchOptions::fromUri(request.uri);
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
    const QImage image = window->grabWindow();
    if (image.isNull() || !image.save(request.output, "PNG")) {
        std::fprintf(stderr, "Could not write %s\n", qPrintable(request.output));
        co_return 1;
    }
    std::printf("%s (%dx%d) %s\n", qPrintable(request.output), image.width(), image.height(),
        qPrintable(app->router().location()));
    co_return 0;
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
        QStringLiteral("Renders Tandrel at a start URI and window size into a PNG."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("uri"), QStringLiteral("Start URI, e.g. tandrel://start?demo=mentee"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write"));
    const QCommandLineOption sizeOption(QStringList { QStringLiteral("s"), QStringLiteral("size") },
        QStringLiteral("Window size WIDTHxHEIGHT (1280x860)."), QStringLiteral("size"),
        QStringLiteral("1280x860"));
    const QCommandLineOption settleOption(QStringLiteral("settle"),
        QStringLiteral("Milliseconds without navigation before the picture (1200)."),
        QStringLiteral("ms"), QStringLiteral("1200"));
    parser.addOption(sizeOption);
    parser.addOption(settleOption);
    parser.process(qtApp);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 2) parser.showHelp(2);
    Request request;
    request.uri = args.at(0);
    request.output = args.at(1);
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
        capture(request).then(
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

// tandrel_flat_capture: starts the application in-process at a launch address, waits for its
// page to settle with its data, and writes the page's flat scene (see flat_scene.h) into a
// directory, for the start-up benchmark to run as a process of its own. Prints
// "items-built N" and "items-drawn M".
#include "app.h"
#include "flat_scene.h"
#include "support/app_window_driver.h"
#include "support/bench_app.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

int main(int argc, char *argv[])
{
    bench::prepareProcess();
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const auto option = [&](const char *name) { return bench::optionValue(args, name); };
    const QString uri = option("--uri");
    const QString out = option("--out");
    QSize size(1280, 860);
    if (const QStringList wh = option("--size").split(u'x'); wh.size() == 2)
        size = QSize(wh.at(0).toInt(), wh.at(1).toInt());
    if (uri.isEmpty() || out.isEmpty() || size.isEmpty()) {
        std::fprintf(stderr, "Usage: %s --uri tandrel://start... --out DIR [--size WxH]\n",
            qPrintable(args.value(0)));
        return 2;
    }
    const auto app = bench::startApp(uri, size);
    if (!app) {
        std::fprintf(stderr, "the application did not start at %s\n", qPrintable(uri));
        return 1;
    }
    AppWindowDriver driver(*app);
    if (!bench::waitForFrame(app->window(), [&] { return driver.pageLoaded(); })) {
        std::fprintf(stderr, "%s did not show its data\n", qPrintable(uri));
        return 1;
    }
    bench::waitUntilQuiet(app->window());
    QString error;
    const std::optional<FlatScene> scene = writeFlatScene(app->window(), out, &error);
    if (!scene) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("items-built %d\nitems-drawn %d\n", scene->counts.built, scene->counts.drawn);
    return 0;
}

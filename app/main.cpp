// The process's entry point: reads the launch options from the start URI (the first
// argument), builds the one repository of the run, then shows the application root.
#include "app.h"
#include "backend_choice.h"
#include "font_preload.h"
#include "launch_options.h"
#include "startup_probe.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

QCoro::Task<> startApplication(QString startUri, std::unique_ptr<TandrelApp> &root)
{
    const LaunchOptions options = LaunchOptions::fromUri(startUri);
    StartupRepository startup = co_await createRepository(options);
    root = std::make_unique<TandrelApp>(std::move(startup.repository), options.themeMode,
        TandrelApp::initialLocation(QUrl(startUri)));
    if (!root->start()) {
        QCoreApplication::exit(1);
        co_return;
    }
    if (startup.message) root->showMessage(*startup.message);
    if (StartupProbe::requested()) new StartupProbe(*root, root.get());
}

} // namespace

int main(int argc, char *argv[])
{
    font_preload::begin();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tandrel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvane"));
    TandrelApp::prepareProcess();

    const QStringList args = QCoreApplication::arguments();
    const QString startUri = args.size() > 1 ? args.at(1) : QString();

    std::unique_ptr<TandrelApp> root;
    // Nothing is drawn before the repository exists: the window is made once it is built.
    QTimer::singleShot(0, &app, [&] {
        startApplication(startUri, root)
            .then([] {},
                [](const std::exception &error) {
                    qCritical("The application could not start: %s", error.what());
                    QCoreApplication::exit(1);
                });
    });
    const int code = QGuiApplication::exec();
    root.reset();
    return code;
}

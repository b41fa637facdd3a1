// The process's entry point: hands the start URI (the first argument) to the application's
// running copy when there is one (and says so in a small window when that copy is busy);
// otherwise reads the launch options from it, builds the one repository of the run, then
// shows the application root.
#include "app.h"
#include "core/backend_choice.h"
#include "core/launch_options.h"
#include "core/single_instance.h"
#include "shell/already_open_window.h"
#include "startup_probe.h"
#include "theme/font_preload.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <utility>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

QCoro::Task<> startApplication(
    QString startUri, std::unique_ptr<TandrelApp> &root, QStringList &handedOver)
{
    const LaunchOptions options = LaunchOptions::fromUri(startUri);
    StartupRepository startup = co_await createRepository(options);
    const QString location = TandrelApp::startLocation(QUrl(startUri), *startup.repository);
    root = std::make_unique<TandrelApp>(std::move(startup.repository), options.themeMode, location);
    if (!root->start()) {
        QCoreApplication::exit(1);
        co_return;
    }
    if (startup.message) root->showMessage(*startup.message);
    if (StartupProbe::requested()) new StartupProbe(*root, root.get());
    // Later starts that came while this one was being made.
    for (const QString &uri : std::exchange(handedOver, {}))
        root->openHandedOverUri(uri);
}

} // namespace

int main(int argc, char *argv[])
{
    font_preload::begin();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tandrel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvane"));
    // The installed desktop entry (tandrel.desktop), which handles the tandrel:// links.
    QGuiApplication::setDesktopFileName(QStringLiteral("tandrel"));

    const QStringList args = QCoreApplication::arguments();
    const QString startUri = args.size() > 1 ? args.at(1) : QString();

    // One copy per user: a second one would share the cache file and lose its writes.
    const QString lockPath = SingleInstance::defaultLockPath();
    SingleInstance instance(lockPath, SingleInstance::socketNameFor(lockPath));
    const SingleInstance::Claim claim = instance.claim(startUri);
    if (claim == SingleInstance::Claim::handedOver) return 0;
    if (claim == SingleInstance::Claim::busy) {
        // A second window on the running copy's data folder would lose its writes. A user who
        // followed a link has no terminal: the sentence shows in a window too, until closed.
        const QString text = alreadyOpenBusyText();
        qCritical("%s", qPrintable(text));
        TandrelApp::prepareProcess();
        font_preload::wait();
        if (const auto notice = showAlreadyOpenWindow(text)) QGuiApplication::exec();
        return 1;
    }
    if (claim == SingleInstance::Claim::alone)
        qWarning("Tandrel cannot make its lock file; this copy runs on its own.");

    TandrelApp::prepareProcess();
    std::unique_ptr<TandrelApp> root;
    QStringList handedOver; // start URIs that came before the window
    QObject::connect(&instance, &SingleInstance::startUriReceived, &app, [&](const QString &uri) {
        if (root && root->window())
            root->openHandedOverUri(uri);
        else
            handedOver.append(uri);
    });
    // Nothing is drawn before the repository exists: the window is made once it is built.
    QTimer::singleShot(0, &app, [&] {
        startApplication(startUri, root, handedOver)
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

/*
 * Builds an engine with its one window and hands it to the caller, who must keep it while the
 * window shows, since the engine owns its root objects.
 */
#include "shell/already_open_window.h"

#include "app.h"

#include <QQmlApplicationEngine>
#include <QUrl>
#include <QVariantMap>

QString alreadyOpenBusyText()
{
    return QStringLiteral(
        "Tandrel is already open, and its window is busy. Try again when it answers.");
}

std::unique_ptr<QQmlApplicationEngine> showAlreadyOpenWindow(const QString &text)
{
    auto engine = std::make_unique<QQmlApplicationEngine>();
    TandrelApp::prepareEngine(*engine);
    engine->setInitialProperties({ { QStringLiteral("text"), text } });
    engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Tandrel/shell/AlreadyOpenWindow.qml")));
    // load() returns nothing, so a missing root object is the sign of failure.
    if (engine->rootObjects().isEmpty()) return nullptr;
    return engine;
}

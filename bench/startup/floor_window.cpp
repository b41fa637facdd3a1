// tandrel_floor_window: the start-up benchmark's floors. Shows the Window QML file given as its
// argument (the home's visible items written as one flat, static scene), or a plain, empty
// Window of the application's size when none is given, on the environment's platform. It reports
// nothing itself: the benchmark's frame probe, preloaded, times its first frame and ends it.
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    const QUrl scene = arguments.size() > 1
        ? QUrl::fromLocalFile(QDir::current().absoluteFilePath(arguments.at(1)))
        : QUrl(QStringLiteral("qrc:/qt/qml/TandrelFloorWindow/EmptyWindow.qml"));
    QQmlApplicationEngine engine;
    engine.load(scene);
    if (engine.rootObjects().isEmpty() || !qobject_cast<QQuickWindow *>(engine.rootObjects().at(0)))
        return 1;
    return QGuiApplication::exec();
}

// tandrel_empty_window: the start-up benchmark's floor. Starts an empty plain Qt Quick window on
// the environment's platform and, like the application under TANDREL_REPORT_FIRST_FRAME=1,
// prints "first-frame <ms>" once its first frame is swapped, then quits.
#include "core/launch_clock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TandrelEmptyWindow/EmptyWindow.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) return 1;

    std::atomic<bool> reported { false };
    // Emitted on the render thread when there is one: take the time there, report on ours.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&reported] {
            if (reported.exchange(true)) return;
            const double ms = launch_clock::millisecondsSinceLaunch();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [ms] {
                    std::printf("first-frame %.1f\n", ms);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    return QGuiApplication::exec();
}

/*
 * Starts one xdg-open process per address and reports a failure through a callback. A process is a
 * child of m_running until it ends or fails to start, which is how running() counts it and the
 * destructor finds it. The handlers are connected before start(), so no early failure is missed.
 */
#include "core/desktop_opener.h"

#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <utility>

DesktopOpener::~DesktopOpener()
{
    for (QProcess *process : m_running.findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        // Disconnected before the kill, since the finished() handler would otherwise report the
        // killed process as a failure.
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
    }
}

bool DesktopOpener::open(const QUrl &url, std::function<void()> failed)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) return false;

    auto *process = new QProcess(&m_running);
    process->setProgram(program);
    process->setArguments({ url.toString(QUrl::FullyEncoded) });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    // Both handlers share this one callback; fail empties it before calling it, so it runs at most
    // once.
    auto pending = std::make_shared<std::function<void()>>(std::move(failed));
    const auto fail = [pending] {
        if (const std::function<void()> report = std::exchange(*pending, {})) report();
    };
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
            // Every other error still ends in finished().
            if (error != QProcess::FailedToStart) return;
            // Detaching lowers running() at once, while deleteLater() keeps the process alive
            // until its signal has returned.
            process->setParent(nullptr);
            process->deleteLater();
            fail();
        });
    QObject::connect(process, &QProcess::finished, process,
        [process, fail](int exitCode, QProcess::ExitStatus status) {
            process->setParent(nullptr);
            process->deleteLater();
            if (status != QProcess::NormalExit || exitCode != 0) fail();
        });
    process->start();
    return true;
}

int DesktopOpener::running() const
{
    return int(m_running.findChildren<QProcess *>(Qt::FindDirectChildrenOnly).size());
}

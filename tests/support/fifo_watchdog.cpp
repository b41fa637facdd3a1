#include "support/fifo_watchdog.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

FifoWatchdog::FifoWatchdog(const QString &path, std::chrono::milliseconds patience)
{
    m_thread = std::thread([this, name = QFile::encodeName(path), patience] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_woken.wait_for(lock, patience, [this] { return m_stopping; })) return;
        // Tried until a waiting reader is there to release: without one the open fails.
        do {
#ifdef Q_OS_UNIX
            const int descriptor = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor >= 0) {
                ::close(descriptor);
                m_released = true;
            }
#endif
        } while (
            !m_woken.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopping; }));
    });
}

FifoWatchdog::~FifoWatchdog()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_woken.notify_all();
    m_thread.join();
}

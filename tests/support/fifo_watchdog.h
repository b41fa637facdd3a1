// Releases whoever waits on a FIFO, so that a test of code that must never wait on one fails
// instead of blocking its run for ever.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Once `patience` has passed, opens the FIFO at the path for writing, which ends a wait to
// open it for reading. Start it before acting as another user (AnotherUser): its thread
// needs the rights of the test's own user to open the FIFO.
class FifoWatchdog
{
public:
    FifoWatchdog(const QString &path, std::chrono::milliseconds patience);
    ~FifoWatchdog();

    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    // Someone was waiting on the FIFO and had to be released.
    bool released() const { return m_released; }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_stopping = false;
    std::atomic<bool> m_released { false };
    std::thread m_thread;
};

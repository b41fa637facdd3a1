// Counts the frames a window makes, to tell a window that stands still from one that keeps
// drawing. A running animation asks for a frame every few milliseconds, so a window that has
// asked for none for a while has none running.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <atomic>

class FrameWatch
{
public:
    // Long enough that the application's periodic timers shorter than it (the text cursor's
    // half-period, the call clock's second) would draw within it.
    static constexpr int kQuietMs = 1200;

    explicit FrameWatch(QQuickWindow *window)
    {
        m_clock.start();
        // The render thread may make the frame: nothing but atomics here.
        m_connection = QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [this] {
                ++m_frames;
                m_lastFrameMs = m_clock.elapsed();
            },
            Qt::DirectConnection);
    }
    ~FrameWatch() { QObject::disconnect(m_connection); }
    FrameWatch(const FrameWatch &) = delete;
    FrameWatch &operator=(const FrameWatch &) = delete;

    // Frames begun since the watch was made.
    int frames() const { return m_frames; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    // Waits until the window has asked for no frame during `quietMs`; false when `capMs`
    // passed first.
    bool waitForQuiet(int capMs, int quietMs = kQuietMs) const
    {
        return QTest::qWaitFor([&] { return m_clock.elapsed() - m_lastFrameMs >= quietMs; }, capMs);
    }
    QString report() const
    {
        return QStringLiteral("%1 frames, the last %2 ms after the watch began")
            .arg(m_frames.load())
            .arg(m_lastFrameMs.load());
    }

private:
    QElapsedTimer m_clock;
    std::atomic<int> m_frames { 0 };
    std::atomic<qint64> m_lastFrameMs { 0 };
    QMetaObject::Connection m_connection;
};

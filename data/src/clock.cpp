#include "clock.h"

#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace {

class SystemClock : public Clock
{
public:
    Instant now() const override
    {
        using namespace std::chrono;
        const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch());
        return Instant::fromMicros(since.count());
    }

    qint64 steadyMicros() const override
    {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void wakeAt(Instant at, QObject *context, std::function<void()> due) const override
    {
        // Rounded up: the wake never comes before the clock reads `at`.
        const qint64 micros = std::max<qint64>(0, now().microsTo(at));
        const auto milliseconds = std::chrono::milliseconds((micros + 999) / 1000);
        // A precise timer: a coarse one may fire up to 5 % early, before the time it waits for.
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(due));
    }
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

void FixedClock::wakeAt(Instant at, QObject *context, std::function<void()> due) const
{
    if (at <= m_now) {
        // Not from inside the caller: the same as a timer of no time.
        QMetaObject::invokeMethod(context, std::move(due), Qt::QueuedConnection);
        return;
    }
    m_wakes.push_back({ at, context, std::move(due) });
}

void FixedClock::set(Instant now)
{
    m_now = now;
    // A wake may ask for others or move the clock again: each is taken out before it runs.
    for (;;) {
        auto next = m_wakes.end();
        for (auto it = m_wakes.begin(); it != m_wakes.end(); ++it) {
            if (it->at <= m_now && (next == m_wakes.end() || it->at < next->at)) next = it;
        }
        if (next == m_wakes.end()) break;
        Wake wake = std::move(*next);
        m_wakes.erase(next);
        if (wake.context) wake.due();
    }
    std::erase_if(m_wakes, [](const Wake &wake) { return wake.context.isNull(); });
}

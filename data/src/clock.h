// The one source of "now", injectable so tests run at a fixed time.
#pragma once

#include "instant.h"

#include <QPointer>
#include <functional>
#include <vector>

class Clock
{
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
    // Microseconds on a clock that only ever moves forward and has no tie to the calendar:
    // for spans of time that a change of the device's clock must neither stretch nor cut.
    // A clock that moves only when told (below) reads its own time here.
    virtual qint64 steadyMicros() const { return now().micros(); }

    // Runs `due` once, on `context`'s thread, when this clock reads `at` or later, and never
    // once `context` is gone: the timers of the application run on the clock, so that tests
    // move time instead of waiting for it. A time already reached runs from the event loop.
    virtual void wakeAt(Instant at, QObject *context, std::function<void()> due) const = 0;

    // The machine's UTC wall clock, shared for the whole run.
    static Clock &system();
};

// A clock that stands still until told to move (tests, benchmarks). Each move runs the wakes
// it reached, earliest first, before it returns.
class FixedClock : public Clock
{
public:
    explicit FixedClock(Instant now)
        : m_now(now)
    {
    }
    Instant now() const override { return m_now; }
    void wakeAt(Instant at, QObject *context, std::function<void()> due) const override;
    void set(Instant now);
    void advanceMicros(qint64 micros) { set(m_now.addMicros(micros)); }
    void advanceMillis(qint64 milliseconds) { advanceMicros(milliseconds * 1000); }
    void advanceSecs(qint64 seconds) { set(m_now.addSecs(seconds)); }

private:
    struct Wake
    {
        Instant at;
        QPointer<QObject> context;
        std::function<void()> due;
    };

    Instant m_now;
    mutable std::vector<Wake> m_wakes;
};

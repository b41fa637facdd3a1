// The one source of "now", injectable so tests run at a fixed time.
#pragma once

#include "instant.h"

class Clock
{
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;

    // The machine's UTC wall clock, shared for the whole run.
    static Clock &system();
};

// A clock that stands still until told to move (tests, benchmarks).
class FixedClock : public Clock
{
public:
    explicit FixedClock(Instant now) : m_now(now) { }
    Instant now() const override { return m_now; }
    void set(Instant now) { m_now = now; }
    void advanceMicros(qint64 micros) { m_now = m_now.addMicros(micros); }
    void advanceSecs(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    Instant m_now;
};

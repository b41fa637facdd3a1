// A clock that moves only when told, whose wakes may come before their time, as a coarse
// system timer fires up to 5 % early: whatever waits on the clock must look at the time when
// it wakes.
#pragma once

#include "clock.h"

class EarlyWakingClock : public FixedClock
{
public:
    using FixedClock::FixedClock;

    // Each later wake comes this share of its wait early (0: on time, as FixedClock).
    void wakeEarlyBy(double share) { m_share = share; }

    void wakeAt(Instant at, QObject *context, std::function<void()> due) const override
    {
        const qint64 left = now().microsTo(at);
        const qint64 early = left > 0 ? qint64(double(left) * m_share) : 0;
        FixedClock::wakeAt(at.addMicros(-early), context, std::move(due));
    }

private:
    double m_share = 0;
};

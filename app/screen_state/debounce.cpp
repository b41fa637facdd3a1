/*
 * Nothing here cancels a wake already asked of the clock; start() and stop() advance a shared
 * number, and a wake holding an older one returns without emitting.
 */
#include "screen_state/debounce.h"

#include "clock.h"
#include "core/screen_context.h"

Debounce::Debounce(QObject *parent)
    : QObject(parent)
{
}

void Debounce::start()
{
    const quint64 generation = ++m_generation;
    m_active = true;
    const Clock &clock = ScreenContext::current().clockOrSystem();
    const Instant at = clock.now().addMicros(qint64(m_intervalMs) * 1000);
    clock.wakeAt(at, this, [this, generation] {
        if (generation != m_generation) return;
        // Cleared before the signal, so a slot that calls start() leaves the wait active.
        m_active = false;
        Q_EMIT timeout();
    });
}

void Debounce::stop()
{
    ++m_generation;
    m_active = false;
}

/*
 * Keeps one stored time, read by the constructor and then by refresh(), which timer ticks, a
 * return to running, completion and a clock change all reach. The timer may run only while
 * m_running and m_complete both hold, and follow() applies that rule after either flag changes.
 */
#include "screen_state/ticker.h"

#include "core/app_scope.h"

Ticker::Ticker(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(kDefaultPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &Ticker::tick);
    m_now = scopeClock().now().toUtc();
}

const Clock &Ticker::scopeClock()
{
    if (AppScope *scope = AppScope::current()) return scope->clock();
    return Clock::system();
}

void Ticker::setPeriod(int milliseconds)
{
    // Zero is refused because QTimer would then fire on every pass of the event loop.
    if (milliseconds <= 0 || milliseconds == m_timer.interval()) return;
    // QTimer restarts an active timer with the new interval.
    m_timer.setInterval(milliseconds);
    Q_EMIT periodChanged();
}

void Ticker::setRunning(bool running)
{
    if (running == m_running) return;
    m_running = running;
    follow();
    // Shown again: the content must not show the time it was hidden at.
    if (m_running && m_complete) refresh();
    Q_EMIT runningChanged();
}

void Ticker::setClock(const Clock *clock)
{
    m_clock = clock;
    refresh();
}

void Ticker::refresh()
{
    m_now = (m_clock ? *m_clock : scopeClock()).now().toUtc();
    Q_EMIT nowChanged();
}

void Ticker::componentComplete()
{
    m_complete = true;
    refresh();
    follow();
}

void Ticker::follow()
{
    if (m_running && m_complete) {
        // Left alone when already active, since start() would begin the period again.
        if (!m_timer.isActive()) m_timer.start();
    } else {
        m_timer.stop();
    }
}

void Ticker::tick()
{
    if (m_running) refresh();
}

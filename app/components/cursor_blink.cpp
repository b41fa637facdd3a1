/*
 * Switches the application-wide cursor flash time between the desktop's value and 0. An event
 * filter on the application object stamps each key, input-method, mouse, touch or tablet press,
 * and a single-shot timer later compares that stamp with the clock to decide whether the cursors
 * rest.
 */
#include "components/cursor_blink.h"

#include "screen_state/ticker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>

CursorBlink::CursorBlink(QObject *parent)
    : QObject(parent)
    , m_lastInput(clock().now())
    , m_desktopFlashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &CursorBlink::check);
    m_wait.start(kRestAfterMs);
    QCoreApplication::instance()->installEventFilter(this);
}

CursorBlink::~CursorBlink()
{
    QCoreApplication::instance()->removeEventFilter(this);
    // Only while resting do the style hints hold 0, so only then is the saved period put back.
    if (!m_blinking) QGuiApplication::styleHints()->setCursorFlashTime(m_desktopFlashTime);
}

void CursorBlink::setClock(const Clock *clock)
{
    m_clock = clock;
}

const Clock &CursorBlink::clock() const
{
    return m_clock ? *m_clock : Ticker::scopeClock();
}

void CursorBlink::check()
{
    if (!m_blinking) return;
    // The clamp treats a clock that stepped backwards as no idle time, so the next wait never
    // exceeds kRestAfterMs. With input 4 s into the wait, the timer fires at 6000 ms idle and
    // waits 4000 more.
    const qint64 idleMs = std::max<qint64>(0, m_lastInput.microsTo(clock().now()) / 1000);
    if (idleMs < kRestAfterMs) {
        m_wait.start(int(kRestAfterMs - idleMs));
        return;
    }
    // The desktop's period as it is now: it may have changed while the cursors blinked.
    m_desktopFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    m_blinking = false;
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    Q_EMIT blinkingChanged();
}

void CursorBlink::noteInput()
{
    m_lastInput = clock().now();
    if (m_blinking) {
        // A running timer is left alone; check() works out the remainder from the new stamp.
        if (!m_wait.isActive()) m_wait.start(kRestAfterMs);
        return;
    }
    m_blinking = true;
    QGuiApplication::styleHints()->setCursorFlashTime(m_desktopFlashTime);
    m_wait.start(kRestAfterMs);
    Q_EMIT blinkingChanged();
}

bool CursorBlink::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        noteInput();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

/*
 * Closes a popup when a wheel event arrives at its window. While enabled, an event filter sits on
 * that window from the popup's opened() to its closed().
 */
#include "components/wheel_closes.h"

#include "components/popup_window.h"

#include <QMetaObject>
#include <QQuickItem>

WheelClosesAttached::WheelClosesAttached(QObject *popup)
    : QObject(popup)
    , m_popup(popup)
{
}

void WheelClosesAttached::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled) {
        connect(m_popup, SIGNAL(opened()), this, SLOT(watch()));
        connect(m_popup, SIGNAL(closed()), this, SLOT(unwatch()));
        // A popup that is already open will not send opened() for this showing, so watching starts
        // here.
        if (m_popup->property("opened").toBool()) watch();
    } else {
        disconnect(m_popup, nullptr, this, nullptr);
        unwatch();
    }
    Q_EMIT enabledChanged();
}

void WheelClosesAttached::watch()
{
    // Clears any earlier filter first, as the popup may reopen in another window.
    unwatch();
    m_window = popupWindow(m_popup);
    if (m_window) m_window->installEventFilter(this);
}

void WheelClosesAttached::unwatch()
{
    if (m_window) m_window->removeEventFilter(this);
    m_window.clear();
}

bool WheelClosesAttached::eventFilter(QObject *watched, QEvent *event)
{
    // Closed before the event is delivered, the popup no longer stands under the pointer, and
    // the wheel reaches what lies beneath it.
    if (watched == m_window && event->type() == QEvent::Wheel)
        QMetaObject::invokeMethod(m_popup, "close");
    // The event is not consumed, so the window still handles the scroll.
    return false;
}

WheelClosesAttached *WheelCloses::qmlAttachedProperties(QObject *object)
{
    return new WheelClosesAttached(object);
}

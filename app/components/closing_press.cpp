#include "components/closing_press.h"

#include "components/popup_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QStyleHints>

ClosingPressAttached::ClosingPressAttached(QObject *popup)
    : QObject(popup)
    , m_popup(popup)
{
}

void ClosingPressAttached::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled) {
        connect(m_popup, SIGNAL(aboutToShow()), this, SLOT(watch()));
        connect(m_popup, SIGNAL(aboutToHide()), this, SLOT(closing()));
        connect(m_popup, SIGNAL(closed()), this, SLOT(closed()));
    } else {
        disconnect(m_popup, nullptr, this, nullptr);
        unwatch();
    }
    Q_EMIT enabledChanged();
}

void ClosingPressAttached::watch()
{
    unwatch();
    m_window = popupWindow(m_popup);
    // Installed last, the filter sees the window's events before the overlay's own.
    if (m_window) m_window->installEventFilter(this);
}

void ClosingPressAttached::unwatch()
{
    if (m_window) m_window->removeEventFilter(this);
    m_window.clear();
    m_closing = false;
    m_swallowing = false;
    m_lastPress = {};
    m_closingPress = {};
}

void ClosingPressAttached::closing()
{
    if (!m_window) watch();
    m_closing = true;
    // The press that led to the close, if any: a press that continues its gesture goes too.
    m_closingPress = m_lastPress;
}

void ClosingPressAttached::closed()
{
    // The filter stays until a press passes that no longer belongs to the closing gesture.
    m_closing = false;
    if (!m_closingPress.valid && !m_swallowing) unwatch();
}

bool ClosingPressAttached::continuesClosingGesture(const QMouseEvent *press) const
{
    if (!m_closingPress.valid) return false;
    const QStyleHints *hints = QGuiApplication::styleHints();
    const qint64 elapsed = qint64(press->timestamp()) - qint64(m_closingPress.timestamp);
    const QPointF moved = press->scenePosition() - m_closingPress.scenePosition;
    return elapsed >= 0 && elapsed <= hints->mouseDoubleClickInterval()
        && moved.manhattanLength() <= qMax(hints->mouseDoubleClickDistance(), 5);
}

bool ClosingPressAttached::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (m_swallowing || m_closing || continuesClosingGesture(press)) {
            m_swallowing = true;
            event->accept();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress)
            m_lastPress = { true, press->timestamp(), press->scenePosition() };
        // Closed, and this press starts something new: nothing is left to guard.
        const bool open = m_popup->property("visible").toBool();
        // (Removing the filter from inside it is safe.)
        if (!open) unwatch();
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_swallowing) return false;
        auto *release = static_cast<QMouseEvent *>(event);
        if (release->buttons() == Qt::NoButton) {
            m_swallowing = false;
        }
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

ClosingPressAttached *ClosingPress::qmlAttachedProperties(QObject *object)
{
    return new ClosingPressAttached(object);
}

#include "components/pointer_exit.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWindow>

PointerExitAttached::PointerExitAttached(QObject *window)
    : QObject(window)
    , m_window(window)
{
}

void PointerExitAttached::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled)
        m_window->installEventFilter(this);
    else
        m_window->removeEventFilter(this);
    Q_EMIT enabledChanged();
}

bool PointerExitAttached::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Leave) return false;
    auto *window = qobject_cast<QWindow *>(m_window);
    if (!window) return false;
    // A move to a place outside every item: whatever was hovered is left.
    const QPointF outside(-1, -1);
    QMouseEvent move(QEvent::MouseMove, outside, outside, window->mapToGlobal(outside),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(window, &move);
    return false;
}

PointerExitAttached *PointerExit::qmlAttachedProperties(QObject *object)
{
    return new PointerExitAttached(object);
}

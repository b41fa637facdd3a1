#include "components/pointer_exit.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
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
    // Under a modal popup the items beneath get no hover change at all: each item still
    // hovered is told that the pointer left it.
    if (auto *quick = qobject_cast<QQuickWindow *>(window)) leaveHovered(quick->contentItem());
    return false;
}

void PointerExitAttached::leaveHovered(QQuickItem *item)
{
    if (!item) return;
    if (item->acceptHoverEvents() && item->property("hovered").toBool()) {
        const QPointF outside = item->mapFromScene(QPointF(-1, -1));
        QHoverEvent leave(QEvent::HoverLeave, outside, outside, outside);
        QCoreApplication::sendEvent(item, &leave);
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        leaveHovered(child);
}

PointerExitAttached *PointerExit::qmlAttachedProperties(QObject *object)
{
    return new PointerExitAttached(object);
}

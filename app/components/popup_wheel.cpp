/*
 * Routes wheel events to a popup stacked above a modal one, by filtering the events of the window
 * that shows it. The filter is installed when the popup opens and removed when it closes. For a
 * wheel event it first asks overModalAt whether the popup is the one to serve; if so, deliver
 * offers copies to the items under the pointer and the original goes no further. Other events pass
 * on untouched.
 */
#include "components/popup_wheel.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QWheelEvent>
#include <algorithm>

namespace {

// The popup's item is reached as the visual parent of its contentItem; null without a popup,
// content or parent.
QQuickItem *itemOf(QObject *popup)
{
    auto *content = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    return content ? content->parentItem() : nullptr;
}

bool contains(const QQuickItem *item, QPointF scenePoint)
{
    return item->contains(item->mapFromScene(scenePoint));
}

// The children in the order they are drawn, the topmost first.
QList<QQuickItem *> topmostFirst(const QQuickItem *item)
{
    QList<QQuickItem *> children = item->childItems();
    // The stable sort keeps siblings of equal z in child order, so after the reversal the later
    // one comes first: a, b, c with z 0, 1, 0 sort to a, c, b and end as b, c, a.
    std::stable_sort(children.begin(), children.end(),
        [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    std::reverse(children.begin(), children.end());
    return children;
}

// The innermost shown item under the point, inside `item` (which holds the point), following
// the drawing order and the clipping.
QQuickItem *innermostAt(QQuickItem *item, QPointF scenePoint)
{
    for (QQuickItem *child : topmostFirst(item)) {
        if (!child->isVisible() || child->opacity() <= 0) continue;
        const bool inside = contains(child, scenePoint);
        // Without clipping, a child's descendants may be drawn outside its bounds, so they are
        // searched even when the child misses the point.
        if (!inside && child->clip()) continue;
        QQuickItem *deeper = innermostAt(child, scenePoint);
        // Getting the child itself back means nothing deeper was hit, which counts only if the
        // child holds the point; otherwise the next sibling is tried.
        if (deeper != child || inside) return deeper;
    }
    return item;
}

} // namespace

PopupWheelAttached::PopupWheelAttached(QObject *popup)
    : QObject(popup)
    , m_popup(popup)
{
}

void PopupWheelAttached::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled) {
        connect(m_popup, SIGNAL(opened()), this, SLOT(watch()));
        connect(m_popup, SIGNAL(closed()), this, SLOT(unwatch()));
    } else {
        disconnect(m_popup, nullptr, this, nullptr);
        // With the signals disconnected, closed() can no longer remove the filter.
        unwatch();
    }
    Q_EMIT enabledChanged();
}

QQuickItem *PopupWheelAttached::popupItem() const
{
    return itemOf(m_popup);
}

void PopupWheelAttached::watch()
{
    unwatch();
    QQuickItem *own = popupItem();
    m_window = own ? own->window() : nullptr;
    // Installed last, the filter sees the window's events before the overlay's own.
    if (m_window) m_window->installEventFilter(this);
}

void PopupWheelAttached::unwatch()
{
    if (m_window) m_window->removeEventFilter(this);
    m_window.clear();
}

bool PopupWheelAttached::overModalAt(QPointF scenePoint) const
{
    QQuickItem *own = popupItem();
    QQuickItem *overlay = own ? own->parentItem() : nullptr;
    if (!overlay || !own->isVisible() || !contains(own, scenePoint)) return false;
    bool above = true;
    bool modalBelow = false;
    // The overlay holds each open popup's item, and the dimmers of the modal ones.
    for (QQuickItem *item : topmostFirst(overlay)) {
        // Popups met before this one lie above it and block it where they hold the point; those
        // after it need only be modal, wherever they lie.
        if (item == own) {
            above = false;
            continue;
        }
        if (!item->isVisible() || !item->inherits("QQuickPopupItem")) continue;
        if (above && contains(item, scenePoint)) return false;
        if (!above && item->parent() && item->parent()->property("modal").toBool())
            modalBelow = true;
    }
    return modalBelow;
}

bool PopupWheelAttached::deliver(QWheelEvent *event)
{
    QQuickItem *own = popupItem();
    const QPointF scenePoint = event->position();
    for (QQuickItem *item = innermostAt(own, scenePoint); item; item = item->parentItem()) {
        if (item->isEnabled()) {
            QWheelEvent local(item->mapFromScene(scenePoint), event->globalPosition(),
                event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                event->phase(), event->inverted(), event->source(), event->pointingDevice());
            local.setTimestamp(event->timestamp());
            // Starts refused, so an item that leaves the flag alone does not count as having taken
            // the event.
            local.setAccepted(false);
            QCoreApplication::sendEvent(item, &local);
            if (local.isAccepted()) break;
        }
        if (item == own) break;
    }
    // Over the popup, nothing beneath it takes the wheel.
    event->accept();
    return true;
}

bool PopupWheelAttached::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Wheel) return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!overModalAt(wheel->position())) return false;
    return deliver(wheel);
}

PopupWheelAttached *PopupWheel::qmlAttachedProperties(QObject *object)
{
    return new PopupWheelAttached(object);
}

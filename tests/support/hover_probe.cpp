/*
 * Lists hovered items by walking down from the window's content item, and plays the pointer
 * leaving by sending the window a leave event.
 */
#include "support/hover_probe.h"

#include "support/popup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

void collectHovered(QQuickItem *item, QStringList &out)
{
    // A hidden or fully transparent item ends the walk here, so its children are not looked at
    // either.
    if (!item->isVisible() || item->opacity() <= 0) return;
    // An item without a "hovered" property reads as false.
    if (item->property("hovered").toBool()) out.append(PopupProbe::describe(item));
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectHovered(child, out);
}

} // namespace

namespace HoverProbe {

QStringList hoveredItems(QQuickWindow *window)
{
    QStringList hovered;
    collectHovered(window->contentItem(), hovered);
    return hovered;
}

void leaveWindow(QQuickWindow *window)
{
    // What the application hands the window when the platform reports the pointer gone.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
}

} // namespace HoverProbe

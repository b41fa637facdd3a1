// Finding items in a Qt Quick item tree, for the helpers that drive a window.
#pragma once

#include <QColor>
#include <QList>
#include <QQuickItem>
#include <QVariant>
#include <algorithm>
#include <functional>

// Visible and not wholly transparent (a null item is not shown).
inline bool isShown(const QQuickItem *item)
{
    return item && item->isVisible() && item->opacity() > 0;
}

// Draws something of its own: an item with content and a size, not a fully transparent
// rectangle.
inline bool drawsSomething(const QQuickItem *item)
{
    if (!(item->flags() & QQuickItem::ItemHasContents)) return false;
    if (item->width() <= 0 || item->height() <= 0) return false;
    const QVariant color = item->property("color");
    return !(color.typeId() == QMetaType::QColor && color.value<QColor>().alpha() == 0
        && item->inherits("QQuickRectangle"));
}

// The children in the order they are drawn, the topmost last: by z, stably (those below zero
// under the parent).
inline QList<QQuickItem *> paintOrder(const QQuickItem *item)
{
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
        [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

// `item` and the items below it that `take` accepts, depth first, appended to `out`.
inline void collectItems(
    QQuickItem *item, const std::function<bool(QQuickItem *)> &take, QList<QQuickItem *> &out)
{
    if (!item) return;
    if (take(item)) out.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectItems(child, take, out);
}

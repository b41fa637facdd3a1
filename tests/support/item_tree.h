// Finding items in a Qt Quick item tree, for the helpers that drive a window.
#pragma once

#include <QList>
#include <QQuickItem>
#include <functional>

// Visible and not wholly transparent (a null item is not shown).
inline bool isShown(const QQuickItem *item)
{
    return item && item->isVisible() && item->opacity() > 0;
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

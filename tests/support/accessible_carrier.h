// The item whose node assistive tools read for an item: a tappable card leaves the
// accessibility tree and hands its node to its button ("cardButton", on its face).
#pragma once

#include <QQuickItem>

inline QObject *accessibleAttachedOf(const QQuickItem *item)
{
    for (QObject *child : item->children())
        if (child->inherits("QQuickAccessibleAttached")) return child;
    return nullptr;
}

inline QQuickItem *accessibleCarrierOf(QQuickItem *item)
{
    const QObject *attached = accessibleAttachedOf(item);
    if (attached && attached->property("ignored").toBool()) {
        QList<QQuickItem *> children = item->childItems();
        if (auto *face = item->property("background").value<QQuickItem *>())
            children += face->childItems();
        for (QQuickItem *child : std::as_const(children))
            if (child->objectName() == QStringLiteral("cardButton")) return child;
    }
    return item;
}

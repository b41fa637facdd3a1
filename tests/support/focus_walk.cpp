#include "support/focus_walk.h"

#include "support/item_tree.h"
#include "support/popup_probe.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace focus_walk {

QString placeFault(QQuickWindow *window, const QList<QQuickItem *> &roots)
{
    QQuickItem *active = window->activeFocusItem();
    if (!active || active == window->contentItem())
        return QStringLiteral("the focus is on the window alone");
    if (!isShown(active))
        return QStringLiteral("the focus is on a hidden ") + PopupProbe::describe(active);
    if (!active->activeFocusOnTab())
        return QStringLiteral("the focus is on ") + PopupProbe::describe(active)
            + QStringLiteral(", which is no control");
    for (const QQuickItem *root : roots)
        if (root && (active == root || root->isAncestorOf(active))) return {};
    return QStringLiteral("the focus is on ") + PopupProbe::describe(active)
        + QStringLiteral(", outside what the action shows");
}

} // namespace focus_walk

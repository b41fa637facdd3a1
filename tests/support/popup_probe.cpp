/*
 * Reads popups through the item tree and through properties looked up by name, with no need of
 * Qt's private popup types. `popupItem` is the link between the two views: it turns a popup object
 * into the item drawn for it, and the geometry and stacking checks build on that. The fault
 * functions return an empty string for a good popup and a message otherwise. They measure in
 * window coordinates and change nothing.
 */
#include "support/popup_probe.h"

#include "support/item_tree.h"

#include <QColor>
#include <QVariant>
#include <algorithm>
#include <functional>

namespace {

// Looks at the item's own opacity alone. That suffices for the walks below, which go down from a
// parent and stop at the first item that fails.
bool shownItself(const QQuickItem *item)
{
    return item && item->isVisible() && item->opacity() > 0;
}

// Goes through the children from the last painted to the first and takes the first hit, so what is
// drawn later wins. The item itself is tried after its children.
QQuickItem *topmost(QQuickItem *item, QPointF scenePoint)
{
    if (!shownItself(item)) return nullptr;
    const bool inside
        = QRectF(0, 0, item->width(), item->height()).contains(item->mapFromScene(scenePoint));
    // Only a clipping item rules out its children here: those of any other item may draw beyond
    // its edges and still lie under the point.
    if (item->clip() && !inside) return nullptr;
    const QList<QQuickItem *> children = paintOrder(item);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem *hit = topmost(*it, scenePoint)) return hit;
    return inside && drawsSomething(item) ? item : nullptr;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The objects an item holds that are no items (popups, decorations and what they hold),
// appended to `out`.
void collectHeld(const QObject *holder, QList<QObject *> &out)
{
    const QObjectList children = holder->children();
    for (QObject *child : children) {
        // Items are skipped with what they hold, since `collectScene` reaches them through
        // `childItems`. Taking them here as well would list objects twice.
        if (child->isQuickItemType()) continue;
        out.append(child);
        collectHeld(child, out);
    }
}

// Every object of the window's scene: those each item holds, found through the item tree, as
// a control that a Repeater or a view made is held by no object of the window.
void collectScene(const QQuickItem *item, QList<QObject *> &out)
{
    collectHeld(item, out);
    const QList<QQuickItem *> children = item->childItems();
    for (const QQuickItem *child : children)
        collectScene(child, out);
}

} // namespace

namespace PopupProbe {

QList<QObject *> openPopups(QQuickWindow *window)
{
    QList<QObject *> open;
    const QList<QObject *> objects = window->findChildren<QObject *>();
    for (QObject *object : objects)
        if (object->inherits("QQuickPopup") && !object->inherits("QQuickToolTip")
            && object->property("opened").toBool() && popupItem(object))
            open.append(object);
    // Stable, so popups of equal z keep the order they were found in. Callers that take the last
    // one as the topmost rely on this order.
    std::stable_sort(open.begin(), open.end(), [](const QObject *a, const QObject *b) {
        return a->property("z").toReal() < b->property("z").toReal();
    });
    return open;
}

QList<QObject *> openToolTips(QQuickWindow *window)
{
    QList<QObject *> open;
    QList<QObject *> objects;
    collectScene(window->contentItem(), objects);
    for (QObject *object : objects)
        if (object->inherits("QQuickToolTip") && object->property("opened").toBool()
            && popupItem(object))
            open.append(object);
    return open;
}

QString toolTipFault(QQuickWindow *window, QObject *toolTip)
{
    const QString label
        = QStringLiteral("tooltip \"%1\"").arg(toolTip->property("text").toString());
    // Checked before the place: a tooltip that is covered at its centre is reported as covered,
    // even when it also sticks out of the window.
    QQuickItem *top = topmostDrawnAt(window, centre(toolTip));
    if (!belongsTo(top, toolTip))
        return label + QStringLiteral(": on top of its centre lies ") + describe(top);
    const QString place = placeFault(toolTip);
    return place.isEmpty() ? QString() : label + QStringLiteral(": ") + place;
}

QQuickItem *popupItem(QObject *popup)
{
    if (!popup) return nullptr;
    // A popup is no item itself. Its content item is, and the parent of that is the item on the
    // overlay; without a content item there is none to find.
    auto *content = popup->property("contentItem").value<QQuickItem *>();
    return content ? content->parentItem() : nullptr;
}

QPointF centre(QObject *popup)
{
    // Without an item this gives 0,0, which is also a real point of the window.
    QQuickItem *item = popupItem(popup);
    return item ? sceneRect(item).center() : QPointF();
}

QQuickItem *topmostDrawnAt(QQuickWindow *window, QPointF scenePoint)
{
    // Climbs to the item that has no parent, so that what stands beside the content item is
    // searched too.
    QQuickItem *root = window->contentItem();
    while (root && root->parentItem())
        root = root->parentItem();
    return topmost(root, scenePoint);
}

bool belongsTo(const QQuickItem *item, QObject *popup)
{
    QQuickItem *own = popupItem(popup);
    return item && own && (item == own || own->isAncestorOf(item));
}

QString panelFault(QObject *popup)
{
    QQuickItem *own = popupItem(popup);
    auto *panel = popup ? popup->property("background").value<QQuickItem *>() : nullptr;
    if (!own || !panel || !shownItself(panel)) return QStringLiteral("it has no panel shown");
    // Only a background with a colour property of full alpha counts as opaque: alpha 254 fails,
    // and so does a background without such a property.
    const QVariant color = panel->property("color");
    if (color.typeId() != QMetaType::QColor || color.value<QColor>().alpha() != 255)
        return QStringLiteral("its panel is not opaque: ") + describe(panel);
    // A pixel of room for edges that fall between pixels.
    const QRectF cover = sceneRect(panel).adjusted(-1, -1, 1, 1);
    // The cover was grown by 1 on each side, so a width of 2 here is a panel of width 0.
    if (cover.width() <= 2 || cover.height() <= 2) return QStringLiteral("its panel has no size");

    // Everything that shows, as far as the lists it sits in let it.
    QString fault;
    // Stops at the first fault. The clip is passed by value, so narrowing it for one item reaches
    // its children but not its siblings. The panel is left out along with everything inside it.
    const std::function<void(QQuickItem *, QRectF)> visit = [&](QQuickItem *item, QRectF clip) {
        if (!fault.isEmpty() || !shownItself(item) || item == panel) return;
        const QRectF place = sceneRect(item);
        if (item->clip()) clip = clip.intersected(place);
        const QRectF seen = place.intersected(clip);
        if (drawsSomething(item) && !seen.isEmpty() && !cover.contains(seen)) {
            fault = describe(item) + QStringLiteral(" shows outside the panel");
            return;
        }
        for (QQuickItem *child : item->childItems())
            visit(child, clip);
    };
    // Starts from a clip far larger than any window, so that only clipping items inside the popup
    // narrow it.
    visit(own, QRectF(-1e6, -1e6, 2e6, 2e6));
    return fault;
}

QString placeFault(QObject *popup)
{
    QQuickItem *own = popupItem(popup);
    if (!own || !own->window())
        return QStringLiteral("%1 is not in a window").arg(describePopup(popup));
    QRectF place = sceneRect(own);
    // A background may reach beyond the popup's item, as with negative insets, so both rectangles
    // count.
    if (auto *panel = popup->property("background").value<QQuickItem *>(); shownItself(panel))
        place |= sceneRect(panel);
    const QRectF window(QPointF(0, 0), QSizeF(own->window()->size()));
    // Half a pixel of room for edges that fall between pixels.
    if (window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(place)) return {};
    const auto rect = [](const QRectF &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return QStringLiteral("%1 lies at %2, outside the window %3")
        .arg(describePopup(popup), rect(place), rect(window));
}

QString describePopup(QObject *popup)
{
    if (!popup) return QStringLiteral("no popup");
    QString text = QString::fromLatin1(popup->metaObject()->className());
    // Cuts the suffix the QML engine adds: `Sheet_QMLTYPE_12` becomes `Sheet`. A name without it
    // is kept whole, as `indexOf` gives -1 and `left` then returns the full string.
    text = text.left(text.indexOf(QLatin1String("_QML")));
    if (!popup->objectName().isEmpty()) text += QStringLiteral(" \"") + popup->objectName() + u'"';
    return text;
}

QString describe(const QQuickItem *item)
{
    if (!item) return QStringLiteral("nothing");
    QString text = QString::fromLatin1(item->metaObject()->className());
    if (!item->objectName().isEmpty()) text += QStringLiteral(" \"") + item->objectName() + u'"';
    const QVariant shown = item->property("text");
    if (shown.typeId() == QMetaType::QString && !shown.toString().isEmpty())
        text += QStringLiteral(" showing \"") + shown.toString() + u'"';
    // Names the nearest ancestor that has a name and stops there, enough to find an unnamed item.
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (!p->objectName().isEmpty()) {
            text += QStringLiteral(" in \"") + p->objectName() + u'"';
            break;
        }
    return text;
}

} // namespace PopupProbe

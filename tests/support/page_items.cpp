#include "support/page_items.h"

#include "support/visible_scene.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace {

// The object and everything it made: its object children and, for an item, its visual
// children, which a view or a popup parents elsewhere in the object tree or not at all.
void collectMade(QObject *object, QSet<const QObject *> &seen, QSet<const QQuickItem *> &items)
{
    if (!object || seen.contains(object)) return;
    seen.insert(object);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (item) items.insert(item);
    const auto children = object->children();
    for (QObject *child : children)
        collectMade(child, seen, items);
    if (!item) return;
    const auto childItems = item->childItems();
    for (QQuickItem *child : childItems)
        collectMade(child, seen, items);
}

// The nodes that draw (all but the clipping groups) drawn by one of `items`; `drawing` gets
// the items that drew them.
int countDrawn(const QList<SceneNode> &nodes, const QSet<const QQuickItem *> &items,
    QSet<const QQuickItem *> &drawing)
{
    int count = 0;
    for (const SceneNode &node : nodes) {
        if (node.type != QLatin1String("Item") && items.contains(node.item)) {
            ++count;
            drawing.insert(node.item);
        }
        count += countDrawn(node.children, items, drawing);
    }
    return count;
}

// A QML type's name without the engine's suffix ("Pill_QMLTYPE_12" is "Pill").
QString typeName(const QObject *object)
{
    if (!object) return QStringLiteral("-");
    QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype cut = name.indexOf(QLatin1String("_QML"));
    return cut > 0 ? name.left(cut) : name;
}

} // namespace

PageItems countPageItems(QQuickItem *page)
{
    PageItems counts;
    if (!page || !page->window()) return counts;
    QSet<const QObject *> seen;
    QSet<const QQuickItem *> made;
    collectMade(page, seen, made);
    counts.made = int(made.size());
    QSet<const QQuickItem *> drawing;
    counts.drawn = countDrawn(captureVisibleScene(page->window()).nodes, made, drawing);
    for (const QQuickItem *item : std::as_const(made)) {
        if (drawing.contains(item)) continue;
        const QObject *owner = item->parentItem() ? item->parentItem() : item->parent();
        ++counts.undrawnByType[typeName(item) + QLatin1String(" in ") + typeName(owner)];
    }
    return counts;
}

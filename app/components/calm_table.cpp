/*
 * Holds the layout logic behind a table drawn in QML. Column descriptions gather in a set, which
 * passes on their changes and turns their sizes into cell widths for a given line width. Separate
 * helpers follow a model's row count, work out which vertical part of an item can be seen through
 * the window and the flickables around it, and keep row items in index order among their siblings.
 * The helpers that watch other objects keep their connections, so that a new target drops the old
 * ones first.
 */
#include "components/calm_table.h"

#include <QQuickWindow>
#include <algorithm>
#include <cmath>

void CalmColumn::setLabel(const QString &label)
{
    if (label == m_label) return;
    m_label = label;
    Q_EMIT changed();
}

void CalmColumn::setFlex(int flex)
{
    flex = std::max(0, flex);
    if (flex == m_size.flex) return;
    m_size.flex = flex;
    Q_EMIT changed();
}

void CalmColumn::setWidth(double width)
{
    // A negative, infinite or NaN width means no fixed width, and the column then shares the free
    // room by its flex. resetWidth() relies on this.
    const std::optional<double> fixed
        = std::isfinite(width) && width >= 0 ? std::optional<double>(width) : std::nullopt;
    if (fixed == m_size.width) return;
    m_size.width = fixed;
    Q_EMIT changed();
}

void CalmColumn::resetWidth()
{
    setWidth(-1);
}

void CalmColumn::setEndAligned(bool endAligned)
{
    if (endAligned == m_endAligned) return;
    m_endAligned = endAligned;
    Q_EMIT changed();
}

void CalmColumn::setRole(const QString &role)
{
    if (role == m_role) return;
    m_role = role;
    Q_EMIT changed();
}

void CalmColumn::setDelegate(QQmlComponent *delegate)
{
    if (delegate == m_delegate) return;
    m_delegate = delegate;
    Q_EMIT changed();
}

// Fixed columns take their width, and the rest, less the gaps between cells, is split by flex. If
// the gap were 10, a line of 420 with one fixed column of 100 and flexes 1 and 2 would leave 420 -
// 100 - 20 = 300, shared as 100 and 200.
QList<double> calmCellWidths(const QList<CalmColumnSize> &columns, double lineWidth)
{
    QList<double> widths;
    if (columns.isEmpty()) return widths;
    double fixed = 0;
    int flexTotal = 0;
    for (const CalmColumnSize &column : columns) {
        if (column.width)
            fixed += *column.width;
        else
            flexTotal += column.flex;
    }
    const double gaps = kCalmCellGap * double(columns.size() - 1);
    // An unbounded line has no rest to share, so flexible columns get 0 there instead of an
    // infinite width.
    const double room = std::isfinite(lineWidth) ? lineWidth - fixed - gaps : 0;
    // When the fixed columns alone are too wide, the flexible ones shrink to 0 and the fixed ones
    // keep their width, so the cells run past the line.
    const double shared = std::max(0.0, room);
    for (const CalmColumnSize &column : columns) {
        if (column.width)
            widths.append(*column.width);
        else
            widths.append(flexTotal > 0 ? shared * column.flex / flexTotal : 0);
    }
    return widths;
}

QQmlListProperty<CalmColumn> CalmColumnSet::columns()
{
    return QQmlListProperty<CalmColumn>(this, nullptr, &CalmColumnSet::append,
        &CalmColumnSet::count, &CalmColumnSet::at, &CalmColumnSet::clear);
}

void CalmColumnSet::append(CalmColumn *column)
{
    // A null entry is stored too, and a column destroyed later turns null in place; sizes() gives
    // both a default size, so widths keep matching column positions.
    m_columns.append(column);
    if (column) connect(column, &CalmColumn::changed, this, &CalmColumnSet::changed);
    Q_EMIT changed();
}

void CalmColumnSet::clear()
{
    // The set stops listening before it forgets the columns, or a dropped column that lives on
    // would still report changes here.
    for (const QPointer<CalmColumn> &column : std::as_const(m_columns))
        if (column) disconnect(column, nullptr, this, nullptr);
    m_columns.clear();
    Q_EMIT changed();
}

QList<CalmColumnSize> CalmColumnSet::sizes() const
{
    QList<CalmColumnSize> sizes;
    sizes.reserve(m_columns.size());
    for (const QPointer<CalmColumn> &column : m_columns)
        sizes.append(column ? column->size() : CalmColumnSize {});
    return sizes;
}

QList<double> CalmColumnSet::cellWidths(double lineWidth) const
{
    return calmCellWidths(sizes(), lineWidth);
}

void CalmColumnSet::append(QQmlListProperty<CalmColumn> *list, CalmColumn *column)
{
    static_cast<CalmColumnSet *>(list->object)->append(column);
}

qsizetype CalmColumnSet::count(QQmlListProperty<CalmColumn> *list)
{
    return static_cast<CalmColumnSet *>(list->object)->m_columns.size();
}

CalmColumn *CalmColumnSet::at(QQmlListProperty<CalmColumn> *list, qsizetype index)
{
    // value() gives null for an index outside the list.
    return static_cast<CalmColumnSet *>(list->object)->m_columns.value(index);
}

void CalmColumnSet::clear(QQmlListProperty<CalmColumn> *list)
{
    static_cast<CalmColumnSet *>(list->object)->clear();
}

void CalmRowCount::setModel(QObject *model)
{
    if (model == m_object) return;
    for (const QMetaObject::Connection &connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_object = model;
    // An object that isn't an item model leaves this null, and the count is then 0.
    m_model = qobject_cast<QAbstractItemModel *>(model);
    if (m_model) {
        const QAbstractItemModel *watched = m_model;
        for (const auto signal :
            { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
            m_connections.push_back(connect(watched, signal, this, &CalmRowCount::recount));
        // A reset or a layout change can alter the number of rows without any insert or remove
        // signal.
        m_connections.push_back(
            connect(watched, &QAbstractItemModel::modelReset, this, &CalmRowCount::recount));
        m_connections.push_back(
            connect(watched, &QAbstractItemModel::layoutChanged, this, &CalmRowCount::recount));
        // By the time destroyed is emitted the model's own class is already torn down, so the
        // pointer is cleared before recount() could call rowCount() on it.
        m_connections.push_back(connect(watched, &QObject::destroyed, this, [this] {
            m_model = nullptr;
            recount();
        }));
    }
    recount();
    Q_EMIT modelChanged();
}

int CalmRowCount::rowsOf(QObject *model)
{
    const auto *items = qobject_cast<QAbstractItemModel *>(model);
    return items ? items->rowCount() : 0;
}

void CalmRowCount::recount()
{
    const int count = rowsOf(m_model);
    if (count == m_count) return;
    m_count = count;
    Q_EMIT countChanged();
}

void VisiblePart::setItem(QQuickItem *item)
{
    if (item == m_item) return;
    disconnect(m_itemWindow);
    m_item = item;
    if (item)
        m_itemWindow = connect(item, &QQuickItem::windowChanged, this, &VisiblePart::watchWindow);
    // The chain starts with the item itself as link 0, and each further link is the parent of the
    // one before. A null item leaves the chain empty.
    relink(0, item);
    watchWindow();
    Q_EMIT itemChanged();
}

// Only the links from `from` up change, and each new one is read once: an ancestor that lets
// go of its children while it is being destroyed cuts the chain there and is not read again.
void VisiblePart::relink(std::size_t from, QQuickItem *parent)
{
    for (std::size_t i = from; i < m_links.size(); ++i)
        for (const QMetaObject::Connection &connection : m_links[i].connections)
            disconnect(connection);
    m_links.resize(std::min(from, m_links.size()));
    QQuickItem *below = m_links.empty() ? nullptr : m_links.back().item.data();
    for (QQuickItem *p = parent; p; below = p, p = p->parentItem()) {
        Link link;
        link.item = p;
        // A flickable counts as a viewport only when the chain passes through its content item; a
        // child placed directly on it doesn't scroll with it. The class is matched by name because
        // its C++ header is private to Qt.
        link.viewport = below && p->inherits("QQuickFlickable")
            && p->property("contentItem").value<QQuickItem *>() == below;
        link.connections.push_back(
            connect(p, &QQuickItem::parentChanged, this, [this, p] { parentChangedAt(p); }));
        // Scrolling moves the flickable's content item, which is itself a link, so this signal
        // covers scrolling as well as layout moves.
        link.connections.push_back(connect(p, &QQuickItem::yChanged, this, &VisiblePart::measure));
        link.connections.push_back(
            connect(p, &QQuickItem::scaleChanged, this, &VisiblePart::measure));
        if (link.viewport)
            link.connections.push_back(
                connect(p, &QQuickItem::heightChanged, this, &VisiblePart::measure));
        m_links.push_back(std::move(link));
    }
    // Links run from the item upwards, so the first viewport found is the innermost flickable.
    QQuickItem *nearest = nullptr;
    for (const Link &link : m_links)
        if (link.viewport) {
            nearest = link.item;
            break;
        }
    if (nearest != m_flickable) {
        m_flickable = nearest;
        Q_EMIT flickableChanged();
    }
}

void VisiblePart::parentChangedAt(QQuickItem *link)
{
    for (std::size_t i = 0; i < m_links.size(); ++i)
        if (m_links[i].item == link) {
            // The moved link and those below it stay, so the connection that is delivering this
            // signal isn't cut while it runs. If link 1 gets a new parent, links 0 and 1 are kept
            // and the chain is rebuilt from 2.
            relink(i + 1, link->parentItem());
            measure();
            return;
        }
}

void VisiblePart::watchWindow()
{
    disconnect(m_windowHeight);
    m_window = m_item ? m_item->window() : nullptr;
    if (m_window)
        m_windowHeight = connect(m_window, &QWindow::heightChanged, this, &VisiblePart::measure);
    measure();
}

void VisiblePart::measure()
{
    double top = 0;
    double height = 0;
    if (m_item && m_window) {
        // Everything is measured in the item's own coordinates. With the item's top 200 above a
        // window 600 high, the window spans 200 to 800; a flickable covering the window from 50
        // down spans 250 to 800, so the top is 250 and the height 550. The span isn't cut to the
        // item's own bounds, so the top is negative when the item starts below the window's top.
        const QRectF window
            = m_item->mapRectFromScene(QRectF(0, 0, m_window->width(), m_window->height()));
        double shownTop = window.top();
        double shownBottom = window.bottom();
        for (const Link &link : m_links) {
            if (!link.viewport || !link.item) continue;
            const QRectF view = m_item->mapRectFromItem(
                link.item, QRectF(0, 0, link.item->width(), link.item->height()));
            shownTop = std::max(shownTop, view.top());
            shownBottom = std::min(shownBottom, view.bottom());
        }
        top = shownTop;
        // Where the viewports don't overlap, the bottom lies above the top, and the height becomes
        // 0 rather than negative.
        height = std::max(0.0, shownBottom - shownTop);
    }
    if (top == m_top && height == m_height) return;
    m_top = top;
    m_height = height;
    Q_EMIT spanChanged();
}

// Moves a row beside its nearest neighbour by index in the parent's child order, which also
// decides how siblings with equal z are painted. With rows 2, 5 and 9 present, a new row 4 finds 2
// above and 5 below and goes right before 5. This counts on the other rows being in order already.
void CalmRowOrder::place(QQuickItem *row) const
{
    QQuickItem *parent = row ? row->parentItem() : nullptr;
    if (!parent) return;
    const int index = row->property("index").toInt();
    QQuickItem *before = nullptr; // the nearest row above
    QQuickItem *after = nullptr; // the nearest row below
    int beforeIndex = 0;
    int afterIndex = 0;
    const auto siblings = parent->childItems();
    for (QQuickItem *sibling : siblings) {
        // Only siblings with the row's own object name are taken as rows, so other children of the
        // parent don't affect the place.
        if (sibling == row || sibling->objectName() != row->objectName()) continue;
        const int at = sibling->property("index").toInt();
        if (at < index && (!before || at > beforeIndex)) {
            before = sibling;
            beforeIndex = at;
        } else if (at > index && (!after || at < afterIndex)) {
            after = sibling;
            afterIndex = at;
        }
    }
    if (after)
        row->stackBefore(after);
    else if (before)
        row->stackAfter(before);
}

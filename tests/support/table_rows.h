// What a CalmTable shows of its rows: the stretch of them inside the window and every
// scroller around it, and whether made rows cover all of it (a windowed table makes only the
// rows near that stretch). Header only, for the tests and the benchmarks alike.
#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace table_rows {

// The item's rectangle in the scene, cut to the window and to every Flickable it sits in.
inline QRectF shownRect(const QQuickItem *item)
{
    if (!item || !item->window()) return {};
    QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    shown &= QRectF(QPointF(0, 0), QSizeF(item->window()->size()));
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (p->inherits("QQuickFlickable"))
            shown &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    return shown;
}

// The table's made and visible rows (`calmRow`), each as its top and bottom in the scene.
inline void collectRows(const QQuickItem *item, std::vector<std::pair<qreal, qreal>> &rows)
{
    if (!item || !item->isVisible()) return;
    if (item->objectName() == QLatin1String("calmRow")) {
        const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        rows.emplace_back(place.top(), place.bottom());
        return;
    }
    const auto children = item->childItems();
    for (const QQuickItem *child : children)
        collectRows(child, rows);
}

// The first stretch (top and bottom, in the scene) of the table's rows that shows in the
// window but that no made row covers; none when every part that shows has its row.
inline std::optional<std::pair<qreal, qreal>> blankStretch(const QQuickItem *table)
{
    if (!table || !table->isVisible()) return std::nullopt;
    // A windowed table's rows stand in its frame; a short one's below the header.
    const QQuickItem *frame = table->findChild<QQuickItem *>(QStringLiteral("calmWindow"));
    if (!frame || !frame->isVisible()) return std::nullopt;
    const QRectF shown = shownRect(frame);
    if (shown.isEmpty()) return std::nullopt;
    std::vector<std::pair<qreal, qreal>> rows;
    collectRows(frame, rows);
    std::sort(rows.begin(), rows.end());
    qreal reached = shown.top();
    qreal next = shown.bottom();
    for (const auto &[top, bottom] : rows) {
        if (top > reached + 0.5) {
            next = std::min(next, top);
            break;
        }
        reached = std::max(reached, bottom);
    }
    if (reached + 0.5 >= shown.bottom()) return std::nullopt;
    return std::make_pair(reached, next);
}

// The first made row (its index) that does not stand in the table's frame where its list
// holds it: a windowed table's list, kept in view as the page scrolls, must show at each place
// of the frame the row that belongs there. None when every made row stands at its place.
inline std::optional<int> misplacedRow(const QQuickItem *table)
{
    if (!table || !table->isVisible()) return std::nullopt;
    const QQuickItem *frame = table->findChild<QQuickItem *>(QStringLiteral("calmWindow"));
    if (!frame || !frame->isVisible()) return std::nullopt;
    const auto children = frame->childItems();
    for (const QQuickItem *list : children) {
        if (!list->inherits("QQuickListView")) continue;
        const qreal originY = list->property("originY").toReal();
        const auto *content = list->property("contentItem").value<QQuickItem *>();
        const auto rows = content ? content->childItems() : QList<QQuickItem *>();
        for (const QQuickItem *row : rows) {
            if (!row->isVisible() || row->objectName() != QLatin1String("calmRow")) continue;
            const qreal at = row->mapToItem(frame, QPointF(0, 0)).y();
            if (std::abs(at - (row->y() - originY)) > 0.5) return row->property("index").toInt();
        }
    }
    return std::nullopt;
}

} // namespace table_rows

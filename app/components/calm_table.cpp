#include "components/calm_table.h"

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
    const double room = std::isfinite(lineWidth) ? lineWidth - fixed - gaps : 0;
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
    m_columns.append(column);
    if (column) connect(column, &CalmColumn::changed, this, &CalmColumnSet::changed);
    Q_EMIT changed();
}

void CalmColumnSet::clear()
{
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
    return static_cast<CalmColumnSet *>(list->object)->m_columns.value(index);
}

void CalmColumnSet::clear(QQmlListProperty<CalmColumn> *list)
{
    static_cast<CalmColumnSet *>(list->object)->clear();
}

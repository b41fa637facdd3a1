#include "components/calm_table.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

CalmColumn CalmColumn::fromVariant(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    CalmColumn column;
    column.label = map.value(QStringLiteral("label")).toString();
    const QVariant flex = map.value(QStringLiteral("flex"));
    if (flex.isValid() && !flex.isNull()) column.flex = std::max(0, flex.toInt());
    const QVariant width = map.value(QStringLiteral("width"));
    bool isNumber = false;
    const double fixed = width.isNull() ? 0 : width.toDouble(&isNumber);
    if (isNumber && std::isfinite(fixed) && fixed >= 0) column.width = fixed;
    column.endAligned = map.value(QStringLiteral("endAligned")).toBool();
    return column;
}

QList<double> calmCellWidths(const QList<CalmColumn> &columns, double lineWidth)
{
    QList<double> widths;
    if (columns.isEmpty()) return widths;
    double fixed = 0;
    int flexTotal = 0;
    for (const CalmColumn &column : columns) {
        if (column.width)
            fixed += *column.width;
        else
            flexTotal += column.flex;
    }
    const double gaps = kCalmCellGap * double(columns.size() - 1);
    const double room = std::isfinite(lineWidth) ? lineWidth - fixed - gaps : 0;
    const double shared = std::max(0.0, room);
    for (const CalmColumn &column : columns) {
        if (column.width)
            widths.append(*column.width);
        else
            widths.append(flexTotal > 0 ? shared * column.flex / flexTotal : 0);
    }
    return widths;
}

QList<CalmColumn> CalmTableLayout::columnsOf(const QVariantList &columns)
{
    QList<CalmColumn> result;
    result.reserve(columns.size());
    for (const QVariant &column : columns)
        result.append(CalmColumn::fromVariant(column));
    return result;
}

QVariantList CalmTableLayout::columns(const QVariantList &columns) const
{
    QVariantList result;
    for (const CalmColumn &column : columnsOf(columns)) {
        result.append(QVariantMap {
            { QStringLiteral("label"), column.label },
            { QStringLiteral("headerLabel"), column.headerLabel() },
            { QStringLiteral("flex"), column.flex },
            { QStringLiteral("width"), column.width ? QVariant(*column.width) : QVariant() },
            { QStringLiteral("endAligned"), column.endAligned },
        });
    }
    return result;
}

QVariantList CalmTableLayout::cellWidths(const QVariantList &columns, double lineWidth) const
{
    QVariantList result;
    for (const double width : calmCellWidths(columnsOf(columns), lineWidth))
        result.append(width);
    return result;
}

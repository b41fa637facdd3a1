/*
 * Scales bars against the largest count: setBars() finds that count and stores the rows, and
 * data() divides by it on each request.
 */
#include "screens/admin/bar_chart_model.h"

#include "screen_state/list_model_registry.h"

#include <algorithm>

TANDREL_LIST_MODEL(BarChartModel);

void BarChartModel::setBars(const QList<BarDatum> &bars)
{
    // Starting from 0 makes an empty list give 0 and keeps the largest from ever being negative.
    qint64 largest = 0;
    for (const BarDatum &bar : bars)
        largest = std::max(largest, bar.value);
    // The fractions follow the new largest count before the rows announce their change.
    const bool changed = largest != m_largest;
    m_largest = largest;
    setRows(bars);
    // Sent after the rows are in place, so a handler sees the new bars together with the new
    // largest.
    if (changed) Q_EMIT largestChanged();
}

QVariant BarChartModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const BarDatum &bar = m_rows.at(index.row());
    switch (role) {
    case LabelRole:
        return bar.label;
    case ValueTextRole:
        return QString::number(bar.value);
    case FractionRole:
        // Counts 3, 6 and 12 give 0.25, 0.5 and 1.0. The casts matter, as 3 / 12 in integers is 0,
        // and the test avoids dividing by zero.
        return m_largest > 0 ? double(bar.value) / double(m_largest) : 0.0;
    case IconNameRole:
        return bar.iconName;
    case StatusRole:
        return bar.status;
    case AccessibleLabelRole:
        return bar.label + QStringLiteral(": ") + QString::number(bar.value);
    default:
        return {};
    }
}

QHash<int, QByteArray> BarChartModel::roleNames() const
{
    return {
        { LabelRole, "label" },
        { ValueTextRole, "valueText" },
        { FractionRole, "fraction" },
        { IconNameRole, "iconName" },
        { StatusRole, "status" },
        { AccessibleLabelRole, "accessibleLabel" },
    };
}

/*
 * Serves the weekly rows to QML by role, on top of the row storage in RecordModel. The names in
 * roleNames() are what a delegate binds to, and data() answers the same three roles.
 */
#include "screens/admin/week_meter_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(WeekMeterModel);

QHash<int, QByteArray> WeekMeterModel::roleNames() const
{
    return { { LabelRole, "label" }, { ValueRole, "value" }, { FractionRole, "fraction" } };
}

QVariant WeekMeterModel::data(const QModelIndex &index, int role) const
{
    // An index past the last row gets an empty QVariant, so at() is reached with a row below
    // rowCount().
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const WeekMeter &row = at(index.row());
    switch (role) {
    case LabelRole:
        return row.label;
    case ValueRole:
        return row.value;
    case FractionRole:
        return row.fraction;
    default:
        return {};
    }
}

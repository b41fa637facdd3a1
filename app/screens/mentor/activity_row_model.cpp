/*
 * Serves label and value rows to QML by role name; an invalid index, a row past the end or an
 * unknown role gives an empty QVariant, which QML sees as undefined.
 */
#include "screens/mentor/activity_row_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(ActivityRowModel);

QHash<int, QByteArray> ActivityRowModel::roleNames() const
{
    return { { IconRole, QByteArrayLiteral("iconName") }, { LabelRole, QByteArrayLiteral("label") },
        { ValueRole, QByteArrayLiteral("value") } };
}

QVariant ActivityRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ActivityRow &row = at(index.row());
    switch (role) {
    case IconRole:
        return row.iconName;
    case LabelRole:
        return row.label;
    case ValueRole:
        return row.value;
    default:
        return {};
    }
}

/*
 * Serves the two status lists to QML: roleNames() gives each role number the name a delegate binds
 * to, and data() turns a row and a role into one field of that row's record. The two have to
 * agree, since a role named but not handled in data() reads as an invalid value.
 */
#include "screens/shared/session_status_models.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(StatusChipModel);
TANDREL_LIST_MODEL(StatusCountModel);

QHash<int, QByteArray> StatusChipModel::roleNames() const
{
    return { { StatusRole, QByteArrayLiteral("status") }, { TextRole, QByteArrayLiteral("text") },
        { SelectedRole, QByteArrayLiteral("selected") } };
}

QVariant StatusChipModel::data(const QModelIndex &index, int role) const
{
    // The bound protects at(): with 7 rows, row 6 is read and row 7 gets an invalid QVariant.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const StatusChip &chip = at(index.row());
    switch (role) {
    case StatusRole:
        return chip.status;
    case TextRole:
        return chip.text;
    case SelectedRole:
        return chip.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> StatusCountModel::roleNames() const
{
    // Delegates find these names at run time, so a renamed one still compiles here. "iconName" is
    // served from the field `icon`.
    return { { StatusRole, QByteArrayLiteral("status") }, { LabelRole, QByteArrayLiteral("label") },
        { IconRole, QByteArrayLiteral("iconName") }, { CountRole, QByteArrayLiteral("count") },
        { SelectedRole, QByteArrayLiteral("selected") } };
}

QVariant StatusCountModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const StatusCount &row = at(index.row());
    switch (role) {
    case StatusRole:
        return row.status;
    case LabelRole:
        return row.label;
    case IconRole:
        return row.icon;
    case CountRole:
        return row.count;
    case SelectedRole:
        return row.selected;
    default:
        return {};
    }
}

/*
 * Hands the details card its icon, label and value for a row, with the texts already worded by
 * whoever filled the model.
 */
#include "screens/shared/profile_detail_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(ProfileDetailModel);

QHash<int, QByteArray> ProfileDetailModel::roleNames() const
{
    return { { IconNameRole, "iconName" }, { LabelRole, "label" }, { ValueRole, "value" } };
}

QVariant ProfileDetailModel::data(const QModelIndex &index, int role) const
{
    // This test must come before at(), which takes the row number as it is.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ProfileDetail &row = at(index.row());
    switch (role) {
    case IconNameRole:
        return row.iconName;
    case LabelRole:
        return row.label;
    case ValueRole:
        return row.value;
    default:
        return {};
    }
}

/*
 * Serves the stored icon and text of a row by role, and enters the model's name in the registry at
 * start-up.
 */
#include "screen_state/icon_text_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(IconTextModel);

QVariant IconTextModel::data(const QModelIndex &index, int role) const
{
    // The upper bound matters because isValid() does not compare the row with the list's present
    // size.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const IconText &line = m_rows.at(index.row());
    switch (role) {
    case IconNameRole:
        return line.iconName;
    case TextRole:
        return line.text;
    default:
        return {};
    }
}

QHash<int, QByteArray> IconTextModel::roleNames() const
{
    return { { IconNameRole, "iconName" }, { TextRole, "text" } };
}

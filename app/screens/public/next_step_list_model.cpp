/*
 * Supplies each next-step record to a QML view as an icon name and a sentence; the role names here
 * are what delegates bind to, and an invalid index, a row past the end or an unknown role yields
 * an empty QVariant.
 */
#include "screens/public/next_step_list_model.h"

QVariant NextStepListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const NextStep &step = m_rows.at(index.row());
    switch (role) {
    case IconNameRole:
        return step.iconName;
    case TextRole:
        return step.text;
    default:
        return {};
    }
}

QHash<int, QByteArray> NextStepListModel::roleNames() const
{
    return { { IconNameRole, "iconName" }, { TextRole, "text" } };
}

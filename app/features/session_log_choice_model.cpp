/*
 * Serves the outcome chips to QML, joining each row's choice with a set of picked ids that the
 * model keeps apart from the rows. Changing a pick therefore touches no row and announces only
 * SelectedRole.
 */
#include "features/session_log_choice_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(SessionLogChoiceModel);

QVariant SessionLogChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SessionLogChoice &choice = at(index.row());
    switch (role) {
    case OutcomeIdRole:
        return choice.id;
    case TitleRole:
        return choice.title;
    case LabelRole:
        return choice.label();
    case ArchivedRole:
        return choice.archived;
    case SelectedRole:
        return m_picked.contains(choice.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionLogChoiceModel::roleNames() const
{
    return {
        { OutcomeIdRole, "outcomeId" },
        { TitleRole, "title" },
        { LabelRole, "label" },
        { ArchivedRole, "archived" },
        { SelectedRole, "selected" },
    };
}

void SessionLogChoiceModel::setPicked(const QString &outcomeId, bool picked)
{
    if (picked == m_picked.contains(outcomeId)) return;
    if (picked)
        m_picked.insert(outcomeId);
    else
        m_picked.remove(outcomeId);
    // An id without a row still stays in the set; there is just no chip to refresh.
    const int row = rowOf(outcomeId);
    if (row >= 0) Q_EMIT dataChanged(index(row), index(row), { SelectedRole });
}

void SessionLogChoiceModel::setAllPicked(const QStringList &outcomeIds)
{
    // The old picks are not compared, so all rows are announced; an empty model has no first or
    // last index to name.
    m_picked = QSet<QString>(outcomeIds.begin(), outcomeIds.end());
    if (!isEmpty()) Q_EMIT dataChanged(index(0), index(rowCount() - 1), { SelectedRole });
}

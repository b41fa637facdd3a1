/*
 * Serves one mentee and mentor pairing per row to a QML view: roleNames() publishes the property
 * names, and data() computes the value behind each of them from the row's record.
 */
#include "screens/admin/cohort_match_model.h"

#include "format/common_texts.h"
#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(CohortMatchModel);

QVariant CohortMatchModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const CohortAssignmentView &match = m_rows.at(index.row());
    switch (role) {
    case AssignmentIdRole:
        return match.assignment.id;
    case MenteeIdRole:
        return match.mentee.id;
    case MenteeInitialsRole:
        return match.mentee.initials();
    case TitleRole:
        // Both names go into one string, so a mentee "Ana" matched with "Ben" reads "Ana → Ben".
        return match.mentee.name + QStringLiteral(" → ") + match.mentor.name;
    case SubtitleRole:
        return roleLineOf(match.mentor);
    default:
        return {};
    }
}

QHash<int, QByteArray> CohortMatchModel::roleNames() const
{
    return { { AssignmentIdRole, "assignmentId" }, { MenteeIdRole, "menteeId" },
        { MenteeInitialsRole, "menteeInitials" }, { TitleRole, "title" },
        { SubtitleRole, "subtitle" } };
}

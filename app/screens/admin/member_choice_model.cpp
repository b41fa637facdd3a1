/*
 * Offers roster entries as drop-down choices, with data() giving an id and a name for each row
 * under the keys that roleNames() declares.
 */
#include "screens/admin/member_choice_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(MemberChoiceModel);

QVariant MemberChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const CohortRosterEntry &entry = m_rows.at(index.row());
    switch (role) {
    case MemberIdRole:
        // The membership's id, not the person's.
        return entry.member.id;
    case NameRole:
        return entry.person.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> MemberChoiceModel::roleNames() const
{
    return { { MemberIdRole, "memberId" }, { NameRole, "name" } };
}

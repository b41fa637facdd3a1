/*
 * Serves a programme's members to a QML view, where data() builds the texts from the membership
 * and its person, and roleNames() ties them to the names a delegate uses.
 */
#include "screens/admin/cohort_roster_model.h"

#include "format/common_texts.h"
#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(CohortRosterModel);

QVariant CohortRosterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const CohortRosterEntry &entry = m_rows.at(index.row());
    // Any role other than mentee counts as mentor here, so a value added to CohortRole would be
    // labelled "Mentor" in the subtitle.
    const bool mentee = entry.member.memberRole == CohortRole::mentee;
    switch (role) {
    case MemberIdRole:
        // The membership's id, which is also the row's key; the person's own id goes out
        // separately as profileId.
        return entry.member.id;
    case ProfileIdRole:
        return entry.person.id;
    case NameRole:
        return entry.person.name;
    case InitialsRole:
        return entry.person.initials();
    case SubtitleRole:
        return (mentee ? QStringLiteral("Mentee") : QStringLiteral("Mentor"))
            + QStringLiteral(" · ") + roleLineOf(entry.person);
    case IsMenteeRole:
        return mentee;
    case RemoveTooltipRole:
        return QStringLiteral("Remove ") + entry.person.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> CohortRosterModel::roleNames() const
{
    return { { MemberIdRole, "memberId" }, { ProfileIdRole, "profileId" }, { NameRole, "name" },
        { InitialsRole, "initials" }, { SubtitleRole, "subtitle" }, { IsMenteeRole, "isMentee" },
        { RemoveTooltipRole, "removeTooltip" } };
}

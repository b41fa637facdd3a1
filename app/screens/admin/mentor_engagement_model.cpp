/*
 * Exposes finished mentor cards to QML: roleNames() declares the names a delegate binds to, and
 * data() picks the matching field of the row's card without formatting anything.
 */
#include "screens/admin/mentor_engagement_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(MentorEngagementModel);

QHash<int, QByteArray> MentorEngagementModel::roleNames() const
{
    return { { MentorIdRole, "mentorId" }, { NameRole, "name" }, { CountsLineRole, "countsLine" },
        { WaitingPillRole, "waitingPill" }, { MissedPillRole, "missedPill" },
        { PendingPillRole, "pendingPill" }, { UpToDateRole, "upToDate" },
        { LastLineRole, "lastLine" }, { LabelRole, "label" } };
}

QVariant MentorEngagementModel::data(const QModelIndex &index, int role) const
{
    // An index outside the rows gets an invalid QVariant, which keeps at() from being called for a
    // row that does not exist.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MentorEngagementCard &row = at(index.row());
    switch (role) {
    case MentorIdRole:
        return row.id;
    case NameRole:
        return row.name;
    case CountsLineRole:
        return row.countsLine;
    case WaitingPillRole:
        return row.waitingPill;
    case MissedPillRole:
        return row.missedPill;
    case PendingPillRole:
        return row.pendingPill;
    case UpToDateRole:
        // Worked out together with the card, from the same counts as the three pill texts.
        return row.upToDate;
    case LastLineRole:
        return row.lastLine;
    case LabelRole:
        return row.label;
    default:
        return {};
    }
}

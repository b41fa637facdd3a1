/*
 * Exposes drifting-mentee cards to QML: data() hands out fields that were already formatted when
 * the card was built, under the names set in roleNames().
 */
#include "screens/admin/drifting_mentee_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(DriftingMenteeModel);

QHash<int, QByteArray> DriftingMenteeModel::roleNames() const
{
    return { { MenteeIdRole, "menteeId" }, { PersonRole, "person" }, { LastLineRole, "lastLine" },
        { ReasonsRole, "reasons" }, { LabelRole, "label" } };
}

QVariant DriftingMenteeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const DriftingMenteeCard &row = at(index.row());
    switch (role) {
    case MenteeIdRole:
        return row.person.id();
    case PersonRole:
        // The person travels as one value wrapped in a QVariant, so a delegate reads its parts
        // from a single role.
        return QVariant::fromValue(row.person);
    case LastLineRole:
        return row.lastLine;
    case ReasonsRole:
        return row.reasons;
    case LabelRole:
        return row.label;
    default:
        return {};
    }
}

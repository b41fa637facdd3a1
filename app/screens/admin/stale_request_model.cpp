/*
 * Exposes waiting-request cards to QML by role. The texts come ready-made in each
 * StaleRequestCard, so wording is changed where the cards are built, not here.
 */
#include "screens/admin/stale_request_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(StaleRequestModel);

QHash<int, QByteArray> StaleRequestModel::roleNames() const
{
    return { { MenteeIdRole, "menteeId" }, { MenteeNameRole, "menteeName" },
        { WaitTextRole, "waitText" }, { AskedLineRole, "askedLine" }, { NoteRole, "note" },
        { LabelRole, "label" } };
}

QVariant StaleRequestModel::data(const QModelIndex &index, int role) const
{
    // An index kept from a longer list can point past the end, so the row is checked before at()
    // is called.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const StaleRequestCard &row = at(index.row());
    switch (role) {
    case MenteeIdRole:
        return row.menteeId;
    case MenteeNameRole:
        return row.menteeName;
    case WaitTextRole:
        return row.waitText;
    case AskedLineRole:
        return row.askedLine;
    case NoteRole:
        return row.note;
    case LabelRole:
        return row.label;
    default:
        return {};
    }
}

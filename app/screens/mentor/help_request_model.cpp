/*
 * Serves help requests to QML as finished texts. The role numbers that roleNames publishes are the
 * ones data switches on, so a new field needs an entry in both, besides the enum and the item
 * struct.
 */
#include "screens/mentor/help_request_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(HelpRequestModel);

QHash<int, QByteArray> HelpRequestModel::roleNames() const
{
    // These strings are the names QML delegates see; the compiler does not check them against the
    // QML.
    return { { SessionIdRole, QByteArrayLiteral("sessionId") },
        { TimeRole, QByteArrayLiteral("timeText") }, { StatusRole, QByteArrayLiteral("status") },
        { WaitingRole, QByteArrayLiteral("waitingText") },
        { WaitingToneRole, QByteArrayLiteral("waitingTone") },
        { NoteRole, QByteArrayLiteral("note") }, { DetailRole, QByteArrayLiteral("detailLine") },
        { AccessibleLabelRole, QByteArrayLiteral("accessibleLabel") } };
}

QVariant HelpRequestModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const HelpRequestItem &item = at(index.row());
    switch (role) {
    case SessionIdRole:
        return item.sessionId;
    case TimeRole:
        return item.timeText;
    case StatusRole:
        return item.status;
    case WaitingRole:
        return item.waitingText;
    case WaitingToneRole:
        return item.waitingTone;
    case NoteRole:
        return item.note;
    case DetailRole:
        return item.detailLine;
    case AccessibleLabelRole:
        return item.accessibleLabel;
    // A role not listed, such as Qt::DisplayRole, gives an empty value.
    default:
        return {};
    }
}

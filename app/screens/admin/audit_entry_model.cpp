/*
 * Formats each audit entry once, into a row of finished strings, so the model only hands those
 * strings out. The exception is the "last" flag, which depends on a row's position and is worked
 * out when asked for.
 */
#include "screens/admin/audit_entry_model.h"

#include "format/formatters.h"
#include "format/labels.h"
#include "screen_state/list_model_registry.h"

#include <QJsonValue>

TANDREL_LIST_MODEL(AuditEntryModel);

AuditEntryRow AuditEntryRow::of(const AuditLogEntry &entry, const QString &viewerId)
{
    AuditEntryRow row;
    row.id = entry.id;
    row.title = auditActionLabel(entry.action);
    // An empty viewer id never counts as a match; without that test, an entry with an empty
    // administrator id would read "by you" while the viewer is unknown.
    const bool byViewer = !viewerId.isEmpty() && entry.adminId == viewerId;
    row.timeLine = Sast::date(entry.createdAt) + QStringLiteral(", ") + Sast::time(entry.createdAt)
        + QStringLiteral(", by ") + (byViewer ? QStringLiteral("you") : QStringLiteral("an admin"));
    const QJsonValue reason = entry.metadata.value(QStringLiteral("reason"));
    // Metadata is free-form: a number or flag under "reason" is still shown as written.
    const QString reasonText
        = reason.isString() ? reason.toString() : reason.toVariant().toString();
    // A missing, null or empty reason leaves the field empty. The number 3 gives "Reason: 3", and
    // the flag false still gives "Reason: false", since the test is on the text and not on the
    // value.
    if (!reason.isUndefined() && !reason.isNull() && !reasonText.isEmpty())
        row.reason = QStringLiteral("Reason: ") + reasonText;
    return row;
}

QHash<int, QByteArray> AuditEntryModel::roleNames() const
{
    return { { EntryIdRole, "entryId" }, { TitleRole, "title" }, { TimeLineRole, "timeLine" },
        { ReasonRole, "reason" }, { LastRole, "last" } };
}

QVariant AuditEntryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const AuditEntryRow &row = at(index.row());
    switch (role) {
    case EntryIdRole:
        return row.id;
    case TitleRole:
        return row.title;
    case TimeLineRole:
        return row.timeLine;
    case ReasonRole:
        return row.reason;
    case LastRole:
        // With three rows only row 2 answers true; the answer can change for a row whose own
        // record did not.
        return index.row() == rowCount() - 1;
    default:
        return {};
    }
}

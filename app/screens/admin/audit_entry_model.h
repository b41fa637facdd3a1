// An account's audit history as the user page lists it: one row per entry, in the order
// loaded, with its label, its time line and the reason it carries.
#pragma once

#include "models_programme.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One entry as the timeline shows it.
struct AuditEntryRow
{
    QString id;
    QString title; // the action's label
    QString timeLine; // "<date>, <time>, by you" or "..., by an admin"
    QString reason; // "Reason: <text>", or empty without one

    // The row of an entry; `viewerId` is the signed-in administrator's id.
    static AuditEntryRow of(const AuditLogEntry &entry, const QString &viewerId);
};

class AuditEntryModel : public RecordModel<AuditEntryRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the user page's state")

public:
    enum Role { EntryIdRole = Qt::UserRole + 1, TitleRole, TimeLineRole, ReasonRole, LastRole };

    using RecordModel::RecordModel;

    // "entryId", "title", "timeLine", "reason" and "last" (no line runs on below it).
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const AuditEntryRow &row) const override { return row.id; }
};

// The engagement page's cards of requests that have waited too long.
#pragma once

#include "screen_state/record_model.h"
#include "screens/admin/engagement_lists.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class StaleRequestModel : public RecordModel<StaleRequestCard>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the engagement page")
public:
    enum Role {
        MenteeIdRole = Qt::UserRole + 1,
        MenteeNameRole,
        WaitTextRole,
        AskedLineRole,
        NoteRole,
        LabelRole
    };
    using RecordModel::RecordModel;
    // "menteeId", "menteeName", "waitText", "askedLine", "note", "label".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const StaleRequestCard &row) const override { return row.key; }
};

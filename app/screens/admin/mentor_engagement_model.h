// The engagement page's cards of mentors: their counts, pills and last session.
#pragma once

#include "screen_state/record_model.h"
#include "screens/admin/engagement_lists.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class MentorEngagementModel : public RecordModel<MentorEngagementCard>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the engagement page")
public:
    enum Role {
        MentorIdRole = Qt::UserRole + 1,
        NameRole,
        CountsLineRole,
        WaitingPillRole,
        MissedPillRole,
        PendingPillRole,
        UpToDateRole,
        LastLineRole,
        LabelRole
    };
    using RecordModel::RecordModel;
    // "mentorId", "name", "countsLine", "waitingPill", "missedPill", "pendingPill",
    // "upToDate", "lastLine", "label".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const MentorEngagementCard &row) const override { return row.id; }
};

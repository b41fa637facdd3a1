// The engagement page's cards of mentees drifting away, with their reasons.
#pragma once

#include "screen_state/record_model.h"
#include "screens/admin/engagement_lists.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class DriftingMenteeModel : public RecordModel<DriftingMenteeCard>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the engagement page")
public:
    enum Role { MenteeIdRole = Qt::UserRole + 1, PersonRole, LastLineRole, ReasonsRole, LabelRole };
    using RecordModel::RecordModel;
    // "menteeId", "person" (a personItem), "lastLine", "reasons", "label".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const DriftingMenteeCard &row) const override { return row.person.id(); }
};

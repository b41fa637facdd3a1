// The members of one cohort role, by name, as a drop-down offers them.
#pragma once

#include "models_programme.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class MemberChoiceModel : public RecordModel<CohortRosterEntry>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the programme page's state")

public:
    enum Role { MemberIdRole = Qt::UserRole + 1, NameRole };
    using RecordModel<CohortRosterEntry>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const CohortRosterEntry &entry) const override { return entry.member.id; }
};

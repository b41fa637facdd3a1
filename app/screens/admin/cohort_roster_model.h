// A programme's roster as its page lists it: each member's name, initials, role line and remove
// tooltip.
#pragma once

#include "models_programme.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class CohortRosterModel : public RecordModel<CohortRosterEntry>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the programme page's state")

public:
    enum Role {
        MemberIdRole = Qt::UserRole + 1,
        ProfileIdRole,
        NameRole,
        InitialsRole,
        SubtitleRole,
        IsMenteeRole,
        RemoveTooltipRole,
    };
    using RecordModel<CohortRosterEntry>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const CohortRosterEntry &entry) const override { return entry.member.id; }
};

// The mentees a programme's needs-attention list names: each one's reasons, last session and mentor
// as texts.
#pragma once

#include "models_reports.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AtRiskModel : public RecordModel<AtRiskMentee>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the needs-attention section's state")

public:
    enum Role {
        MenteeIdRole = Qt::UserRole + 1,
        NameRole,
        InitialsRole,
        // The reasons' pill texts, in the backend's order.
        ReasonsRole,
        LastSessionTextRole,
        MentorTextRole,
    };
    using RecordModel<AtRiskMentee>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString reasonText(AtRiskReason reason);
    static QString lastSessionText(const AtRiskMentee &mentee);
    static QString mentorText(const AtRiskMentee &mentee);

protected:
    QString keyOf(const AtRiskMentee &mentee) const override { return mentee.id; }
};

// Every session on the evidence page with its record, outcomes and sign-offs as texts.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

struct EvidenceSessionItem
{
    QString sessionId;
    QString dateText; // "Tue, 6 Jan 2026"
    QString rangeText; // "09:00 to 10:00"
    QString status; // declared name, for SessionStatusPill
    QString withLine; // "With <mentor> · 60 min"
    bool hasRecord = false;
    QString noRecordText;
    QStringList outcomeTitles;
    QString summary;
    QString signedLine;
    bool confirmed = false;
    QString confirmLine; // the waiting line or the confirmation line
};

class EvidenceSessionModel : public RecordModel<EvidenceSessionItem>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the evidence page")

public:
    enum Role {
        DateRole = Qt::UserRole + 1,
        RangeRole,
        StatusRole,
        WithRole,
        HasRecordRole,
        NoRecordRole,
        OutcomeTitlesRole,
        SummaryRole,
        SignedRole,
        ConfirmedRole,
        ConfirmLineRole,
    };
    using RecordModel::RecordModel;
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const EvidenceSessionItem &item) const override { return item.sessionId; }
};

// A mentee's recent help requests as the progress page lists them, each with its texts made.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One recent help request, its texts made.
struct HelpRequestItem
{
    QString sessionId;
    QString timeText; // the request time, "Tue 6 Jan, 11:30"
    QString status; // the status's declared name, for SessionStatusPill
    QString waitingText; // "Waiting 3 hours", "" when the hours are not known
    QString waitingTone; // "warning" from 48 hours on, else "neutral"
    QString note; // "" when none
    QString detailLine; // "Asked <mentor> · For <start>", "" with neither part
    QString accessibleLabel;
};

class HelpRequestModel : public RecordModel<HelpRequestItem>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the mentee progress page")

public:
    enum Role {
        SessionIdRole = Qt::UserRole + 1,
        TimeRole,
        StatusRole,
        WaitingRole,
        WaitingToneRole,
        NoteRole,
        DetailRole,
        AccessibleLabelRole,
    };
    using RecordModel::RecordModel;
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const HelpRequestItem &item) const override { return item.sessionId; }
};

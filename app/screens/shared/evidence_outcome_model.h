// A programme's outcomes on the evidence page: each title, whether archived, and its pill.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct EvidenceOutcomeItem
{
    QString outcomeId;
    QString title;
    bool archived = false;
    QString pillText; // "<n> confirmed" or "Not yet shown"
    QString pillTone; // "success" or "neutral"
};

class EvidenceOutcomeModel : public RecordModel<EvidenceOutcomeItem>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the evidence page")

public:
    enum Role { TitleRole = Qt::UserRole + 1, ArchivedRole, PillTextRole, PillToneRole };
    using RecordModel::RecordModel;
    // "title", "archived", "pillText", "pillTone".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const EvidenceOutcomeItem &item) const override { return item.outcomeId; }
};

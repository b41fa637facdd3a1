// A mentee's progress in each programme: the outcomes met and the counts of their records.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The mentee's progress in one programme.
struct CohortProgressItem
{
    QString cohortId;
    QString name;
    bool hasOutcomes = false;
    QString outcomesValue; // "2 of 3"
    double outcomesFraction = 0;
    QString confirmedText; // "1 confirmed", always shown
    QString awaitingText; // "1 awaiting the mentee", "" when none
    QString unloggedText; // "2 with no record", "" when none
};

class CohortProgressModel : public RecordModel<CohortProgressItem>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the mentee progress page")

public:
    enum Role {
        CohortIdRole = Qt::UserRole + 1,
        NameRole,
        HasOutcomesRole,
        OutcomesValueRole,
        OutcomesFractionRole,
        ConfirmedRole,
        AwaitingRole,
        UnloggedRole,
    };
    using RecordModel::RecordModel;
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const CohortProgressItem &item) const override { return item.cohortId; }
};

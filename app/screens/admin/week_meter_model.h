// The weekly meters of the engagement page: each week's label, count and share of the busiest week.
#pragma once

#include "screen_state/record_model.h"
#include "screens/admin/engagement_lists.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class WeekMeterModel : public RecordModel<WeekMeter>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the engagement page")
public:
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole, FractionRole };
    using RecordModel::RecordModel;
    // "label", "value", "fraction".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const WeekMeter &row) const override { return row.key; }
};

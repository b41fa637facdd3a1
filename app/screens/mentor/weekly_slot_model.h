// Weekly times as choice chips: one weekday's times on the availability page, and the times
// the date-exception editor can block on its chosen date, one of them selected.
#pragma once

#include "models_availability.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class WeeklySlotModel : public RecordModel<AvailabilitySlot>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the availability page's states")
public:
    enum Role { SlotIdRole = Qt::UserRole + 1, RangeTextRole, RemoveTipRole, SelectedRole };
    using RecordModel<AvailabilitySlot>::RecordModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The chip shown as chosen; none for an empty id.
    void setSelectedId(const QString &id);

protected:
    QString keyOf(const AvailabilitySlot &slot) const override { return slot.id; }

private:
    QString m_selectedId;
};

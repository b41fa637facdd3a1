// The weekly times of the date-exception editor's chosen weekday, as choice chips.
#pragma once

#include "models_availability.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A list model with at most one selected slot, provided the slot ids are unique. The selection is
// kept apart from the rows, so it can hold an id that no row has; then none shows as selected.
class BlockableSlotModel : public RecordModel<AvailabilitySlot>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by DateExceptionEditorState")
public:
    // Custom roles start above Qt::UserRole to stay clear of Qt's own.
    enum Role { SlotIdRole = Qt::UserRole + 1, RangeTextRole, SelectedRole };
    using RecordModel<AvailabilitySlot>::RecordModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setSelectedId(const QString &id);

protected:
    QString keyOf(const AvailabilitySlot &slot) const override { return slot.id; }

private:
    QString m_selectedId;
};

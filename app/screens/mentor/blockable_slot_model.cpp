/*
 * Answers a view's questions about weekly times: the id, the range as text and whether the slot is
 * selected. The selection is a single id compared at read time, so changing it needs no edit to
 * the rows.
 */
#include "screens/mentor/blockable_slot_model.h"

#include "screen_state/list_model_registry.h"
#include "screens/mentor/availability_texts.h"

TANDREL_LIST_MODEL(BlockableSlotModel);

QVariant BlockableSlotModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const AvailabilitySlot &slot = m_rows.at(index.row());
    switch (role) {
    case SlotIdRole:
        return slot.id;
    case RangeTextRole:
        return AvailabilityTexts::range(slot.startTime, slot.endTime);
    case SelectedRole:
        return slot.id == m_selectedId;
    default:
        return {};
    }
}

QHash<int, QByteArray> BlockableSlotModel::roleNames() const
{
    return { { SlotIdRole, "slotId" }, { RangeTextRole, "rangeText" },
        { SelectedRole, "selected" } };
}

void BlockableSlotModel::setSelectedId(const QString &id)
{
    if (id == m_selectedId) return;
    m_selectedId = id;
    // Both the old and the new choice may change, so the whole range is announced. With no rows
    // the last index would be -1.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { SelectedRole });
}

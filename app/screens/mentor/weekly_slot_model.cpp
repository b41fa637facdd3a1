/*
 * Presents weekly time slots to a view as text and a selected mark. The selected id sits beside
 * the rows and is compared in data(), so changing the choice leaves the slots themselves
 * untouched.
 */
#include "screens/mentor/weekly_slot_model.h"

#include "screen_state/list_model_registry.h"
#include "screens/mentor/availability_texts.h"

TANDREL_LIST_MODEL(WeeklySlotModel);

QVariant WeeklySlotModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const AvailabilitySlot &slot = m_rows.at(index.row());
    switch (role) {
    case SlotIdRole:
        return slot.id;
    case RangeTextRole:
        return AvailabilityTexts::range(slot.startTime, slot.endTime);
    case RemoveTipRole:
        return QStringLiteral("Remove ") + AvailabilityTexts::dayName(int(slot.dayOfWeek))
            + QLatin1Char(' ') + slot.startTime.toString() + QStringLiteral(" to ")
            + slot.endTime.toString();
    case SelectedRole:
        return slot.id == m_selectedId;
    default:
        return {};
    }
}

QHash<int, QByteArray> WeeklySlotModel::roleNames() const
{
    return { { SlotIdRole, "slotId" }, { RangeTextRole, "rangeText" },
        { RemoveTipRole, "removeTip" }, { SelectedRole, "selected" } };
}

// The id is not checked against the rows: an unknown one leaves every row unselected, and takes
// effect if a later fill brings a slot with that id.
void WeeklySlotModel::setSelectedId(const QString &id)
{
    if (id == m_selectedId) return;
    m_selectedId = id;
    // An empty model has no first or last row to announce.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { SelectedRole });
}

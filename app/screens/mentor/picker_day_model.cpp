/*
 * Turns a list of calendar days into the role values a view's delegates read. The chosen date is
 * kept once beside the rows, not inside them, so data() derives the selected role by comparison
 * and a new choice needs no refill.
 */
#include "screens/mentor/picker_day_model.h"

#include "format/formatters.h"
#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(PickerDayModel);

QVariant PickerDayModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const PickerDay &day = m_rows.at(index.row());
    switch (role) {
    case DateRole:
        return day.date.toString(Qt::ISODate);
    case DayTextRole:
        return QString::number(day.date.day());
    case InMonthRole:
        return day.inMonth;
    case AllowedRole:
        return day.allowed;
    case SelectedRole:
        // With no date chosen the optional is empty and equals no day.
        return m_selected == day.date;
    case AccessibleNameRole:
        return Sast::calendarDate(day.date);
    default:
        return {};
    }
}

QHash<int, QByteArray> PickerDayModel::roleNames() const
{
    return { { DateRole, "isoDate" }, { DayTextRole, "dayText" }, { InMonthRole, "inMonth" },
        { AllowedRole, "allowed" }, { SelectedRole, "selected" },
        { AccessibleNameRole, "accessibleName" } };
}

void PickerDayModel::setSelected(const std::optional<QDate> &date)
{
    if (date == m_selected) return;
    m_selected = date;
    // Spans all rows so that the old cell clears along with the new one lighting up.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { SelectedRole });
}

/*
 * Presents weekly times and date exceptions to QML. DayModel builds its weekday rows once, each
 * with its own nested slot model, and fill later replaces only what those nested models hold.
 * ExceptionModel gets its rows from outside, and its data turns each exception into display texts.
 */
#include "screens/mentor/availability_models.h"

#include "format/formatters.h"
#include "screen_state/list_model_registry.h"
#include "screens/mentor/availability_texts.h"

TANDREL_LIST_MODEL(DayModel);
TANDREL_LIST_MODEL(ExceptionModel);

DayModel::DayModel(QObject *parent)
    : RecordModel<DayRow>(parent)
{
    QList<DayRow> rows;
    // Each nested model is a child of this DayModel and so lives as long as the rows pointing to
    // it; data and fill rely on that and use the pointer without a null check.
    for (const int weekday : AvailabilityTexts::weekdaysMondayFirst())
        rows.append({ weekday, new WeeklySlotModel(this) });
    setRows(rows);
}

QVariant DayModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const DayRow &row = m_rows.at(index.row());
    switch (role) {
    case WeekdayRole:
        return row.weekday;
    case DayNameRole:
        return AvailabilityTexts::dayName(row.weekday);
    case ShortDayNameRole:
        return AvailabilityTexts::shortDayName(row.weekday);
    case AddTipRole:
        return QStringLiteral("Add a time on ") + AvailabilityTexts::dayName(row.weekday);
    case SlotsRole:
        return QVariant::fromValue(row.slots);
    case SlotCountRole:
        return row.slots->rowCount();
    default:
        return {};
    }
}

QHash<int, QByteArray> DayModel::roleNames() const
{
    return { { WeekdayRole, "weekday" }, { DayNameRole, "dayName" },
        { ShortDayNameRole, "shortDayName" }, { AddTipRole, "addTip" }, { SlotsRole, "slots" },
        { SlotCountRole, "slotCount" } };
}

void DayModel::fill(const QList<AvailabilitySlot> &slots)
{
    // Days without times are visited too: setting an empty list clears what an earlier load left
    // there. A slot whose dayOfWeek matches no row is dropped.
    for (const DayRow &row : std::as_const(m_rows)) {
        QList<AvailabilitySlot> ofDay;
        for (const AvailabilitySlot &slot : slots)
            if (slot.dayOfWeek == row.weekday) ofDay.append(slot);
        row.slots->setRows(ofDay);
    }
    // The rows and their nested models stay the same objects, so only the count is announced;
    // without this signal delegates would keep showing the old slotCount.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { SlotCountRole });
}

QVariant ExceptionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const AvailabilityOverride &exception = m_rows.at(index.row());
    switch (role) {
    case ExceptionIdRole:
        return exception.id;
    case BlockedRole:
        return exception.isCancelled;
    case PillTextRole:
        return exception.isCancelled ? QStringLiteral("Blocked") : QStringLiteral("Extra time");
    case LineTextRole:
        return Sast::calendarDate(exception.date) + QStringLiteral(", ")
            + AvailabilityTexts::range(exception.startTime, exception.endTime);
    case RemoveTipRole:
        return QStringLiteral("Remove exception on ") + Sast::calendarDate(exception.date);
    default:
        return {};
    }
}

QHash<int, QByteArray> ExceptionModel::roleNames() const
{
    return { { ExceptionIdRole, "exceptionId" }, { BlockedRole, "blocked" },
        { PillTextRole, "pillText" }, { LineTextRole, "lineText" },
        { RemoveTipRole, "removeTip" } };
}

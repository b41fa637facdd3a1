/*
 * Groups open times by SAST day in a single pass and makes the picker's texts and its choice of
 * layout. Groups hold indexes instead of copies, so they are of use only with the very list they
 * were made from.
 */
#include "features/slot_picker.h"

#include "format/formatters.h"

#include <QHash>

QList<SlotDay> slotDays(const QList<OpenSlot> &openSlots, const Clock &clock)
{
    QList<SlotDay> days;
    // From a day to its place in days: starts on Fri, Sat, Fri give Fri {0, 2} and Sat {1}.
    QHash<QString, qsizetype> dayOf;
    for (qsizetype i = 0; i < openSlots.size(); ++i) {
        const Instant start = openSlots.at(i).startsAt;
        const QString sastDay = Sast::date(start);
        auto found = dayOf.constFind(sastDay);
        if (found == dayOf.constEnd()) {
            // The size before the append is the index the new group is about to take.
            found = dayOf.insert(sastDay, days.size());
            days.append(SlotDay { sastDay, slotDayHeader(start, clock), {} });
        }
        days[*found].slotIndexes.append(i);
    }
    return days;
}

QString slotDayHeader(const Instant &firstStart, const Clock &clock)
{
    const QString sastDay = Sast::date(firstStart);
    const QString label = Sast::dayLabel(firstStart, clock);
    // dayLabel falls back to the SAST day itself for any day but the three near ones.
    return label == sastDay ? sastDay : label + QLatin1String(", ") + sastDay;
}

QString slotChipLabel(const OpenSlot &openSlot)
{
    return Sast::range(openSlot.startsAt, openSlot.endsAt);
}

bool slotChipSelected(const OpenSlot &openSlot, const std::optional<OpenSlot> &selected)
{
    // Without a selection no chip is selected.
    return selected && selected->startsAt == openSlot.startsAt;
}

QString slotChipAccessibleLabel(const QString &label, bool extra)
{
    return extra ? label + QLatin1String(", extra time") : label;
}

bool slotPickerWide(double width)
{
    // A NaN compares false.
    return width >= kSlotPickerWideFrom;
}

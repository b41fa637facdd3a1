/*
 * Joins names and times from CalendarNames and Sast into record strings, with recordStamp
 * extending recordDate.
 */
#include "format/record_dates.h"

#include "calendar_names.h"
#include "format/formatters.h"

QString Sast::recordDate(const Instant &instant)
{
    const QDate day = Sast::dateOf(instant);
    // QString::number ignores the locale and pads nothing, so the sixth shows as 6, not 06.
    return CalendarNames::shortWeekday(day.dayOfWeek()) + QLatin1String(", ")
        + QString::number(day.day()) + QLatin1Char(' ') + CalendarNames::shortMonth(day.month())
        + QLatin1Char(' ') + QString::number(day.year());
}

QString Sast::recordStamp(const Instant &instant)
{
    return recordDate(instant) + QLatin1Char(' ') + Sast::time(instant);
}

QString Sast::recordRange(const Instant &start, const Instant &end)
{
    return Sast::time(start) + QLatin1String(" to ") + Sast::time(end);
}

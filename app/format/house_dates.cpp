/*
 * Builds record texts from a dated day and the time that Sast::time() gives. range() shows times
 * alone, so a span across midnight reads "23:30 to 00:30" with no sign of the day change.
 */
#include "format/house_dates.h"

#include "calendar_names.h"
#include "format/formatters.h"

QString HouseDate::date(const Instant &instant)
{
    const QDate day = HouseTime::dateOf(instant);
    return CalendarNames::shortWeekday(day.dayOfWeek()) + QLatin1String(", ")
        + QString::number(day.day()) + QLatin1Char(' ') + CalendarNames::shortMonth(day.month())
        + QLatin1Char(' ') + QString::number(day.year());
}

QString HouseDate::stamp(const Instant &instant)
{
    return date(instant) + QLatin1Char(' ') + Sast::time(instant);
}

QString HouseDate::range(const Instant &start, const Instant &end)
{
    return Sast::time(start) + QLatin1String(" to ") + Sast::time(end);
}

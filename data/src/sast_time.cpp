#include "sast_time.h"

namespace Sast {

Wall wallOf(const Instant &instant)
{
    const qint64 shifted = instant.micros() + kOffsetSeconds * Instant::kMicrosPerSecond;
    const qint64 days = civil::floorDiv(shifted, Instant::kMicrosPerDay);
    const qint64 minuteOfDay
        = (shifted - days * Instant::kMicrosPerDay) / Instant::kMicrosPerMinute;
    qint64 year;
    unsigned month, day;
    civil::civilFromDays(days, year, month, day);
    // Day 0, 1 January 1970, was a Thursday.
    const qint64 fromMonday = (days + 3) % 7;
    Wall wall;
    wall.date = QDate(int(year), int(month), int(day));
    wall.time = LocalTime(int(minuteOfDay / 60), int(minuteOfDay % 60));
    wall.weekday = int(fromMonday < 0 ? fromMonday + 7 : fromMonday) + 1;
    return wall;
}

QDate dateOf(const Instant &instant)
{
    return instant.dateAtOffset(kOffsetSeconds);
}

QDate today(const Clock &clock)
{
    return dateOf(clock.now());
}

Instant instantAt(const QDate &date, const LocalTime &time)
{
    return Instant::fromUtcDate(date).addMinutes(time.minutesOfDay()).addSecs(-kOffsetSeconds);
}

} // namespace Sast

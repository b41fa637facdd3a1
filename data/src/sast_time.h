// SAST: South African Standard Time, two hours ahead of UTC all year with no daylight
// saving. It is plain arithmetic on the instant, so the machine's zone never changes a date.
#pragma once

#include "clock.h"
#include "instant.h"
#include "local_time.h"

#include <QDate>

namespace Sast {

inline constexpr qint64 kOffsetSeconds = 2 * 3600;

// What a SAST wall clock and calendar show at an instant.
struct Wall
{
    QDate date;
    LocalTime time; // hours and minutes; the seconds are cut off
    int weekday = 1; // 1 = Monday … 7 = Sunday, as QDate::dayOfWeek counts
};

Wall wallOf(const Instant &instant);
// The SAST calendar date of an instant, and of now.
QDate dateOf(const Instant &instant);
QDate today(const Clock &clock);
// The (UTC) instant at which the SAST wall clock shows `time` on `date`.
Instant instantAt(const QDate &date, const LocalTime &time);

} // namespace Sast

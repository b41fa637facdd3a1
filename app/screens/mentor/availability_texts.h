// What the availability page and its editors say about weekdays and times: day names by the
// model's weekday number (0 = Sunday), the order of the rows (Monday first), time ranges, the
// times a time field offers and the overlap rule of weekly times.
#pragma once

#include "local_time.h"
#include "models_availability.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace AvailabilityTexts {

// "Sunday" … "Saturday" for 0 … 6; empty outside.
QString dayName(int weekday);
// "Sun" … "Sat".
QString shortDayName(int weekday);
// 1, 2, 3, 4, 5, 6, 0.
const QList<int> &weekdaysMondayFirst();
// The model's weekday of a calendar date: Monday 1 … Saturday 6, Sunday 0.
int weekdayOf(const QDate &date);
// 18:00–19:00 (an en dash, no blanks).
QString range(const LocalTime &start, const LocalTime &end);

// Every 30 minutes from 06:00 to 22:00, both included (33 times).
const QList<LocalTime> &timeOptions();
QStringList timeOptionTexts();
// The option at the index, or none outside them.
std::optional<LocalTime> timeOptionAt(int index);
// The index of the time among the options, or -1.
int timeOptionIndex(const LocalTime &time);

// Half-open ranges: 17:00–18:00 does not overlap 18:00–19:00.
bool overlaps(
    const LocalTime &startA, const LocalTime &endA, const LocalTime &startB, const LocalTime &endB);

} // namespace AvailabilityTexts

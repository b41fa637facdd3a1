// Dates and times in South African Standard Time for every screen, and `plural`.
#pragma once

#include "clock.h"
#include "instant.h"
#include "sast_time.h"

#include <QDate>
#include <QString>
#include <optional>

// SAST texts with fixed English names, so neither the machine's zone nor
// its locale can change a text.
namespace Sast {

QString time(const Instant &instant); // HH:mm
QString date(const Instant &instant); // Tue 6 Jan
QString dateLong(const Instant &instant); // Tuesday 6 January
QString dateWithYear(const Instant &instant); // 6 Jan 2026
QString dateTime(const Instant &instant); // Tue 6 Jan, 00:30
QString fullMonth(const Instant &instant); // January
// Two times joined by an en dash, no blanks: 09:00–10:00.
QString range(const Instant &start, const Instant &end);

// A calendar date as it stands (no zone shift), as "EEE d MMM"; empty for an invalid date.
QString calendarDate(const QDate &date);
// The same without the weekday, as "d MMM" (6 Jan); empty for an invalid date.
QString calendarDayMonth(const QDate &date);

// "Today", "Tomorrow", "Yesterday" by SAST calendar date, else date().
QString dayLabel(const Instant &instant, const Clock &clock = Clock::system());
// "Just now", "<n> min ago", "<n> h ago", "<n> d ago", else date().
QString ago(const Instant &instant, const Clock &clock = Clock::system());
// "now", "in <n> min", "in <n> h", "in 1 day", "in <n> days".
QString until(const Instant &instant, const Clock &clock = Clock::system());

} // namespace Sast

// "1 session", "0 sessions", "2 mentees"; the plural form replaces noun + "s" when given.
QString plural(
    qint64 count, const QString &noun, const std::optional<QString> &pluralForm = std::nullopt);

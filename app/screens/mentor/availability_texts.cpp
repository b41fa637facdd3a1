/*
 * Turns the model's weekday numbers and LocalTime values into the short texts and choices the
 * availability editors show. The half-hour time list is built once and shared, and lookups by
 * index and by time both go through it, so an index from one function fits the others.
 */
#include "screens/mentor/availability_texts.h"

#include <array>

namespace AvailabilityTexts {

namespace {

constexpr std::array<const char *, 7> kDays { "Sunday", "Monday", "Tuesday", "Wednesday",
    "Thursday", "Friday", "Saturday" };

} // namespace

QString dayName(int weekday)
{
    if (weekday < 0 || weekday > 6) return {};
    return QString::fromLatin1(kDays.at(std::size_t(weekday)));
}

QString shortDayName(int weekday)
{
    return dayName(weekday).left(3);
}

const QList<int> &weekdaysMondayFirst()
{
    static const QList<int> order { 1, 2, 3, 4, 5, 6, 0 };
    return order;
}

int weekdayOf(const QDate &date)
{
    // Qt numbers Monday 1 to Sunday 7, so the remainder changes only Sunday, from 7 to 0. Qt gives
    // 0 for an invalid date, which therefore also reads as Sunday.
    return date.dayOfWeek() % 7;
}

QString range(const LocalTime &start, const LocalTime &end)
{
    return start.toString() + QChar(0x2013) + end.toString();
}

const QList<LocalTime> &timeOptions()
{
    static const QList<LocalTime> options = [] {
        QList<LocalTime> times;
        // Counts in minutes since midnight: 1110 becomes 18 and 30, so 18:30.
        for (int minutes = 6 * 60; minutes <= 22 * 60; minutes += 30)
            times.append(LocalTime(minutes / 60, minutes % 60));
        return times;
    }();
    return options;
}

std::optional<LocalTime> timeOptionAt(int index)
{
    const QList<LocalTime> &options = timeOptions();
    if (index < 0 || index >= options.size()) return std::nullopt;
    return options.at(index);
}

QStringList timeOptionTexts()
{
    QStringList texts;
    for (const LocalTime &time : timeOptions())
        texts.append(time.toString());
    return texts;
}

int timeOptionIndex(const LocalTime &time)
{
    return int(timeOptions().indexOf(time));
}

bool overlaps(
    const LocalTime &startA, const LocalTime &endA, const LocalTime &startB, const LocalTime &endB)
{
    return startA < endB && endA > startB;
}

} // namespace AvailabilityTexts

/*
 * Looks names up in fixed tables and cuts the short forms from the full ones.
 */
#include "calendar_names.h"

#include <array>

namespace {

constexpr std::array<const char *, 7> kWeekdayNames { "Monday", "Tuesday", "Wednesday", "Thursday",
    "Friday", "Saturday", "Sunday" };
constexpr std::array<const char *, 12> kMonthNames { "January", "February", "March", "April", "May",
    "June", "July", "August", "September", "October", "November", "December" };

} // namespace

namespace CalendarNames {

QString weekday(int dayOfWeek)
{
    // Day 1 is at index 0. The checked access throws std::out_of_range for 0 or 8 instead of
    // reading outside the table.
    return QLatin1String(kWeekdayNames.at(std::size_t(dayOfWeek - 1)));
}

QString shortWeekday(int dayOfWeek)
{
    return weekday(dayOfWeek).left(3);
}

QString month(int month)
{
    return QLatin1String(kMonthNames.at(std::size_t(month - 1)));
}

QString shortMonth(int month)
{
    // Qualified because the parameter hides the function of the same name.
    return CalendarNames::month(month).left(3);
}

} // namespace CalendarNames

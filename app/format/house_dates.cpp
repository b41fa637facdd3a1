#include "format/house_dates.h"

#include "format/formatters.h"

#include <array>

namespace {

constexpr std::array<const char *, 7> kWeekdays { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
constexpr std::array<const char *, 12> kMonths { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
    "Aug", "Sep", "Oct", "Nov", "Dec" };

} // namespace

QString HouseDate::date(const Instant &instant)
{
    const QDate day = HouseTime::dateOf(instant);
    return QLatin1String(kWeekdays[size_t(day.dayOfWeek() - 1)]) + QLatin1String(", ")
        + QString::number(day.day()) + QLatin1Char(' ')
        + QLatin1String(kMonths[size_t(day.month() - 1)]) + QLatin1Char(' ')
        + QString::number(day.year());
}

QString HouseDate::stamp(const Instant &instant)
{
    return date(instant) + QLatin1Char(' ') + Sast::time(instant);
}

QString HouseDate::range(const Instant &start, const Instant &end)
{
    return Sast::time(start) + QLatin1String(" to ") + Sast::time(end);
}

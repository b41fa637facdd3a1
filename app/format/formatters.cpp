#include "format/formatters.h"

#include <array>

namespace {

constexpr qint64 kOffsetMicros = Sast::kOffsetSeconds * Instant::kMicrosPerSecond;

// Monday first, as QDate::dayOfWeek counts (1 is Monday).
constexpr std::array<const char *, 7> kWeekdays { "Monday", "Tuesday", "Wednesday", "Thursday",
    "Friday", "Saturday", "Sunday" };
constexpr std::array<const char *, 12> kMonths { "January", "February", "March", "April", "May",
    "June", "July", "August", "September", "October", "November", "December" };

// The house wall-clock fields of an instant.
struct WallFields
{
    qint64 year = 1970;
    unsigned month = 1;
    unsigned day = 1;
    int weekday = 0; // 0 is Monday
    int hour = 0;
    int minute = 0;
};

WallFields wallFields(const Instant &instant)
{
    const qint64 shifted = instant.micros() + kOffsetMicros;
    const qint64 days = civil::floorDiv(shifted, Instant::kMicrosPerDay);
    const qint64 minuteOfDay
        = (shifted - days * Instant::kMicrosPerDay) / Instant::kMicrosPerMinute;
    WallFields f;
    civil::civilFromDays(days, f.year, f.month, f.day);
    // 1 January 1970 was a Thursday.
    const qint64 weekday = (days + 3) % 7;
    f.weekday = int(weekday < 0 ? weekday + 7 : weekday);
    f.hour = int(minuteOfDay / 60);
    f.minute = int(minuteOfDay % 60);
    return f;
}

QString two(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString weekdayName(int mondayFirst, bool full)
{
    const QString name = QLatin1String(kWeekdays[size_t(mondayFirst)]);
    return full ? name : name.left(3);
}

QString monthName(unsigned month, bool full)
{
    const QString name = QLatin1String(kMonths[month - 1]);
    return full ? name : name.left(3);
}

// "EEE d MMM" of calendar fields.
QString shortDay(int weekday, unsigned day, unsigned month)
{
    return weekdayName(weekday, false) + QLatin1Char(' ') + QString::number(day) + QLatin1Char(' ')
        + monthName(month, false);
}

} // namespace

Instant Sast::wall(const Instant &instant)
{
    return Instant::fromMicros(instant.micros() + kOffsetMicros, true);
}

QString Sast::time(const Instant &instant)
{
    const WallFields f = wallFields(instant);
    return two(f.hour) + QLatin1Char(':') + two(f.minute);
}

QString Sast::date(const Instant &instant)
{
    const WallFields f = wallFields(instant);
    return shortDay(f.weekday, f.day, f.month);
}

QString Sast::dateLong(const Instant &instant)
{
    const WallFields f = wallFields(instant);
    return weekdayName(f.weekday, true) + QLatin1Char(' ') + QString::number(f.day)
        + QLatin1Char(' ') + monthName(f.month, true);
}

QString Sast::dateWithYear(const Instant &instant)
{
    const WallFields f = wallFields(instant);
    return QString::number(f.day) + QLatin1Char(' ') + monthName(f.month, false) + QLatin1Char(' ')
        + QString::number(f.year);
}

QString Sast::dateTime(const Instant &instant)
{
    return date(instant) + QLatin1String(", ") + time(instant);
}

QString Sast::range(const Instant &start, const Instant &end)
{
    return time(start) + QChar(0x2013) + time(end);
}

QDate Sast::houseDate(const Instant &instant)
{
    return instant.dateAtOffset(kOffsetSeconds);
}

QDate Sast::today(const Clock &clock)
{
    return houseDate(clock.now());
}

QString Sast::calendarDate(const QDate &date)
{
    if (!date.isValid()) return QString();
    return shortDay(date.dayOfWeek() - 1, unsigned(date.day()), unsigned(date.month()));
}

QString Sast::dayLabel(const Instant &instant, const Clock &clock)
{
    const qint64 days = today(clock).daysTo(houseDate(instant));
    if (days == 0) return QStringLiteral("Today");
    if (days == 1) return QStringLiteral("Tomorrow");
    if (days == -1) return QStringLiteral("Yesterday");
    return date(instant);
}

// Whole minutes, hours and days below cut towards zero, on the exact microsecond difference.
QString Sast::ago(const Instant &instant, const Clock &clock)
{
    const qint64 diff = instant.microsTo(clock.now());
    const qint64 minutes = diff / Instant::kMicrosPerMinute;
    if (minutes < 1) return QStringLiteral("Just now");
    if (minutes < 60) return QString::number(minutes) + QLatin1String(" min ago");
    const qint64 hours = diff / Instant::kMicrosPerHour;
    if (hours < 24) return QString::number(hours) + QLatin1String(" h ago");
    const qint64 days = diff / Instant::kMicrosPerDay;
    if (days < 7) return QString::number(days) + QLatin1String(" d ago");
    return date(instant);
}

QString Sast::until(const Instant &instant, const Clock &clock)
{
    const qint64 diff = clock.now().microsTo(instant);
    if (diff / Instant::kMicrosPerSecond < 1) return QStringLiteral("now");
    const qint64 minutes = diff / Instant::kMicrosPerMinute;
    // The whole minutes plus one, so that 30 seconds ahead reads "in 1 min".
    if (minutes < 60)
        return QLatin1String("in ") + QString::number(minutes + 1) + QLatin1String(" min");
    const qint64 hours = diff / Instant::kMicrosPerHour;
    if (hours < 24) return QLatin1String("in ") + QString::number(hours) + QLatin1String(" h");
    const qint64 days = diff / Instant::kMicrosPerDay;
    if (days == 1) return QStringLiteral("in 1 day");
    return QLatin1String("in ") + QString::number(days) + QLatin1String(" days");
}

QString plural(qint64 count, const QString &noun, const std::optional<QString> &pluralForm)
{
    if (count == 1) return QLatin1String("1 ") + noun;
    return QString::number(count) + QLatin1Char(' ') + pluralForm.value_or(noun + QLatin1Char('s'));
}

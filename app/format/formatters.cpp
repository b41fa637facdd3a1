/*
 * Formats instants and calendar dates as English texts. Instants are first moved to the SAST wall
 * clock or date, then day and month names come from CalendarNames; calendarDate() and
 * calendarDayMonth() skip that shift. The relative texts compare against the clock passed in:
 * dayLabel() counts calendar days, while ago() and until() measure elapsed time. dayLabel() and
 * ago() fall back to date() beyond their range.
 */
#include "format/formatters.h"

#include "calendar_names.h"

namespace {

// "EEE d MMM" of a calendar date.
QString shortDay(const QDate &date)
{
    return CalendarNames::shortWeekday(date.dayOfWeek()) + QLatin1Char(' ')
        + QString::number(date.day()) + QLatin1Char(' ') + CalendarNames::shortMonth(date.month());
}

} // namespace

QString Sast::time(const Instant &instant)
{
    return Sast::wallOf(instant).time.toString();
}

QString Sast::date(const Instant &instant)
{
    return shortDay(Sast::dateOf(instant));
}

QString Sast::dateLong(const Instant &instant)
{
    const QDate day = Sast::dateOf(instant);
    return CalendarNames::weekday(day.dayOfWeek()) + QLatin1Char(' ') + QString::number(day.day())
        + QLatin1Char(' ') + CalendarNames::month(day.month());
}

QString Sast::dateWithYear(const Instant &instant)
{
    const QDate day = Sast::dateOf(instant);
    return QString::number(day.day()) + QLatin1Char(' ') + CalendarNames::shortMonth(day.month())
        + QLatin1Char(' ') + QString::number(day.year());
}

QString Sast::fullMonth(const Instant &instant)
{
    return CalendarNames::month(Sast::dateOf(instant).month());
}

QString Sast::dateTime(const Instant &instant)
{
    return date(instant) + QLatin1String(", ") + time(instant);
}

QString Sast::range(const Instant &start, const Instant &end)
{
    // The en dash is given by code point because it lies outside Latin-1, which the other
    // separators here use.
    return time(start) + QChar(0x2013) + time(end);
}

QString Sast::calendarDate(const QDate &date)
{
    // An invalid QDate has day and month 0, which have no names to look up.
    if (!date.isValid()) return QString();
    return shortDay(date);
}

QString Sast::calendarDayMonth(const QDate &date)
{
    if (!date.isValid()) return QString();
    return QString::number(date.day()) + QLatin1Char(' ') + CalendarNames::shortMonth(date.month());
}

QString Sast::dayLabel(const Instant &instant, const Clock &clock)
{
    // Dates are subtracted, not times: at 23:50 an instant 20 minutes ahead is already "Tomorrow".
    const qint64 days = Sast::today(clock).daysTo(Sast::dateOf(instant));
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
    // A future instant gives a negative difference and also lands here, so a slightly slow clock
    // reads "Just now".
    if (minutes < 1) return QStringLiteral("Just now");
    if (minutes < 60) return QString::number(minutes) + QLatin1String(" min ago");
    const qint64 hours = diff / Instant::kMicrosPerHour;
    if (hours < 24) return QString::number(hours) + QLatin1String(" h ago");
    // Six days and 23 hours still read "6 d ago"; from seven full days on, the date is shown.
    const qint64 days = diff / Instant::kMicrosPerDay;
    if (days < 7) return QString::number(days) + QLatin1String(" d ago");
    return date(instant);
}

QString Sast::until(const Instant &instant, const Clock &clock)
{
    const qint64 diff = clock.now().microsTo(instant);
    // Anything less than a full second ahead, and anything past, reads "now".
    if (diff / Instant::kMicrosPerSecond < 1) return QStringLiteral("now");
    const qint64 minutes = diff / Instant::kMicrosPerMinute;
    // The whole minutes plus one, so that 30 seconds ahead reads "in 1 min".
    if (minutes < 60)
        return QLatin1String("in ") + QString::number(minutes + 1) + QLatin1String(" min");
    // Hours and days are cut without the extra one that minutes get: 90 minutes ahead read "in 1
    // h", and 47 hours read "in 1 day".
    const qint64 hours = diff / Instant::kMicrosPerHour;
    if (hours < 24) return QLatin1String("in ") + QString::number(hours) + QLatin1String(" h");
    const qint64 days = diff / Instant::kMicrosPerDay;
    if (days == 1) return QStringLiteral("in 1 day");
    return QLatin1String("in ") + QString::number(days) + QLatin1String(" days");
}

QString plural(qint64 count, const QString &noun, const std::optional<QString> &pluralForm)
{
    // Only exactly 1 takes the singular; 0 and negative counts take the plural.
    if (count == 1) return QLatin1String("1 ") + noun;
    return QString::number(count) + QLatin1Char(' ') + pluralForm.value_or(noun + QLatin1Char('s'));
}

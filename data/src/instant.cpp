/*
 * Converts between ISO-8601 text, calendar fields and a signed count of microseconds since the
 * epoch. Reading matches one pattern, checks the ranges, then turns the fields into days and
 * microseconds; a text with a zone is shifted to UTC, one without goes through the machine's zone.
 * Writing splits the count with floor division, so that times before 1970 still get a time of day
 * counted up from midnight. The JSON helpers at the end build on both directions.
 */
#include "instant.h"

#include "failures.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QTimeZone>

namespace civil {

// Howard Hinnant's days-from-civil algorithm.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // January and February count with the year before, which puts the leap day at the very end of
    // the counted year.
    y -= m <= 2;
    // Division cuts toward zero, so negative years are moved down first: year -1 gives era -1 and
    // year 399 of that era.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March, which is day 0; 1 January is day 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970 the era is 4 and the day of the era 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

void civilFromDays(qint64 z, qint64 &year, unsigned &month, unsigned &day)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far; without this the era's last day, 146096, would give
    // year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 y = static_cast<qint64>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March, so 9 is December and 10 is January; the next line moves January and
    // February back into the following year.
    month = mp < 10 ? mp + 3 : mp - 9;
    year = y + (month <= 2);
}

} // namespace civil

namespace {

bool isLeap(qint64 y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned daysInMonth(qint64 y, unsigned m)
{
    // The month indexes this table, so it must be 1 to 12.
    static constexpr unsigned days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

QString pad(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString yearText(qint64 year)
{
    if (year >= 0 && year <= 9999) return pad(year, 4);
    // The sign goes on outside the padding: 12345 gives +012345 and -5 gives -000005.
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + pad(year < 0 ? -year : year, 6);
}

// Offset of the machine's local zone at a local wall-clock time, in seconds.
qint64 localMicrosFromFields(qint64 y, unsigned mo, unsigned d, int h, int mi, int s, qint64 micro)
{
    const QDateTime local(QDate(int(y), int(mo), int(d)), QTime(h, mi, s), Qt::LocalTime);
    // QDateTime holds only milliseconds, so the microseconds are added afterwards.
    if (local.isValid()) return local.toMSecsSinceEpoch() * 1000 + micro;
    // A wall-clock time skipped by a daylight-saving change: read it as UTC shifted by the
    // zone's standard offset, which is what the clock would have said.
    const qint64 utcMicros = (civil::daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s)
            * Instant::kMicrosPerSecond
        + micro;
    const int offset = QTimeZone::systemTimeZone().standardTimeOffset(
        QDateTime::fromMSecsSinceEpoch(utcMicros / 1000, Qt::UTC));
    // East of UTC the offset is positive, so 02:30 with a standard offset of 3600 becomes 01:30
    // UTC.
    return utcMicros - qint64(offset) * Instant::kMicrosPerSecond;
}

} // namespace

Instant Instant::fromDateTime(const QDateTime &dateTime)
{
    // A fixed offset or a named zone is marked as UTC too; the mark does not change the point in
    // time.
    return fromMicros(dateTime.toMSecsSinceEpoch() * 1000, dateTime.timeSpec() != Qt::LocalTime);
}

Instant Instant::fromUtc(int year, int month, int day, int hour, int minute, int second, int micro)
{
    const qint64 days = civil::daysFromCivil(year, unsigned(month), unsigned(day));
    return fromMicros(days * kMicrosPerDay + hour * kMicrosPerHour + minute * kMicrosPerMinute
        + second * kMicrosPerSecond + micro);
}

Instant Instant::fromUtcDate(const QDate &date)
{
    return fromUtc(date.year(), date.month(), date.day());
}

std::optional<Instant> Instant::tryParse(const QString &text)
{
    // \z, not $: a $ would also match before a final newline.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-?(\\d\\d)-?(\\d\\d)"
                       "(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
                       "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?\\z"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;

    const qint64 year = match.captured(1).toLongLong();
    const unsigned month = match.captured(2).toUInt();
    const unsigned day = match.captured(3).toUInt();
    const int hour = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
    const int minute = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    qint64 micro = 0;
    if (!match.captured(7).isEmpty()) {
        // The fraction is cut or filled to six digits: "5" gives 500000 and "1234567" gives
        // 123456.
        const QString digits = match.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
        micro = digits.toLongLong();
    }
    // The pattern checks only the digit counts. The month is tested before the day, because
    // daysInMonth must not see a month outside its table. Hour 24 and second 60 are refused.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23
        || minute > 59 || second > 59)
        return std::nullopt;

    // Group 8 is the whole zone. A date alone has none, so it is read as local midnight.
    if (match.captured(8).isEmpty()) {
        return fromMicros(
            localMicrosFromFields(year, month, day, hour, minute, second, micro), false);
    }
    // With Z, group 9 stays empty and the offset stays zero.
    qint64 offsetSeconds = 0;
    if (!match.captured(9).isEmpty()) {
        const int offHours = match.captured(10).toInt();
        const int offMinutes = match.captured(11).isEmpty() ? 0 : match.captured(11).toInt();
        if (offMinutes > 59) return std::nullopt;
        offsetSeconds = offHours * 3600 + offMinutes * 60;
        if (match.captured(9) == QLatin1String("-")) offsetSeconds = -offsetSeconds;
    }
    const qint64 days = civil::daysFromCivil(year, month, day);
    // The offset is subtracted to reach UTC: 10:00+02:00 becomes 08:00.
    const qint64 micros
        = (days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds) * kMicrosPerSecond
        + micro;
    return fromMicros(micros, true);
}

Instant Instant::parse(const QString &text)
{
    if (auto parsed = tryParse(text)) return *parsed;
    throw FormatError(QStringLiteral("Not an ISO-8601 date or time: \"%1\"").arg(text.left(64)));
}

qint64 Instant::msecs() const
{
    // One microsecond before the epoch gives -1, not 0.
    return civil::floorDiv(m_micros, 1000);
}

QString Instant::toIso() const
{
    // Flooring keeps inDay from going negative: -1 microsecond is day -1 with 86399999999 left,
    // written as 1969-12-31T23:59:59.999999Z.
    const qint64 days = civil::floorDiv(m_micros, kMicrosPerDay);
    const qint64 inDay = m_micros - days * kMicrosPerDay;
    qint64 year;
    unsigned month, day;
    civil::civilFromDays(days, year, month, day);
    const qint64 seconds = inDay / kMicrosPerSecond;
    const qint64 micro = inDay % kMicrosPerSecond;
    QString out = yearText(year) + QLatin1Char('-') + pad(month, 2) + QLatin1Char('-') + pad(day, 2)
        + QLatin1Char('T') + pad(seconds / 3600, 2) + QLatin1Char(':') + pad(seconds / 60 % 60, 2)
        + QLatin1Char(':') + pad(seconds % 60, 2) + QLatin1Char('.');
    // 250000 is written as 250, while 250001 needs all six digits.
    out += micro % 1000 == 0 ? pad(micro / 1000, 3) : pad(micro, 6);
    out += QLatin1Char('Z');
    return out;
}

QDateTime Instant::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(msecs(), Qt::UTC);
}

QDate Instant::dateAtOffset(qint64 offsetSeconds) const
{
    // The shift comes before the split into days: 22:30 UTC with 7200 seconds falls on the next
    // day.
    const qint64 days = civil::floorDiv(m_micros + offsetSeconds * kMicrosPerSecond, kMicrosPerDay);
    qint64 year;
    unsigned month, day;
    civil::civilFromDays(days, year, month, day);
    return QDate(int(year), int(month), int(day));
}

QDate Instant::dateInOwnZone() const
{
    if (m_utc) return dateAtOffset(0);
    // Local midnight east of UTC is still the previous day in UTC, so a local reading must go back
    // through the machine's zone.
    return QDateTime::fromMSecsSinceEpoch(msecs(), Qt::LocalTime).date();
}

namespace iso {

std::optional<Instant> ts(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined()) return std::nullopt;
    if (!value.isString()) throw FormatError(QStringLiteral("A time must be a text"));
    return Instant::parse(value.toString());
}

QJsonValue isoValue(const std::optional<Instant> &instant)
{
    return instant ? QJsonValue(instant->toIso()) : QJsonValue(QJsonValue::Null);
}

std::optional<QDate> dateUtc(const QJsonValue &value)
{
    // A text with an offset is dated in UTC: 2024-05-01T01:00+02:00 gives 30 April.
    const auto instant = ts(value);
    if (!instant) return std::nullopt;
    return instant->dateInOwnZone();
}

QString dateIso(const QDate &date)
{
    const int year = date.year();
    // The minus is kept out of the padding, which would otherwise turn -5 into 00-5.
    const QString yearPart = year < 0 ? QLatin1Char('-') + pad(-year, 4) : pad(year, 4);
    return yearPart + QLatin1Char('-') + pad(date.month(), 2) + QLatin1Char('-')
        + pad(date.day(), 2);
}

QJsonValue dateIsoValue(const std::optional<QDate> &date)
{
    return date ? QJsonValue(dateIso(*date)) : QJsonValue(QJsonValue::Null);
}

} // namespace iso

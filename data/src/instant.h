// A point in time with microsecond precision, and the system's ISO-8601 reading and writing.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <compare>
#include <optional>

// Signed microseconds since the Unix epoch. It remembers whether it was read as UTC or as
// the machine's local time (a text without a zone); comparison looks at the point in time only.
class Instant
{
public:
    static constexpr qint64 kMicrosPerSecond = 1'000'000;
    static constexpr qint64 kMicrosPerMinute = 60 * kMicrosPerSecond;
    static constexpr qint64 kMicrosPerHour = 60 * kMicrosPerMinute;
    static constexpr qint64 kMicrosPerDay = 24 * kMicrosPerHour;

    constexpr Instant() = default;
    static constexpr Instant fromMicros(qint64 micros, bool utc = true)
    {
        Instant i;
        i.m_micros = micros;
        i.m_utc = utc;
        return i;
    }
    static constexpr Instant fromMsecs(qint64 msecs) { return fromMicros(msecs * 1000); }
    static Instant fromDateTime(const QDateTime &dateTime);
    // A UTC instant from its calendar fields (no range checks beyond what the arithmetic needs).
    static Instant fromUtc(
        int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int micro = 0);
    static Instant fromUtcDate(const QDate &date);

    // The ISO-8601 reading rule: a date YYYY-MM-DD (dashes optional), optionally T or a blank
    // and HH, HH:MM or HH:MM:SS (colons optional) with a fraction after "." or "," (digits
    // after the sixth ignored), then optionally, after an optional blank, Z or +HH, +HHMM,
    // +HH:MM. With a zone the result is UTC; without one it is the machine's local time.
    static std::optional<Instant> tryParse(const QString &text);
    static Instant parse(const QString &text); // throws FormatError

    constexpr qint64 micros() const { return m_micros; }
    // Milliseconds since the epoch, rounded toward minus infinity.
    qint64 msecs() const;
    constexpr bool isUtc() const { return m_utc; }
    Instant toUtc() const { return fromMicros(m_micros, true); }

    // YYYY-MM-DDTHH:MM:SS.mmmZ in UTC; six fraction digits when the microseconds are not zero.
    QString toIso() const;
    QDateTime toDateTime() const; // UTC, milliseconds
    // The calendar date of this instant in its own zone (UTC, or local for a local reading).
    QDate dateInOwnZone() const;
    // The calendar date after shifting by a fixed offset (used for South African time).
    QDate dateAtOffset(qint64 offsetSeconds) const;

    constexpr Instant addMicros(qint64 micros) const
    {
        return fromMicros(m_micros + micros, m_utc);
    }
    constexpr Instant addSecs(qint64 seconds) const
    {
        return addMicros(seconds * kMicrosPerSecond);
    }
    constexpr Instant addMinutes(qint64 minutes) const
    {
        return addMicros(minutes * kMicrosPerMinute);
    }
    constexpr Instant addHours(qint64 hours) const { return addMicros(hours * kMicrosPerHour); }
    constexpr Instant addDays(qint64 days) const { return addMicros(days * kMicrosPerDay); }
    constexpr qint64 microsTo(const Instant &later) const { return later.m_micros - m_micros; }

    constexpr bool operator==(const Instant &other) const { return m_micros == other.m_micros; }
    constexpr std::strong_ordering operator<=>(const Instant &other) const
    {
        return m_micros <=> other.m_micros;
    }

private:
    qint64 m_micros = 0;
    bool m_utc = true;
};

// Calendar helpers on days since the epoch (proleptic Gregorian, no zone).
namespace civil {
qint64 daysFromCivil(qint64 year, unsigned month, unsigned day);
void civilFromDays(qint64 days, qint64 &year, unsigned &month, unsigned &day);
// Floor division, for splitting negative instants into days and time of day.
constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
} // namespace civil

// The system's readers and writers of instants and calendar dates inside JSON values.
namespace iso {
// null gives none; a text is parsed as Instant::parse; any other value is a FormatError.
std::optional<Instant> ts(const QJsonValue &value);
// none gives null; otherwise Instant::toIso.
QJsonValue isoValue(const std::optional<Instant> &instant);
// A date or date-time text read as by ts; its calendar date in its own zone.
std::optional<QDate> dateUtc(const QJsonValue &value);
// YYYY-MM-DD of the date's own fields (year padded to at least four digits); none gives null.
QJsonValue dateIsoValue(const std::optional<QDate> &date);
QString dateIso(const QDate &date);
} // namespace iso

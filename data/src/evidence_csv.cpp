#include "evidence_csv.h"

#include <QStringList>

namespace {

// South African Standard Time is a fixed offset with no daylight saving, so it is plain
// arithmetic on the instant and never depends on the machine's zone or locale.
constexpr qint64 kHouseOffsetMicros = 2 * Instant::kMicrosPerHour;

struct HouseFields
{
    qint64 year = 0;
    unsigned month = 1;
    unsigned day = 1;
    int weekday = 0; // 0 is Monday
    int hour = 0;
    int minute = 0;
};

HouseFields houseFields(const Instant &instant)
{
    const qint64 shifted = instant.toUtc().micros() + kHouseOffsetMicros;
    const qint64 days = civil::floorDiv(shifted, Instant::kMicrosPerDay);
    const qint64 minuteOfDay =
            (shifted - days * Instant::kMicrosPerDay) / Instant::kMicrosPerMinute;
    HouseFields f;
    civil::civilFromDays(days, f.year, f.month, f.day);
    // Day 0 of the epoch, 1 January 1970, was a Thursday.
    const qint64 weekday = (days + 3) % 7;
    f.weekday = int(weekday < 0 ? weekday + 7 : weekday);
    f.hour = int(minuteOfDay / 60);
    f.minute = int(minuteOfDay % 60);
    return f;
}

QString two(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString houseDate(const Instant &instant)
{
    static const char *const weekdays[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    static const char *const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const HouseFields f = houseFields(instant);
    return QLatin1String(weekdays[f.weekday]) + QLatin1String(", ") + two(f.day)
            + QLatin1Char(' ') + QLatin1String(months[f.month - 1]) + QLatin1Char(' ')
            + QString::number(f.year);
}

QString houseTime(const Instant &instant)
{
    const HouseFields f = houseFields(instant);
    return two(f.hour) + QLatin1Char(':') + two(f.minute);
}

QString houseDateTime(const Instant &instant)
{
    return houseDate(instant) + QLatin1Char(' ') + houseTime(instant);
}

QString csvField(const QString &value)
{
    const bool needsQuotes = value.contains(QLatin1Char('"')) || value.contains(QLatin1Char(','))
            || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!needsQuotes) return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A value a spreadsheet could take for a formula is made plain text first.
QString guardedField(const QString &value)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!value.isEmpty() && formulaStarts.contains(value.front()))
        return csvField(QLatin1Char('\'') + value);
    return csvField(value);
}

QString line(const EvidenceSession &session)
{
    QStringList titles;
    if (session.log)
        for (const LoggedOutcome &outcome : session.log->outcomes) titles.append(outcome.title);

    QStringList fields;
    fields << csvField(houseDate(session.scheduledAt))
           << csvField(houseTime(session.scheduledAt) + QLatin1String(" to ")
                       + houseTime(session.endsAt))
           << guardedField(session.mentorName) << guardedField(dbValue(session.status))
           << QString::number(session.minutes) << guardedField(titles.join(QLatin1String("; ")))
           << guardedField(session.log ? session.log->summary : QString())
           << (session.log ? csvField(houseDateTime(session.log->mentorSignedAt)) : QString())
           << (session.log && session.log->menteeConfirmedAt
                       ? csvField(houseDateTime(*session.log->menteeConfirmedAt))
                       : QString());
    return fields.join(QLatin1Char(','));
}

} // namespace

QString evidenceCsv(const MenteeEvidence &evidence)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    QString out = QStringLiteral(
            "date,time,mentor,status,minutes,outcomes,summary,mentor_signed,mentee_confirmed");
    out += lineEnd;
    for (const EvidenceSession &session : evidence.sessions) out += line(session) + lineEnd;
    return out;
}

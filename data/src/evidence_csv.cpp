#include "evidence_csv.h"

#include "house_time.h"

#include <QStringList>

namespace {

QString two(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString houseDate(const Instant &instant)
{
    static const char *const weekdays[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    static const char *const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const HouseTime::Wall wall = HouseTime::wallOf(instant);
    return QLatin1String(weekdays[wall.weekday - 1]) + QLatin1String(", ") + two(wall.date.day())
            + QLatin1Char(' ') + QLatin1String(months[wall.date.month() - 1]) + QLatin1Char(' ')
            + QString::number(wall.date.year());
}

QString houseTime(const Instant &instant)
{
    const LocalTime time = HouseTime::wallOf(instant).time;
    return two(time.hour()) + QLatin1Char(':') + two(time.minute());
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

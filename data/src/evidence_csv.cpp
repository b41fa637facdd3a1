/*
 * Writes a mentee's evidence as CSV text, a fixed header and then one line per session in the
 * order given. Each session passes through line(), which formats instants as wall-clock text
 * through Sast and quotes fields where needed. Names, outcome titles and summaries also go through
 * guardedField, so a spreadsheet reads them as text. With no sessions the result is the header
 * line alone.
 */
#include "evidence_csv.h"

#include "calendar_names.h"
#include "sast_time.h"
#include "stored_text.h"

#include <QStringList>

namespace {

QString sastDate(const Instant &instant)
{
    // The day of the month in two digits: Tue, 06 Jan 2026.
    const Sast::Wall wall = Sast::wallOf(instant);
    return CalendarNames::shortWeekday(wall.weekday) + QLatin1String(", ")
        + QString::number(wall.date.day()).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ')
        + CalendarNames::shortMonth(wall.date.month()) + QLatin1Char(' ')
        + QString::number(wall.date.year());
}

QString sastTime(const Instant &instant)
{
    return Sast::wallOf(instant).time.toString();
}

QString sastDateTime(const Instant &instant)
{
    return sastDate(instant) + QLatin1Char(' ') + sastTime(instant);
}

// Quotes only when the value holds a quote, comma or line break, doubling inner quotes: say "hi"
// becomes "say ""hi""".
QString csvField(const QString &value)
{
    const bool needsQuotes = value.contains(QLatin1Char('"')) || value.contains(QLatin1Char(','))
        || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!needsQuotes) return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A value a spreadsheet could take for a formula is made plain text first; what a field
// would not store (a text saved by another client may hold it) is left out before.
QString guardedField(const QString &stored)
{
    // Cleaning comes first because the test below looks at the first character that will really be
    // written.
    const QString value = storedText(stored, TextLines::multiple);
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The apostrophe goes on before quoting so that it lands inside the quotes: =A1,B1 becomes
    // "'=A1,B1".
    if (!value.isEmpty() && formulaStarts.contains(value.front()))
        return csvField(QLatin1Char('\'') + value);
    return csvField(value);
}

QString line(const EvidenceSession &session)
{
    QStringList titles;
    if (session.log)
        for (const LoggedOutcome &outcome : session.log->outcomes)
            titles.append(outcome.title);

    QStringList fields;
    // The nine fields must keep the header's order. The date always contains a comma, so it always
    // comes out quoted. Without a log, outcomes, summary and both signature fields stay empty but
    // keep their places.
    fields << csvField(sastDate(session.scheduledAt))
           << csvField(
                  sastTime(session.scheduledAt) + QLatin1String(" to ") + sastTime(session.endsAt))
           << guardedField(session.mentorName) << guardedField(dbValue(session.status))
           << QString::number(session.minutes) << guardedField(titles.join(QLatin1String("; ")))
           << guardedField(session.log ? session.log->summary : QString())
           << (session.log ? csvField(sastDateTime(session.log->mentorSignedAt)) : QString())
           << (session.log && session.log->menteeConfirmedAt
                      ? csvField(sastDateTime(*session.log->menteeConfirmedAt))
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
    for (const EvidenceSession &session : evidence.sessions)
        out += line(session) + lineEnd;
    return out;
}

/*
 * Converts report records into rows of ready-made display text, so the models that show them can
 * hand the fields on without formatting. Each static of() copies or composes what a row needs, and
 * phrases such as the time since the last session are measured against the Clock passed in. Cards
 * stand alone, but the weekly meters depend on one another: each bar is scaled by the busiest week
 * in the same list.
 */
#include "screens/admin/engagement_lists.h"

#include "enum_table.h"
#include "format/analytics_texts.h"
#include "format/display_texts.h"
#include "format/formatters.h"

#include <algorithm>

namespace {

const QString kNoneYet = QStringLiteral("none yet");

} // namespace

QList<WeekMeter> WeekMeter::of(const QList<WeeklyActivity> &weeks)
{
    // A first pass finds the maximum, since the fractions need it before any meter is built.
    // Completed counts of 2, 4 and 1 give 0.5, 1 and 0.25.
    qint64 busiest = 0;
    for (const WeeklyActivity &week : weeks)
        busiest = std::max(busiest, week.completed);
    QList<WeekMeter> meters;
    for (const WeeklyActivity &week : weeks) {
        WeekMeter meter;
        meter.key = week.weekStart.toIso();
        // The week's first day as the report gives it, without a shift into SAST.
        meter.label
            = QStringLiteral("Week of ") + Sast::calendarDayMonth(week.weekStart.dateAtOffset(0));
        meter.value = QString::number(week.completed);
        if (week.noShow > 0)
            meter.value
                += QStringLiteral(" (") + QString::number(week.noShow) + QStringLiteral(" missed)");
        // With no completed session in any week, busiest stays 0 and the check avoids a division
        // by zero.
        meter.fraction = busiest > 0 ? double(week.completed) / double(busiest) : 0;
        meters.append(meter);
    }
    return meters;
}

QString StaleRequestCard::waitTextOf(qint64 hours)
{
    // Integer division drops the remainder: 71 hours shows as "2 days" and 72 as "3 days".
    // Starting at 48 keeps the count at two or more, so the plural fits.
    if (hours >= 48) return QString::number(hours / 24) + QStringLiteral(" days");
    return QString::number(hours) + QStringLiteral(" h");
}

StaleRequestCard StaleRequestCard::of(const StaleRequest &request)
{
    StaleRequestCard card;
    // The mentee's id alone would repeat if one mentee had several requests waiting, so the
    // request time is part of the key.
    card.key = request.mentee.id + QLatin1Char('@') + request.requestedAt.toIso();
    card.menteeId = request.mentee.id;
    card.menteeName = request.mentee.name;
    card.waitText = waitTextOf(request.waitingHours);
    card.askedLine = QStringLiteral("Asked ") + request.mentor.name + QStringLiteral(" on ")
        + Sast::dateWithYear(request.requestedAt);
    card.note = request.note.value_or(QString());
    card.label = request.mentee.name + QStringLiteral(" asked ") + request.mentor.name
        + QStringLiteral(", waiting ") + card.waitText;
    return card;
}

DriftingMenteeCard DriftingMenteeCard::of(const DriftingMentee &mentee, const Clock &clock)
{
    DriftingMenteeCard card;
    card.person = PersonItem(mentee.mentee);
    card.lastLine
        = QStringLiteral("Last session: ") + agoText(mentee.lastCompletedAt, kNoneYet, clock);
    QStringList texts;
    for (const AttentionReason reason : mentee.reasons) {
        // The enum names and the readable texts are collected side by side, in the order the
        // report gives the reasons; the texts end up in the label.
        card.reasons << enumName(reason);
        texts << attentionText(reason);
    }
    card.label = mentee.mentee.name + QStringLiteral(", ") + texts.join(QStringLiteral(", "));
    return card;
}

MentorEngagementCard MentorEngagementCard::of(const MentorEngagement &mentor, const Clock &clock)
{
    MentorEngagementCard card;
    card.id = mentor.id;
    card.name = mentor.name;
    const QString completed
        = plural(mentor.completed, QStringLiteral("session")) + QStringLiteral(" completed");
    card.countsLine
        = plural(mentor.mentees, QStringLiteral("mentee")) + QStringLiteral(" · ") + completed;
    if (mentor.waitingTooLong > 0)
        card.waitingPill
            = QString::number(mentor.waitingTooLong) + QStringLiteral(" waiting 48 h+");
    if (mentor.noShow > 0)
        card.missedPill = QString::number(mentor.noShow) + QStringLiteral(" missed");
    // Requests that wait too long already say there is something pending.
    if (mentor.pending > 0 && mentor.waitingTooLong == 0)
        card.pendingPill = QString::number(mentor.pending) + QStringLiteral(" pending");
    // True just when all three counts are zero. With pending 3, waitingTooLong 2 and noShow 0, the
    // waiting pill appears alone and this is false.
    card.upToDate = mentor.waitingTooLong == 0 && mentor.noShow == 0 && mentor.pending == 0;
    card.lastLine
        = QStringLiteral("Last session ") + agoText(mentor.lastCompletedAt, kNoneYet, clock);
    // The rating is optional; without one the line ends after the session time. One decimal is
    // kept, so 4 reads "4.0".
    if (mentor.averageRating)
        card.lastLine
            += QStringLiteral(" · rated ") + QString::number(*mentor.averageRating, 'f', 1);
    card.label = mentor.name + QStringLiteral(", ") + completed + QStringLiteral(", ")
        + QString::number(mentor.noShow) + QStringLiteral(" missed");
    return card;
}

/*
 * Turns the JSON of report replies into typed records, and writes one of them, AtRiskMentee, back
 * out. The readers for whole replies take out the nested objects and pass most of them to smaller
 * readers, while arrays of records go through listOf. Numbers are stored as sent: totals, rates
 * and list lengths are neither recomputed nor compared with one another. Optional readers keep an
 * absent value apart from zero, which matters for rates, ratings and times. No exception is caught
 * here, so one raised by a nested element abandons the whole record being built.
 */
#include "models_reports.h"

#include "json_read.h"

#include <QJsonArray>

namespace {

// Attention reasons the app does not know yet are dropped, so a backend can add one
// without breaking older clients; order and repeats are kept as sent.
QList<AttentionReason> attentionReasons(const QJsonObject &map)
{
    // Two known texts with an unknown one between them give a list of two. When all the texts are
    // unknown the list is empty, and callers cannot tell that from a mentee sent without reasons.
    QList<AttentionReason> out;
    for (const QString &text : json::texts(map, QStringLiteral("reasons")))
        if (const auto reason = tryParseEnum<AttentionReason>(text)) out.append(*reason);
    return out;
}

// Unlike attentionReasons, this skips no text: parseEnum has to yield a reason for each one, so
// the result is as long as the array sent. A new at-risk reason therefore has to be added to
// AtRiskReason before a backend sends it.
QList<AtRiskReason> atRiskReasons(const QJsonObject &map)
{
    QList<AtRiskReason> out;
    for (const QString &text : json::texts(map, QStringLiteral("reasons")))
        out.append(parseEnum<AtRiskReason>(text));
    return out;
}

// Works for a record type with a static fromJson that takes a QJsonObject. Elements keep their
// order, and an exception from one of them discards those already read, so a caller gets the full
// list or none.
template<typename T> QList<T> listOf(const QJsonObject &map, const QString &key)
{
    QList<T> out;
    for (const QJsonObject &element : json::objects(map, key))
        out.append(T::fromJson(element));
    return out;
}

} // namespace

// A bare calendar date becomes midnight UTC of that day. A value that already ends in a time, such
// as "T10:00:00Z", would end in "T10:00:00ZT00:00:00Z" and so no longer have the form of an
// instant.
WeeklyActivity WeeklyActivity::fromJson(const QJsonObject &map)
{
    WeeklyActivity w;
    // Appending the time of day makes anything but a bare calendar date unparsable.
    w.weekStart = Instant::parse(
        json::text(map, QStringLiteral("week_start")) + QStringLiteral("T00:00:00Z"));
    w.completed = json::number(map, QStringLiteral("completed"));
    w.noShow = json::number(map, QStringLiteral("no_show"));
    return w;
}

MentorEngagement MentorEngagement::fromJson(const QJsonObject &map)
{
    MentorEngagement m;
    m.id = json::text(map, QStringLiteral("id"));
    m.name = json::text(map, QStringLiteral("name"));
    m.mentees = json::number(map, QStringLiteral("mentees"));
    m.completed = json::number(map, QStringLiteral("completed"));
    m.noShow = json::number(map, QStringLiteral("no_show"));
    m.pending = json::number(map, QStringLiteral("pending"));
    m.waitingTooLong = json::number(map, QStringLiteral("waiting_too_long"));
    m.lastCompletedAt = json::optInstant(map, QStringLiteral("last_completed_at"));
    m.averageRating = json::optReal(map, QStringLiteral("average_rating"));
    return m;
}

DriftingMentee DriftingMentee::fromJson(const QJsonObject &map)
{
    DriftingMentee d;
    d.mentee.id = json::text(map, QStringLiteral("id"));
    d.mentee.name = json::text(map, QStringLiteral("name"));
    d.mentee.photoUrl = json::optText(map, QStringLiteral("photo_url"));
    d.lastCompletedAt = json::optInstant(map, QStringLiteral("last_completed_at"));
    d.reasons = attentionReasons(map);
    return d;
}

StaleRequest StaleRequest::fromJson(const QJsonObject &map)
{
    StaleRequest s;
    s.requestedAt = json::instant(map, QStringLiteral("requested_at"));
    s.note = json::optText(map, QStringLiteral("note"));
    // One flat map describes two people, so the prefixes mentee_ and mentor_ tell them apart;
    // mixing them up would still compile and run.
    s.mentee.id = json::text(map, QStringLiteral("mentee_id"));
    s.mentee.name = json::text(map, QStringLiteral("mentee_name"));
    s.mentor.id = json::text(map, QStringLiteral("mentor_id"));
    s.mentor.name = json::text(map, QStringLiteral("mentor_name"));
    s.waitingHours = json::number(map, QStringLiteral("waiting_hours"));
    return s;
}

NorthStar NorthStar::fromJson(const QJsonObject &map)
{
    NorthStar n;
    n.target = json::number(map, QStringLiteral("target"));
    n.windowDays = json::number(map, QStringLiteral("window_days"));
    n.completedInWindow = json::number(map, QStringLiteral("completed_in_window"));
    return n;
}

AttendanceStats AttendanceStats::fromJson(const QJsonObject &map)
{
    AttendanceStats a;
    a.held = json::number(map, QStringLiteral("held"));
    a.attended = json::number(map, QStringLiteral("attended"));
    a.missed = json::number(map, QStringLiteral("missed"));
    // An empty rate and a rate of 0 mean different things: with held at 0 there is nothing to
    // divide by, while 4 held and 4 missed is a real 0 percent.
    a.rate = json::optNumber(map, QStringLiteral("rate"));
    a.tracked = json::number(map, QStringLiteral("tracked"));
    a.menteeAbsent = json::number(map, QStringLiteral("mentee_absent"));
    a.mentorAbsent = json::number(map, QStringLiteral("mentor_absent"));
    a.minutes = json::number(map, QStringLiteral("minutes"));
    return a;
}

PlatformEngagement PlatformEngagement::fromJson(const QJsonObject &reply)
{
    PlatformEngagement p;
    p.attendance = AttendanceStats::fromJson(json::object(reply, QStringLiteral("attendance")));

    // The platform report's goal carries pair counts, not one person's sessions in the window.
    const QJsonObject northStar = json::object(reply, QStringLiteral("north_star"));
    p.northStar.target = json::number(northStar, QStringLiteral("target"));
    p.northStar.windowDays = json::number(northStar, QStringLiteral("window_days"));
    p.northStar.completedInWindow = 0;
    // NorthStar has no field for pairs, so these two counts go on the report itself. If 7 of 10
    // pairs met the goal, pairs is 10 and pairsMet is 7; no share is worked out.
    p.pairs = json::number(northStar, QStringLiteral("pairs"));
    p.pairsMet = json::number(northStar, QStringLiteral("pairs_met"));

    const QJsonObject help = json::object(reply, QStringLiteral("help"));
    p.waitingRequests = json::number(help, QStringLiteral("waiting"));
    p.waitingTooLong = json::number(help, QStringLiteral("waiting_too_long"));
    p.staleRequests = listOf<StaleRequest>(help, QStringLiteral("stale"));

    const QJsonObject mentees = json::object(reply, QStringLiteral("mentees"));
    p.activeMentees = json::number(mentees, QStringLiteral("active"));
    // The count and the list below come from separate keys and are not checked against each other,
    // so the total is driftingCount, not the length of driftingMentees.
    p.driftingCount = json::number(mentees, QStringLiteral("drifting"));
    p.driftingMentees = listOf<DriftingMentee>(mentees, QStringLiteral("list"));

    p.mentors = listOf<MentorEngagement>(reply, QStringLiteral("mentors"));
    p.weekly = listOf<WeeklyActivity>(reply, QStringLiteral("weekly"));
    return p;
}

MentorAnalyticsSummary MentorAnalyticsSummary::fromJson(const QJsonObject &map)
{
    MentorAnalyticsSummary s;
    s.mentees = json::number(map, QStringLiteral("mentees"));
    // This is the number in the reply, not a recount of the mentees listed beside it. It can
    // differ from the number of entries for which needsAttention() is true, because
    // attentionReasons drops reasons it does not know.
    s.needingAttention = json::number(map, QStringLiteral("needing_attention"));
    s.completed = json::number(map, QStringLiteral("completed"));
    s.noShow = json::number(map, QStringLiteral("no_show"));
    s.attendanceRate = json::optNumber(map, QStringLiteral("attendance_rate"));
    s.minutes = json::number(map, QStringLiteral("minutes"));
    s.pendingRequests = json::number(map, QStringLiteral("pending_requests"));
    s.waitingTooLong = json::number(map, QStringLiteral("waiting_too_long"));
    s.northStarMet = json::number(map, QStringLiteral("north_star_met"));
    s.northStarTarget = json::number(map, QStringLiteral("north_star_target"));
    s.averageRating = json::optReal(map, QStringLiteral("average_rating"));
    s.ratingCount = json::number(map, QStringLiteral("rating_count"));
    return s;
}

MentorMenteeStat MentorMenteeStat::fromJson(const QJsonObject &map)
{
    MentorMenteeStat m;
    m.mentee.id = json::text(map, QStringLiteral("id"));
    m.mentee.name = json::text(map, QStringLiteral("name"));
    m.mentee.photoUrl = json::optText(map, QStringLiteral("photo_url"));
    m.mentee.institution = json::optText(map, QStringLiteral("institution"));
    m.completed = json::number(map, QStringLiteral("completed"));
    m.attendanceRate = json::optNumber(map, QStringLiteral("attendance_rate"));
    m.lastCompletedAt = json::optInstant(map, QStringLiteral("last_completed_at"));
    m.nextAt = json::optInstant(map, QStringLiteral("next_at"));
    m.inWindow = json::number(map, QStringLiteral("in_window"));
    m.lastNote = json::optText(map, QStringLiteral("last_note"));
    m.cohortId = json::optText(map, QStringLiteral("cohort_id"));
    // needsAttention() goes by this list after filtering, so a mentee whose reasons are all
    // unknown to the app is not flagged. Changing what attentionReasons keeps changes that answer
    // as well.
    m.reasons = attentionReasons(map);
    return m;
}

MentorAnalytics MentorAnalytics::fromJson(const QJsonObject &reply)
{
    MentorAnalytics a;
    a.summary = MentorAnalyticsSummary::fromJson(json::object(reply, QStringLiteral("summary")));
    a.mentees = listOf<MentorMenteeStat>(reply, QStringLiteral("mentees"));
    return a;
}

MenteeSessionCounts MenteeSessionCounts::fromJson(const QJsonObject &map)
{
    MenteeSessionCounts s;
    s.completed = json::number(map, QStringLiteral("completed"));
    s.cancelled = json::number(map, QStringLiteral("cancelled"));
    s.minutes = json::number(map, QStringLiteral("minutes"));
    s.firstAt = json::optInstant(map, QStringLiteral("first_at"));
    s.lastCompletedAt = json::optInstant(map, QStringLiteral("last_completed_at"));
    s.nextAt = json::optInstant(map, QStringLiteral("next_at"));
    return s;
}

ChatActivity ChatActivity::fromJson(const QJsonObject &map)
{
    ChatActivity c;
    c.menteeMessages = json::number(map, QStringLiteral("mentee_messages"));
    c.mentorMessages = json::number(map, QStringLiteral("mentor_messages"));
    c.lastMenteeMessageAt = json::optInstant(map, QStringLiteral("last_mentee_message_at"));
    return c;
}

HelpRequest HelpRequest::fromJson(const QJsonObject &map)
{
    HelpRequest h;
    h.sessionId = json::text(map, QStringLiteral("session_id"));
    h.requestedAt = json::instant(map, QStringLiteral("requested_at"));
    h.note = json::optText(map, QStringLiteral("note"));
    h.status = json::enumValue<SessionStatus>(map, QStringLiteral("status"));
    h.scheduledAt = json::optInstant(map, QStringLiteral("scheduled_at"));
    h.mentorName = json::optText(map, QStringLiteral("mentor_name"));
    // Optional here, though StaleRequest reads the same key as a plain count: a request that is no
    // longer waiting has no figure, which must not be shown as 0 hours.
    h.waitingHours = json::optNumber(map, QStringLiteral("waiting_hours"));
    return h;
}

MenteeHelp MenteeHelp::fromJson(const QJsonObject &map)
{
    MenteeHelp h;
    h.requests = json::number(map, QStringLiteral("requests"));
    h.waiting = json::number(map, QStringLiteral("waiting"));
    h.recent = listOf<HelpRequest>(map, QStringLiteral("recent"));
    return h;
}

CohortProgress CohortProgress::fromJson(const QJsonObject &map)
{
    CohortProgress c;
    c.id = json::text(map, QStringLiteral("id"));
    c.name = json::text(map, QStringLiteral("name"));
    // The total and the covered count are passed on without forming a percentage. The total can be
    // 0, so code that divides by it has to check first.
    c.outcomesTotal = json::number(map, QStringLiteral("outcomes_total"));
    c.outcomesCovered = json::number(map, QStringLiteral("outcomes_covered"));
    c.logsConfirmed = json::number(map, QStringLiteral("logs_confirmed"));
    c.logsUnconfirmed = json::number(map, QStringLiteral("logs_unconfirmed"));
    c.unloggedSessions = json::number(map, QStringLiteral("unlogged_sessions"));
    return c;
}

MenteeProgress MenteeProgress::fromJson(const QJsonObject &reply)
{
    // The comparison is made on QJsonValue, so a missing scope, a number or "Platform" with a
    // capital gives false and raises no error.
    MenteeProgress p;
    // Only the exact text counts as the platform-wide view; anything else is the narrower one.
    p.platformScope
        = reply.value(QStringLiteral("scope")) == QJsonValue(QStringLiteral("platform"));
    p.mentee = PersonSummary::fromRow(json::object(reply, QStringLiteral("mentee")));
    p.reasons = attentionReasons(reply);
    p.sessions = MenteeSessionCounts::fromJson(json::object(reply, QStringLiteral("sessions")));
    p.attendance = AttendanceStats::fromJson(json::object(reply, QStringLiteral("attendance")));
    p.northStar = NorthStar::fromJson(json::object(reply, QStringLiteral("north_star")));
    p.chat = ChatActivity::fromJson(json::object(reply, QStringLiteral("chat")));
    p.lastActiveAt = json::optInstant(reply, QStringLiteral("last_active_at"));
    p.help = MenteeHelp::fromJson(json::object(reply, QStringLiteral("help")));
    p.cohorts = listOf<CohortProgress>(reply, QStringLiteral("cohorts"));
    return p;
}

AtRiskMentee AtRiskMentee::fromJson(const QJsonObject &map)
{
    AtRiskMentee a;
    a.id = json::text(map, QStringLiteral("id"));
    a.name = json::text(map, QStringLiteral("name"));
    a.photoUrl = json::optText(map, QStringLiteral("photo_url"));
    a.mentorName = json::optText(map, QStringLiteral("mentor_name"));
    a.joinedAt = json::instant(map, QStringLiteral("joined_at"));
    a.lastSessionAt = json::optInstant(map, QStringLiteral("last_session_at"));
    a.lastConfirmedLogAt = json::optInstant(map, QStringLiteral("last_confirmed_log_at"));
    a.reasons = atRiskReasons(map);
    return a;
}

// Uses the same eight keys as fromJson, so a key renamed in one of them has to be renamed in the
// other for written records to be readable.
OrderedJsonObject AtRiskMentee::toJson() const
{
    // Reasons are turned back into texts, since fromJson reads them as an array of texts; a record
    // without reasons gives an empty array.
    QJsonArray reasonTexts;
    for (const AtRiskReason reason : reasons)
        reasonTexts.append(dbValue(reason));

    // insert() returns the object itself, which allows the chain, and the order of the calls is
    // the order of the keys in the text. Empty optionals still get their key, so the set of keys
    // does not vary between records.
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("photo_url"), json::orNull(photoUrl))
        .insert(QStringLiteral("mentor_name"), json::orNull(mentorName))
        .insert(QStringLiteral("joined_at"), joinedAt.toIso())
        .insert(QStringLiteral("last_session_at"), iso::isoValue(lastSessionAt))
        .insert(QStringLiteral("last_confirmed_log_at"), iso::isoValue(lastConfirmedLogAt))
        .insert(QStringLiteral("reasons"), reasonTexts);
    return out;
}

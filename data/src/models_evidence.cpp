/*
 * Turns a mentee's evidence reply into typed values and writes those values back as ordered JSON.
 * MenteeEvidence is the root: its fromJson hands each nested object or list entry to the reader of
 * that part, and toJson walks the same tree outwards. No reader catches a FormatError, so one bad
 * field anywhere ends the whole parse and the caller gets no partial evidence. Writing is narrower
 * than reading: people and the outcomes inside a record are written in a short form, so a value
 * read back from the output can differ from the one written.
 */
#include "models_evidence.h"

#include "json_read.h"

namespace {

// Shared by the mentee and the mentors, so that both have the same shape. The photo, job title,
// company and institution that a PersonSummary can hold are lost here.
OrderedJsonObject idAndName(const QString &id, const QString &name)
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), id).insert(QStringLiteral("name"), name);
    return out;
}

} // namespace

// The two dates go through the optional reader, so a programme without a start or an end is
// accepted and its field stays empty.
EvidenceCohort EvidenceCohort::fromJson(const QJsonObject &map)
{
    EvidenceCohort c;
    c.id = json::text(map, QStringLiteral("id"));
    c.name = json::text(map, QStringLiteral("name"));
    c.startDate = json::optDate(map, QStringLiteral("start_date"));
    c.endDate = json::optDate(map, QStringLiteral("end_date"));
    c.orgName = json::text(map, QStringLiteral("org_name"));
    return c;
}

// Both date keys are written even when the date is empty, so the object has the same five keys for
// every programme.
OrderedJsonObject EvidenceCohort::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("start_date"), iso::dateIsoValue(startDate))
        .insert(QStringLiteral("end_date"), iso::dateIsoValue(endDate))
        .insert(QStringLiteral("org_name"), orgName);
    return out;
}

// The four counts are required although the fields start at 0: a count left out of the reply is an
// error and does not pass for a real zero. They are taken as given, not recounted from the
// sessions.
EvidenceTotals EvidenceTotals::fromJson(const QJsonObject &map)
{
    EvidenceTotals t;
    t.completedSessions = json::requiredNumber(map, QStringLiteral("completed_sessions"));
    t.loggedSessions = json::requiredNumber(map, QStringLiteral("logged_sessions"));
    t.confirmedSessions = json::requiredNumber(map, QStringLiteral("confirmed_sessions"));
    t.completedMinutes = json::requiredNumber(map, QStringLiteral("completed_minutes"));
    return t;
}

OrderedJsonObject EvidenceTotals::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("completed_sessions"), completedSessions)
        .insert(QStringLiteral("logged_sessions"), loggedSessions)
        .insert(QStringLiteral("confirmed_sessions"), confirmedSessions)
        .insert(QStringLiteral("completed_minutes"), completedMinutes);
    return out;
}

EvidenceOutcome EvidenceOutcome::fromJson(const QJsonObject &map)
{
    EvidenceOutcome o;
    o.id = json::text(map, QStringLiteral("id"));
    o.title = json::text(map, QStringLiteral("title"));
    // Position and active state have fallbacks (0 and true), while the count below has none, so an
    // outcome nobody confirmed must say 0 itself.
    o.position = json::number(map, QStringLiteral("position"), 0);
    o.isActive = json::optBoolean(map, QStringLiteral("is_active"), true);
    o.confirmedSessions = json::requiredNumber(map, QStringLiteral("confirmed_sessions"));
    return o;
}

OrderedJsonObject EvidenceOutcome::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("title"), title)
        .insert(QStringLiteral("position"), position)
        .insert(QStringLiteral("is_active"), isActive)
        .insert(QStringLiteral("confirmed_sessions"), confirmedSessions);
    return out;
}

// The mentor's signature time is required and the mentee's confirmation is not, so a record exists
// from the signature on and may wait for its confirmation.
EvidenceLog EvidenceLog::fromJson(const QJsonObject &map)
{
    EvidenceLog l;
    l.summary = json::text(map, QStringLiteral("summary"));
    l.mentorSignedAt = json::instant(map, QStringLiteral("mentor_signed_at"));
    l.menteeConfirmedAt = json::optInstant(map, QStringLiteral("mentee_confirmed_at"));
    for (const QJsonObject &outcome : json::objects(map, QStringLiteral("outcomes")))
        l.outcomes.append(LoggedOutcome::fromJson(outcome));
    return l;
}

OrderedJsonObject EvidenceLog::toJson() const
{
    OrderedJsonList outcomeList;
    // Each entry is built by hand because LoggedOutcome::toJson would add position and is_active.
    // An outcome read with position 3 and is_active false leaves here as id and title, and reading
    // that again gives position 0 and active.
    for (const LoggedOutcome &outcome : outcomes) {
        OrderedJsonObject entry;
        entry.insert(QStringLiteral("id"), outcome.id)
            .insert(QStringLiteral("title"), outcome.title);
        outcomeList.append(entry);
    }
    OrderedJsonObject out;
    out.insert(QStringLiteral("summary"), summary)
        .insert(QStringLiteral("mentor_signed_at"), mentorSignedAt.toIso())
        .insert(QStringLiteral("mentee_confirmed_at"), iso::isoValue(menteeConfirmedAt))
        .insert(QStringLiteral("outcomes"), outcomeList);
    return out;
}

// Start and planned end are both required here, whereas a Session may lack a start and works out
// its end from the duration. The planned end comes from the reply and is not checked against the
// minutes.
EvidenceSession EvidenceSession::fromJson(const QJsonObject &map)
{
    EvidenceSession s;
    s.id = json::text(map, QStringLiteral("id"));
    s.status = json::enumValue<SessionStatus>(map, QStringLiteral("status"));
    s.scheduledAt = json::instant(map, QStringLiteral("scheduled_at"));
    s.endsAt = json::instant(map, QStringLiteral("ends_at"));
    s.endedAt = json::optInstant(map, QStringLiteral("ended_at"));
    s.minutes = json::requiredNumber(map, QStringLiteral("minutes"));
    s.mentorName = json::text(map, QStringLiteral("mentor_name"));
    // Without a record the field stays empty. A record that is present must parse completely,
    // since an error inside it fails the session too.
    if (const auto log = json::optObject(map, QStringLiteral("log")))
        s.log = EvidenceLog::fromJson(*log);
    return s;
}

OrderedJsonObject EvidenceSession::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("status"), dbValue(status))
        .insert(QStringLiteral("scheduled_at"), scheduledAt.toIso())
        .insert(QStringLiteral("ends_at"), endsAt.toIso())
        .insert(QStringLiteral("ended_at"), iso::isoValue(endedAt))
        .insert(QStringLiteral("minutes"), minutes)
        .insert(QStringLiteral("mentor_name"), mentorName);
    // The key is written in both cases, with an explicit null for a session without a record, so
    // that a reader of the output can rely on finding it.
    if (log)
        out.insert(QStringLiteral("log"), log->toJson());
    else
        out.insert(QStringLiteral("log"), QJsonValue(QJsonValue::Null));
    return out;
}

// The parts are collected in a local value that is returned only after the last list has been
// read.
MenteeEvidence MenteeEvidence::fromJson(const QJsonObject &reply)
{
    MenteeEvidence e;
    e.generatedAt = json::instant(reply, QStringLiteral("generated_at"));
    e.cohort = EvidenceCohort::fromJson(json::object(reply, QStringLiteral("cohort")));
    e.mentee = PersonSummary::fromRow(json::object(reply, QStringLiteral("mentee")));
    for (const QJsonObject &mentor : json::objects(reply, QStringLiteral("mentors")))
        e.mentors.append(PersonSummary::fromRow(mentor));
    e.totals = EvidenceTotals::fromJson(json::object(reply, QStringLiteral("totals")));
    // These outcomes carry a confirmed count and are a different type from the ones inside a
    // session's record, which have none.
    for (const QJsonObject &outcome : json::objects(reply, QStringLiteral("outcomes")))
        e.outcomes.append(EvidenceOutcome::fromJson(outcome));
    for (const QJsonObject &session : json::objects(reply, QStringLiteral("sessions")))
        e.sessions.append(EvidenceSession::fromJson(session));
    return e;
}

OrderedJsonObject MenteeEvidence::toJson() const
{
    // The three lists are built first because the chain below inserts finished values. An empty
    // list is still written under its key.
    OrderedJsonList mentorList;
    for (const PersonSummary &mentor : mentors)
        mentorList.append(idAndName(mentor.id, mentor.name));
    OrderedJsonList outcomeList;
    for (const EvidenceOutcome &outcome : outcomes)
        outcomeList.append(outcome.toJson());
    OrderedJsonList sessionList;
    for (const EvidenceSession &session : sessions)
        sessionList.append(session.toJson());
    OrderedJsonObject out;
    out.insert(QStringLiteral("generated_at"), generatedAt.toIso())
        .insert(QStringLiteral("cohort"), cohort.toJson())
        .insert(QStringLiteral("mentee"), idAndName(mentee.id, mentee.name))
        .insert(QStringLiteral("mentors"), mentorList)
        .insert(QStringLiteral("totals"), totals.toJson())
        .insert(QStringLiteral("outcomes"), outcomeList)
        .insert(QStringLiteral("sessions"), sessionList);
    return out;
}

/*
 * Reads organisations, programmes, memberships, session records, audit entries and CSV import
 * results from JSON, and writes outcomes and session records back. Each reader fills a local value
 * and returns it at the end, so an error thrown on the way leaves the caller with nothing half
 * filled. Several readers also check keys that they do not keep, which makes a malformed reply
 * fail even where the value is unused. Larger replies are composed from smaller readers:
 * OrgOverview uses Organisation and Cohort, SessionLog uses LoggedOutcome, and CsvImportResult
 * uses CsvRowResult. The copyWith methods lay a patch over a copy and leave the original as it
 * was.
 */
#include "models_programme.h"

#include "json_read.h"

#include <algorithm>

// Looks keys up by name and ignores others, which lets OrgOverview::fromJson pass its whole reply
// here with the admins, cohorts and stats still in it.
Organisation Organisation::fromRow(const QJsonObject &row)
{
    Organisation o;
    o.id = json::text(row, QStringLiteral("id"));
    o.name = json::text(row, QStringLiteral("name"));
    o.slug = json::text(row, QStringLiteral("slug"));
    o.contactEmail = json::text(row, QStringLiteral("contact_email"));
    o.isActive = json::optBoolean(row, QStringLiteral("is_active"), true);
    // These four calls keep no result and are made for the check alone. Removing one would change
    // which rows are accepted, not what an Organisation holds.
    json::checkOptText(row, QStringLiteral("logo_url"));
    json::checkOptText(row, QStringLiteral("created_by"));
    json::checkOptInstant(row, QStringLiteral("created_at"));
    json::checkOptInstant(row, QStringLiteral("updated_at"));
    return o;
}

// The row's own id must be present but is dropped, as is the granter; the value is identified by
// its organisation and user.
OrgAdmin OrgAdmin::fromRow(const QJsonObject &row)
{
    (void)json::text(row, QStringLiteral("id"));
    json::checkOptText(row, QStringLiteral("granted_by"));
    OrgAdmin a;
    a.orgId = json::text(row, QStringLiteral("org_id"));
    a.userId = json::text(row, QStringLiteral("user_id"));
    a.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    return a;
}

// The organisation id is required here, so a caller whose data lacks it must add it first, as
// OrgOverview::fromJson does.
Cohort Cohort::fromRow(const QJsonObject &row)
{
    Cohort c;
    c.id = json::text(row, QStringLiteral("id"));
    c.orgId = json::text(row, QStringLiteral("org_id"));
    c.name = json::text(row, QStringLiteral("name"));
    c.description = json::optText(row, QStringLiteral("description"));
    c.startDate = json::optDate(row, QStringLiteral("start_date"));
    c.endDate = json::optDate(row, QStringLiteral("end_date"));
    c.isActive = json::optBoolean(row, QStringLiteral("is_active"), true);
    c.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    json::checkOptText(row, QStringLiteral("created_by"));
    json::checkOptInstant(row, QStringLiteral("updated_at"));
    return c;
}

// The reply is an organisation row with its admins, cohorts and stats added at the same level, so
// one object feeds several readers.
OrgOverview OrgOverview::fromJson(const QJsonObject &reply)
{
    OrgOverview o;
    const QJsonObject stats = json::object(reply, QStringLiteral("stats"));
    // Must come before the cohort loop, which copies the organisation's id into each entry.
    o.organisation = Organisation::fromRow(reply);
    for (const QJsonObject &entry : json::objects(reply, QStringLiteral("admins"))) {
        OrgAdminSummary admin;
        admin.id = json::text(entry, QStringLiteral("id"));
        admin.name = json::text(entry, QStringLiteral("name"));
        admin.photoUrl = json::optText(entry, QStringLiteral("photo_url"));
        admin.role = json::enumValue<UserRole>(entry, QStringLiteral("role"));
        o.admins.append(admin);
    }
    // The entry is taken by value because it is changed before it is read. The insert also
    // replaces an owner the entry already has: under organisation "a", an entry that names "b"
    // becomes a cohort of "a".
    for (QJsonObject entry : json::objects(reply, QStringLiteral("cohorts"))) {
        // The reply nests its cohorts under the organisation and may leave out their owner.
        entry.insert(QStringLiteral("org_id"), o.organisation.id);
        CohortSummary summary;
        // Cohort::fromRow passes over the two counts, so they are read separately from the same
        // entry.
        summary.cohort = Cohort::fromRow(entry);
        summary.memberCount = json::requiredNumber(entry, QStringLiteral("member_count"));
        summary.assignmentCount = json::requiredNumber(entry, QStringLiteral("assignment_count"));
        o.cohorts.append(summary);
    }
    o.stats.totalSessions = json::requiredNumber(stats, QStringLiteral("total_sessions"));
    o.stats.completedSessions = json::requiredNumber(stats, QStringLiteral("completed_sessions"));
    o.stats.mentorCount = json::requiredNumber(stats, QStringLiteral("mentor_count"));
    o.stats.menteeCount = json::requiredNumber(stats, QStringLiteral("mentee_count"));
    return o;
}

CohortMember CohortMember::fromRow(const QJsonObject &row)
{
    CohortMember m;
    m.id = json::text(row, QStringLiteral("id"));
    m.cohortId = json::text(row, QStringLiteral("cohort_id"));
    m.profileId = json::text(row, QStringLiteral("profile_id"));
    m.memberRole = json::enumValue<CohortRole>(row, QStringLiteral("member_role"));
    // An absent limit stays absent, so a caller can tell it from a limit of 0.
    m.maxMentees = json::optInteger(row, QStringLiteral("max_mentees"));
    m.addedAt = json::optInstant(row, QStringLiteral("added_at"));
    json::checkOptText(row, QStringLiteral("added_by"));
    return m;
}

// An assignment names each side twice, by membership and by person. All four ids are required, and
// nothing here checks that the pairs belong together.
CohortAssignment CohortAssignment::fromRow(const QJsonObject &row)
{
    CohortAssignment a;
    a.id = json::text(row, QStringLiteral("id"));
    a.cohortId = json::text(row, QStringLiteral("cohort_id"));
    a.mentorMemberId = json::text(row, QStringLiteral("mentor_member_id"));
    a.menteeMemberId = json::text(row, QStringLiteral("mentee_member_id"));
    a.mentorId = json::text(row, QStringLiteral("mentor_id"));
    a.menteeId = json::text(row, QStringLiteral("mentee_id"));
    a.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    json::checkOptText(row, QStringLiteral("assigned_by"));
    return a;
}

CohortStats CohortStats::fromJson(const QJsonObject &reply)
{
    CohortStats s;
    s.mentorCount = json::requiredNumber(reply, QStringLiteral("mentor_count"));
    s.menteeCount = json::requiredNumber(reply, QStringLiteral("mentee_count"));
    s.totalAssignments = json::requiredNumber(reply, QStringLiteral("total_assignments"));
    // Taken from the reply, not worked out from the session counts that are checked below.
    s.completionRate = json::requiredNumber(reply, QStringLiteral("completion_rate"));
    // Five more counts must be present and valid but are not kept, so a reply that lacks one is
    // refused. The names are plain char pointers, which QStringLiteral cannot take, hence
    // fromLatin1.
    for (const char *unkept : { "total_members", "unassigned_mentees", "total_sessions",
             "completed_sessions", "pending_sessions" })
        (void)json::requiredNumber(reply, QString::fromLatin1(unkept));
    const auto people = json::objects(reply, QStringLiteral("mentees_with_no_sessions"));
    for (const QJsonObject &person : people)
        s.menteesWithNoSessions.append(PersonSummary::fromRow(person));
    return s;
}

// Every key read here is also kept, which is what lets toRow write the full row again.
CohortOutcome CohortOutcome::fromRow(const QJsonObject &row)
{
    CohortOutcome o;
    o.id = json::text(row, QStringLiteral("id"));
    o.cohortId = json::text(row, QStringLiteral("cohort_id"));
    o.title = json::text(row, QStringLiteral("title"));
    o.description = json::optText(row, QStringLiteral("description"));
    o.position = json::number(row, QStringLiteral("position"), 0);
    o.isActive = json::optBoolean(row, QStringLiteral("is_active"), true);
    o.createdBy = json::optText(row, QStringLiteral("created_by"));
    o.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    o.updatedAt = json::optInstant(row, QStringLiteral("updated_at"));
    return o;
}

// Empty optional fields go through orNull or isoValue and still get their key, so a row has nine
// keys whatever is set.
OrderedJsonObject CohortOutcome::toRow() const
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("cohort_id"), cohortId)
        .insert(QStringLiteral("title"), title)
        .insert(QStringLiteral("description"), json::orNull(description))
        .insert(QStringLiteral("position"), position)
        .insert(QStringLiteral("is_active"), isActive)
        .insert(QStringLiteral("created_by"), json::orNull(createdBy))
        .insert(QStringLiteral("created_at"), iso::isoValue(createdAt))
        .insert(QStringLiteral("updated_at"), iso::isoValue(updatedAt));
    return row;
}

// The id, the cohort, the creator and the creation time cannot be changed this way. The update
// time moves only if the patch carries one; it is not set to the current time here.
CohortOutcome CohortOutcome::copyWith(const CohortOutcomePatch &patch) const
{
    CohortOutcome o = *this;
    if (patch.title) o.title = *patch.title;
    // An empty description in the patch means "keep", so clearing needs its own flag, and the flag
    // wins. With "A" stored and "B" in the patch the result is "B", but with the flag set as well
    // it is no description.
    if (patch.clearDescription)
        o.description.reset();
    else if (patch.description)
        o.description = patch.description;
    // Tests whether a value was given, not the value itself, so false is applied here and position
    // 0 below.
    if (patch.isActive) o.isActive = *patch.isActive;
    if (patch.position) o.position = *patch.position;
    if (patch.updatedAt) o.updatedAt = patch.updatedAt;
    return o;
}

SessionLog SessionLog::fromJson(const QJsonObject &reply)
{
    SessionLog l;
    l.id = json::text(reply, QStringLiteral("id"));
    l.sessionId = json::text(reply, QStringLiteral("session_id"));
    // Optional, as in Session: a record can belong to a session outside any programme.
    l.cohortId = json::optText(reply, QStringLiteral("cohort_id"));
    l.mentorId = json::text(reply, QStringLiteral("mentor_id"));
    l.menteeId = json::text(reply, QStringLiteral("mentee_id"));
    l.summary = json::text(reply, QStringLiteral("summary"));
    l.mentorSignedAt = json::instant(reply, QStringLiteral("mentor_signed_at"));
    l.menteeConfirmedAt = json::optInstant(reply, QStringLiteral("mentee_confirmed_at"));
    for (const QJsonObject &outcome : json::objects(reply, QStringLiteral("outcomes")))
        l.outcomes.append(LoggedOutcome::fromJson(outcome));
    return l;
}

OrderedJsonObject SessionLog::toJson() const
{
    OrderedJsonList outcomeList;
    // Writes each outcome in full, with position and active state, unlike EvidenceLog::toJson, so
    // these survive a write and a new read.
    for (const LoggedOutcome &outcome : outcomes)
        outcomeList.append(outcome.toJson());
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("session_id"), sessionId)
        .insert(QStringLiteral("cohort_id"), json::orNull(cohortId))
        .insert(QStringLiteral("mentor_id"), mentorId)
        .insert(QStringLiteral("mentee_id"), menteeId)
        .insert(QStringLiteral("summary"), summary)
        .insert(QStringLiteral("mentor_signed_at"), mentorSignedAt.toIso())
        .insert(QStringLiteral("mentee_confirmed_at"), iso::isoValue(menteeConfirmedAt))
        .insert(QStringLiteral("outcomes"), outcomeList);
    return out;
}

SessionLog SessionLog::copyWith(const SessionLogPatch &patch) const
{
    SessionLog l = *this;
    if (patch.summary) l.summary = *patch.summary;
    if (patch.mentorSignedAt) l.mentorSignedAt = *patch.mentorSignedAt;
    // An empty field keeps the old time, so a patch can set or move a confirmation but cannot take
    // it away.
    if (patch.menteeConfirmedAt) l.menteeConfirmedAt = patch.menteeConfirmedAt;
    // Replaces the whole list and does not merge. A record with three outcomes and a patch listing
    // one ends up with one, and a patch with an empty list leaves none.
    if (patch.outcomes) l.outcomes = *patch.outcomes;
    return l;
}

AuditLogEntry AuditLogEntry::fromRow(const QJsonObject &row)
{
    AuditLogEntry e;
    e.id = json::text(row, QStringLiteral("id"));
    e.adminId = json::optText(row, QStringLiteral("admin_id"));
    e.targetUserId = json::optText(row, QStringLiteral("target_user_id"));
    e.action = json::text(row, QStringLiteral("action"));
    // Missing metadata becomes an empty object, so users of the entry need no test for it, but can
    // no longer tell it from metadata that was sent empty.
    e.metadata = json::optObject(row, QStringLiteral("metadata")).value_or(QJsonObject());
    e.createdAt = json::instant(row, QStringLiteral("created_at"));
    // The two names are checked and dropped; the entry refers to people by id only.
    json::checkOptText(row, QStringLiteral("admin_name"));
    json::checkOptText(row, QStringLiteral("target_name"));
    return e;
}

// The fallbacks let the short form from EvidenceLog::toJson be read as well: an entry with just id
// and title becomes position 0 and active.
LoggedOutcome LoggedOutcome::fromJson(const QJsonObject &map)
{
    LoggedOutcome o;
    o.id = json::text(map, QStringLiteral("id"));
    o.title = json::text(map, QStringLiteral("title"));
    o.position = json::number(map, QStringLiteral("position"), 0);
    o.isActive = json::optBoolean(map, QStringLiteral("is_active"), true);
    return o;
}

OrderedJsonObject LoggedOutcome::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("title"), title)
        .insert(QStringLiteral("position"), position)
        .insert(QStringLiteral("is_active"), isActive);
    return out;
}

CsvRowResult CsvRowResult::fromJson(const QJsonObject &map)
{
    CsvRowResult r;
    r.row = json::requiredNumber(map, QStringLiteral("row"));
    // A row without an e-mail gets an empty string, so it still has a result and can be shown with
    // its errors.
    r.email = json::optText(map, QStringLiteral("email")).value_or(QString());
    r.status = json::enumValue<CsvRowStatus>(map, QStringLiteral("status"));
    r.errors = json::texts(map, QStringLiteral("errors"));
    return r;
}

CsvImportResult CsvImportResult::fromJson(const QJsonObject &reply)
{
    CsvImportResult r;
    r.imported = json::boolean(reply, QStringLiteral("imported"));
    // The total is the reply's own figure and is not compared with the number of rows read below.
    r.totalRows = json::requiredNumber(reply, QStringLiteral("total_rows"));
    for (const QJsonObject &row : json::objects(reply, QStringLiteral("rows")))
        r.rows.append(CsvRowResult::fromJson(row));
    return r;
}

// Counted from the rows on each call, so the result follows any change to them; an empty list
// gives 0.
qint64 CsvImportResult::createdCount() const
{
    return std::count_if(rows.begin(), rows.end(),
        [](const CsvRowResult &r) { return r.status == CsvRowStatus::created; });
}

qint64 CsvImportResult::addedCount() const
{
    return std::count_if(rows.begin(), rows.end(),
        [](const CsvRowResult &r) { return r.status == CsvRowStatus::added; });
}

qint64 CsvImportResult::problemCount() const
{
    // Two statuses count as problems. For rows created, added, invalid, failed and failed, the
    // three methods give 1, 1 and 3. A row with any status beyond these four would be in none of
    // the counts, so do not take their sum for the number of rows.
    return std::count_if(rows.begin(), rows.end(), [](const CsvRowResult &r) {
        return r.status == CsvRowStatus::invalid || r.status == CsvRowStatus::failed;
    });
}

// Hosted organisations, programmes, members, matches, imports, outcomes and evidence.
#include "supabase/supabase_tandrel_repository.h"

#include "csv_import.h"
#include "enum_table.h"
#include "failures.h"
#include "json_read.h"
#include "supabase/client/uuid_shape.h"
#include "supabase/reply_decoding.h"

#include <QJsonArray>
#include <algorithm>

namespace {

const QString kImportUnavailable = QStringLiteral("CSV import is not available yet.");

// Starting point for the cohort procedures; callers with more to send add their own parameters to
// the returned object.
QJsonObject cohortParams(const QString &cohortId)
{
    return QJsonObject { { QStringLiteral("p_cohort_id"), cohortId } };
}

// An unset text is sent as an explicit JSON null instead of being left out, while a set but empty
// text stays an empty text. updateCohortOutcome depends on that difference.
QJsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Joins two reads into one task, so myCohorts can put a single guard around both. The queries are
// taken by value and so live in this coroutine's frame while the replies are awaited.
QCoro::Task<QList<Cohort>> readOwnCohorts(PostgrestQuery memberships, PostgrestQuery cohorts)
{
    const QList<QJsonObject> rows = co_await memberships.rows();
    QStringList ids;
    for (const QJsonObject &row : rows)
        ids.append(json::text(row, QStringLiteral("cohort_id")));
    // Without memberships there is nothing to look up, and the second request, which would carry
    // an empty id list, is not made.
    if (ids.isEmpty()) co_return QList<Cohort>();
    ids.removeDuplicates();
    // This call and the next change the query object itself, which is why their results can be
    // ignored. The newest cohort comes first.
    cohorts.in(QStringLiteral("id"), ids);
    cohorts.order(QStringLiteral("created_at"), PostgrestQuery::Direction::Descending);
    co_return co_await readRecords<Cohort>(cohorts.rows());
}

// Holding the query by value keeps it in this coroutine's frame until the reply is in, although
// getCohort builds it from temporaries.
QCoro::Task<std::optional<QJsonObject>> readAtMostOne(PostgrestQuery query)
{
    co_return co_await query.maybeSingle();
}

// A missing import function has its own message; every other function error is the guard's.
QCoro::Task<FunctionReply> invokeImport(const FunctionsClient &functions, QJsonObject body)
{
    try {
        // Awaited here rather than handed on as a task, so that an error arising during the call
        // is caught by the handler below.
        co_return co_await functions.invoke(QStringLiteral("cohort-import"), body);
    } catch (const FunctionError &error) {
        if (error.status() == 404) throw RepositoryException(kImportUnavailable);
        throw;
    }
}

// Sort key for the roster: mentors get 0 and come first, every other role gets 1.
int roleRank(CohortRole role)
{
    return role == CohortRole::mentor ? 0 : 1;
}

} // namespace

// --- people ----------------------------------------------------------------------------------

QCoro::Task<QHash<QString, PersonSummary>> SupabaseTandrelRepository::_people(QStringList ids)
{
    // The same person can be named by many rows, for instance a mentor with several mentees, but
    // is asked for once.
    ids.removeDuplicates();
    // An empty cohort has no names to look up, so its callers cost no further request.
    if (ids.isEmpty()) co_return QHash<QString, PersonSummary>();
    const QJsonObject params { { QStringLiteral("p_ids"), QJsonArray::fromStringList(ids) } };
    const QJsonValue reply = co_await _rpc(QStringLiteral("visible_profiles"), params);
    // Keyed by profile id. The reply may lack some of the requested ids, so callers read the
    // result through _personOrUnknown instead of expecting every id to be there.
    co_return decoded([&] {
        QHash<QString, PersonSummary> people;
        for (const QJsonObject &row : mappers::asRows(reply))
            people.insert(json::text(row, QStringLiteral("id")), PersonSummary::fromRow(row));
        return people;
    });
}

// --- organisations -----------------------------------------------------------------------------

QCoro::Task<QList<Organisation>> SupabaseTandrelRepository::myOrganisations()
{
    // The query names no user and filters on the active flag only; which organisations the caller
    // gets to see is therefore up to the database.
    co_return co_await _guard(readRecords<Organisation>(_table(QStringLiteral("organisations"))
                                                            .eq(QStringLiteral("is_active"), true)
                                                            .order(QStringLiteral("name"))
                                                            .rows()));
}

QCoro::Task<OrgOverview> SupabaseTandrelRepository::orgOverview(QString orgId)
{
    const QJsonObject params { { QStringLiteral("p_org_id"), orgId } };
    const QJsonValue reply = co_await _rpc(QStringLiteral("org_overview"), params);
    co_return decoded([&] { return OrgOverview::fromJson(mappers::asRow(reply)); });
}

QCoro::Task<Organisation> SupabaseTandrelRepository::createOrganisation(OrganisationInput input)
{
    // The creator is taken from the signed-in profile, not from the input, so a caller of this
    // method cannot name somebody else.
    const Profile me = _requireMe();
    const QJsonObject fields {
        { QStringLiteral("name"), input.name },
        { QStringLiteral("slug"), input.slug },
        { QStringLiteral("contact_email"), input.contactEmail },
        { QStringLiteral("created_by"), me.id },
    };
    const QJsonObject row
        = co_await _guard(_table(QStringLiteral("organisations")).insertSingle(fields));
    co_return decoded([&] { return Organisation::fromRow(row); });
}

// Works in two steps: the procedure finds the person by email and stores the grant, then _people
// fetches the name to show. The grant is already stored when the second request starts, so an
// error there does not undo it.
QCoro::Task<OrgAdminEntry> SupabaseTandrelRepository::addOrgAdmin(OrgAdminInput input)
{
    const QJsonObject params { { QStringLiteral("p_org_id"), input.orgId },
        { QStringLiteral("p_email"), input.email.trimmed() } };
    const QJsonValue reply = co_await _rpc(QStringLiteral("add_org_admin_by_email"), params);
    const OrgAdmin grant = decoded([&] { return OrgAdmin::fromRow(mappers::asRow(reply)); });
    const QStringList ids { grant.userId };
    const QHash<QString, PersonSummary> people = co_await _people(ids);
    co_return OrgAdminEntry { _personOrUnknown(people, grant.userId) };
}

// --- cohorts ---------------------------------------------------------------------------------

QCoro::Task<QList<Cohort>> SupabaseTandrelRepository::myCohorts()
{
    const QString uid = _uid();
    // Only the membership query is filtered here. The cohorts query goes in bare, and
    // readOwnCohorts adds the ids once it knows them.
    co_return co_await _guard(readOwnCohorts(_table(QStringLiteral("cohort_members"))
                                                 .select(QStringLiteral("cohort_id"))
                                                 .eq(QStringLiteral("profile_id"), uid),
        _table(QStringLiteral("cohorts"))));
}

QCoro::Task<Cohort> SupabaseTandrelRepository::createCohort(CohortInput input)
{
    const Profile me = _requireMe();
    QJsonObject row { { QStringLiteral("org_id"), input.orgId },
        { QStringLiteral("name"), input.name } };
    // Without a description the key is left out altogether, so the database decides what the
    // column holds; an empty description is sent as empty text.
    if (input.description) row.insert(QStringLiteral("description"), *input.description);
    row.insert(QStringLiteral("created_by"), me.id);
    const QJsonObject inserted
        = co_await _guard(_table(QStringLiteral("cohorts")).insertSingle(row));
    co_return decoded([&] { return Cohort::fromRow(inserted); });
}

QCoro::Task<Cohort> SupabaseTandrelRepository::getCohort(QString cohortId)
{
    // An id that is not one names no cohort: refused without a request.
    if (!isUuidShaped(cohortId)) failWith(Refusal::cohortNotFound);
    const std::optional<QJsonObject> row = co_await _guard(
        readAtMostOne(_table(QStringLiteral("cohorts")).eq(QStringLiteral("id"), cohortId)));
    // The next line reads *row, so this relies on failWith throwing and never returning.
    if (!row) failWith(Refusal::cohortNotFound);
    co_return decoded([&] { return Cohort::fromRow(*row); });
}

QCoro::Task<CohortStats> SupabaseTandrelRepository::cohortStats(QString cohortId)
{
    const QJsonValue reply = co_await _rpc(QStringLiteral("cohort_stats"), cohortParams(cohortId));
    co_return decoded([&] { return CohortStats::fromJson(mappers::asRow(reply)); });
}

// Keeps the mentees in the order of the reply; nothing is sorted on the device.
QCoro::Task<QList<AtRiskMentee>> SupabaseTandrelRepository::cohortAtRisk(QString cohortId)
{
    const QJsonValue reply
        = co_await _rpc(QStringLiteral("cohort_at_risk"), cohortParams(cohortId));
    co_return decoded([&] {
        QList<AtRiskMentee> mentees;
        for (const QJsonObject &row : mappers::asRows(reply))
            mentees.append(AtRiskMentee::fromJson(row));
        return mentees;
    });
}

// --- members and matches ---------------------------------------------------------------------

QCoro::Task<QList<CohortRosterEntry>> SupabaseTandrelRepository::cohortMembers(QString cohortId)
{
    if (!isUuidShaped(cohortId)) co_return QList<CohortRosterEntry>(); // names no cohort
    const QList<QJsonObject> rows = co_await _guard(
        _table(QStringLiteral("cohort_members"))
            .eq(QStringLiteral("cohort_id"), cohortId)
            .order(QStringLiteral("id")) // for paging only: the roster is sorted below
            .allRows());
    QList<CohortMember> members;
    QStringList profileIds;
    // Members and profile ids are collected in the same pass, so the names of the whole roster can
    // be fetched with one request below.
    decoded([&] {
        for (const QJsonObject &row : rows) {
            members.append(CohortMember::fromRow(row));
            profileIds.append(members.last().profileId);
        }
    });
    const QHash<QString, PersonSummary> people = co_await _people(profileIds);
    QList<CohortRosterEntry> roster;
    roster.reserve(members.size());
    for (const CohortMember &member : members)
        roster.append(CohortRosterEntry { member, _personOrUnknown(people, member.profileId) });
    // Names compare by character codes, not by the machine's collation.
    std::stable_sort(
        roster.begin(), roster.end(), [](const CohortRosterEntry &a, const CohortRosterEntry &b) {
            // Role decides first, then name: mentee Ana, mentor Zed and mentor Ben come out as
            // Ben, Zed, Ana. With character codes "Zed" also stands before "ana", because capitals
            // have lower codes. The sort is stable, so equal role and name leave the entries in id
            // order.
            const int rankA = roleRank(a.member.memberRole);
            const int rankB = roleRank(b.member.memberRole);
            if (rankA != rankB) return rankA < rankB;
            return a.person.name < b.person.name;
        });
    co_return roster;
}

QCoro::Task<QList<CohortAssignmentView>> SupabaseTandrelRepository::cohortAssignments(
    QString cohortId)
{
    if (!isUuidShaped(cohortId)) co_return QList<CohortAssignmentView>(); // names no cohort
    // Oldest pairing first. The id settles equal creation times, which gives allRows a fixed order
    // to page through; otherwise a row could be skipped or read twice.
    const QList<QJsonObject> rows = co_await _guard(_table(QStringLiteral("cohort_assignments"))
                                                        .eq(QStringLiteral("cohort_id"), cohortId)
                                                        .order(QStringLiteral("created_at"))
                                                        .order(QStringLiteral("id"))
                                                        .allRows());
    QList<CohortAssignment> pairings;
    QStringList profileIds;
    decoded([&] {
        for (const QJsonObject &row : rows) {
            pairings.append(CohortAssignment::fromRow(row));
            // Adds two ids per pairing. Ten pairings of one mentor with ten mentees give twenty
            // ids, which _people cuts down to eleven.
            profileIds << pairings.last().mentorId << pairings.last().menteeId;
        }
    });
    const QHash<QString, PersonSummary> people = co_await _people(profileIds);
    QList<CohortAssignmentView> views;
    views.reserve(pairings.size());
    // Views keep the order of the query, and a person who cannot be found does not remove the
    // pairing from the list.
    for (const CohortAssignment &pairing : pairings)
        views.append(CohortAssignmentView { pairing, _personOrUnknown(people, pairing.mentorId),
            _personOrUnknown(people, pairing.menteeId) });
    co_return views;
}

// Returns the bare membership row without a name, unlike addOrgAdmin; cohortMembers is what joins
// members with their people.
QCoro::Task<CohortMember> SupabaseTandrelRepository::addCohortMemberByEmail(
    QString cohortId, QString email, CohortRole role)
{
    QJsonObject params = cohortParams(cohortId);
    // Blanks around a typed or pasted address would otherwise become part of the text the
    // procedure looks up.
    params.insert(QStringLiteral("p_email"), email.trimmed());
    params.insert(QStringLiteral("p_member_role"), dbValue(role));
    const QJsonValue reply = co_await _rpc(QStringLiteral("add_cohort_member_by_email"), params);
    co_return decoded([&] { return CohortMember::fromRow(mappers::asRow(reply)); });
}

// Takes the id of the membership row, not of the person. The request filters on that id alone, so
// whether the caller may delete the row is the database's decision.
QCoro::Task<> SupabaseTandrelRepository::removeCohortMember(QString memberId)
{
    if (!isUuidShaped(memberId)) co_return; // names no member: nothing to delete
    co_await _guard(
        _table(QStringLiteral("cohort_members")).eq(QStringLiteral("id"), memberId).remove());
}

// Expects the ids of two membership rows. The assignment that comes back differs:
// cohortAssignments looks up its mentorId and menteeId as profile ids, so the two kinds must not
// be mixed.
QCoro::Task<CohortAssignment> SupabaseTandrelRepository::createAssignment(AssignmentInput input)
{
    QJsonObject params = cohortParams(input.cohortId);
    params.insert(QStringLiteral("p_mentor_member_id"), input.mentorMemberId);
    params.insert(QStringLiteral("p_mentee_member_id"), input.menteeMemberId);
    const QJsonValue reply = co_await _rpc(QStringLiteral("create_assignment"), params);
    co_return decoded([&] { return CohortAssignment::fromRow(mappers::asRow(reply)); });
}

QCoro::Task<> SupabaseTandrelRepository::removeAssignment(QString assignmentId)
{
    if (!isUuidShaped(assignmentId)) co_return; // names no pairing: nothing to delete
    co_await _guard(_table(QStringLiteral("cohort_assignments"))
                        .eq(QStringLiteral("id"), assignmentId)
                        .remove());
}

// --- member import -----------------------------------------------------------------------------

QCoro::Task<CsvImportResult> SupabaseTandrelRepository::importCohortCsv(
    QString cohortId, QString csv)
{
    // The whole file is checked on the device first; only a file without problems is sent.
    CsvParseOutcome outcome;
    // Two kinds of trouble are kept apart: a file that cannot be read as a whole is refused with
    // the parser's message, while problems in single rows come back as a normal result further
    // down.
    try {
        outcome = parseCohortCsv(csv);
    } catch (const CsvFileError &error) {
        throw RuleViolation(Refusal::unreadableFile, error.message());
    }
    // The caller gets the row problems with imported set to false, and no request is made. The
    // total counts the data rows the parser found, so the problems can be shown against the size
    // of the file.
    if (!outcome.isClean()) {
        CsvImportResult result;
        result.imported = false;
        result.totalRows = outcome.dataRows;
        result.rows = outcome.problems;
        co_return result;
    }
    // The text goes whole and unchanged: the import function reads it itself.
    const QJsonObject body { { QStringLiteral("cohort_id"), cohortId },
        { QStringLiteral("csv"), csv } };
    // The body is copied into the coroutine's frame, but the functions client is held by reference
    // only, so it has to stay alive until the await below has ended.
    QCoro::Task<FunctionReply> call = invokeImport(m_client.functions(), body);
    const FunctionReply reply = co_await _guard(std::move(call));
    co_return decoded([&] { return CsvImportResult::fromJson(mappers::asRow(reply.data)); });
}

// --- outcomes ----------------------------------------------------------------------------------

QCoro::Task<QList<CohortOutcome>> SupabaseTandrelRepository::cohortOutcomes(
    QString cohortId, bool includeArchived)
{
    if (!isUuidShaped(cohortId)) co_return QList<CohortOutcome>(); // names no cohort
    PostgrestQuery query
        = _table(QStringLiteral("cohort_outcomes")).eq(QStringLiteral("cohort_id"), cohortId);
    // Archived outcomes are the rows whose is_active is false. When they are wanted the filter is
    // simply left off, so active and archived ones come back mixed.
    if (!includeArchived) query.eq(QStringLiteral("is_active"), true);
    // The title settles the order of outcomes that share a position.
    query.order(QStringLiteral("position")).order(QStringLiteral("title"));
    co_return co_await _guard(readRecords<CohortOutcome>(query.rows()));
}

// Sends no position, so the place of the new outcome in the list is chosen by the database. A
// missing description goes as null.
QCoro::Task<CohortOutcome> SupabaseTandrelRepository::createCohortOutcome(
    QString cohortId, QString title, std::optional<QString> description)
{
    QJsonObject params = cohortParams(cohortId);
    params.insert(QStringLiteral("p_title"), title);
    params.insert(QStringLiteral("p_description"), textOrNull(description));
    const QJsonValue reply = co_await _rpc(QStringLiteral("create_cohort_outcome"), params);
    co_return decoded([&] { return CohortOutcome::fromRow(mappers::asRow(reply)); });
}

QCoro::Task<CohortOutcome> SupabaseTandrelRepository::updateCohortOutcome(
    CohortOutcomeUpdate update)
{
    // Null means "unchanged" to the procedure, so an emptied description goes as the empty
    // text it is, which clears the stored one. Positions change only by moving.
    const QJsonObject params {
        { QStringLiteral("p_outcome_id"), update.outcomeId },
        { QStringLiteral("p_title"), textOrNull(update.title) },
        { QStringLiteral("p_description"), textOrNull(update.description) },
        { QStringLiteral("p_position"), QJsonValue::Null },
        { QStringLiteral("p_is_active"),
            update.isActive ? QJsonValue(*update.isActive) : QJsonValue(QJsonValue::Null) },
    };
    const QJsonValue reply = co_await _rpc(QStringLiteral("update_cohort_outcome"), params);
    co_return decoded([&] { return CohortOutcome::fromRow(mappers::asRow(reply)); });
}

// The direction goes to the procedure as given, without a check here. Only one outcome comes back,
// so the order of the whole list has to be read through cohortOutcomes.
QCoro::Task<CohortOutcome> SupabaseTandrelRepository::moveCohortOutcome(
    QString outcomeId, int direction)
{
    const QJsonObject params { { QStringLiteral("p_outcome_id"), outcomeId },
        { QStringLiteral("p_direction"), direction } };
    const QJsonValue reply = co_await _rpc(QStringLiteral("move_cohort_outcome"), params);
    co_return decoded([&] { return CohortOutcome::fromRow(mappers::asRow(reply)); });
}

// --- evidence ----------------------------------------------------------------------------------

QCoro::Task<MenteeEvidence> SupabaseTandrelRepository::menteeEvidence(
    QString cohortId, QString menteeId)
{
    // The mentee is named together with the cohort, so the evidence asked for belongs to that one
    // cohort. It arrives as a single object, hence asRow and not asRows.
    QJsonObject params = cohortParams(cohortId);
    params.insert(QStringLiteral("p_mentee_id"), menteeId);
    const QJsonValue reply = co_await _rpc(QStringLiteral("mentee_evidence"), params);
    co_return decoded([&] { return MenteeEvidence::fromJson(mappers::asRow(reply)); });
}

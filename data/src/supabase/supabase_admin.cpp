// Hosted administration and platform statistics.
#include "supabase/supabase_tandrel_repository.h"

#include "enum_table.h"
#include "failures.h"
#include "json_read.h"
#include "local_time.h"
#include "refusal_texts.h"
#include "shared_sentences.h"
#include "supabase/client/uuid_shape.h"
#include "supabase/reply_decoding.h"
#include "wait_all.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>

namespace {

// Serves an administrator's work on the hosted database: counting activity, finding people,
// deciding on mentors, looking into sessions and editing interest areas. Reads go through table
// queries or backend functions, and the replies are turned into typed values here, with joins and
// tallies done in memory. The user lists share one path: profile rows with their embedded domains
// come first, then e-mail addresses and session tallies keyed by user id, and _adminView merges
// the three for one person. The statistics start their counts together and wait for them as a
// group. No results are kept between calls, so each call reads afresh.
const QString kAdminsOnly = sharedSentence(SharedSentence::onlyAdministrators);
// Asks for all profile columns plus the linked domains, nested through the user_domains join
// table. _adminView needs both parts of the row, so queries whose rows end up there select this
// text.
const QString kProfileWithDomains = QStringLiteral("*, user_domains(domains(id,name,created_at))");

constexpr int kSearchPageSize = 100;
// Together with the page size this caps a search at 3 * 100 = 300 rows read from the backend,
// before the role and status filters are applied.
constexpr int kSearchPages = 3;
// Ids per profile request in a search, which keeps the id list in the request URL short. 300 found
// ids take 8 requests: seven of 40 and one of 20.
constexpr qsizetype kProfileChunk = 40;
constexpr qsizetype kPopularDomains = 6;
// Compared with QString::size(), so it counts UTF-16 units: a character outside the basic plane
// uses two.
constexpr qsizetype kMaxDomainName = 100;

// The key has to match the parameter name of the backend function, since arguments are passed by
// name.
QJsonObject userParams(const QString &userId)
{
    return QJsonObject { { QStringLiteral("p_user_id"), userId } };
}

Profile profileReply(const QJsonValue &reply)
{
    return Profile::fromRow(mappers::asRow(reply));
}

// Adds one to both sides of each session, with no look at its status. Rows (m1, a) and (m1, b)
// give m1 2, a 1 and b 1. Someone without sessions has no entry, so readers must supply the zero
// themselves.
QCoro::Task<QHash<QString, qint64>> readSessionCounts(PostgrestQuery sessions)
{
    const QList<QJsonObject> rows = co_await sessions.allRows();
    QHash<QString, qint64> counts;
    for (const QJsonObject &row : rows) {
        ++counts[json::text(row, QStringLiteral("mentor_id"))];
        ++counts[json::text(row, QStringLiteral("mentee_id"))];
    }
    co_return counts;
}

// A session weighs once for every interest area of its mentor, whatever its status.
QCoro::Task<QList<DomainCount>> readPopularDomains(
    PostgrestQuery sessions, PostgrestQuery links, PostgrestQuery domains)
{
    // The three reads run one after another, and the join below starts once all are complete. The
    // queries are taken by value so that they live in the coroutine's frame across these waits.
    const QList<QJsonObject> sessionRows = co_await sessions.allRows();
    const QList<QJsonObject> linkRows = co_await links.allRows();
    const QList<QJsonObject> domainRows = co_await domains.allRows();

    QHash<QString, qint64> perMentor;
    for (const QJsonObject &row : sessionRows)
        ++perMentor[json::text(row, QStringLiteral("mentor_id"))];
    // Spreads each mentor's total over that mentor's areas. With 3 sessions for a mentor linked to
    // A and B, and 2 for a mentor linked to B, A gets 3 and B gets 3 + 2 = 5, so B is listed
    // first.
    QHash<QString, qint64> perDomain;
    for (const QJsonObject &row : linkRows) {
        const auto mentor = perMentor.constFind(json::text(row, QStringLiteral("user_id")));
        // Links of people who mentored no session, mentees included, add nothing.
        if (mentor == perMentor.constEnd()) continue;
        perDomain[json::text(row, QStringLiteral("domain_id"))] += *mentor;
    }
    QList<DomainCount> counts;
    counts.reserve(domainRows.size());
    for (const QJsonObject &row : domainRows) {
        const Domain domain = Domain::fromRow(row);
        // Built from the domain list rather than from the tally, so an area without sessions still
        // appears with 0 when there is room for it.
        counts.append(DomainCount { domain, perDomain.value(domain.id, 0) });
    }
    // Stable, so areas with equal counts stay in the order the domains were read, which is by id.
    // Without that, the cut below could pick different areas from one call to the next.
    std::stable_sort(counts.begin(), counts.end(),
        [](const DomainCount &a, const DomainCount &b) { return a.count > b.count; });
    // The test matters: resizing a shorter list would pad it with empty entries.
    if (counts.size() > kPopularDomains) counts.resize(kPopularDomains);
    co_return counts;
}

// The order of the enum table fixes which index stands for which status in adminStats.
QList<SessionStatus> allSessionStatuses()
{
    QList<SessionStatus> statuses;
    for (const auto &entry : EnumTable<SessionStatus>::entries)
        statuses.append(entry.value);
    return statuses;
}

} // namespace

// --- statistics ----------------------------------------------------------------------------

QCoro::Task<PlatformStats> SupabaseTandrelRepository::adminStats()
{
    _requireRole(UserRole::admin, kAdminsOnly);
    const QJsonValue summary = co_await _rpc(QStringLiteral("admin_stats"));
    const mappers::AdminStatsCounts totals
        = decoded([&] { return mappers::AdminStatsCounts::fromJson(summary); });

    // "This month" is the South African calendar month the dashboard names: from its first
    // midnight up to, not including, the next month's.
    const QDate today = Sast::dateOf(_now());
    // The month is taken from the South African date, not the UTC one. On 15 December the bounds
    // are midnight on 1 December and on 1 January; in UTC these are 22:00 on 30 November and 22:00
    // on 31 December.
    const QDate firstDay(today.year(), today.month(), 1);
    const QString monthStart = Sast::instantAt(firstDay, LocalTime(0, 0)).toIso();
    const QString nextMonthStart = Sast::instantAt(firstDay.addMonths(1), LocalTime(0, 0)).toIso();
    // Takes its own copy of the query and adds both bounds, so it can wrap a bare table query as
    // well as one that already has a status condition.
    const auto inMonth = [&](PostgrestQuery query) {
        query.gte(QStringLiteral("scheduled_at"), monthStart)
            .lt(QStringLiteral("scheduled_at"), nextMonthStart);
        return query;
    };
    const QString sessions = QStringLiteral("sessions");

    // Both "active" and "verified" count as active here. A QCoro task starts running when it is
    // created, so this count and the ones below are under way together before the wait.
    QCoro::Task<qint64> activeMentors
        = _count(_table(QStringLiteral("profiles"))
                     .eq(QStringLiteral("role"), QStringLiteral("MENTOR"))
                     .in(QStringLiteral("status"),
                         { QStringLiteral("active"), QStringLiteral("verified") }));
    QCoro::Task<qint64> activeMentees
        = _count(_table(QStringLiteral("profiles"))
                     .eq(QStringLiteral("role"), QStringLiteral("MENTEE"))
                     .in(QStringLiteral("status"),
                         { QStringLiteral("active"), QStringLiteral("verified") }));
    QCoro::Task<qint64> thisMonth = _count(inMonth(_table(sessions)));
    QCoro::Task<qint64> completedThisMonth = _count(
        inMonth(_table(sessions).eq(QStringLiteral("status"), dbValue(SessionStatus::completed))));
    const QList<SessionStatus> statuses = allSessionStatuses();
    // The six tasks below are written out by index. A new status needs another task, another
    // waitAll argument and another perStatus entry, and it shifts the position of the popular
    // domains. Q_ASSERT checks this in debug builds alone.
    Q_ASSERT(statuses.size() == 6);
    const auto byStatus = [&](SessionStatus status) {
        return _count(_table(sessions).eq(QStringLiteral("status"), dbValue(status)));
    };
    QCoro::Task<qint64> status0 = byStatus(statuses[0]);
    QCoro::Task<qint64> status1 = byStatus(statuses[1]);
    QCoro::Task<qint64> status2 = byStatus(statuses[2]);
    QCoro::Task<qint64> status3 = byStatus(statuses[3]);
    QCoro::Task<qint64> status4 = byStatus(statuses[4]);
    QCoro::Task<qint64> status5 = byStatus(statuses[5]);
    QCoro::Task<QList<DomainCount>> popular = _popularDomains();

    // Results come back in argument order: 0 and 1 are the active people, 2 and 3 this month's
    // sessions, 4 to 9 the statuses and 10 the popular domains. Moving an argument means changing
    // the std::get indexes below.
    const auto results = co_await waitAll(std::move(activeMentors), std::move(activeMentees),
        std::move(thisMonth), std::move(completedThisMonth), std::move(status0), std::move(status1),
        std::move(status2), std::move(status3), std::move(status4), std::move(status5),
        std::move(popular));

    PlatformStats stats;
    stats.totalUsers = totals.totalUsers;
    stats.activeMentors = std::get<0>(results);
    stats.activeMentees = std::get<1>(results);
    stats.pendingMentors = totals.pendingMentors;
    stats.sessionsThisMonth = std::get<2>(results);
    stats.completedThisMonth = std::get<3>(results);
    stats.popularDomains = std::get<10>(results);
    // Same order as statuses, so that index i names the same status in both when the map is
    // filled.
    const qint64 perStatus[] = { std::get<4>(results), std::get<5>(results), std::get<6>(results),
        std::get<7>(results), std::get<8>(results), std::get<9>(results) };
    for (qsizetype i = 0; i < statuses.size(); ++i)
        stats.sessionsByStatus.insert(statuses[i], perStatus[i]);
    co_return stats;
}

QCoro::Task<PlatformEngagement> SupabaseTandrelRepository::platformEngagement()
{
    _requireRole(UserRole::admin, kAdminsOnly);
    const QJsonValue reply = co_await _rpc(QStringLiteral("platform_engagement"));
    co_return PlatformEngagement::fromJson(mappers::asRow(reply));
}

// Takes the query by value because the task outlives the caller's expression: the temporary built
// at the call site is gone while the request is still running.
QCoro::Task<qint64> SupabaseTandrelRepository::_count(PostgrestQuery query)
{
    co_return co_await _guard(query.count());
}

QCoro::Task<QList<DomainCount>> SupabaseTandrelRepository::_popularDomains()
{
    // Each query has a full ordering so that rows read in pages are neither repeated nor skipped.
    // The links need both columns, as one user can have several domains. The order of the domains
    // also settles ties in the ranking.
    co_return co_await _guard(readPopularDomains(_table(QStringLiteral("sessions"))
                                                     .select(QStringLiteral("mentor_id"))
                                                     .order(QStringLiteral("id")),
        _table(QStringLiteral("user_domains"))
            .select(QStringLiteral("user_id,domain_id"))
            .order(QStringLiteral("user_id"))
            .order(QStringLiteral("domain_id")),
        _table(QStringLiteral("domains")).order(QStringLiteral("id"))));
}

// Reads the two person columns of the whole sessions table, whoever is being listed. List callers
// therefore fetch it once and share the result among all their rows.
QCoro::Task<QHash<QString, qint64>> SupabaseTandrelRepository::_sessionCounts()
{
    co_return co_await _guard(readSessionCounts(_table(QStringLiteral("sessions"))
                                                    .select(QStringLiteral("mentor_id,mentee_id"))
                                                    .order(QStringLiteral("id"))));
}

// --- users -----------------------------------------------------------------------------------

UserAdminView SupabaseTandrelRepository::_adminView(const QJsonObject &row,
    const QHash<QString, qint64> &sessionCounts, const QHash<QString, QString> &emails)
{
    const QString id = json::text(row, QStringLiteral("id"));
    UserAdminView view;
    const auto email = emails.constFind(id);
    if (email != emails.constEnd()) {
        view.profile = mappers::profileWithEmail(row, *email);
    } else {
        // The address comes from the lookup alone. If that has none for this person, any value in
        // the row is replaced by null in a copy, since the caller's row is const.
        QJsonObject withoutEmail = row;
        withoutEmail.insert(QStringLiteral("email"), QJsonValue::Null);
        view.profile = Profile::fromRow(withoutEmail);
    }
    view.domains = mappers::embeddedDomains(row);
    // People without sessions are absent from the tally and show 0.
    view.sessionCount = sessionCounts.value(id, 0);
    return view;
}

// Views come back in the order of the rows, so the caller's sorting is kept. The rows are held by
// value because they are used again after two waits.
QCoro::Task<QList<UserAdminView>> SupabaseTandrelRepository::_adminViews(QList<QJsonObject> rows)
{
    QStringList ids;
    ids.reserve(rows.size());
    for (const QJsonObject &row : rows)
        ids.append(json::text(row, QStringLiteral("id")));
    const QHash<QString, QString> emails = co_await _adminEmails(ids);
    const QHash<QString, qint64> counts = co_await _sessionCounts();
    QList<UserAdminView> views;
    views.reserve(rows.size());
    for (const QJsonObject &row : rows)
        views.append(_adminView(row, counts, emails));
    co_return views;
}

QCoro::Task<QHash<QString, QString>> SupabaseTandrelRepository::_adminEmails(QStringList ids)
{
    ids.removeDuplicates();
    // With nobody to look up, no request is made.
    if (ids.isEmpty()) co_return QHash<QString, QString>();
    const QJsonObject params { { QStringLiteral("p_ids"), QJsonArray::fromStringList(ids) } };
    const QJsonValue reply = co_await _rpc(QStringLiteral("admin_user_emails"), params);
    co_return mappers::emailsFromAdminLookup(reply);
}

QCoro::Task<QList<UserAdminView>> SupabaseTandrelRepository::adminPendingMentors()
{
    _requireRole(UserRole::admin, kAdminsOnly);
    // Longest waiting first, with the id settling equal creation times.
    QList<QJsonObject> rows
        = co_await _guard(_table(QStringLiteral("profiles"))
                              .select(kProfileWithDomains)
                              .eq(QStringLiteral("role"), QStringLiteral("MENTOR"))
                              .eq(QStringLiteral("status"), QStringLiteral("pending"))
                              .order(QStringLiteral("created_at"))
                              .order(QStringLiteral("id"))
                              .allRows());
    co_return co_await _adminViews(std::move(rows));
}

// Has two paths. Blank text reads the profiles table with the filters in the query, sorted by
// name. Text of two or more characters goes to _adminSearch, which filters after reading and keeps
// the backend's order.
QCoro::Task<QList<UserAdminView>> SupabaseTandrelRepository::adminListUsers(
    QString query, std::optional<UserRole> role, std::optional<ProfileStatus> status)
{
    _requireRole(UserRole::admin, kAdminsOnly);
    const QString trimmed = query.trimmed();
    // Measured after trimming, so " a " is refused while "   " counts as no search text and lists
    // users.
    if (trimmed.size() == 1) failWith(Refusal::invalidQuery);
    if (!trimmed.isEmpty()) co_return co_await _adminSearch(trimmed, role, status);

    PostgrestQuery profiles = _table(QStringLiteral("profiles")).select(kProfileWithDomains);
    if (role) profiles.eq(QStringLiteral("role"), dbValue(*role));
    if (status) profiles.eq(QStringLiteral("status"), dbValue(*status));
    // Every user: read in pages, as a hosted project caps one reply; the id breaks name ties.
    profiles.order(QStringLiteral("name")).order(QStringLiteral("id"));
    QList<QJsonObject> rows = co_await _guard(profiles.allRows());
    co_return co_await _adminViews(std::move(rows));
}

// Works in two stages. The backend search supplies matching ids, their order and e-mail addresses;
// the profiles are then read again by id to get the embedded domains that the views need.
QCoro::Task<QList<UserAdminView>> SupabaseTandrelRepository::_adminSearch(
    QString query, std::optional<UserRole> role, std::optional<ProfileStatus> status)
{
    QList<QJsonObject> found;
    for (int page = 0; page < kSearchPages; ++page) {
        const QJsonObject params { { QStringLiteral("p_query"), query },
            { QStringLiteral("p_limit"), kSearchPageSize },
            { QStringLiteral("p_offset"), page * kSearchPageSize } };
        const QJsonValue reply = co_await _rpc(QStringLiteral("admin_search_profiles"), params);
        const QList<QJsonObject> rows = mappers::asRows(reply);
        found.append(rows);
        // A short page is the last one: 100 rows and then 37 end the search after two calls. A
        // full page says nothing about whether more follow, so another is requested until the cap
        // is reached.
        if (rows.size() < kSearchPageSize) break;
    }

    QStringList keptIds;
    QSet<QString> seen;
    QHash<QString, QString> emails;
    for (const QJsonObject &row : found) {
        if (role && json::text(row, QStringLiteral("role")) != dbValue(*role)) continue;
        if (status && json::text(row, QStringLiteral("status")) != dbValue(*status)) continue;
        const QString id = json::text(row, QStringLiteral("id"));
        // Pages are read by offset, so a row can turn up twice if the data shifts between two
        // calls. The first occurrence sets its place.
        if (seen.contains(id)) continue;
        seen.insert(id);
        keptIds.append(id);
        // The search rows carry the addresses already, which spares a call to _adminEmails. A row
        // without one gets no entry, and its view then has a null address.
        if (const std::optional<QString> email = json::optText(row, QStringLiteral("email")))
            emails.insert(id, *email);
    }
    // Returns before the profile and session reads, which would have nothing to fill.
    if (keptIds.isEmpty()) co_return QList<UserAdminView>();

    QHash<QString, QJsonObject> profiles;
    for (qsizetype start = 0; start < keptIds.size(); start += kProfileChunk) {
        // mid() stops at the end of the list, so the last chunk may be shorter. With 90 ids the
        // chunks hold 40, 40 and 10.
        const QStringList chunk = keptIds.mid(start, kProfileChunk);
        const QList<QJsonObject> rows = co_await _guard(_table(QStringLiteral("profiles"))
                                                            .select(kProfileWithDomains)
                                                            .in(QStringLiteral("id"), chunk)
                                                            .order(QStringLiteral("id"))
                                                            .allRows());
        for (const QJsonObject &row : rows)
            profiles.insert(json::text(row, QStringLiteral("id")), row);
    }
    const QHash<QString, qint64> counts = co_await _sessionCounts();

    QList<UserAdminView> views;
    // Walks the ids, not the profiles, because the chunks arrive sorted by id and the hash has no
    // order. A profile that the second read did not return is left out.
    for (const QString &id : keptIds) {
        const auto row = profiles.constFind(id);
        if (row != profiles.constEnd()) views.append(_adminView(*row, counts, emails));
    }
    co_return views;
}

QCoro::Task<UserAdminView> SupabaseTandrelRepository::adminGetUser(QString userId)
{
    _requireRole(UserRole::admin, kAdminsOnly);
    // An id that is not one names nobody: refused without a request.
    if (!isUuidShaped(userId)) failWith(Refusal::userNotFound);
    const std::optional<QJsonObject> row = co_await _guard(_table(QStringLiteral("profiles"))
                                                               .select(kProfileWithDomains)
                                                               .eq(QStringLiteral("id"), userId)
                                                               .maybeSingle());
    if (!row) failWith(Refusal::userNotFound);
    // Either condition is enough for a session to match. Counting in the database gives one
    // person's total without reading the whole sessions table as _sessionCounts does.
    const QList<PostgrestCondition> eitherSide { PostgrestCondition::eq(
                                                     QStringLiteral("mentor_id"), userId),
        PostgrestCondition::eq(QStringLiteral("mentee_id"), userId) };
    const qint64 sessionCount
        = co_await _count(_table(QStringLiteral("sessions")).anyOf(eitherSide));
    const QStringList ids { userId };
    const QHash<QString, QString> emails = co_await _adminEmails(ids);
    // The single count is wrapped in a map so that the same _adminView serves both one user and a
    // list.
    co_return _adminView(*row, QHash<QString, qint64> { { userId, sessionCount } }, emails);
}

// --- review and suspension: the backend's rules decide who may ---------------------------------

QCoro::Task<Profile> SupabaseTandrelRepository::adminApproveMentor(QString userId)
{
    const QJsonValue reply
        = co_await _rpc(QStringLiteral("admin_approve_mentor"), userParams(userId));
    co_return profileReply(reply);
}

QCoro::Task<Profile> SupabaseTandrelRepository::adminRejectMentor(QString userId, QString reason)
{
    QJsonObject params = userParams(userId);
    // The reason is sent as written, without trimming or a length check here.
    params.insert(QStringLiteral("p_reason"), reason);
    const QJsonValue reply = co_await _rpc(QStringLiteral("admin_reject_mentor"), params);
    co_return profileReply(reply);
}

QCoro::Task<Profile> SupabaseTandrelRepository::adminSuspendUser(QString userId)
{
    const QJsonValue reply
        = co_await _rpc(QStringLiteral("admin_suspend_user"), userParams(userId));
    co_return profileReply(reply);
}

QCoro::Task<Profile> SupabaseTandrelRepository::adminReactivateUser(QString userId)
{
    const QJsonValue reply
        = co_await _rpc(QStringLiteral("admin_reactivate_user"), userParams(userId));
    co_return profileReply(reply);
}

QCoro::Task<QList<AuditLogEntry>> SupabaseTandrelRepository::adminAuditLog(
    QString userId, std::optional<Instant> before, int limit)
{
    QJsonObject params = userParams(userId);
    params.insert(QStringLiteral("p_limit"), limit);
    params.insert(QStringLiteral("p_before"), iso::isoValue(before));
    const QJsonValue reply = co_await _rpc(QStringLiteral("admin_audit_log"), params);
    co_return mappers::records<AuditLogEntry>(mappers::asRows(reply));
}

// --- sessions and chats ------------------------------------------------------------------------

QCoro::Task<QList<SessionView>> SupabaseTandrelRepository::adminListSessions()
{
    _requireRole(UserRole::admin, kAdminsOnly);
    // The 50 most recently created sessions, whatever their status or scheduled time.
    const QList<QJsonObject> rows = co_await _guard(
        _table(QStringLiteral("sessions"))
            .order(QStringLiteral("created_at"), PostgrestQuery::Direction::Descending)
            .limit(50)
            .rows());
    QList<Session> sessions;
    sessions.reserve(rows.size());
    // A set, so someone who takes part in several sessions is looked up once. 50 sessions name at
    // most 100 people.
    QSet<QString> people;
    for (const QJsonObject &row : rows) {
        sessions.append(Session::fromRow(row));
        people.insert(sessions.last().mentorId);
        people.insert(sessions.last().menteeId);
    }
    // The names are fetched in one go after all ids are gathered, which is why the views need a
    // second pass over the sessions.
    const QHash<QString, PersonSummary> found = co_await _adminPeople(people);
    QList<SessionView> views;
    views.reserve(sessions.size());
    for (const Session &session : sessions) {
        SessionView view;
        view.session = session;
        // A person the lookup did not find still gets a summary, so the session stays in the list.
        view.mentor = _personOrUnknown(found, session.mentorId);
        view.mentee = _personOrUnknown(found, session.menteeId);
        views.append(view);
    }
    co_return views;
}

QCoro::Task<QList<Message>> SupabaseTandrelRepository::adminSessionChat(QString sessionId)
{
    _requireRole(UserRole::admin, kAdminsOnly);
    // After the role check this is the ordinary chat read, so it has the same order and the same
    // refusal of a malformed session id.
    co_return co_await messages(sessionId);
}

// --- interest areas ------------------------------------------------------------------------------

QCoro::Task<Domain> SupabaseTandrelRepository::adminAddDomain(QString name)
{
    _requireRole(UserRole::admin, kAdminsOnly);
    const QString trimmed = name.trimmed();
    // Checked after trimming, and the trimmed text is what gets stored: "  Maths  " becomes
    // "Maths". A name of 100 units passes and 101 fails, as does one made of blanks.
    if (trimmed.isEmpty() || trimmed.size() > kMaxDomainName)
        failConstraint(QStringLiteral("chk_domains_name_len"));
    const QJsonObject fields { { QStringLiteral("name"), trimmed } };
    const QJsonObject row = co_await _guard(_table(QStringLiteral("domains")).insertSingle(fields));
    co_return Domain::fromRow(row);
}

QCoro::Task<> SupabaseTandrelRepository::adminRemoveDomain(QString domainId)
{
    if (!isUuidShaped(domainId)) co_return; // names no domain: nothing to delete
    // The id condition has to be on the query before remove() is called, as it is what narrows the
    // delete to one domain.
    co_await _guard(_table(QStringLiteral("domains")).eq(QStringLiteral("id"), domainId).remove());
}

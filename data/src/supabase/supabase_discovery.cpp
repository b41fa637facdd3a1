// Hosted discovery and availability.
#include "supabase/supabase_tandrel_repository.h"

#include "failures.h"
#include "json_read.h"
#include "refusal_texts.h"
#include "shared_sentences.h"
#include "supabase/client/uuid_shape.h"
#include "supabase/reply_decoding.h"
#include "wait_all.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The calendar procedure is asked for at most this many dates at once (both ends included).
constexpr qint64 kCalendarWindowDays = 29;
// Span that _openSlotCount adds to the current moment to get the end of the period it asks
// openSlots about.
constexpr qint64 kWeekSeconds = 7 * 24 * 3600;

const QString kMentorsOnly = sharedSentence(SharedSentence::onlyMentorsChangeAvailability);

// Gathers the text under one key from all rows into a set, so a mentor who has several matching
// rows appears once.
QSet<QString> idsOf(const QList<QJsonObject> &rows, const QString &key)
{
    return decoded([&] {
        QSet<QString> ids;
        for (const QJsonObject &row : rows)
            ids.insert(json::text(row, key));
        return ids;
    });
}

// Four conditions with the same pattern, one per searched column. listMentors joins them with
// anyOf, so a hit in one column is enough.
QList<PostgrestCondition> searchConditions(const QString &term)
{
    // PostgREST accepts * as the wildcard in ilike, so "data" becomes "*data*" and matches
    // anywhere in the column, in either letter case. The term has to come through _searchTerm
    // first, or a typed * would act as a wildcard too.
    const QString pattern = QLatin1Char('*') + term + QLatin1Char('*');
    return { PostgrestCondition::ilike(QStringLiteral("name"), pattern),
        PostgrestCondition::ilike(QStringLiteral("bio"), pattern),
        PostgrestCondition::ilike(QStringLiteral("job_title"), pattern),
        PostgrestCondition::ilike(QStringLiteral("company"), pattern) };
}

QJsonObject calendarParams(const QString &mentorId, const QDate &from, const QDate &to)
{
    QJsonObject params;
    params.insert(QStringLiteral("p_mentor_id"), mentorId);
    params.insert(QStringLiteral("p_from"), mappers::formatDate(from));
    params.insert(QStringLiteral("p_to"), mappers::formatDate(to));
    return params;
}

// Sends these four columns only. is_recurring and blocked_date, on which listMentors filters, are
// not set here, so their values come from the database.
QJsonObject slotRow(const QString &mentorId, const RecurringSlotInput &input)
{
    QJsonObject row;
    row.insert(QStringLiteral("mentor_id"), mentorId);
    row.insert(QStringLiteral("day_of_week"), input.dayOfWeek);
    row.insert(QStringLiteral("start_time"), input.startTime.toDb());
    row.insert(QStringLiteral("end_time"), input.endTime.toDb());
    return row;
}

// Carries no mentor id, so the procedure itself has to establish whose date is being changed.
QJsonObject overrideParams(const OverrideInput &input)
{
    QJsonObject params;
    params.insert(QStringLiteral("p_date"), mappers::formatDate(input.date));
    params.insert(QStringLiteral("p_start_time"), input.startTime.toDb());
    params.insert(QStringLiteral("p_end_time"), input.endTime.toDb());
    params.insert(QStringLiteral("p_is_cancelled"), input.isCancelled);
    return params;
}

QJsonObject reviewParams(const QString &mentorId)
{
    QJsonObject params;
    params.insert(QStringLiteral("p_mentor_id"), mentorId);
    return params;
}

} // namespace

// Turns typed text into a term that can stand inside a filter. For example " 50% (Data, AI) "
// loses its outer blanks, then the signs become spaces, then runs of blanks shrink to one, which
// leaves "50 Data AI".
QString SupabaseTandrelRepository::_searchTerm(const QString &text)
{
    // % and * are wildcards, while commas, brackets, quotes and backslashes shape PostgREST's list
    // of alternatives; left in, they could break the filter or change its meaning.
    static const QRegularExpression delimiters(QStringLiteral("[%*,()\"\\\\]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString term = text.trimmed();
    term.replace(delimiters, QStringLiteral(" "));
    term.replace(blanks, QStringLiteral(" "));
    // The second trim is needed because a sign at either end has just become a space. Text made
    // only of such signs ends up empty, which listMentors takes as no search.
    return term.trimmed();
}

// Counts by fetching the slots themselves through openSlots, so the number follows the same rules
// as the list of bookable times.
QCoro::Task<qint64> SupabaseTandrelRepository::_openSlotCount(QString mentorId)
{
    const Instant now = _now();
    try {
        // Seven days from now touch eight calendar dates at most, which fit in one calendar
        // window, so a count costs one request per mentor.
        const QList<OpenSlot> slots = co_await openSlots(mentorId, now, now.addSecs(kWeekSeconds));
        co_return qint64(slots.size());
    } catch (const ConnectionFailure &) {
        // A lost connection is passed on, because a count of zero would make mentors look fully
        // booked. Handlers are tried from the top, so this one must stay ahead of the Failure
        // handler.
        throw;
    } catch (const Failure &) {
        // A calendar that refuses or cannot be read leaves the mentor listed without slots.
        co_return 0;
    } catch (const FormatError &) {
        co_return 0;
    }
}

QCoro::Task<QList<Domain>> SupabaseTandrelRepository::listDomains()
{
    const QList<QJsonObject> rows
        = co_await _guard(_table(QStringLiteral("domains")).order(QStringLiteral("name")).rows());
    co_return decodedRecords<Domain>(rows);
}

// Narrows first and pages afterwards: the look-ups give a set of ids, the view query filters by it
// and returns one page, and slots are counted for that page's rows only. Unset candidates mean
// that no filter was asked for; an empty set means that the filters left nobody.
QCoro::Task<Page<MentorSummary>> SupabaseTandrelRepository::listMentors(
    QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search)
{
    // Both look-ups read every matching row page by page: a hosted project caps the rows of
    // one reply, and a capped reply would silently drop mentors from the list.
    std::optional<QSet<QString>> candidates;
    if (!domainIds.isEmpty()) {
        // One of the chosen domains is enough to qualify. The sort by both columns gives rows of
        // the same user a fixed order too, so that none is skipped or repeated between the pages
        // that allRows reads.
        const QList<QJsonObject> rows
            = co_await _guard(_table(QStringLiteral("user_domains"))
                                  .select(QStringLiteral("user_id"))
                                  .in(QStringLiteral("domain_id"), domainIds)
                                  .order(QStringLiteral("user_id"))
                                  .order(QStringLiteral("domain_id"))
                                  .allRows());
        candidates = idsOf(rows, QStringLiteral("user_id"));
    }
    if (onlyOpen) {
        // Tests for a recurring slot without a blocked date, not for a free time. A mentor kept by
        // this filter can therefore still show an open count of zero.
        const QList<QJsonObject> rows
            = co_await _guard(_table(QStringLiteral("availability_slots"))
                                  .select(QStringLiteral("mentor_id"))
                                  .eq(QStringLiteral("is_recurring"), true)
                                  .isNull(QStringLiteral("blocked_date"))
                                  .order(QStringLiteral("id"))
                                  .allRows());
        QSet<QString> open = idsOf(rows, QStringLiteral("mentor_id"));
        // With both filters on, a mentor has to pass both: domain matches {A, B} and open {B, C}
        // leave {B}. With only this one on, the open set is the whole answer.
        candidates = candidates ? candidates->intersect(open) : open;
    }

    Page<MentorSummary> result;
    result.page = page;
    result.pageSize = kMentorPageSize;
    // Nobody can match, so the view is not asked at all; the empty page still carries the page
    // number and size set above.
    if (candidates && candidates->isEmpty()) co_return Page<MentorSummary>(result);

    const QString term = _searchTerm(search.value_or(QString()));
    PostgrestQuery query = _table(QStringLiteral("public_mentors"));
    if (candidates) {
        QStringList ids = candidates->values();
        ids.sort(); // a stable request for the same set
        query.in(QStringLiteral("id"), ids);
    }
    if (!term.isEmpty()) query.anyOf(searchConditions(term));
    // Pages count from 1: page 1 starts at row 0, page 3 at twice the page size.
    query.order(QStringLiteral("name")).range(qint64(page - 1) * kMentorPageSize, kMentorPageSize);
    const PostgrestPage found = co_await _guard(query.page());

    // Every count starts before the first is awaited, so they run together.
    // The counting coroutine takes everything as parameters (kept in its own frame), and the
    // closure lives until every count has finished.
    auto counts = std::make_shared<QList<qint64>>(found.rows.size(), 0);
    auto countOne = [](SupabaseTandrelRepository *self, std::shared_ptr<QList<qint64>> into,
                        qsizetype index, QString mentorId) -> QCoro::Task<> {
        const qint64 count = co_await self->_openSlotCount(mentorId);
        (*into)[index] = count;
    };
    std::vector<QCoro::Task<>> tasks;
    // The index ties each count to its row. Counts may finish in any order, since each writes only
    // its own element.
    for (qsizetype i = 0; i < found.rows.size(); ++i) {
        const QString id = decoded([&] { return json::text(found.rows[i], QStringLiteral("id")); });
        tasks.push_back(countOne(this, counts, i, id));
    }
    // The counts may be read only after this wait; until then some elements can still hold their
    // initial zero.
    co_await waitAll(std::move(tasks));

    result.total = found.total;
    result.items = decoded([&] {
        QList<MentorSummary> items;
        for (qsizetype i = 0; i < found.rows.size(); ++i)
            items.append(mappers::mentorSummaryFromPublicMentor(found.rows[i], counts->at(i)));
        return items;
    });
    co_return Page<MentorSummary>(result);
}

// Reads the mentor's own row first, so an absent mentor is refused before the four further reads
// start.
QCoro::Task<MentorDetail> SupabaseTandrelRepository::getMentor(QString mentorId)
{
    // A malformed id gets the same refusal as an unknown mentor, without a request.
    if (!isUuidShaped(mentorId)) throw RuleViolation(Refusal::mentorUnavailable);
    const std::optional<QJsonObject> row = co_await _guard(
        _table(QStringLiteral("public_mentors")).eq(QStringLiteral("id"), mentorId).maybeSingle());
    if (!row) throw RuleViolation(Refusal::mentorUnavailable);

    const QString today = mappers::formatDate(Sast::dateOf(_now()));
    // The names on the left follow the order of the arguments, so both must change together.
    // Overrides before today are left out, today's are kept. A refused or unreadable calendar
    // becomes a count of zero inside _openSlotCount; the other three reads have no such fallback
    // here.
    auto [slotRows, overrideRows, openCount, reviewsReply] = co_await waitAll(
        _guard(_table(QStringLiteral("availability_slots"))
                   .eq(QStringLiteral("mentor_id"), mentorId)
                   .order(QStringLiteral("day_of_week"))
                   .order(QStringLiteral("start_time"))
                   .rows()),
        _guard(_table(QStringLiteral("availability_overrides"))
                   .eq(QStringLiteral("mentor_id"), mentorId)
                   .gte(QStringLiteral("date"), today)
                   .order(QStringLiteral("date"))
                   .rows()),
        _openSlotCount(mentorId), _rpc(QStringLiteral("mentor_reviews"), reviewParams(mentorId)));

    MentorDetail detail;
    // The named captures here and below give the lambdas ordinary variables, since not every
    // compiler lets a lambda capture a structured binding.
    detail.summary = decoded(
        [&, count = openCount] { return mappers::mentorSummaryFromPublicMentor(*row, count); });
    detail.slots = decodedRecords<AvailabilitySlot>(slotRows);
    detail.overrides = decodedRecords<AvailabilityOverride>(overrideRows);
    // The reply's own rating figures are not used: the view row's are.
    detail.recentFeedback = decoded(
        [&reply = reviewsReply] { return mappers::mentorReviewsFromJson(reply).reviews; });
    co_return MentorDetail(detail);
}

QCoro::Task<QList<OpenSlot>> SupabaseTandrelRepository::openSlots(
    QString mentorId, Instant from, Instant to)
{
    // An id that is not one names no mentor: no bookable times, nothing asked.
    if (!isUuidShaped(mentorId)) co_return QList<OpenSlot>();
    const QDate last = Sast::dateOf(to);
    QList<OpenSlot> all;
    // Windows follow each other without overlap, so no date is asked for twice. From 1 March to 5
    // April the first runs from 1 to 29 March and the second from 30 March to 5 April, cut short
    // by the min. If the end lies before the start, nothing is asked.
    for (QDate start = Sast::dateOf(from); start <= last;
         start = start.addDays(kCalendarWindowDays)) {
        const QDate end = std::min(start.addDays(kCalendarWindowDays - 1), last);
        const QJsonValue reply = co_await _rpc(
            QStringLiteral("mentor_calendar"), calendarParams(mentorId, start, end));
        all.append(decoded([&] {
            QList<OpenSlot> slots;
            for (const QJsonObject &row : mappers::asRows(reply))
                slots.append(mappers::openSlotFromCalendarRow(row, mentorId));
            return slots;
        }));
    }
    // The windows cover whole dates, so the moments are checked here: a slot starting exactly now
    // is dropped, one starting exactly at the end is kept. The clock is read after the requests,
    // so slots that began meanwhile drop out as well.
    const Instant now = _now();
    QList<OpenSlot> kept;
    for (const OpenSlot &slot : all)
        if (slot.startsAt > now && slot.startsAt <= to) kept.append(slot);
    std::stable_sort(kept.begin(), kept.end(),
        [](const OpenSlot &a, const OpenSlot &b) { return a.startsAt < b.startsAt; });
    co_return QList<OpenSlot>(kept);
}

QCoro::Task<QList<AvailabilitySlot>> SupabaseTandrelRepository::myAvailability()
{
    const QString uid = _uid();
    const QList<QJsonObject> rows = co_await _guard(_table(QStringLiteral("availability_slots"))
                                                        .eq(QStringLiteral("mentor_id"), uid)
                                                        .order(QStringLiteral("day_of_week"))
                                                        .order(QStringLiteral("start_time"))
                                                        .rows());
    co_return decodedRecords<AvailabilitySlot>(rows);
}

// The mentor id written to the row comes from the signed-in profile, not from the input.
QCoro::Task<AvailabilitySlot> SupabaseTandrelRepository::addRecurringSlot(RecurringSlotInput input)
{
    const Profile me = _requireRole(UserRole::mentor, kMentorsOnly);
    // The times are the database's to check (end after start, one slot per start and day).
    const QJsonObject row = co_await _guard(
        _table(QStringLiteral("availability_slots")).insertSingle(slotRow(me.id, input)));
    co_return decoded([&] { return AvailabilitySlot::fromRow(row); });
}

// Both the slot id and the signed-in user's id must match, so the request cannot reach another
// mentor's slot.
QCoro::Task<> SupabaseTandrelRepository::removeRecurringSlot(QString slotId)
{
    const QString uid = _uid();
    if (!isUuidShaped(slotId)) co_return; // names no slot: nothing to delete
    co_await _guard(_table(QStringLiteral("availability_slots"))
                        .eq(QStringLiteral("id"), slotId)
                        .eq(QStringLiteral("mentor_id"), uid)
                        .remove());
}

// Sets no lower date limit, so past exceptions are listed too, unlike in getMentor.
QCoro::Task<QList<AvailabilityOverride>> SupabaseTandrelRepository::myOverrides()
{
    const QString uid = _uid();
    const QList<QJsonObject> rows = co_await _guard(_table(QStringLiteral("availability_overrides"))
                                                        .eq(QStringLiteral("mentor_id"), uid)
                                                        .order(QStringLiteral("date"))
                                                        .rows());
    co_return decodedRecords<AvailabilityOverride>(rows);
}

QCoro::Task<AvailabilityOverride> SupabaseTandrelRepository::addOverride(OverrideInput input)
{
    // Who may do it and whether the times fit is the procedure's decision.
    const QJsonValue reply
        = co_await _rpc(QStringLiteral("set_date_exception"), overrideParams(input));
    co_return decoded([&] { return AvailabilityOverride::fromRow(mappers::asRow(reply)); });
}

// Filters by owner as well as by id, in the same way as removeRecurringSlot.
QCoro::Task<> SupabaseTandrelRepository::removeOverride(QString overrideId)
{
    const QString uid = _uid();
    if (!isUuidShaped(overrideId)) co_return; // names no date exception: nothing to delete
    co_await _guard(_table(QStringLiteral("availability_overrides"))
                        .eq(QStringLiteral("id"), overrideId)
                        .eq(QStringLiteral("mentor_id"), uid)
                        .remove());
}

// Hosted sessions, calls, feedback, session records and one person's reports, and the
// administrator's session views.
#include "supabase/supabase_tandrel_repository.h"

#include "failures.h"
#include "json_read.h"
#include "refusal_texts.h"
#include "shared_sentences.h"
#include "supabase/client/uuid_shape.h"
#include "supabase/reply_decoding.h"

#include <QJsonArray>
#include <QStringList>
#include <algorithm>

namespace {

// Reads and changes sessions, their calls, ratings and records, and reads the reports built on
// them. A status change calls its procedure, takes just the session id from the reply and reads
// the session again through _sessionView, so the caller gets the same view as from getSession. The
// free coroutines below run one backend request each and let raw errors out; the methods pass them
// through _guard, which translates those errors. An administrator's view takes another path and is
// put together from table rows. Replies are decoded after the guarded call, inside decoded.
constexpr qsizetype kMaxFeedbackComment = 500;

const QString kMenteesOnly = sharedSentence(SharedSentence::onlyMenteesRequest);
const QString kMentorsOnlyAnalytics = sharedSentence(SharedSentence::onlyMentorsSeeAnalytics);
const QString kCallsUnavailable = QStringLiteral("Video calls are not available yet.");
const QString kUnknownPerson = QStringLiteral("Unknown person");
// The profile columns an administrator's session view asks for; PersonSummary::fromRow gets rows
// with these and no others.
const QString kPersonColumns = QStringLiteral("id,name,photo_url,job_title,company,institution");

// Returns a fresh object, so declineSession and recordSessionLog can add their own arguments to
// it.
QJsonObject sessionParams(const QString &sessionId)
{
    QJsonObject params;
    params.insert(QStringLiteral("p_session_id"), sessionId);
    return params;
}

// The query is taken by value, which keeps it alive in the coroutine's frame across the await. No
// row is an ordinary answer and gives nullopt, not a failure.
QCoro::Task<std::optional<Feedback>> readOptionalFeedback(PostgrestQuery query)
{
    const std::optional<QJsonObject> row = co_await query.maybeSingle();
    if (!row) co_return std::nullopt;
    co_return std::optional<Feedback>(Feedback::fromRow(*row));
}

// Keyed by session id: if two rows name the same session, the later one replaces the earlier.
QCoro::Task<QHash<QString, Feedback>> readFeedbackBySession(PostgrestQuery query)
{
    const QList<QJsonObject> rows = co_await query.allRows();
    QHash<QString, Feedback> bySession;
    for (const QJsonObject &row : rows)
        bySession.insert(json::text(row, QStringLiteral("session_id")), Feedback::fromRow(row));
    co_return bySession;
}

QCoro::Task<Feedback> insertFeedback(PostgrestQuery query, QJsonObject row)
{
    // The code has to be inspected here, inside the guarded coroutine: once _guard has translated
    // the PostgrestError, a caller can no longer catch it as one. Any other code is rethrown
    // unchanged for the guard to map.
    try {
        const QJsonObject inserted = co_await query.insertSingle(row);
        co_return Feedback::fromRow(inserted);
    } catch (const PostgrestError &error) {
        // The access rules let a participant rate only a completed session.
        if (error.code() == kAccessRefused) throw RuleViolation(Refusal::feedbackNotOpen);
        throw;
    }
}

// An id without a returned row is simply absent from the result; _personOrUnknown fills that gap
// later.
QCoro::Task<QHash<QString, PersonSummary>> readPeople(PostgrestQuery query)
{
    const QList<QJsonObject> rows = co_await query.rows();
    QHash<QString, PersonSummary> people;
    for (const QJsonObject &row : rows)
        people.insert(json::text(row, QStringLiteral("id")), PersonSummary::fromRow(row));
    co_return people;
}

QCoro::Task<std::optional<Session>> readOptionalSession(PostgrestQuery query)
{
    const std::optional<QJsonObject> row = co_await query.maybeSingle();
    if (!row) co_return std::nullopt;
    co_return std::optional<Session>(Session::fromRow(*row));
}

// The functions client is held by reference across the await and must outlive the coroutine, while
// sessionId is a copy in its frame.
QCoro::Task<mappers::CallToken> fetchCallToken(const FunctionsClient &functions, QString sessionId)
{
    try {
        // Built before the await: GCC mis-compiles literal initialiser lists inside one.
        QJsonObject body;
        body.insert(QStringLiteral("session_id"), sessionId);
        const FunctionReply reply = co_await functions.invoke(QStringLiteral("call-token"), body);
        co_return mappers::callTokenFromJson(reply.data);
    } catch (const FunctionError &error) {
        // A project without the function answers 404; say so in the call's own words.
        if (error.kind() != FunctionError::Kind::Fetch && error.status() == 404)
            throw RepositoryException(kCallsUnavailable);
        throw;
    }
}

} // namespace

// --- session views -------------------------------------------------------------------------

QCoro::Task<SessionView> SupabaseTandrelRepository::_sessionView(QString sessionId)
{
    // The role comes from the stored profile. While none is stored, the ordinary procedure is
    // asked.
    if (m_me && m_me->role == UserRole::admin) co_return co_await _adminSessionView(sessionId);

    const QJsonValue reply
        = co_await _rpc(QStringLiteral("session_detail"), sessionParams(sessionId));
    const QJsonObject row = decoded([&] { return mappers::asRow(reply); });
    // The rating is read between the two decoding steps, because the row says whether there is one
    // and the view needs both. Awaits stay outside the lambdas, which are plain functions and
    // cannot suspend this coroutine.
    const std::optional<Feedback> feedback = co_await _myFeedbackFor(row);
    SessionView view = decoded([&] { return mappers::sessionViewFromJson(row, feedback); });

    // The chat figures are a decoration: the session is shown without them when they cannot
    // be read. Refusals and sign-in failures still count.
    std::optional<mappers::ChatSummary> summary;
    try {
        // The procedure is given no session id, so the summaries are searched for this session's
        // entry. Call and decoding both sit inside the try, so a RepositoryException from either
        // leaves the summary empty.
        const QJsonValue summaries = co_await _rpc(QStringLiteral("my_chat_summary"));
        const QHash<QString, mappers::ChatSummary> byId
            = decoded([&] { return mappers::chatSummariesFromJson(summaries); });
        const auto found = byId.constFind(view.session.id);
        if (found != byId.cend()) summary = *found;
    } catch (const RepositoryException &) {
    }
    co_return mappers::withChatSummary(view, summary);
}

QCoro::Task<std::optional<Feedback>> SupabaseTandrelRepository::_myFeedbackFor(
    QJsonObject sessionReply)
{
    // The flag in the reply spares a request for a session without a rating.
    if (!decoded([&] { return mappers::sessionJsonHasFeedback(sessionReply); }))
        co_return std::nullopt;
    const QString sessionId
        = decoded([&] { return json::text(sessionReply, QStringLiteral("id")); });
    // The reviewer filter keeps another person's rating of the same session out. _uid() runs while
    // the query is being built, before the guard starts, and throws its refusal directly.
    co_return co_await _guard(readOptionalFeedback(_table(QStringLiteral("feedback"))
                                                       .eq(QStringLiteral("session_id"), sessionId)
                                                       .eq(QStringLiteral("reviewer_id"), _uid())));
}

// Ordering by id gives the pages a fixed sequence; without it a row could turn up on two pages or
// on none.
QCoro::Task<QHash<QString, Feedback>> SupabaseTandrelRepository::_myFeedbackBySession()
{
    // Every rating the user ever gave: read in pages, as a hosted project caps one reply.
    co_return co_await _guard(readFeedbackBySession(_table(QStringLiteral("feedback"))
                                                        .eq(QStringLiteral("reviewer_id"), _uid())
                                                        .order(QStringLiteral("id"))));
}

QCoro::Task<QList<SessionView>> SupabaseTandrelRepository::mySessions(
    std::optional<QSet<SessionStatus>> statuses)
{
    // One status can be filtered by the procedure; any other set is filtered here.
    QJsonValue status(QJsonValue::Null);
    // With two statuses p_status stays null, every session comes back and the loop below drops the
    // unwanted ones. An empty set takes the same path and yields an empty list, while no set at
    // all keeps every row.
    if (statuses && statuses->size() == 1) status = dbValue(*statuses->cbegin());
    QJsonObject params;
    params.insert(QStringLiteral("p_status"), status); // always sent, null for "all"
    const QJsonValue reply = co_await _rpc(QStringLiteral("my_sessions"), params);
    const QList<QJsonObject> rows = decoded([&] { return mappers::asRows(reply); });

    // One rated row is enough to read the user's ratings, and they are read once for the whole
    // list instead of once per session.
    const bool anyRated = decoded([&] {
        return std::any_of(rows.cbegin(), rows.cend(),
            [](const QJsonObject &row) { return mappers::sessionJsonHasFeedback(row); });
    });
    QHash<QString, Feedback> feedback;
    if (anyRated) feedback = co_await _myFeedbackBySession();

    QHash<QString, mappers::ChatSummary> summaries;
    if (!rows.isEmpty()) {
        // Not caught here, unlike in _sessionView: if the chat figures cannot be read, the whole
        // list fails.
        const QJsonValue summaryReply = co_await _rpc(QStringLiteral("my_chat_summary"));
        summaries = decoded([&] { return mappers::chatSummariesFromJson(summaryReply); });
    }

    co_return decoded([&] {
        QList<SessionView> views;
        for (const QJsonObject &row : rows) {
            // Runs for a single status too, where it repeats the procedure's own filter. The rows
            // that stay keep the order of the reply.
            if (statuses
                && !statuses->contains(
                    json::enumValue<SessionStatus>(row, QStringLiteral("status"))))
                continue;
            const QString id = json::text(row, QStringLiteral("id"));
            const auto rated = feedback.constFind(id);
            const SessionView view = mappers::sessionViewFromJson(
                row, rated != feedback.cend() ? std::optional<Feedback>(*rated) : std::nullopt);
            const auto summary = summaries.constFind(id);
            views.append(mappers::withChatSummary(view,
                summary != summaries.cend() ? std::optional<mappers::ChatSummary>(*summary)
                                            : std::nullopt));
        }
        return views;
    });
}

QCoro::Task<SessionView> SupabaseTandrelRepository::getSession(QString sessionId)
{
    co_return co_await _sessionView(sessionId);
}

// --- requests and status changes -----------------------------------------------------------

QCoro::Task<SessionView> SupabaseTandrelRepository::requestSession(QString note, OpenSlot slot)
{
    _requireRole(UserRole::mentee, kMenteesOnly);
    // Equal answers mean both ids are set or neither is, and both cases are refused. Past this
    // line exactly one is set, which is why the else branch below may dereference slotId
    // unchecked.
    if (slot.slotId.has_value() == slot.overrideId.has_value()) failWith(Refusal::invalidSlot);

    QJsonObject params;
    params.insert(QStringLiteral("p_mentor_id"), slot.mentorId);
    params.insert(QStringLiteral("p_note"), note); // the procedure checks the note as written
    if (slot.overrideId) {
        params.insert(QStringLiteral("p_override_id"), *slot.overrideId);
    } else {
        params.insert(QStringLiteral("p_slot_id"), *slot.slotId);
        // The weekly slot is booked on its South African calendar date.
        params.insert(
            QStringLiteral("p_slot_date"), mappers::formatDate(Sast::dateOf(slot.startsAt)));
    }
    const QJsonValue reply = co_await _rpc(QStringLiteral("request_session"), params);
    co_return co_await _afterTransition(reply);
}

// By the time this runs the change has been made. If reading the session again fails, the caller
// gets an exception although the new status stands, so a failure here does not mean that nothing
// happened.
QCoro::Task<SessionView> SupabaseTandrelRepository::_afterTransition(QJsonValue reply)
{
    const QString id
        = decoded([&] { return json::text(mappers::asRow(reply), QStringLiteral("id")); });
    co_return co_await _sessionView(id);
}

// Neither role nor status is checked on this side. A refusal comes from the procedure and reaches
// the caller translated by _rpc; declining, cancelling and ending work the same way.
QCoro::Task<SessionView> SupabaseTandrelRepository::approveSession(QString sessionId)
{
    const QJsonValue reply
        = co_await _rpc(QStringLiteral("approve_session"), sessionParams(sessionId));
    co_return co_await _afterTransition(reply);
}

QCoro::Task<SessionView> SupabaseTandrelRepository::declineSession(
    QString sessionId, QString reason)
{
    const QString trimmed = reason.trimmed();
    QJsonObject params = sessionParams(sessionId);
    // A reason of blanks only is sent as null, not as an empty string; the key itself is always
    // there.
    params.insert(QStringLiteral("p_reason"),
        trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed));
    const QJsonValue reply = co_await _rpc(QStringLiteral("decline_session"), params);
    co_return co_await _afterTransition(reply);
}

QCoro::Task<SessionView> SupabaseTandrelRepository::cancelSession(QString sessionId)
{
    const QJsonValue reply
        = co_await _rpc(QStringLiteral("cancel_session"), sessionParams(sessionId));
    co_return co_await _afterTransition(reply);
}

QCoro::Task<SessionView> SupabaseTandrelRepository::endSession(QString sessionId)
{
    const QJsonValue reply = co_await _rpc(QStringLiteral("end_session"), sessionParams(sessionId));
    co_return co_await _afterTransition(reply);
}

QCoro::Task<SessionView> SupabaseTandrelRepository::markJoined(QString sessionId)
{
    const QJsonValue reply = co_await _rpc(QStringLiteral("mark_joined"), sessionParams(sessionId));
    co_return co_await _afterTransition(reply);
}

// --- calls ---------------------------------------------------------------------------------

QCoro::Task<JoinInfo> SupabaseTandrelRepository::joinInfo(QString sessionId)
{
    // Reads the session without recording a join. The clock is asked after the reply has arrived,
    // so a slow request does not get the window judged by an outdated time.
    const SessionView view = co_await _sessionView(sessionId);
    // Both ends of the window count here, as the join procedure counts them.
    co_return joinInfoFor(view.session, _now());
}

QCoro::Task<CallCredentials> SupabaseTandrelRepository::joinCall(QString sessionId)
{
    // The join is recorded first; a token that cannot be fetched leaves it recorded.
    const SessionView view = co_await markJoined(sessionId);
    // Needs a guard of its own, because the functions client is called directly and not through
    // _rpc.
    const mappers::CallToken call
        = co_await _guard(fetchCallToken(m_client.functions(), sessionId));
    CallCredentials credentials;
    credentials.session = view;
    credentials.room = call.room;
    credentials.domain = call.domain;
    credentials.token = call.token;
    co_return credentials;
}

// --- feedback ------------------------------------------------------------------------------

QCoro::Task<Feedback> SupabaseTandrelRepository::submitFeedback(FeedbackInput input)
{
    const Profile me = _requireMe();
    // Ratings 1 and 5 pass; 0 and 6 are refused before anything is sent.
    if (input.rating < 1 || input.rating > 5)
        failConstraint(QStringLiteral("feedback_rating_check"));
    const QString comment = input.comment.value_or(QString()).trimmed();
    // Measured after trimming, so blanks around the comment do not count towards the limit. A
    // length of exactly 500 passes and 501 is refused.
    if (comment.size() > kMaxFeedbackComment)
        failConstraint(QStringLiteral("chk_feedback_comment_len"));

    QJsonObject row;
    row.insert(QStringLiteral("session_id"), input.sessionId);
    row.insert(QStringLiteral("reviewer_id"), me.id);
    row.insert(QStringLiteral("rating"), input.rating);
    // A missing comment and one of blanks only are both stored as null, so the row never carries
    // an empty string.
    row.insert(QStringLiteral("comment"),
        comment.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(comment));
    co_return co_await _guard(insertFeedback(_table(QStringLiteral("feedback")), row));
}

// --- session records -----------------------------------------------------------------------

QCoro::Task<std::optional<SessionLog>> SupabaseTandrelRepository::sessionLog(QString sessionId)
{
    const QJsonValue reply = co_await _rpc(QStringLiteral("session_log"), sessionParams(sessionId));
    // A null reply means the session has no record, which is a normal answer. It has to be caught
    // before asRow, which is meant for a reply that holds a row.
    if (reply.isNull() || reply.isUndefined()) co_return std::nullopt;
    co_return std::optional<SessionLog>(
        decoded([&] { return SessionLog::fromJson(mappers::asRow(reply)); }));
}

QCoro::Task<SessionLog> SupabaseTandrelRepository::recordSessionLog(SessionLogInput input)
{
    QJsonObject params = sessionParams(input.sessionId);
    params.insert(QStringLiteral("p_summary"), input.summary);
    // An empty list of outcomes is sent as an empty array, not left out.
    params.insert(QStringLiteral("p_outcome_ids"), QJsonArray::fromStringList(input.outcomeIds));
    const QJsonValue reply = co_await _rpc(QStringLiteral("record_session_log"), params);
    co_return co_await _logAfterWrite(reply, input.sessionId);
}

QCoro::Task<SessionLog> SupabaseTandrelRepository::confirmSessionLog(QString sessionId)
{
    const QJsonValue reply
        = co_await _rpc(QStringLiteral("confirm_session_log"), sessionParams(sessionId));
    co_return co_await _logAfterWrite(reply, sessionId);
}

QCoro::Task<SessionLog> SupabaseTandrelRepository::_logAfterWrite(
    QJsonValue reply, QString sessionId)
{
    // The write's reply lacks the outcomes; the record is read again with them.
    const std::optional<SessionLog> reread = co_await sessionLog(sessionId);
    // The reread record wins. If the reread finds none, the write's own reply is decoded instead,
    // without outcomes. An error during the reread is thrown even though the write has been made.
    if (reread) co_return SessionLog(*reread);
    co_return decoded([&] { return SessionLog::fromJson(mappers::asRow(reply)); });
}

// --- reports -------------------------------------------------------------------------------

QCoro::Task<MentorAnalytics> SupabaseTandrelRepository::myMenteeAnalytics()
{
    // Called for its check alone: anyone but a mentor is refused before a request is made.
    _requireRole(UserRole::mentor, kMentorsOnlyAnalytics);
    const QJsonValue reply = co_await _rpc(QStringLiteral("mentor_analytics"));
    co_return decoded([&] { return MentorAnalytics::fromJson(mappers::asRow(reply)); });
}

// No role is checked here, unlike in myMenteeAnalytics; the procedure gets the id as it was
// passed.
QCoro::Task<MenteeProgress> SupabaseTandrelRepository::menteeProgress(QString menteeId)
{
    QJsonObject params;
    params.insert(QStringLiteral("p_mentee_id"), menteeId);
    const QJsonValue reply = co_await _rpc(QStringLiteral("mentee_progress"), params);
    co_return decoded([&] { return MenteeProgress::fromJson(mappers::asRow(reply)); });
}

// --- administrator session views and person fallback ---------------------------------------

QCoro::Task<QHash<QString, PersonSummary>> SupabaseTandrelRepository::_adminPeople(
    QSet<QString> ids)
{
    // With no ids there is nobody to look up, so the request is spared.
    if (ids.isEmpty()) co_return QHash<QString, PersonSummary>();
    // A fixed order keeps the request the same for the same people.
    QStringList sorted(ids.cbegin(), ids.cend());
    // A QSet iterates in an order that can differ from one run to the next, even for equal
    // contents.
    sorted.sort();
    co_return co_await _guard(readPeople(_table(QStringLiteral("profiles"))
                                             .select(kPersonColumns)
                                             .in(QStringLiteral("id"), sorted)));
}

// Lets a session be shown although a profile was not returned. The id is kept, so the person can
// still be told apart from another unknown one.
PersonSummary SupabaseTandrelRepository::_personOrUnknown(
    const QHash<QString, PersonSummary> &people, const QString &id)
{
    const auto found = people.constFind(id);
    if (found != people.cend()) return *found;
    PersonSummary unknown;
    unknown.id = id;
    unknown.name = kUnknownPerson;
    return unknown;
}

QCoro::Task<SessionView> SupabaseTandrelRepository::_adminSessionView(QString sessionId)
{
    // An id that is not one names no session: refused without a request.
    if (!isUuidShaped(sessionId)) failWith(Refusal::sessionNotFound);
    const std::optional<Session> session = co_await _guard(readOptionalSession(
        _table(QStringLiteral("sessions")).eq(QStringLiteral("id"), sessionId)));
    // The same refusal as for a malformed id, so callers have one case to handle for a session
    // that is not there.
    if (!session) failWith(Refusal::sessionNotFound);

    // The ids are known only once the session has been read, hence two requests in sequence; both
    // people then come in a single one.
    QSet<QString> ids;
    ids.insert(session->mentorId);
    ids.insert(session->menteeId);
    const QHash<QString, PersonSummary> people = co_await _adminPeople(ids);
    // Ratings and chat figures are not read on this path, so those parts of the view keep their
    // defaults.
    SessionView view;
    view.session = *session;
    view.mentor = _personOrUnknown(people, session->mentorId);
    view.mentee = _personOrUnknown(people, session->menteeId);
    co_return view;
}

// Row and reply mappers of the hosted backend.
#include "supabase/mappers.h"

#include "failures.h"
#include "json_read.h"

#include <QJsonArray>

namespace mappers {

QJsonObject asRow(const QJsonValue &value)
{
    if (!value.isObject()) throw FormatError(QStringLiteral("Expected a row object"));
    return value.toObject();
}

QList<QJsonObject> asRows(const QJsonValue &value)
{
    QList<QJsonObject> out;
    if (json::isNone(value)) return out;
    // A single object is refused too; it is not taken as a list of one row.
    if (!value.isArray()) throw FormatError(QStringLiteral("Expected a list of rows"));
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    // One element that is not an object throws in asRow and fails the whole list, so no caller
    // gets a partial result.
    for (const QJsonValue &element : array)
        out.append(asRow(element));
    return out;
}

std::optional<double> decimal(const QJsonValue &value)
{
    if (json::isNone(value)) return std::nullopt;
    if (value.isDouble()) return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        // The whole text must be a number in the C locale: "4.5" gives 4.5, while "4,5" and an
        // empty text throw.
        const double parsed = value.toString().toDouble(&ok);
        if (!ok) throw FormatError(QStringLiteral("Expected a decimal number"));
        return parsed;
    }
    return std::nullopt;
}

QString formatDate(const QDate &date)
{
    return iso::dateIso(date);
}

// The session id is read but not stored, since the summary has no field for it;
// chatSummariesFromJson reads it again as the key of its hash.
ChatSummary ChatSummary::fromRow(const QJsonObject &row)
{
    (void)json::text(row, QStringLiteral("session_id"));
    ChatSummary summary;
    summary.unreadCount = json::number(row, QStringLiteral("unread_count"), 0);
    const auto body = json::optText(row, QStringLiteral("last_message_body"));
    const auto sender = json::optText(row, QStringLiteral("last_message_sender_id"));
    const auto sentAt = json::optText(row, QStringLiteral("last_message_at"));
    // The preview is all or nothing: a row with a body and a time but no sender gives a summary
    // without lastMessage, and the unread count is kept either way.
    if (body && sender && sentAt)
        summary.lastMessage = ChatPreview { *body, *sender, Instant::parse(*sentAt) };
    return summary;
}

AdminStatsCounts AdminStatsCounts::fromJson(const QJsonValue &json)
{
    // The reply must be the object itself; a list holding one row throws here.
    const QJsonObject row = asRow(json);
    AdminStatsCounts counts;
    // The counts are read without a default, unlike unread_count above, so a missing count is not
    // passed off as zero.
    counts.totalUsers = json::requiredNumber(row, QStringLiteral("total_users"));
    counts.totalMentors = json::requiredNumber(row, QStringLiteral("total_mentors"));
    counts.totalMentees = json::requiredNumber(row, QStringLiteral("total_mentees"));
    counts.pendingMentors = json::requiredNumber(row, QStringLiteral("pending_mentors"));
    counts.totalSessions = json::requiredNumber(row, QStringLiteral("total_sessions"));
    counts.activeUsers = json::requiredNumber(row, QStringLiteral("active_users"));
    counts.completedSessions = json::requiredNumber(row, QStringLiteral("completed_sessions"));
    return counts;
}

bool sessionJsonHasFeedback(const QJsonObject &json)
{
    return json::optBoolean(json, QStringLiteral("has_feedback"), false);
}

// Builds the view from one row with both people embedded in it. Feedback comes from the caller,
// and the chat state is not set here: withChatSummary adds it to a finished view.
SessionView sessionViewFromJson(const QJsonObject &json, const std::optional<Feedback> &feedback)
{
    SessionView view;
    view.session = Session::fromRow(json);
    view.mentor = PersonSummary::fromRow(json::object(json, QStringLiteral("mentor")));
    view.mentee = PersonSummary::fromRow(json::object(json, QStringLiteral("mentee")));
    view.myFeedback = feedback;
    return view;
}

QHash<QString, ChatSummary> chatSummariesFromJson(const QJsonValue &json)
{
    QHash<QString, ChatSummary> out;
    // Should two rows name the same session, the later one replaces the earlier in the hash.
    for (const QJsonObject &row : asRows(json))
        out.insert(json::text(row, QStringLiteral("session_id")), ChatSummary::fromRow(row));
    return out;
}

SessionView withChatSummary(const SessionView &view, const std::optional<ChatSummary> &summary)
{
    // A session without a summary keeps the unread count and last message the view already has.
    if (!summary) return view;
    return view.copyWith(summary->unreadCount, summary->lastMessage);
}

Profile profileFromPublicMentor(const QJsonObject &row)
{
    // The view holds active mentors only; its own role and status columns are not trusted.
    QJsonObject copy = row;
    // insert() overwrites a key that is already present, so Profile::fromRow sees these two values
    // whatever the row carried. The caller's row is untouched, as only the copy changes.
    copy.insert(QStringLiteral("role"), QStringLiteral("MENTOR"));
    copy.insert(QStringLiteral("status"), QStringLiteral("active"));
    return Profile::fromRow(copy);
}

QList<Domain> domainsFromPublicMentor(const QJsonObject &row)
{
    return records<Domain>(json::objects(row, QStringLiteral("domains")));
}

MentorSummary mentorSummaryFromPublicMentor(const QJsonObject &row, qint64 openSlots)
{
    MentorSummary summary;
    summary.profile = profileFromPublicMentor(row);
    summary.domains = domainsFromPublicMentor(row);
    // The average may come as a number or as text, and none stays none, so a mentor without
    // ratings is not shown as rated 0.
    summary.averageRating = decimal(row.value(QStringLiteral("average_rating")));
    summary.ratingCount = json::number(row, QStringLiteral("rating_count"), 0);
    // The open slots are not part of the mentor's row; the caller counts them and passes the
    // number in.
    summary.openSlotsThisWeek = openSlots;
    return summary;
}

MentorReviews mentorReviewsFromJson(const QJsonValue &json)
{
    const QJsonObject row = asRow(json);
    MentorReviews reviews;
    reviews.averageRating = decimal(row.value(QStringLiteral("average_rating")));
    reviews.ratingCount = json::number(row, QStringLiteral("rating_count"), 0);
    // Reviews keep the order of the reply. A comment must carry a rating, while its text, the
    // reviewer's name and the time may be missing.
    for (const QJsonObject &comment : json::objects(row, QStringLiteral("comments"))) {
        FeedbackView view;
        view.rating = json::requiredNumber(comment, QStringLiteral("rating"));
        view.comment = json::optText(comment, QStringLiteral("comment"));
        // A missing first name becomes an empty string, because the view's field is not optional.
        view.reviewerFirstName
            = json::optText(comment, QStringLiteral("reviewer_first_name")).value_or(QString());
        view.createdAt = json::optInstant(comment, QStringLiteral("created_at"));
        reviews.reviews.append(view);
    }
    return reviews;
}

OpenSlot openSlotFromCalendarRow(const QJsonObject &row, const QString &mentorId)
{
    const QDate date = json::date(row, QStringLiteral("slot_date"));
    OpenSlot slot;
    slot.mentorId = mentorId;
    // Only the exact text "extra" marks an extra slot; a missing or different kind is read as a
    // regular one. One id is filled accordingly, overrideId or slotId, and the other stays unset.
    slot.isExtra = row.value(QStringLiteral("kind")) == QJsonValue(QStringLiteral("extra"));
    if (slot.isExtra)
        slot.overrideId = json::optText(row, QStringLiteral("override_id"));
    else
        slot.slotId = json::optText(row, QStringLiteral("slot_id"));
    // The row holds a date and separate times of day, which Sast joins into instants. Both ends
    // use the same slot_date, so a slot lies within one day.
    slot.startsAt
        = Sast::instantAt(date, LocalTime::parse(json::text(row, QStringLiteral("start_time"))));
    slot.endsAt
        = Sast::instantAt(date, LocalTime::parse(json::text(row, QStringLiteral("end_time"))));
    return slot;
}

Message messageFromBroadcast(const QJsonObject &payload)
{
    const QJsonValue inner = payload.value(QStringLiteral("payload"));
    // The message may sit one level down or be the payload itself: {"payload": {"id": ...}} and
    // {"id": ...} are both read. Its keys are in camel case, unlike the column names used by the
    // other mappers.
    const QJsonObject row = inner.isObject() ? inner.toObject() : payload;
    Message message;
    message.id = json::text(row, QStringLiteral("id"));
    message.sessionId = json::text(row, QStringLiteral("sessionId"));
    message.senderId = json::text(row, QStringLiteral("senderId"));
    message.body = json::text(row, QStringLiteral("body"));
    message.sentAt = json::instant(row, QStringLiteral("sentAt"));
    return message;
}

CallToken callTokenFromJson(const QJsonValue &json)
{
    const QJsonObject row = asRow(json);
    // All three texts are needed to join a call, so none of them is given a default.
    return CallToken { json::text(row, QStringLiteral("domain")),
        json::text(row, QStringLiteral("room")), json::text(row, QStringLiteral("token")) };
}

QList<Domain> embeddedDomains(const QJsonObject &row)
{
    QList<Domain> out;
    for (const QJsonObject &link : json::objects(row, QStringLiteral("user_domains"))) {
        // A link whose embedded domain is null is skipped, while the remaining domains keep their
        // order.
        if (json::isNone(link.value(QStringLiteral("domains")))) continue;
        out.append(Domain::fromRow(json::object(link, QStringLiteral("domains"))));
    }
    return out;
}

Profile profileWithEmail(const QJsonObject &row, const QString &email)
{
    QJsonObject copy = row;
    copy.insert(QStringLiteral("email"), email);
    return Profile::fromRow(copy);
}

QHash<QString, QString> emailsFromAdminLookup(const QJsonValue &json)
{
    QHash<QString, QString> out;
    for (const QJsonObject &row : asRows(json)) {
        // A user without an address is left out, so a lookup by id finds nothing instead of an
        // empty address.
        if (json::isNone(row.value(QStringLiteral("email")))) continue;
        out.insert(json::text(row, QStringLiteral("id")), json::text(row, QStringLiteral("email")));
    }
    return out;
}

} // namespace mappers

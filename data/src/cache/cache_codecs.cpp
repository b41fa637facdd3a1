/*
 * Turns the cache's model objects into JSON payloads and back. Every payload is an object, and a
 * decoder reads the same keys its encoder writes, so a key changed on one side must change on the
 * other. Plain lists go through itemsOf and readItems, which keep the rows under one shared key,
 * while larger records nest the payloads of smaller ones: a mentor detail holds a mentor summary,
 * which holds a profile. A change to an inner payload therefore reaches every record that contains
 * it. The functions keep no state between calls, and a decoder that throws returns no partial
 * result.
 */
#include "cache/cache_codecs.h"

#include "failures.h"
#include "json_read.h"

namespace {

// Shared by the writers and readers of all list payloads, including the mentor page and the open
// slots, which carry further keys beside it.
const QString kItems = QStringLiteral("items");

// Every payload is an object of text keys.
QJsonObject payloadObject(const QJsonValue &value)
{
    // Without this check toObject() would turn a text, a list or null into an empty object, and
    // the error would then speak of a missing key instead of a wrong kind.
    if (!value.isObject()) throw FormatError(QStringLiteral("A saved record must be an object."));
    return value.toObject();
}

// A list that must be present, every element an object.
QList<QJsonObject> requiredObjects(const QJsonObject &payload, const QString &key)
{
    // A missing key gives an undefined value, so it is refused here just like null or a text. An
    // empty list passes: having no records is a valid answer.
    if (!payload.value(key).isArray()) json::fail(key, "a list of objects");
    return json::objects(payload, key);
}

// Wraps the encoded records in one object, in the order given. No records still give {"items":[]},
// which readItems accepts and returns as an empty list, so an empty answer can be told from a
// payload that lacks its list.
template<typename T, typename Encode>
OrderedJsonObject itemsOf(const QList<T> &records, Encode encode)
{
    OrderedJsonList items;
    items.reserve(records.size());
    for (const T &record : records)
        items.append(encode(record));
    OrderedJsonObject payload;
    payload.insert(kItems, items);
    return payload;
}

// The reverse of itemsOf: checks the wrapper first, then decodes row by row in the saved order. An
// exception from `decode` leaves the function, so one bad row rejects the whole list and no
// shortened list is returned.
template<typename T, typename Decode> QList<T> readItems(const QJsonValue &data, Decode decode)
{
    const QList<QJsonObject> rows = requiredObjects(payloadObject(data), kItems);
    QList<T> records;
    records.reserve(rows.size());
    for (const QJsonObject &row : rows)
        records.append(decode(row));
    return records;
}

// itemsOf calls encode(record), a form in which a pointer to the member function toRow could not
// be used, hence this free function.
OrderedJsonObject domainRow(const Domain &domain)
{
    return domain.toRow();
}

// The key "reviewer_name" carries reviewerFirstName; feedbackViewFrom relies on the same pairing.
OrderedJsonObject feedbackViewRow(const FeedbackView &view)
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("rating"), view.rating)
        .insert(QStringLiteral("comment"), json::orNull(view.comment))
        .insert(QStringLiteral("reviewer_name"), view.reviewerFirstName)
        .insert(QStringLiteral("created_at"), iso::isoValue(view.createdAt));
    return row;
}

// Rating and reviewer name use the plain readers, whereas comment and time use the optional ones,
// matching the nulls that feedbackViewRow can write for them.
FeedbackView feedbackViewFrom(const QJsonObject &row)
{
    FeedbackView view;
    view.rating = json::requiredNumber(row, QStringLiteral("rating"));
    view.comment = json::optText(row, QStringLiteral("comment"));
    view.reviewerFirstName = json::text(row, QStringLiteral("reviewer_name"));
    view.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    return view;
}

// Both id keys are written even when an id is absent, so each row has the same six keys in the
// same order.
OrderedJsonObject openSlotRow(const OpenSlot &slot)
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("mentor_id"), slot.mentorId)
        .insert(QStringLiteral("slot_id"), json::orNull(slot.slotId))
        .insert(QStringLiteral("override_id"), json::orNull(slot.overrideId))
        .insert(QStringLiteral("starts_at"), slot.startsAt.toIso())
        .insert(QStringLiteral("ends_at"), slot.endsAt.toIso())
        .insert(QStringLiteral("is_extra"), slot.isExtra);
    return row;
}

// The two ids are read as optional because openSlotRow may have written null for either; the
// mentor, both times and the extra flag have no such allowance.
OpenSlot openSlotFrom(const QJsonObject &row)
{
    OpenSlot slot;
    slot.mentorId = json::text(row, QStringLiteral("mentor_id"));
    slot.startsAt = json::instant(row, QStringLiteral("starts_at"));
    slot.endsAt = json::instant(row, QStringLiteral("ends_at"));
    slot.slotId = json::optText(row, QStringLiteral("slot_id"));
    slot.overrideId = json::optText(row, QStringLiteral("override_id"));
    slot.isExtra = json::boolean(row, QStringLiteral("is_extra"));
    return slot;
}

} // namespace

// Also the form of the profile inside a mentor summary, so a key added here appears in saved
// mentor pages and mentor details too.
OrderedJsonObject encodeProfile(const Profile &profile)
{
    OrderedJsonObject payload = profile.toRow();
    payload.insert(QStringLiteral("email"), json::orNull(profile.email));
    return payload;
}

// Hands the whole object, "email" included, to the row reader; only the outer kind is checked
// here.
Profile decodeProfile(const QJsonValue &data)
{
    return Profile::fromRow(payloadObject(data));
}

OrderedJsonObject encodeDomains(const QList<Domain> &domains)
{
    return itemsOf(domains, domainRow);
}

QList<Domain> decodeDomains(const QJsonValue &data)
{
    return readItems<Domain>(data, Domain::fromRow);
}

// The paging numbers stand beside the items in the same object. The total is saved as its own
// number, since it cannot be taken from the length of this page's list.
OrderedJsonObject encodeMentorPage(const Page<MentorSummary> &page)
{
    OrderedJsonList items;
    for (const MentorSummary &summary : page.items)
        items.append(encodeMentorSummary(summary));
    OrderedJsonObject payload;
    payload.insert(kItems, items)
        .insert(QStringLiteral("page"), page.page)
        .insert(QStringLiteral("page_size"), page.pageSize)
        .insert(QStringLiteral("total"), page.total);
    return payload;
}

// Each row becomes a QJsonValue again for decodeMentorSummary, which is why that function checks
// once more that it has an object. All three paging numbers must be present; none is worked out
// from the items.
Page<MentorSummary> decodeMentorPage(const QJsonValue &data)
{
    const QJsonObject payload = payloadObject(data);
    Page<MentorSummary> page;
    for (const QJsonObject &row : requiredObjects(payload, kItems))
        page.items.append(decodeMentorSummary(row));
    page.page = json::requiredNumber(payload, QStringLiteral("page"));
    page.pageSize = json::requiredNumber(payload, QStringLiteral("page_size"));
    page.total = json::requiredNumber(payload, QStringLiteral("total"));
    return page;
}

// Serves both as a row of a mentor page and as the "summary" of a mentor detail. A missing average
// is saved as null, which keeps it distinct from an average of 0.
OrderedJsonObject encodeMentorSummary(const MentorSummary &summary)
{
    OrderedJsonList domains;
    for (const Domain &domain : summary.domains)
        domains.append(domain.toRow());
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("profile"), encodeProfile(summary.profile))
        .insert(QStringLiteral("domains"), domains)
        .insert(QStringLiteral("average_rating"), json::orNull(summary.averageRating))
        .insert(QStringLiteral("rating_count"), summary.ratingCount)
        .insert(QStringLiteral("open_slots_this_week"), summary.openSlotsThisWeek);
    return payload;
}

// The average may be null and then stays unset, but both counts are required: a summary without
// them is refused, not read as 0.
MentorSummary decodeMentorSummary(const QJsonValue &data)
{
    const QJsonObject payload = payloadObject(data);
    MentorSummary summary;
    summary.profile = decodeProfile(json::object(payload, QStringLiteral("profile")));
    for (const QJsonObject &row : requiredObjects(payload, QStringLiteral("domains")))
        summary.domains.append(Domain::fromRow(row));
    summary.averageRating = json::optReal(payload, QStringLiteral("average_rating"));
    summary.ratingCount = json::requiredNumber(payload, QStringLiteral("rating_count"));
    summary.openSlotsThisWeek
        = json::requiredNumber(payload, QStringLiteral("open_slots_this_week"));
    return summary;
}

// The three lists are built first and then inserted after the summary, so that the key order is
// fixed by the inserts alone. An empty list is written as [], because the decoder refuses a
// missing one.
OrderedJsonObject encodeMentorDetail(const MentorDetail &detail)
{
    OrderedJsonList slots;
    for (const AvailabilitySlot &slot : detail.slots)
        slots.append(slot.toRow());
    OrderedJsonList overrides;
    for (const AvailabilityOverride &override : detail.overrides)
        overrides.append(override.toRow());
    OrderedJsonList feedback;
    for (const FeedbackView &view : detail.recentFeedback)
        feedback.append(feedbackViewRow(view));
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("summary"), encodeMentorSummary(detail.summary))
        .insert(QStringLiteral("slots"), slots)
        .insert(QStringLiteral("overrides"), overrides)
        .insert(QStringLiteral("recent_feedback"), feedback);
    return payload;
}

// Works from the outside in: the payload, then the summary through its own decoder, then the
// lists. A fault at any level rejects the whole detail.
MentorDetail decodeMentorDetail(const QJsonValue &data)
{
    const QJsonObject payload = payloadObject(data);
    MentorDetail detail;
    detail.summary = decodeMentorSummary(json::object(payload, QStringLiteral("summary")));
    for (const QJsonObject &row : requiredObjects(payload, QStringLiteral("slots")))
        detail.slots.append(AvailabilitySlot::fromRow(row));
    for (const QJsonObject &row : requiredObjects(payload, QStringLiteral("overrides")))
        detail.overrides.append(AvailabilityOverride::fromRow(row));
    for (const QJsonObject &row : requiredObjects(payload, QStringLiteral("recent_feedback")))
        detail.recentFeedback.append(feedbackViewFrom(row));
    return detail;
}

OrderedJsonObject encodeOpenSlots(const QList<OpenSlot> &slots, Instant from, Instant to)
{
    OrderedJsonList items;
    for (const OpenSlot &slot : slots)
        items.append(openSlotRow(slot));
    OrderedJsonObject payload;
    // Both ends are converted to UTC first, so the saved range reads the same whichever zone the
    // caller's instants were in.
    payload.insert(QStringLiteral("from"), from.toUtc().toIso())
        .insert(QStringLiteral("to"), to.toUtc().toIso())
        .insert(kItems, items);
    return payload;
}

QList<OpenSlot> decodeOpenSlots(const QJsonValue &data)
{
    return readItems<OpenSlot>(data, openSlotFrom);
}

OrderedJsonObject encodeSessionView(const SessionView &view)
{
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("session"), view.session.toRow())
        .insert(QStringLiteral("mentor"), view.mentor.toRow())
        .insert(QStringLiteral("mentee"), view.mentee.toRow());
    // The absent case writes an explicit null, so every session view has the same keys at the same
    // places, with or without feedback.
    if (view.myFeedback)
        payload.insert(QStringLiteral("my_feedback"), view.myFeedback->toRow());
    else
        payload.insert(QStringLiteral("my_feedback"), QJsonValue(QJsonValue::Null));
    if (view.lastMessage)
        payload.insert(QStringLiteral("last_message"), view.lastMessage->toRow());
    else
        payload.insert(QStringLiteral("last_message"), QJsonValue(QJsonValue::Null));
    payload.insert(QStringLiteral("unread_messages"), view.unreadMessages);
    return payload;
}

// The session and both people must be present as objects, while feedback and last message may be
// missing from the result. An absent one leaves the optional in `view` empty, which
// encodeSessionView writes as null again.
SessionView decodeSessionView(const QJsonValue &data)
{
    const QJsonObject payload = payloadObject(data);
    SessionView view;
    view.session = Session::fromRow(json::object(payload, QStringLiteral("session")));
    view.mentor = PersonSummary::fromRow(json::object(payload, QStringLiteral("mentor")));
    view.mentee = PersonSummary::fromRow(json::object(payload, QStringLiteral("mentee")));
    if (const auto feedback = json::optObject(payload, QStringLiteral("my_feedback")))
        view.myFeedback = Feedback::fromRow(*feedback);
    if (const auto preview = json::optObject(payload, QStringLiteral("last_message")))
        view.lastMessage = ChatPreview::fromRow(*preview);
    // Unlike the counts of a mentor summary, which go through requiredNumber, this one has a
    // fallback.
    view.unreadMessages = json::number(payload, QStringLiteral("unread_messages"), 0);
    return view;
}

OrderedJsonObject encodeSessionViews(const QList<SessionView> &views)
{
    return itemsOf(views, encodeSessionView);
}

QList<SessionView> decodeSessionViews(const QJsonValue &data)
{
    return readItems<SessionView>(
        data, [](const QJsonObject &row) { return decodeSessionView(row); });
}

OrderedJsonObject encodeMessages(const QList<Message> &messages)
{
    return itemsOf(messages, [](const Message &message) { return message.toRow(); });
}

QList<Message> decodeMessages(const QJsonValue &data)
{
    return readItems<Message>(data, Message::fromRow);
}

// The log sits inside an object because payloadObject demands one at the top; a bare null could
// not be read back.
OrderedJsonObject encodeSessionLog(const std::optional<SessionLog> &log)
{
    OrderedJsonObject payload;
    if (log)
        payload.insert(QStringLiteral("log"), log->toJson());
    else
        payload.insert(QStringLiteral("log"), QJsonValue(QJsonValue::Null));
    return payload;
}

std::optional<SessionLog> decodeSessionLog(const QJsonValue &data)
{
    const QJsonObject payload = payloadObject(data);
    const QJsonValue log = payload.value(QStringLiteral("log"));
    // Null and missing differ here: {"log":null} returns an empty optional, but {} gives an
    // undefined value, for which isNull() is false, and so fails at the next check.
    if (log.isNull()) return std::nullopt;
    if (!log.isObject()) json::fail(QStringLiteral("log"), "an object or null");
    return SessionLog::fromJson(log.toObject());
}

OrderedJsonObject encodeCohortOutcomes(const QList<CohortOutcome> &outcomes)
{
    return itemsOf(outcomes, [](const CohortOutcome &outcome) { return outcome.toRow(); });
}

// Rows keep their saved order, and an empty list is a valid result, as for the other list
// payloads.
QList<CohortOutcome> decodeCohortOutcomes(const QJsonValue &data)
{
    return readItems<CohortOutcome>(data, CohortOutcome::fromRow);
}

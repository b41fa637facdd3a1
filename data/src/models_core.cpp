/*
 * Converts the core records between database rows and values, and holds the small rules that go
 * with them: names and initials, patched copies, the public form of a mentor, planned session
 * ends, chat order and chat previews. Each fromRow reads its columns one by one, required ones
 * through the plain readers and nullable ones through the opt readers, and the toRow methods write
 * under the same column names. The copyWith methods leave the original untouched and return a
 * changed copy. The two chat functions work as a pair: sorting establishes the order that
 * inserting relies on.
 */
#include "models_core.h"

#include "json_read.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Splits on runs of whitespace. Skipping empty parts matters for a blank name: splitting an empty
// string would otherwise give one empty word, and the isEmpty checks in firstNameOf and initialsOf
// would not catch it. The pattern is static so that it is built only once.
QStringList nameWords(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return name.trimmed().split(blanks, Qt::SkipEmptyParts);
}

// The first character of a word as a whole code point (a surrogate pair stays together).
QString firstCharacter(const QString &word)
{
    // The size check comes first because word[1] must exist before it is read. An empty word falls
    // through to left(1), which gives an empty string.
    if (word.size() >= 2 && word[0].isHighSurrogate() && word[1].isLowSurrogate())
        return word.left(2);
    return word.left(1);
}

} // namespace

// Gives the first word, so "  Ada Lovelace" becomes "Ada"; a blank name gives an empty string.
QString firstNameOf(const QString &name)
{
    const QStringList words = nameWords(name);
    return words.isEmpty() ? QString() : words.first();
}

QString initialsOf(const QString &name)
{
    const QStringList words = nameWords(name);
    if (words.isEmpty()) return QString();
    if (words.size() == 1) return firstCharacter(words.first()).toUpper();
    // Middle words are ignored: "Ada King Lovelace" gives "AL". The upper-casing can lengthen the
    // text, since "ß" becomes "SS", so callers should not count on two characters.
    return (firstCharacter(words.first()) + firstCharacter(words.last())).toUpper();
}

// Profile

Profile Profile::fromRow(const QJsonObject &row)
{
    // Id, role, status and name are required; the other columns may be missing. A missing
    // right_to_delete counts as false.
    Profile p;
    p.id = json::text(row, QStringLiteral("id"));
    p.role = json::enumValue<UserRole>(row, QStringLiteral("role"));
    p.status = json::enumValue<ProfileStatus>(row, QStringLiteral("status"));
    p.name = json::text(row, QStringLiteral("name"));
    p.email = json::optText(row, QStringLiteral("email"));
    p.bio = json::optText(row, QStringLiteral("bio"));
    p.photoUrl = json::optText(row, QStringLiteral("photo_url"));
    p.institution = json::optText(row, QStringLiteral("institution"));
    p.linkedinUrl = json::optText(row, QStringLiteral("linkedin_url"));
    p.company = json::optText(row, QStringLiteral("company"));
    p.jobTitle = json::optText(row, QStringLiteral("job_title"));
    p.experienceYears = json::optInteger(row, QStringLiteral("experience_years"));
    p.province = json::optText(row, QStringLiteral("province"));
    p.rightToDelete = json::optBoolean(row, QStringLiteral("right_to_delete"), false);
    p.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    p.updatedAt = json::optInstant(row, QStringLiteral("updated_at"));
    p.rejectionReason = json::optText(row, QStringLiteral("rejection_reason"));
    p.reviewedBy = json::optText(row, QStringLiteral("reviewed_by"));
    p.reviewedAt = json::optInstant(row, QStringLiteral("reviewed_at"));
    p.maxActiveMentees = json::optInteger(row, QStringLiteral("max_active_mentees"));
    p.popiaConsentAt = json::optInstant(row, QStringLiteral("popia_consent_at"));
    return p;
}

OrderedJsonObject Profile::toRow() const
{
    OrderedJsonObject row;
    // Every key is inserted even when its value is absent, so a row has the same set of keys for
    // each profile. The email is not among them: a profile written here and read back with fromRow
    // comes back without one.
    row.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("role"), dbValue(role))
        .insert(QStringLiteral("status"), dbValue(status))
        .insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("bio"), json::orNull(bio))
        .insert(QStringLiteral("photo_url"), json::orNull(photoUrl))
        .insert(QStringLiteral("institution"), json::orNull(institution))
        .insert(QStringLiteral("linkedin_url"), json::orNull(linkedinUrl))
        .insert(QStringLiteral("company"), json::orNull(company))
        .insert(QStringLiteral("job_title"), json::orNull(jobTitle))
        .insert(QStringLiteral("experience_years"), json::orNull(experienceYears))
        .insert(QStringLiteral("province"), json::orNull(province))
        .insert(QStringLiteral("right_to_delete"), rightToDelete)
        .insert(QStringLiteral("created_at"), iso::isoValue(createdAt))
        .insert(QStringLiteral("updated_at"), iso::isoValue(updatedAt))
        .insert(QStringLiteral("rejection_reason"), json::orNull(rejectionReason))
        .insert(QStringLiteral("reviewed_by"), json::orNull(reviewedBy))
        .insert(QStringLiteral("reviewed_at"), iso::isoValue(reviewedAt))
        .insert(QStringLiteral("max_active_mentees"), json::orNull(maxActiveMentees))
        .insert(QStringLiteral("popia_consent_at"), iso::isoValue(popiaConsentAt));
    return row;
}

Profile Profile::copyWith(const ProfilePatch &patch) const
{
    // Starts from a full copy, so whatever the patch does not mention keeps its value, including
    // id, role, email and photo, which are not patched here. An empty patch field means
    // "unchanged", not "clear"; a bio can be replaced this way but not removed.
    Profile p = *this;
    p.name = patch.name.value_or(name);
    if (patch.bio) p.bio = patch.bio;
    if (patch.institution) p.institution = patch.institution;
    if (patch.company) p.company = patch.company;
    if (patch.jobTitle) p.jobTitle = patch.jobTitle;
    if (patch.experienceYears) p.experienceYears = patch.experienceYears;
    if (patch.linkedinUrl) p.linkedinUrl = patch.linkedinUrl;
    if (patch.province) p.province = patch.province;
    p.status = patch.status.value_or(status);
    if (patch.popiaConsentAt) p.popiaConsentAt = patch.popiaConsentAt;
    if (patch.updatedAt) p.updatedAt = patch.updatedAt;
    // The one way to empty fields through a patch. It wins over review values in the same patch:
    // with clearReview set, a rejectionReason given alongside is ignored. The status is not
    // touched by it and has to be patched separately.
    if (patch.clearReview) {
        p.rejectionReason.reset();
        p.reviewedBy.reset();
        p.reviewedAt.reset();
    } else {
        if (patch.rejectionReason) p.rejectionReason = patch.rejectionReason;
        if (patch.reviewedBy) p.reviewedBy = patch.reviewedBy;
        if (patch.reviewedAt) p.reviewedAt = patch.reviewedAt;
    }
    return p;
}

Profile Profile::asPublicMentor() const
{
    // Built up from a blank profile instead of copying and erasing, so a field added to Profile
    // later stays private until it is listed here. Email, review details, consent time, mentee
    // limit and update time are left at their defaults.
    Profile p;
    p.id = id;
    // Role and status are set, not copied: a pending or rejected profile would also come out as an
    // active mentor. Callers must choose who may be shown before calling this.
    p.role = UserRole::mentor;
    p.status = ProfileStatus::active;
    p.name = name;
    p.bio = bio;
    p.photoUrl = photoUrl;
    p.institution = institution;
    p.linkedinUrl = linkedinUrl;
    p.company = company;
    p.jobTitle = jobTitle;
    p.experienceYears = experienceYears;
    p.province = province;
    p.rightToDelete = false;
    p.createdAt = createdAt;
    return p;
}

// PersonSummary

PersonSummary PersonSummary::fromRow(const QJsonObject &row)
{
    PersonSummary p;
    p.id = json::text(row, QStringLiteral("id"));
    p.name = json::text(row, QStringLiteral("name"));
    p.photoUrl = json::optText(row, QStringLiteral("photo_url"));
    p.jobTitle = json::optText(row, QStringLiteral("job_title"));
    p.company = json::optText(row, QStringLiteral("company"));
    p.institution = json::optText(row, QStringLiteral("institution"));
    return p;
}

PersonSummary PersonSummary::fromProfile(const Profile &profile)
{
    // The values are matched to the members by position. The last four are all optional texts, so
    // swapping two of them, or reordering the members of PersonSummary, would still compile and
    // mix up the fields.
    return PersonSummary { profile.id, profile.name, profile.photoUrl, profile.jobTitle,
        profile.company, profile.institution };
}

OrderedJsonObject PersonSummary::toRow() const
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("photo_url"), json::orNull(photoUrl))
        .insert(QStringLiteral("job_title"), json::orNull(jobTitle))
        .insert(QStringLiteral("company"), json::orNull(company))
        .insert(QStringLiteral("institution"), json::orNull(institution));
    return row;
}

// Session

Session Session::fromRow(const QJsonObject &row)
{
    // The ends_at column that toRow writes is not read back, because endsAt() works it out from
    // the start and the duration.
    Session s;
    s.id = json::text(row, QStringLiteral("id"));
    s.mentorId = json::text(row, QStringLiteral("mentor_id"));
    s.menteeId = json::text(row, QStringLiteral("mentee_id"));
    s.slotId = json::optText(row, QStringLiteral("slot_id"));
    s.status = json::enumValue<SessionStatus>(row, QStringLiteral("status"));
    s.jitsiRoomId = json::optText(row, QStringLiteral("jitsi_room_id"));
    s.requestNote = json::optText(row, QStringLiteral("request_note"));
    s.scheduledAt = json::optInstant(row, QStringLiteral("scheduled_at"));
    s.endedAt = json::optInstant(row, QStringLiteral("ended_at"));
    s.declineReason = json::optText(row, QStringLiteral("decline_reason"));
    // A missing duration takes the default here, so the rest of the code can count on a number and
    // endsAt() needs only a start.
    s.durationMinutes = json::optInteger(row, QStringLiteral("duration_minutes"))
                            .value_or(kDefaultDurationMinutes);
    s.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    s.updatedAt = json::optInstant(row, QStringLiteral("updated_at"));
    s.reminderSentAt = json::optInstant(row, QStringLiteral("reminder_sent_at"));
    s.feedbackPromptSentAt = json::optInstant(row, QStringLiteral("feedback_prompt_sent_at"));
    s.cohortId = json::optText(row, QStringLiteral("cohort_id"));
    s.mentorJoinedAt = json::optInstant(row, QStringLiteral("mentor_joined_at"));
    s.menteeJoinedAt = json::optInstant(row, QStringLiteral("mentee_joined_at"));
    return s;
}

OrderedJsonObject Session::toRow() const
{
    OrderedJsonObject row;
    // Two different ends are written: ends_at is the planned end computed from start and duration,
    // while ended_at is the stored time and may be absent even when ends_at is present.
    row.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("mentor_id"), mentorId)
        .insert(QStringLiteral("mentee_id"), menteeId)
        .insert(QStringLiteral("slot_id"), json::orNull(slotId))
        .insert(QStringLiteral("status"), dbValue(status))
        .insert(QStringLiteral("jitsi_room_id"), json::orNull(jitsiRoomId))
        .insert(QStringLiteral("request_note"), json::orNull(requestNote))
        .insert(QStringLiteral("scheduled_at"), iso::isoValue(scheduledAt))
        .insert(QStringLiteral("ends_at"), iso::isoValue(endsAt()))
        .insert(QStringLiteral("ended_at"), iso::isoValue(endedAt))
        .insert(QStringLiteral("decline_reason"), json::orNull(declineReason))
        .insert(QStringLiteral("duration_minutes"), durationMinutes)
        .insert(QStringLiteral("created_at"), iso::isoValue(createdAt))
        .insert(QStringLiteral("updated_at"), iso::isoValue(updatedAt))
        .insert(QStringLiteral("reminder_sent_at"), iso::isoValue(reminderSentAt))
        .insert(QStringLiteral("feedback_prompt_sent_at"), iso::isoValue(feedbackPromptSentAt))
        .insert(QStringLiteral("cohort_id"), json::orNull(cohortId))
        .insert(QStringLiteral("mentor_joined_at"), iso::isoValue(mentorJoinedAt))
        .insert(QStringLiteral("mentee_joined_at"), iso::isoValue(menteeJoinedAt));
    return row;
}

Session Session::copyWith(const SessionPatch &patch) const
{
    // Only the status, the decline reason and the time stamps below can change. The start and the
    // duration are not patched, so the copy keeps the same planned end and join window. As with
    // profiles, an empty patch field leaves the old value and cannot clear it.
    Session s = *this;
    s.status = patch.status.value_or(status);
    if (patch.declineReason) s.declineReason = patch.declineReason;
    if (patch.endedAt) s.endedAt = patch.endedAt;
    if (patch.mentorJoinedAt) s.mentorJoinedAt = patch.mentorJoinedAt;
    if (patch.menteeJoinedAt) s.menteeJoinedAt = patch.menteeJoinedAt;
    if (patch.updatedAt) s.updatedAt = patch.updatedAt;
    return s;
}

std::optional<Instant> Session::endsAt() const
{
    // Without a start there is no planned end, whatever the duration says; insideJoinWindow relies
    // on this to answer false.
    if (!scheduledAt) return std::nullopt;
    // No session lasts this long, but a row may say so; clamping keeps the microsecond
    // arithmetic from overflowing.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / Instant::kMicrosPerMinute / 4;
    // A start at 09:00 with 45 minutes ends at 09:45. The limit is a quarter of the minutes that
    // fit into 64 bits as microseconds, which leaves room for adding the start itself. The lower
    // bound covers negative durations in the same way.
    return scheduledAt->addMinutes(std::clamp(durationMinutes, -limit, limit));
}

// Feedback

Feedback Feedback::fromRow(const QJsonObject &row)
{
    // The comment and the creation time may be missing; the other columns are required.
    Feedback f;
    f.id = json::text(row, QStringLiteral("id"));
    f.sessionId = json::text(row, QStringLiteral("session_id"));
    f.reviewerId = json::text(row, QStringLiteral("reviewer_id"));
    f.rating = json::integer(row, QStringLiteral("rating"));
    f.comment = json::optText(row, QStringLiteral("comment"));
    f.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    return f;
}

OrderedJsonObject Feedback::toRow() const
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("session_id"), sessionId)
        .insert(QStringLiteral("reviewer_id"), reviewerId)
        .insert(QStringLiteral("rating"), rating)
        .insert(QStringLiteral("comment"), json::orNull(comment))
        .insert(QStringLiteral("created_at"), iso::isoValue(createdAt));
    return row;
}

// Message

Message Message::fromRow(const QJsonObject &row)
{
    // Unlike the creation times of other records, sent_at is required, since messages are ordered
    // by it.
    Message m;
    m.id = json::text(row, QStringLiteral("id"));
    m.sessionId = json::text(row, QStringLiteral("session_id"));
    m.senderId = json::text(row, QStringLiteral("sender_id"));
    m.body = json::text(row, QStringLiteral("body"));
    m.sentAt = json::instant(row, QStringLiteral("sent_at"));
    return m;
}

OrderedJsonObject Message::toRow() const
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("session_id"), sessionId)
        .insert(QStringLiteral("sender_id"), senderId)
        .insert(QStringLiteral("body"), body)
        .insert(QStringLiteral("sent_at"), sentAt.toIso());
    return row;
}

// Orders the list in place, oldest first. The check goes through const iterators, so a list that
// is already in order is neither changed nor detached from copies sharing its data.
void sortBySentTime(QList<Message> &messages)
{
    const auto earlier = [](const Message &a, const Message &b) { return a.sentAt < b.sentAt; };
    // A chat arrives in order nearly always; sorting it anyway would move every message.
    if (std::is_sorted(messages.cbegin(), messages.cend(), earlier)) return;
    // A stable sort keeps messages with the same time in the order they arrived; a plain sort
    // could swap them from one call to the next.
    std::stable_sort(messages.begin(), messages.end(), earlier);
}

// Expects a list already ordered by sentBySentTime's rule, oldest first, since the binary search
// gives a meaningless place otherwise. Returns the index at which the message now stands. Ids are
// not compared, so a message passed twice is held twice.
qsizetype insertBySentTime(QList<Message> &messages, const Message &message)
{
    // Finds the first message sent strictly later, so a new message goes behind those with the
    // same time. With 10:00, 10:05 and 10:05 held, one from 10:05 gets index 3 and one from 10:02
    // gets index 1.
    const auto at = std::upper_bound(messages.cbegin(), messages.cend(), message.sentAt,
        [](const Instant &sentAt, const Message &held) { return sentAt < held.sentAt; });
    // Taken before the insert, which may move the storage and leave the iterator invalid.
    const qsizetype index = at - messages.cbegin();
    messages.insert(index, message);
    return index;
}

// ChatPreview

ChatPreview ChatPreview::fromRow(const QJsonObject &row)
{
    ChatPreview c;
    c.body = json::text(row, QStringLiteral("body"));
    c.senderId = json::text(row, QStringLiteral("sender_id"));
    c.sentAt = json::instant(row, QStringLiteral("sent_at"));
    return c;
}

ChatPreview ChatPreview::fromMessage(const Message &message)
{
    // Works on a copy, so the message keeps its full text. Lengths count UTF-16 units, not visible
    // characters.
    QString body = message.body;
    if (body.size() > kMaxBodyLength) {
        // The body is longer than the limit at this point, so body[cut] below is a valid index.
        // With a limit of 5 and a pair at positions 4 and 5, the cut moves back to 4 and the whole
        // pair is dropped.
        qsizetype cut = kMaxBodyLength;
        // A cut between the halves of a surrogate pair would leave a broken character.
        if (body[cut - 1].isHighSurrogate() && body[cut].isLowSurrogate()) --cut;
        body.truncate(cut);
    }
    return ChatPreview { body, message.senderId, message.sentAt };
}

OrderedJsonObject ChatPreview::toRow() const
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("body"), body)
        .insert(QStringLiteral("sender_id"), senderId)
        .insert(QStringLiteral("sent_at"), sentAt.toIso());
    return row;
}

// SessionView

SessionView SessionView::copyWith(qint64 unread, std::optional<ChatPreview> preview) const
{
    // The unread count is always replaced, while a missing preview keeps the last message already
    // held. A caller that only resets the count can therefore pass no preview without losing it.
    SessionView v = *this;
    v.unreadMessages = unread;
    if (preview) v.lastMessage = std::move(preview);
    return v;
}

PersonSummary SessionView::counterpart(const QString &userId) const
{
    // Only the mentor's id is compared. The mentor gets the mentee, and any other id gets the
    // mentor, so the caller has to make sure that the user takes part in the session.
    return userId == mentor.id ? mentee : mentor;
}

// AppNotification

AppNotification AppNotification::fromRow(const QJsonObject &row)
{
    // A missing is_read counts as unread. The creation time is required here, unlike in most
    // records above.
    AppNotification n;
    n.id = json::text(row, QStringLiteral("id"));
    n.userId = json::text(row, QStringLiteral("user_id"));
    n.type = json::enumValue<NotificationType>(row, QStringLiteral("type"));
    n.message = json::text(row, QStringLiteral("message"));
    n.isRead = json::optBoolean(row, QStringLiteral("is_read"), false);
    n.createdAt = json::instant(row, QStringLiteral("created_at"));
    return n;
}

// Domain

Domain Domain::fromRow(const QJsonObject &row)
{
    // Only the creation time may be missing.
    Domain d;
    d.id = json::text(row, QStringLiteral("id"));
    d.name = json::text(row, QStringLiteral("name"));
    d.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    return d;
}

OrderedJsonObject Domain::toRow() const
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("created_at"), iso::isoValue(createdAt));
    return row;
}

/*
 * Rebuilds the typed session, person and session view records from the loose maps QML passes in.
 * Each converter first brings its value to a QVariantMap, then reads it field by field;
 * sessionViewFromVariant hands its nested maps to the other two. Nothing here reports an error: a
 * value that is no map reads as an empty one, and missing fields fall back to empty texts, none or
 * a default.
 */
#include "features/session_maps.h"

#include "enum_table.h"
#include "format/format_bindings.h"

#include <QJSValue>
#include <QVariantMap>

namespace {

// QML may hand a JavaScript object over as a QJSValue rather than a map.
QVariantMap mapOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant().toMap();
    return value.toMap();
}

bool present(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// Keeps a missing or null field apart from an empty text: the first gives none, the second an
// empty string that counts as set.
std::optional<QString> optionalText(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (!present(value)) return std::nullopt;
    return value.toString();
}

std::optional<Instant> optionalInstant(const QVariantMap &map, const QString &key)
{
    return Format::instantOf(map.value(key));
}

// Declared names are compared first, and a text matching none of them goes to tryParseEnum. The
// length is passed along because a string_view need not end in a null character.
std::optional<SessionStatus> statusOf(const QString &text)
{
    for (const auto &entry : EnumTable<SessionStatus>::entries)
        if (text == QLatin1String(entry.name.data(), qsizetype(entry.name.size())))
            return entry.value;
    return tryParseEnum<SessionStatus>(text);
}

} // namespace

PersonSummary personFromVariant(const QVariant &value)
{
    const QVariantMap map = mapOf(value);
    PersonSummary person;
    person.id = map.value(QStringLiteral("id")).toString();
    person.name = map.value(QStringLiteral("name")).toString();
    person.photoUrl = optionalText(map, QStringLiteral("photoUrl"));
    person.jobTitle = optionalText(map, QStringLiteral("jobTitle"));
    person.company = optionalText(map, QStringLiteral("company"));
    person.institution = optionalText(map, QStringLiteral("institution"));
    return person;
}

Session sessionFromVariant(const QVariant &value)
{
    const QVariantMap map = mapOf(value);
    Session session;
    session.id = map.value(QStringLiteral("id")).toString();
    session.mentorId = map.value(QStringLiteral("mentorId")).toString();
    session.menteeId = map.value(QStringLiteral("menteeId")).toString();
    session.slotId = optionalText(map, QStringLiteral("slotId"));
    // An unknown status must not open a call: it reads as pending.
    session.status
        = statusOf(map.value(QStringLiteral("status")).toString()).value_or(SessionStatus::pending);
    session.jitsiRoomId = optionalText(map, QStringLiteral("jitsiRoomId"));
    session.requestNote = optionalText(map, QStringLiteral("requestNote"));
    session.scheduledAt = optionalInstant(map, QStringLiteral("scheduledAt"));
    session.endedAt = optionalInstant(map, QStringLiteral("endedAt"));
    session.declineReason = optionalText(map, QStringLiteral("declineReason"));
    // The duration is set only when the field is present and converts: "45" gives 45, while "soon"
    // or null leaves the record's default.
    const QVariant duration = map.value(QStringLiteral("durationMinutes"));
    bool ok = false;
    const qint64 minutes = duration.toLongLong(&ok);
    if (present(duration) && ok) session.durationMinutes = minutes;
    session.createdAt = optionalInstant(map, QStringLiteral("createdAt"));
    session.updatedAt = optionalInstant(map, QStringLiteral("updatedAt"));
    session.reminderSentAt = optionalInstant(map, QStringLiteral("reminderSentAt"));
    session.feedbackPromptSentAt = optionalInstant(map, QStringLiteral("feedbackPromptSentAt"));
    session.cohortId = optionalText(map, QStringLiteral("cohortId"));
    session.mentorJoinedAt = optionalInstant(map, QStringLiteral("mentorJoinedAt"));
    session.menteeJoinedAt = optionalInstant(map, QStringLiteral("menteeJoinedAt"));
    return session;
}

// A missing part does not fail the whole: without "session" the view holds a session with an empty
// id and pending status, and without "unreadMessages" the count is 0.
SessionView sessionViewFromVariant(const QVariant &value)
{
    const QVariantMap map = mapOf(value);
    SessionView view;
    view.session = sessionFromVariant(map.value(QStringLiteral("session")));
    view.mentor = personFromVariant(map.value(QStringLiteral("mentor")));
    view.mentee = personFromVariant(map.value(QStringLiteral("mentee")));
    view.unreadMessages = map.value(QStringLiteral("unreadMessages")).toLongLong();
    return view;
}

std::optional<QString> userIdFromVariant(const QVariant &value)
{
    // A QJSValue is refused rather than turned into text, since that text could pass for an id. An
    // empty text gives none as well, so a returned id is never empty.
    if (!present(value) || value.metaType() == QMetaType::fromType<QJSValue>()) return std::nullopt;
    const QString id = value.toString();
    if (id.isEmpty()) return std::nullopt;
    return id;
}

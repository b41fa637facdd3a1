// People, sessions, chat, feedback, notifications and interest areas.
#pragma once

#include "enums.h"
#include "instant.h"
#include "ordered_json.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// Name helpers shared by the records. An empty or blank name has an empty first name and
// empty initials.
QString firstNameOf(const QString &name);
QString initialsOf(const QString &name);

// The fields of a profile that copyWith may change. A field left empty keeps its value, so
// none of them can be cleared; clearReview empties the three review fields whatever else is
// given for them.
struct ProfilePatch
{
    // Each member is initialised, so that a patch names only the fields it changes.
    std::optional<QString> name {};
    std::optional<QString> bio {};
    std::optional<QString> institution {};
    std::optional<QString> company {};
    std::optional<QString> jobTitle {};
    std::optional<qint64> experienceYears {};
    std::optional<QString> linkedinUrl {};
    std::optional<QString> province {};
    std::optional<ProfileStatus> status {};
    std::optional<Instant> popiaConsentAt {};
    std::optional<QString> rejectionReason {};
    std::optional<QString> reviewedBy {};
    std::optional<Instant> reviewedAt {};
    std::optional<Instant> updatedAt {};
    bool clearReview = false;
};

// One person's profile. A rejected mentor application is a suspended profile with a
// rejection reason.
struct Profile
{
    QString id;
    UserRole role = UserRole::mentee;
    ProfileStatus status = ProfileStatus::pending;
    QString name;
    std::optional<QString> email; // only where the reader may see it
    std::optional<QString> bio;
    std::optional<QString> photoUrl;
    std::optional<QString> institution;
    std::optional<QString> linkedinUrl;
    std::optional<QString> company;
    std::optional<QString> jobTitle;
    std::optional<qint64> experienceYears;
    std::optional<QString> province;
    bool rightToDelete = false;
    std::optional<Instant> createdAt;
    std::optional<Instant> updatedAt;
    std::optional<QString> rejectionReason;
    std::optional<QString> reviewedBy;
    std::optional<Instant> reviewedAt;
    std::optional<qint64> maxActiveMentees;
    std::optional<Instant> popiaConsentAt; // none: consent is still needed

    static Profile fromRow(const QJsonObject &row); // throws FormatError
    // Twenty keys without "email": a store that must keep the e-mail adds it itself.
    OrderedJsonObject toRow() const;
    Profile copyWith(const ProfilePatch &patch) const;
    // The mentor as other users may see them: public fields only, active, nothing private.
    Profile asPublicMentor() const;
    QString firstName() const { return firstNameOf(name); }

    bool operator==(const Profile &other) const = default;
};

// The short form of a person, used wherever another person is shown.
struct PersonSummary
{
    QString id;
    QString name;
    std::optional<QString> photoUrl;
    std::optional<QString> jobTitle;
    std::optional<QString> company;
    std::optional<QString> institution;

    static PersonSummary fromRow(const QJsonObject &row); // throws FormatError
    static PersonSummary fromProfile(const Profile &profile);
    OrderedJsonObject toRow() const;
    QString firstName() const { return firstNameOf(name); }
    QString initials() const { return initialsOf(name); }

    // Equal when the ids are equal.
    bool operator==(const PersonSummary &other) const { return id == other.id; }
};

inline size_t qHash(const PersonSummary &person, size_t seed = 0)
{
    return qHash(person.id, seed);
}

// The fields of a session that copyWith may change; an empty field keeps its value.
struct SessionPatch
{
    // Each member is initialised, so that a patch names only the fields it changes.
    std::optional<SessionStatus> status {};
    std::optional<QString> declineReason {};
    std::optional<Instant> endedAt {};
    std::optional<Instant> mentorJoinedAt {};
    std::optional<Instant> menteeJoinedAt {};
    std::optional<Instant> updatedAt {};
};

// One mentoring session.
struct Session
{
    static constexpr qint64 kDefaultDurationMinutes = 60;

    QString id;
    QString mentorId;
    QString menteeId;
    std::optional<QString> slotId; // none for a one-off time
    SessionStatus status = SessionStatus::pending;
    std::optional<QString> jitsiRoomId;
    std::optional<QString> requestNote;
    std::optional<Instant> scheduledAt;
    std::optional<Instant> endedAt;
    std::optional<QString> declineReason;
    qint64 durationMinutes = kDefaultDurationMinutes;
    std::optional<Instant> createdAt;
    std::optional<Instant> updatedAt;
    std::optional<Instant> reminderSentAt;
    std::optional<Instant> feedbackPromptSentAt;
    std::optional<QString> cohortId;
    std::optional<Instant> mentorJoinedAt;
    std::optional<Instant> menteeJoinedAt;

    static Session fromRow(const QJsonObject &row); // throws FormatError; "ends_at" is not read
    OrderedJsonObject toRow() const; // nineteen keys, "ends_at" from endsAt()
    Session copyWith(const SessionPatch &patch) const;
    // The scheduled start plus the duration; none without a start.
    std::optional<Instant> endsAt() const;

    bool operator==(const Session &other) const = default;
};

// A session rating.
struct Feedback
{
    QString id;
    QString sessionId;
    QString reviewerId;
    qint64 rating = 0; // 1 to 5
    std::optional<QString> comment;
    std::optional<Instant> createdAt;

    static Feedback fromRow(const QJsonObject &row); // throws FormatError
    OrderedJsonObject toRow() const;

    bool operator==(const Feedback &other) const = default;
};

// One chat message.
struct Message
{
    QString id;
    QString sessionId;
    QString senderId;
    QString body;
    Instant sentAt;

    static Message fromRow(const QJsonObject &row); // throws FormatError
    OrderedJsonObject toRow() const;

    bool operator==(const Message &other) const = default;
};

// Oldest first, as a chat reads; messages of the same time keep their order. A list already
// in order is only checked.
void sortBySentTime(QList<Message> &messages);
// Puts the message into a list sorted by sortBySentTime where sorting the list with it
// appended would put it (after those of the same time), found by binary search; its index.
qsizetype insertBySentTime(QList<Message> &messages, const Message &message);

// The last message of a session's chat.
struct ChatPreview
{
    static constexpr qsizetype kMaxBodyLength = 100; // UTF-16 code units

    QString body;
    QString senderId;
    Instant sentAt;

    static ChatPreview fromRow(const QJsonObject &row); // throws FormatError
    // The body is cut to its first 100 code units, or 99 where the cut would split a
    // surrogate pair.
    static ChatPreview fromMessage(const Message &message);
    OrderedJsonObject toRow() const;

    bool operator==(const ChatPreview &other) const = default;
};

// A session as the session screens show it to the signed-in user; assembled by the
// repositories, never read from a row.
struct SessionView
{
    Session session;
    PersonSummary mentor;
    PersonSummary mentee;
    std::optional<Feedback> myFeedback; // the signed-in user's own rating
    std::optional<ChatPreview> lastMessage;
    qint64 unreadMessages = 0; // chat messages the signed-in user has not read

    // A copy with the new unread count and, when given, the new preview (else it is kept).
    SessionView copyWith(
        qint64 unreadMessages, std::optional<ChatPreview> lastMessage = std::nullopt) const;
    // The mentee when userId is the mentor's id, otherwise the mentor (also for an outsider).
    PersonSummary counterpart(const QString &userId) const;
};

// One in-app notification.
struct AppNotification
{
    QString id;
    QString userId; // the recipient
    NotificationType type = NotificationType::sessionRequest;
    QString message;
    bool isRead = false;
    Instant createdAt;

    static AppNotification fromRow(const QJsonObject &row); // throws FormatError

    bool operator==(const AppNotification &other) const = default;
};

// An interest area.
struct Domain
{
    QString id;
    QString name;
    std::optional<Instant> createdAt;

    static Domain fromRow(const QJsonObject &row); // throws FormatError
    OrderedJsonObject toRow() const;

    // Equal when the ids are equal.
    bool operator==(const Domain &other) const { return id == other.id; }
};

inline size_t qHash(const Domain &domain, size_t seed = 0)
{
    return qHash(domain.id, seed);
}

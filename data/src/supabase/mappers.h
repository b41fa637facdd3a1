// Turns the hosted backend's decoded JSON (rows, procedure replies, realtime payloads,
// function replies) into records.
#pragma once

#include "models_availability.h"
#include "models_core.h"
#include "models_programme.h"
#include "sast_time.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <optional>

namespace mappers {

// A row: the value must be an object (else FormatError).
QJsonObject asRow(const QJsonValue &value);
// None gives an empty list; otherwise a list whose every element is an object.
QList<QJsonObject> asRows(const QJsonValue &value);
// None stays none; a number is itself; a text is parsed as a real number (FormatError when it
// is not one); anything else gives none.
std::optional<double> decimal(const QJsonValue &value);
// Each row read as a Record (Record::fromRow; FormatError where one cannot be read).
template<typename Record> QList<Record> records(const QList<QJsonObject> &rows)
{
    QList<Record> out;
    out.reserve(rows.size());
    for (const QJsonObject &row : rows)
        out.append(Record::fromRow(row));
    return out;
}

// YYYY-MM-DD of the date's own fields, as the backend's date columns take it.
QString formatDate(const QDate &date);

// The chat state of one session for the signed-in user.
struct ChatSummary
{
    qint64 unreadCount = 0;
    std::optional<ChatPreview> lastMessage;

    static ChatSummary fromRow(const QJsonObject &row);
};

// The seven counts of the "admin_stats" procedure.
struct AdminStatsCounts
{
    qint64 totalUsers = 0;
    qint64 totalMentors = 0;
    qint64 totalMentees = 0;
    qint64 pendingMentors = 0;
    qint64 totalSessions = 0;
    qint64 activeUsers = 0;
    qint64 completedSessions = 0;

    static AdminStatsCounts fromJson(const QJsonValue &json);
};

// Sessions.
bool sessionJsonHasFeedback(const QJsonObject &json);
SessionView sessionViewFromJson(const QJsonObject &json, const std::optional<Feedback> &feedback);
QHash<QString, ChatSummary> chatSummariesFromJson(const QJsonValue &json);
SessionView withChatSummary(const SessionView &view, const std::optional<ChatSummary> &summary);

// Mentors.
Profile profileFromPublicMentor(const QJsonObject &row);
QList<Domain> domainsFromPublicMentor(const QJsonObject &row);
MentorSummary mentorSummaryFromPublicMentor(const QJsonObject &row, qint64 openSlots);
struct MentorReviews
{
    std::optional<double> averageRating;
    qint64 ratingCount = 0;
    QList<FeedbackView> reviews;
};
MentorReviews mentorReviewsFromJson(const QJsonValue &json);

// Open slots.
OpenSlot openSlotFromCalendarRow(const QJsonObject &row, const QString &mentorId);

// Chat.
Message messageFromBroadcast(const QJsonObject &payload);

// Calls.
struct CallToken
{
    QString domain;
    QString room;
    QString token;
};
CallToken callTokenFromJson(const QJsonValue &json);

// Administration.
QList<Domain> embeddedDomains(const QJsonObject &row);
Profile profileWithEmail(const QJsonObject &row, const QString &email);
QHash<QString, QString> emailsFromAdminLookup(const QJsonValue &json);

} // namespace mappers

// A mentor's availability, the times offered to mentees, discovery's mentor records and
// what a session's video call needs.
#pragma once

#include "instant.h"
#include "local_time.h"
#include "models_core.h"
#include "ordered_json.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A mentor's weekly slot.
struct AvailabilitySlot
{
    QString id;
    QString mentorId;
    qint64 dayOfWeek = 0; // 0 = Sunday … 6 = Saturday
    LocalTime startTime;
    LocalTime endTime;
    bool isRecurring = true;
    std::optional<QDate> blockedDate; // a calendar date on which the slot is blocked
    std::optional<Instant> createdAt;

    static AvailabilitySlot fromRow(const QJsonObject &row); // throws FormatError
    OrderedJsonObject toRow() const;

    bool operator==(const AvailabilitySlot &other) const = default;
};

// A date exception of a mentor: the weekly time starting at startTime removed on that date
// (isCancelled) or an extra one-off time offered.
struct AvailabilityOverride
{
    QString id;
    QString mentorId;
    QDate date;
    LocalTime startTime;
    LocalTime endTime;
    bool isCancelled = true;
    std::optional<Instant> createdAt;

    static AvailabilityOverride fromRow(const QJsonObject &row); // throws FormatError
    OrderedJsonObject toRow() const;

    bool operator==(const AvailabilityOverride &other) const = default;
};

// One bookable time offered to mentees. A weekly time carries its slotId; an extra one-off
// time carries its overrideId and isExtra.
struct OpenSlot
{
    QString mentorId;
    Instant startsAt;
    Instant endsAt;
    std::optional<QString> slotId;
    std::optional<QString> overrideId;
    bool isExtra = false;

    // Whole minutes from start to end, cut toward zero.
    qint64 durationMinutes() const { return startsAt.microsTo(endsAt) / Instant::kMicrosPerMinute; }

    bool operator==(const OpenSlot &other) const = default;
};

// A mentor as discovery lists them.
struct MentorSummary
{
    Profile profile; // the public profile
    QList<Domain> domains;
    std::optional<double> averageRating; // none without ratings
    qint64 ratingCount = 0;
    qint64 openSlotsThisWeek = 0; // open slots in the next 7 days
};

// One rating as a mentor page lists it; the rater is shown by first name only.
struct FeedbackView
{
    qint64 rating = 0;
    std::optional<QString> comment;
    QString reviewerFirstName;
    std::optional<Instant> createdAt;

    bool operator==(const FeedbackView &other) const = default;
};

// A mentor as the mentor page shows them.
struct MentorDetail
{
    MentorSummary summary;
    QList<AvailabilitySlot> slots;
    QList<AvailabilityOverride> overrides;
    QList<FeedbackView> recentFeedback;
};

// Whether a session's call is open, and its window (none for a session without a start).
struct JoinInfo
{
    QString roomId;
    bool canJoin = false;
    std::optional<Instant> opensAt;
    std::optional<Instant> closesAt;

    bool operator==(const JoinInfo &other) const = default;
};

// What joining a call returns; the meeting address is formed from domain, room and token.
struct CallCredentials
{
    SessionView session; // after the join was recorded
    QString room;
    QString domain; // the meeting server's host name
    QString token;
};

// The join window opens this long before the scheduled start and closes at the session's end.
constexpr qint64 kJoinOpensMinutesBefore = 10;

// Only confirmed and in-progress sessions have a call that can be joined.
bool isJoinableStatus(SessionStatus status);
// The scheduled start minus the opening lead; none without a start.
std::optional<Instant> joinWindowOpensAt(const Session &session);
// Whether now lies between the window's opening (included) and the session's end, which is
// included only when includeEnd is set: the backends' join rule includes it, the screens' does
// not. False for a session without a scheduled start. The status is not looked at.
bool insideJoinWindow(const Session &session, Instant now, bool includeEnd);
// The join information of a session at now (UTC). Throws RuleViolation for a session
// without a call room.
JoinInfo joinInfoFor(const Session &session, Instant now);

/*
 * Turns availability rows into values and back, and decides when a session's call can be joined.
 * Reading and writing use the same column names, so a column renamed on one side has to change on
 * the other. The join rule builds up in steps: the opening time comes from the scheduled start,
 * the closing time from the session's own endsAt, and joinInfoFor combines that window with the
 * status.
 */
#include "models_availability.h"

#include "failures.h"
#include "json_read.h"
#include "refusal_texts.h"

// AvailabilitySlot

AvailabilitySlot AvailabilitySlot::fromRow(const QJsonObject &row)
{
    AvailabilitySlot s;
    s.id = json::text(row, QStringLiteral("id"));
    s.mentorId = json::text(row, QStringLiteral("mentor_id"));
    s.dayOfWeek = json::integer(row, QStringLiteral("day_of_week"));
    s.startTime = LocalTime::parse(json::text(row, QStringLiteral("start_time")));
    s.endTime = LocalTime::parse(json::text(row, QStringLiteral("end_time")));
    s.isRecurring = json::optBoolean(row, QStringLiteral("is_recurring"), true);
    s.blockedDate = json::optDate(row, QStringLiteral("blocked_date"));
    s.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    return s;
}

OrderedJsonObject AvailabilitySlot::toRow() const
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("mentor_id"), mentorId)
        .insert(QStringLiteral("day_of_week"), dayOfWeek)
        .insert(QStringLiteral("start_time"), startTime.toDb())
        .insert(QStringLiteral("end_time"), endTime.toDb())
        .insert(QStringLiteral("is_recurring"), isRecurring)
        .insert(QStringLiteral("blocked_date"), iso::dateIsoValue(blockedDate))
        .insert(QStringLiteral("created_at"), iso::isoValue(createdAt));
    return row;
}

// AvailabilityOverride

AvailabilityOverride AvailabilityOverride::fromRow(const QJsonObject &row)
{
    AvailabilityOverride o;
    o.id = json::text(row, QStringLiteral("id"));
    o.mentorId = json::text(row, QStringLiteral("mentor_id"));
    o.date = json::date(row, QStringLiteral("date"));
    o.startTime = LocalTime::parse(json::text(row, QStringLiteral("start_time")));
    o.endTime = LocalTime::parse(json::text(row, QStringLiteral("end_time")));
    // A row without the flag reads as a cancellation, so an extra one-off time has to carry an
    // explicit false.
    o.isCancelled = json::optBoolean(row, QStringLiteral("is_cancelled"), true);
    o.createdAt = json::optInstant(row, QStringLiteral("created_at"));
    return o;
}

OrderedJsonObject AvailabilityOverride::toRow() const
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("mentor_id"), mentorId)
        .insert(QStringLiteral("date"), iso::dateIso(date))
        .insert(QStringLiteral("start_time"), startTime.toDb())
        .insert(QStringLiteral("end_time"), endTime.toDb())
        .insert(QStringLiteral("is_cancelled"), isCancelled)
        .insert(QStringLiteral("created_at"), iso::isoValue(createdAt));
    return row;
}

// Join window

bool isJoinableStatus(SessionStatus status)
{
    return status == SessionStatus::confirmed || status == SessionStatus::inProgress;
}

std::optional<Instant> joinWindowOpensAt(const Session &session)
{
    if (!session.scheduledAt) return std::nullopt;
    // A start at 14:00 opens the window at 13:50.
    return session.scheduledAt->addMinutes(-kJoinOpensMinutesBefore);
}

bool insideJoinWindow(const Session &session, Instant now, bool includeEnd)
{
    const auto opensAt = joinWindowOpensAt(session);
    const auto closesAt = session.endsAt();
    // Both ends derive from scheduledAt, so they are missing together.
    if (!opensAt || !closesAt) return false;
    if (now < *opensAt) return false;
    // For a 60 minute session at 14:00, a call at exactly 15:00 is inside only with includeEnd;
    // 13:50 is inside either way.
    return includeEnd ? now <= *closesAt : now < *closesAt;
}

JoinInfo joinInfoFor(const Session &session, Instant now)
{
    if (!session.jitsiRoomId) throw RuleViolation(Refusal::noCallRoom);
    JoinInfo info;
    info.roomId = *session.jitsiRoomId;
    info.opensAt = joinWindowOpensAt(session);
    info.closesAt = session.endsAt();
    // A session without a start has no window to miss, so only its status decides. The check has
    // to come first, because insideJoinWindow answers false for such a session.
    const bool timely = !session.scheduledAt || insideJoinWindow(session, now, true);
    info.canJoin = isJoinableStatus(session.status) && timely;
    return info;
}

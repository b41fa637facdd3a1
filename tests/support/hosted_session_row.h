// A confirmed session row with both people embedded, as the hosted sessions read returns it,
// for the tests that play the hosted service.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Builds the JSON of one confirmed session: hostedSessionRow sets fixed values around the three
// ids it is given and calls hostedPersonRow twice, so the ids inside the embedded mentor and
// mentee agree with mentor_id and mentee_id.
inline QJsonObject hostedPersonRow(const QString &id, const QString &name)
{
    return QJsonObject { { "id", id }, { "name", name }, { "photo_url", QJsonValue::Null },
        { "job_title", QJsonValue::Null }, { "company", QJsonValue::Null },
        { "institution", QJsonValue::Null } };
}

inline QJsonObject hostedSessionRow(
    const QString &sessionId, const QString &mentorId, const QString &menteeId)
{
    // Columns without a value are present as explicit nulls rather than left out. The times are
    // consistent with each other: created, then updated a day later, then scheduled for 08:00 UTC
    // with 60 minutes to run.
    return QJsonObject { { "id", sessionId }, { "mentor_id", mentorId }, { "mentee_id", menteeId },
        { "slot_id", QJsonValue::Null }, { "status", "confirmed" },
        { "jitsi_room_id", "tandrel-5e550000" }, { "request_note", "Help with C++, please." },
        { "scheduled_at", "2024-03-04T08:00:00+00:00" }, { "ended_at", QJsonValue::Null },
        { "decline_reason", QJsonValue::Null }, { "duration_minutes", 60 },
        { "created_at", "2024-02-20T07:00:00+00:00" },
        { "updated_at", "2024-02-21T07:00:00+00:00" }, { "cohort_id", QJsonValue::Null },
        { "mentor", hostedPersonRow(mentorId, QStringLiteral("Sipho Nkosi")) },
        { "mentee", hostedPersonRow(menteeId, QStringLiteral("Lerato Dlamini")) },
        { "has_feedback", false } };
}

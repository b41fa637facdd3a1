/*
 * Converts a queued message to and from its saved JSON and into the message shown in the chat. The
 * keys written by one direction are those read by the other, so they must change together.
 */
#include "cache/queued_message.h"

#include "json_read.h"

OrderedJsonObject QueuedMessage::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("local_id"), localId)
        .insert(QStringLiteral("session_id"), sessionId)
        .insert(QStringLiteral("sender_id"), senderId)
        .insert(QStringLiteral("body"), body)
        .insert(QStringLiteral("queued_at"), queuedAt.toUtc().toIso())
        .insert(QStringLiteral("failed_reason"), json::orNull(failedReason));
    return json;
}

QueuedMessage QueuedMessage::fromJson(const QJsonObject &json)
{
    QueuedMessage queued;
    queued.localId = json::text(json, QStringLiteral("local_id"));
    queued.sessionId = json::text(json, QStringLiteral("session_id"));
    queued.senderId = json::text(json, QStringLiteral("sender_id"));
    queued.body = json::text(json, QStringLiteral("body"));
    queued.queuedAt = json::instant(json, QStringLiteral("queued_at"));
    // Null, absent or of another type, the reason stays none, and the message counts as unsent.
    const QJsonValue reason = json.value(QStringLiteral("failed_reason"));
    if (reason.isString()) queued.failedReason = reason.toString();
    return queued;
}

Message QueuedMessage::toMessage() const
{
    Message message;
    // The failure reason has no place in the result; a caller that needs it must keep the queued
    // message.
    message.id = localId;
    message.sessionId = sessionId;
    message.senderId = senderId;
    message.body = body;
    message.sentAt = queuedAt;
    return message;
}

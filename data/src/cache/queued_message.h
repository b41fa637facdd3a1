// One chat message waiting in the offline outbox, and its saved form.
#pragma once

#include "instant.h"
#include "models_core.h"
#include "ordered_json.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// A message written while the backend could not be reached. It waits while failedReason is
// none and is never tried again once the backend refused it.
struct QueuedMessage
{
    QString localId;
    QString sessionId;
    QString senderId;
    QString body; // exactly as written, not trimmed
    Instant queuedAt;
    std::optional<QString> failedReason;

    bool isUnsent() const { return !failedReason.has_value(); }

    // All six keys, "failed_reason" null while the message waits.
    OrderedJsonObject toJson() const;
    // Requires the four texts and "queued_at"; takes "failed_reason" only when it is a text.
    static QueuedMessage fromJson(const QJsonObject &json); // throws FormatError
    // The message the chat shows while it waits: its local id and its queuing time.
    Message toMessage() const;
};

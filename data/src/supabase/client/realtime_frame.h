// Reading the messages of the realtime socket.
#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// One message as the server sent it.
struct RealtimeFrame
{
    QString topic;
    QString event;
    QJsonObject payload;
    QString ref; // empty when absent or not a text, so it matches no ref of ours
    QString joinRef; // likewise
};

// None for a text longer than our frames ever are (1 Mi characters), one that is not a JSON
// object, or one without a text topic and event and an object payload.
std::optional<RealtimeFrame> readRealtimeFrame(const QString &text);

// A broadcast's own event and the object its handlers receive.
struct RealtimeBroadcast
{
    QString event;
    QJsonObject delivered;
};

// Reads the payload of a "broadcast" frame; none without a text event. Handlers get the
// object under the payload's "payload"; a payload without one is passed whole, so that the
// reader sees it is malformed.
std::optional<RealtimeBroadcast> readRealtimeBroadcast(const QJsonObject &payload);

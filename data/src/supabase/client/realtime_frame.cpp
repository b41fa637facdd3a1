/*
 * Turns socket text into checked values before the client or a topic acts on them. The client
 * reads the outer frame first; a topic then reads the payload of a broadcast. Malformed input
 * yields nullopt instead of a partly filled result.
 */
#include "supabase/client/realtime_frame.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

// Our frames are small; a larger text frame is ignored.
constexpr qsizetype maxFrameChars = 1024 * 1024;

// A ref sent as the number 7 reads as empty, just like a missing one.
QString optText(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

std::optional<RealtimeFrame> readRealtimeFrame(const QString &text)
{
    // Checked before the conversion and parse, so an oversized text costs neither.
    if (text.size() > maxFrameChars) return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject frame = document.object();
    const QJsonValue topic = frame.value(QLatin1String("topic"));
    const QJsonValue event = frame.value(QLatin1String("event"));
    const QJsonValue payload = frame.value(QLatin1String("payload"));
    if (!topic.isString() || !event.isString() || !payload.isObject()) return std::nullopt;
    return RealtimeFrame { topic.toString(), event.toString(), payload.toObject(),
        optText(frame, QLatin1String("ref")), optText(frame, QLatin1String("join_ref")) };
}

std::optional<RealtimeBroadcast> readRealtimeBroadcast(const QJsonObject &payload)
{
    const QJsonValue event = payload.value(QLatin1String("event"));
    if (!event.isString()) return std::nullopt;
    const QJsonValue inner = payload.value(QLatin1String("payload"));
    // An inner object with a field "a" is delivered alone; if "payload" holds the number 5,
    // handlers get the outer object, event name included.
    return RealtimeBroadcast { event.toString(), inner.isObject() ? inner.toObject() : payload };
}

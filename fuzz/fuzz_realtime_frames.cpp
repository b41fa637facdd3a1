// Feeds arbitrary text to the realtime socket's frame reader and, for a broadcast, to the
// reader of its payload: each must read it or refuse it, never fail.
#include "supabase/client/realtime_frame.h"

#include <QJsonDocument>
#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<RealtimeFrame> frame = readRealtimeFrame(text);
    if (!frame) return 0;
    // What the reader accepted is a whole message: written out again, it reads the same.
    const QJsonObject object { { QStringLiteral("topic"), frame->topic },
        { QStringLiteral("event"), frame->event }, { QStringLiteral("payload"), frame->payload } };
    const std::optional<RealtimeFrame> again = readRealtimeFrame(
        QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    if (!again || again->topic != frame->topic || again->event != frame->event
        || again->payload != frame->payload || !again->ref.isEmpty() || !again->joinRef.isEmpty())
        std::abort();

    if (const std::optional<RealtimeBroadcast> broadcast = readRealtimeBroadcast(frame->payload)) {
        if (broadcast->event != frame->payload.value(QLatin1String("event")).toString())
            std::abort();
    }
    return 0;
}

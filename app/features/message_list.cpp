/*
 * Turns messages into transcript items by walking them from the last to the first: each message
 * yields a bubble, and the oldest of a day's run also yields that day's marker right after it. The
 * functions keep no state.
 */
#include "features/message_list.h"

#include "format/formatters.h"

#include <algorithm>
#include <cmath>

QString dayMarkerText(const Instant &sentAt, const Clock &clock)
{
    const QString sastDay = Sast::date(sentAt);
    const QString label = Sast::dayLabel(sentAt, clock);
    // dayLabel falls back to the SAST day itself for any day but the three near ones.
    if (label != sastDay) return label + QLatin1String(", ") + sastDay;
    return Sast::dateLong(sentAt);
}

QList<MessageListItem> messageListItems(const QList<Message> &messages, const QString &ownUserId,
    bool showNames, const SenderNameLookup &senderName, const Clock &clock)
{
    QList<MessageListItem> items;
    // An upper bound: a message adds at most a bubble and a marker.
    items.reserve(messages.size() * 2);
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        const Message &message = messages.at(i);
        MessageListItem bubble;
        bubble.messageIndex = i;
        bubble.own = message.senderId == ownUserId;
        if (showNames && senderName) bubble.senderName = senderName(message.senderId);
        items.append(bubble);

        const QString day = Sast::date(message.sentAt);
        // The neighbour at i - 1 is the older one. Messages of Mon, Tue, Tue give bubble 2, bubble
        // 1, marker 1, bubble 0, marker 0.
        if (i == 0 || Sast::date(messages.at(i - 1).sentAt) != day) {
            MessageListItem marker;
            marker.kind = MessageListItem::Kind::dayMarker;
            marker.messageIndex = i;
            marker.text = dayMarkerText(message.sentAt, clock);
            items.append(marker);
        }
    }
    return items;
}

double bubbleMaxWidth(double windowWidth)
{
    // std::clamp would hand a NaN straight through, since every comparison with it is false.
    if (std::isnan(windowWidth)) return 520;
    // A window of 500 gives 390, and from about 667 on the cap of 520 holds; a negative width
    // gives 0.
    return std::clamp(windowWidth * 0.78, 0.0, 520.0);
}

MessageListLayout::MessageListLayout(QObject *parent)
    : QObject(parent)
{
}

double MessageListLayout::bubbleMaxWidth(double windowWidth) const
{
    // Without the :: the name would find this method itself and recurse.
    return ::bubbleMaxWidth(windowWidth);
}

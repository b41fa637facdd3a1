// The chat transcript's items and sizes: bubbles newest first, each house day closed by its
// day marker (the list is drawn from the bottom up, so a day reads marker first), and the
// widest a bubble may be; for QML as the `MessageListLayout` singleton.
#pragma once

#include "clock.h"
#include "models_core.h"

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

struct MessageListItem
{
    enum class Kind { bubble, dayMarker };

    Kind kind = Kind::bubble;
    qsizetype messageIndex = 0; // the message the item belongs to
    bool own = false; // bubbles: sent by the signed-in user
    std::optional<QString> senderName; // bubbles, only with the names shown
    QString text; // day markers: the marker's text

    bool operator==(const MessageListItem &other) const = default;
};

// A user id to the name shown on that user's bubbles, or none.
using SenderNameLookup = std::function<std::optional<QString>(const QString &userId)>;

// "Today", "Tomorrow" or "Yesterday", ", " and the house day ("Yesterday, Thu 6 Mar"); any
// other day as "EEEE d MMMM" of the house wall clock ("Monday 3 March").
QString dayMarkerText(const Instant &sentAt, const Clock &clock);

// The items of messages given oldest first, newest first. Days are told apart by the house
// day ("EEE d MMM" of the house wall clock, Sast::date). The lookup is only called with
// showNames, then for every bubble, own ones included.
QList<MessageListItem> messageListItems(const QList<Message> &messages, const QString &ownUserId,
    bool showNames, const SenderNameLookup &senderName, const Clock &clock);

// 78 % of the window's width, never more than 520.
double bubbleMaxWidth(double windowWidth);

// A message as QML holds it (the sent time as its ISO text), and back: none (with a warning)
// without a sender or a readable sent time, since such a message cannot be placed.
QVariantMap toVariant(const Message &message);
std::optional<Message> messageFromVariant(const QVariant &value);

class MessageListLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // Without a clock, the clock of the run's AppScope (or the system clock before one exists).
    explicit MessageListLayout(const Clock *clock = nullptr, QObject *parent = nullptr);

    // messages: {id, sessionId, senderId, body, sentAt (ISO-8601 text or Date)}, oldest first;
    // senderName: a function of a user id. One map per item: {kind ("bubble" or "day"), key,
    // own, name (text, or undefined without one), body, time ("HH:mm"), text (the day marker's)}.
    Q_INVOKABLE QVariantList items(const QVariantList &messages, const QString &ownUserId,
        bool showNames, const QJSValue &senderName) const;
    Q_INVOKABLE double bubbleMaxWidth(double windowWidth) const;

private:
    const Clock &clock() const;

    const Clock *m_clock;
};

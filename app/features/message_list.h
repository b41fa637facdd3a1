// The chat transcript's items and sizes: bubbles newest first, each SAST day closed by its
// day marker (the list is drawn from the bottom up, so a day reads marker first), and the
// widest a bubble may be, for QML through the `MessageListLayout` singleton. The rows the
// list shows are a MessageModel's.
#pragma once

#include "clock.h"
#include "models_core.h"

#include <QList>
#include <QObject>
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

// "Today", "Tomorrow" or "Yesterday", ", " and the SAST day ("Yesterday, Thu 6 Mar"); any
// other day as "EEEE d MMMM" of the SAST wall clock ("Monday 3 March").
QString dayMarkerText(const Instant &sentAt, const Clock &clock);

// The items of messages given oldest first, newest first. Days are told apart by the SAST
// day ("EEE d MMM" of the SAST wall clock, Sast::date). The lookup is only called with
// showNames, then for every bubble, own ones included.
QList<MessageListItem> messageListItems(const QList<Message> &messages, const QString &ownUserId,
    bool showNames, const SenderNameLookup &senderName, const Clock &clock);

// 78 % of the window's width, never more than 520.
double bubbleMaxWidth(double windowWidth);

class MessageListLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit MessageListLayout(QObject *parent = nullptr);

    Q_INVOKABLE double bubbleMaxWidth(double windowWidth) const;
};

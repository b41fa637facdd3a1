// The contract's live streams: a session's whole message list and the unread count.
#pragma once

#include "models_core.h"
#include "subscription.h"

// A stream of a session's whole message list, oldest first; a new list on every change.
class MessagesSubscription : public Subscription
{
    Q_OBJECT
public:
    explicit MessagesSubscription(QObject *parent = nullptr)
        : Subscription(parent)
    {
    }
    void deliver(const QList<Message> &messages)
    {
        if (canDeliver()) Q_EMIT messagesChanged(messages);
    }

Q_SIGNALS:
    void messagesChanged(const QList<Message> &messages);
};

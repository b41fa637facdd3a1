// Hosted chat and notifications, with their realtime channels.
#include "supabase/supabase_tandrel_repository.h"

#include "failures.h"
#include "json_read.h"
#include "refusal_texts.h"
#include "supabase/client/realtime_channel.h"
#include "supabase/client/realtime_client.h"
#include "supabase/client/uuid_shape.h"
#include "supabase/reply_decoding.h"

#include <QPointer>
#include <algorithm>

namespace {

constexpr qint64 kNotificationPage = 50;
const QString kNewMessage = QStringLiteral("new_message");
const QString kNewNotification = QStringLiteral("new_notification");

QCoro::Task<Message> insertMessage(PostgrestQuery query, QJsonObject row)
{
    try {
        const QJsonObject inserted = co_await query.insertSingle(row);
        co_return Message::fromRow(inserted);
    } catch (const PostgrestError &error) {
        // The access rules accept messages only while the session is open for chat.
        if (error.code() == kAccessRefused) throw RuleViolation(Refusal::messagingClosed);
        throw;
    }
}

// Started without being awaited: a channel that is already gone is simply forgotten.
QCoro::Task<> removeChannelQuietly(
    QPointer<RealtimeClient> realtime, QPointer<RealtimeChannel> channel)
{
    if (!realtime || !channel) co_return;
    try {
        co_await realtime->removeChannel(channel);
    } catch (...) {
    }
}

} // namespace

struct SupabaseTandrelRepository::ChatStream
{
    QString sessionId;
    QPointer<MessagesSubscription> subscription;
    QPointer<RealtimeClient> realtime;
    QPointer<RealtimeChannel> channel;
    QList<Message> current; // replaced whole, never changed once delivered
    bool cancelled = false;
};

struct SupabaseTandrelRepository::UnreadStream
{
    QPointer<CountSubscription> subscription;
    QPointer<RealtimeClient> realtime;
    QPointer<RealtimeChannel> channel;
    QMetaObject::Connection profileChanges;
    QMetaObject::Connection readChanges;
    // Only the latest bind goes on after its wait, and only the latest count is delivered, so
    // a slow answer for an earlier user or an older count never overwrites a newer one.
    quint64 binds = 0;
    quint64 refreshes = 0;
    bool cancelled = false;
};

// --- messages ------------------------------------------------------------------------------

QCoro::Task<QList<Message>> SupabaseTandrelRepository::messages(QString sessionId)
{
    // An id that is not one names no session: refused without a request.
    if (!isUuidShaped(sessionId)) failWith(Refusal::sessionNotFound);
    // Read in pages: a hosted project caps the rows of one reply, and the oldest-first order
    // would lose the newest messages. The id breaks ties so no page repeats or skips a row.
    co_return co_await _guard(readRecords<Message>(_table(QStringLiteral("messages"))
                                                       .eq(QStringLiteral("session_id"), sessionId)
                                                       .order(QStringLiteral("sent_at"))
                                                       .order(QStringLiteral("id"))
                                                       .allRows()));
}

std::unique_ptr<MessagesSubscription> SupabaseTandrelRepository::watchMessages(QString sessionId)
{
    auto subscription = std::make_unique<MessagesSubscription>();
    auto stream = std::make_shared<ChatStream>();
    stream->sessionId = sessionId;
    stream->subscription = subscription.get();
    QPointer<SupabaseTandrelRepository> self(this);
    subscription->setStartHook([self, stream] {
        if (self) self->_listenMessages(stream);
    });
    subscription->setStopHook([stream] {
        stream->cancelled = true;
        if (stream->channel) removeChannelQuietly(stream->realtime, stream->channel);
        stream->channel = nullptr;
    });
    return subscription;
}

void SupabaseTandrelRepository::_listenMessages(std::shared_ptr<ChatStream> stream)
{
    RealtimeClient *realtime = m_client.realtime();
    // A malformed id gets no channel; its load below reports the session as not found.
    if (realtime && isUuidShaped(stream->sessionId)) {
        QPointer<SupabaseTandrelRepository> self(this);
        RealtimeChannel *channel = realtime->channel(
            QStringLiteral("session:") + stream->sessionId + QStringLiteral(":messages"));
        stream->realtime = realtime;
        stream->channel = channel;
        channel->onBroadcast(kNewMessage, [self, stream](const QJsonObject &payload) {
            if (self) self->_mergeBroadcast(stream, payload);
        });
        // Every (re)join may have missed messages: load the whole list again.
        connect(channel, &RealtimeChannel::statusChanged, channel,
            [self, stream](RealtimeChannel::Status status, const QString &) {
                if (self && status == RealtimeChannel::Status::subscribed)
                    self->_reloadMessages(stream);
            });
        channel->subscribe();
    }
    _reloadMessages(stream);
}

QCoro::Task<> SupabaseTandrelRepository::_reloadMessages(std::shared_ptr<ChatStream> stream)
{
    // Started without being awaited: every failure ends up on the stream.
    try {
        const QList<Message> loaded = co_await messages(stream->sessionId);
        if (stream->cancelled) co_return;
        stream->current = loaded;
        if (stream->subscription) stream->subscription->deliver(loaded);
    } catch (...) {
        if (!stream->cancelled && stream->subscription)
            stream->subscription->deliverError(std::current_exception());
    }
}

void SupabaseTandrelRepository::_mergeBroadcast(
    const std::shared_ptr<ChatStream> &stream, const QJsonObject &payload)
{
    if (stream->cancelled) return;
    Message message;
    try {
        message = mappers::messageFromBroadcast(payload);
    } catch (...) {
        // A payload that cannot be read may still announce a message: read the list instead.
        _reloadMessages(stream);
        return;
    }
    if (message.sessionId != stream->sessionId) return;
    const bool known = std::any_of(stream->current.cbegin(), stream->current.cend(),
        [&](const Message &held) { return held.id == message.id; });
    if (known) return;
    // In place: the held list is in order, and a new message costs the same however long the
    // chat is.
    insertBySentTime(stream->current, message);
    if (stream->subscription) stream->subscription->deliver(stream->current);
}

QCoro::Task<Message> SupabaseTandrelRepository::sendMessage(QString sessionId, QString body)
{
    const Profile me = _requireMe();
    // Counted as written: blanks are part of the message.
    if (body.isEmpty() || body.size() > kMaxMessageBody)
        failConstraint(QStringLiteral("chk_messages_body_len"));
    QJsonObject row;
    row.insert(QStringLiteral("session_id"), sessionId);
    row.insert(QStringLiteral("sender_id"), me.id);
    row.insert(QStringLiteral("body"), body);
    co_return co_await _guard(insertMessage(_table(QStringLiteral("messages")), row));
}

QCoro::Task<> SupabaseTandrelRepository::markSessionRead(QString sessionId)
{
    QJsonObject params;
    params.insert(QStringLiteral("p_session_id"), sessionId);
    co_await _rpc(QStringLiteral("mark_session_read"), params);
}

// --- notifications -------------------------------------------------------------------------

std::unique_ptr<CountSubscription> SupabaseTandrelRepository::watchUnreadCount()
{
    auto subscription = std::make_unique<CountSubscription>();
    auto stream = std::make_shared<UnreadStream>();
    stream->subscription = subscription.get();
    QPointer<SupabaseTandrelRepository> self(this);
    subscription->setStartHook([self, stream] {
        if (!self || !stream->subscription) return;
        CountSubscription *target = stream->subscription;
        // The connections end with the subscription or the repository, whichever goes first.
        stream->profileChanges = connect(self.data(), &TandrelRepository::authChanges, target,
            [self, stream](const std::optional<Profile> &) {
                if (self) self->_bindUnread(stream);
            });
        stream->readChanges = connect(
            self.data(), &SupabaseTandrelRepository::notificationsRead, target, [self, stream] {
                if (self) self->_refreshUnread(stream);
            });
        self->_bindUnread(stream);
    });
    subscription->setStopHook([stream] {
        stream->cancelled = true;
        QObject::disconnect(stream->profileChanges);
        QObject::disconnect(stream->readChanges);
        if (stream->channel) removeChannelQuietly(stream->realtime, stream->channel);
        stream->channel = nullptr;
    });
    return subscription;
}

QCoro::Task<> SupabaseTandrelRepository::_bindUnread(std::shared_ptr<UnreadStream> stream)
{
    // Started without being awaited; _refreshUnread catches its own failures.
    QPointer<SupabaseTandrelRepository> self(this);
    const quint64 bind = ++stream->binds;
    const QPointer<RealtimeChannel> previous = stream->channel;
    stream->channel = nullptr;
    if (previous) co_await removeChannelQuietly(stream->realtime, previous);
    // A later bind (a quicker profile change) does the rest for the user signed in now.
    if (!self || stream->cancelled || bind != stream->binds) co_return;

    RealtimeClient *realtime = m_client.realtime();
    const std::optional<AuthSession> &session = m_client.auth().session();
    if (session && realtime) {
        RealtimeChannel *channel = realtime->channel(
            QStringLiteral("user:") + session->user.id + QStringLiteral(":notifications"));
        stream->realtime = realtime;
        stream->channel = channel;
        channel->onBroadcast(kNewNotification, [self, stream](const QJsonObject &) {
            if (self) self->_refreshUnread(stream);
        });
        connect(channel, &RealtimeChannel::statusChanged, channel,
            [self, stream](RealtimeChannel::Status status, const QString &) {
                if (self && status == RealtimeChannel::Status::subscribed)
                    self->_refreshUnread(stream);
            });
        channel->subscribe();
    }
    co_await _refreshUnread(stream);
}

QCoro::Task<> SupabaseTandrelRepository::_refreshUnread(std::shared_ptr<UnreadStream> stream)
{
    const quint64 refresh = ++stream->refreshes;
    qint64 count = 0;
    std::exception_ptr error;
    const std::optional<AuthSession> &session = m_client.auth().session();
    if (session) {
        const QString userId = session->user.id;
        try {
            count = co_await _unreadCount(userId);
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (stream->cancelled || refresh != stream->refreshes || !stream->subscription) co_return;
    if (error)
        stream->subscription->deliverError(error);
    else
        stream->subscription->deliver(int(count));
}

QCoro::Task<qint64> SupabaseTandrelRepository::_unreadCount(QString userId)
{
    co_return co_await _guard(_table(QStringLiteral("notifications"))
                                  .eq(QStringLiteral("user_id"), userId)
                                  .eq(QStringLiteral("is_read"), false)
                                  .count());
}

QCoro::Task<QList<AppNotification>> SupabaseTandrelRepository::myNotifications()
{
    co_return co_await _guard(readRecords<AppNotification>(
        _table(QStringLiteral("notifications"))
            .eq(QStringLiteral("user_id"), _uid())
            .order(QStringLiteral("created_at"), PostgrestQuery::Direction::Descending)
            .limit(kNotificationPage)
            .rows()));
}

QCoro::Task<> SupabaseTandrelRepository::markAllNotificationsRead()
{
    QJsonObject changes;
    changes.insert(QStringLiteral("is_read"), true);
    co_await _guard(_table(QStringLiteral("notifications"))
                        .eq(QStringLiteral("user_id"), _uid())
                        .eq(QStringLiteral("is_read"), false)
                        .update(changes));
    Q_EMIT notificationsRead();
}

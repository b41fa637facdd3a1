// The chat outbox of the caching repository: messages written while the backend cannot be
// reached wait on the device and are sent in order later; and the chat stream that shows the
// saved chat, then the live one, always with the session's waiting messages merged in.
#include "cache/cached_tandrel_repository.h"

#include "error_mapping.h"
#include "refusal_texts.h"

#include <algorithm>
#include <coroutine>
#include <vector>

namespace {

const QString kQueueSuffix = QStringLiteral("queue");

bool containsId(const QList<Message> &messages, const QString &id)
{
    return std::any_of(
        messages.cbegin(), messages.cend(), [&](const Message &held) { return held.id == id; });
}

} // namespace

// The state of one merged message stream.
struct CachedTandrelRepository::ChatWatch
{
    QString sessionId;
    QString user; // whose saved chat this stream reads and writes
    QPointer<MessagesSubscription> subscription;
    std::unique_ptr<MessagesSubscription> live;
    QList<Message> last; // the chat as last known, without the waiting messages
    bool offline = false;
    bool cancelled = false;
    QMetaObject::Connection sessionConnection;
    QMetaObject::Connection sentConnection;
    QMetaObject::Connection onlineConnection;
};

// --- the outbox and its record -------------------------------------------------------------

QCoro::Task<> CachedTandrelRepository::_loadQueue()
{
    const std::optional<QString> user = _uid();
    if (!user || user == m_queueOwner) co_return;
    // Owner first, so that a second call during the read returns at once.
    m_queueOwner = user;
    m_queue.clear();
    QPointer<CachedTandrelRepository> self(this);
    const std::optional<Saved> saved = co_await _get(_keyFor(*user, kQueueSuffix));
    if (!self || m_queueOwner != user) co_return; // forgotten or replaced meanwhile

    QList<std::shared_ptr<QueuedMessage>> loaded;
    if (saved) {
        const QJsonValue items = saved->data.value(QStringLiteral("items"));
        for (const QJsonValue &item : items.toArray()) {
            // One damaged entry must not keep every other message from being sent.
            if (!item.isObject()) continue;
            try {
                loaded.append(
                    std::make_shared<QueuedMessage>(QueuedMessage::fromJson(item.toObject())));
            } catch (const FormatError &) {
            }
        }
    }
    // Messages queued while the record was read stay behind the saved ones.
    m_queue = loaded + m_queue;
}

QCoro::Task<> CachedTandrelRepository::_saveQueue()
{
    if (!m_queueOwner) co_return;
    const QString key = _keyFor(*m_queueOwner, kQueueSuffix);
    QPointer<CachedTandrelRepository> self(this);
    if (m_queue.isEmpty()) {
        try {
            co_await m_store.remove(key);
        } catch (...) {
        }
    } else {
        OrderedJsonList items;
        for (const std::shared_ptr<QueuedMessage> &entry : std::as_const(m_queue))
            items.append(entry->toJson());
        OrderedJsonObject payload;
        payload.insert(QStringLiteral("items"), items);
        co_await _put(key, payload);
    }
    // Onto the disk before the message shows as queued (or as sent): a crash of the system
    // must neither lose a waiting message nor bring back one that was sent.
    if (!self) co_return;
    try {
        co_await m_store.sync();
    } catch (...) {
    }
    if (self) _syncTimer();
}

bool CachedTandrelRepository::_hasUnsent(const std::optional<QString> &sessionId) const
{
    return std::any_of(
        m_queue.cbegin(), m_queue.cend(), [&](const std::shared_ptr<QueuedMessage> &entry) {
            return entry->isUnsent() && (!sessionId || entry->sessionId == *sessionId);
        });
}

void CachedTandrelRepository::_syncTimer()
{
    if (_hasUnsent()) {
        if (m_flushTimer) return;
        m_flushTimer = new QTimer(this);
        m_flushTimer->setInterval(m_syncPeriod);
        connect(m_flushTimer, &QTimer::timeout, this, [this] { _flushDetached(); });
        m_flushTimer->start();
    } else if (m_flushTimer) {
        // Possibly inside its own tick: deleted once the tick is over.
        m_flushTimer->stop();
        m_flushTimer->deleteLater();
        m_flushTimer = nullptr;
    }
}

QCoro::Task<Message> CachedTandrelRepository::_enqueue(
    QString senderId, QString sessionId, QString body)
{
    ++m_localSeq;
    auto entry = std::make_shared<QueuedMessage>();
    entry->localId = QStringLiteral("pending-%1-%2").arg(m_localSeq).arg(_now().micros());
    entry->sessionId = sessionId;
    entry->senderId = senderId;
    entry->body = body;
    entry->queuedAt = _now();
    m_queue.append(entry);
    QPointer<CachedTandrelRepository> self(this);
    co_await _saveQueue();
    if (self) _announce([this, sessionId] { Q_EMIT sessionChanges(sessionId); });
    co_return entry->toMessage();
}

// --- sending -------------------------------------------------------------------------------

QCoro::Task<Message> CachedTandrelRepository::sendMessage(QString sessionId, QString body)
{
    co_await _loadQueue();
    const std::optional<Profile> me = currentUser();
    if (!me) failWith(Refusal::notAuthenticated);
    // Counted as written: blanks are part of the message.
    if (body.isEmpty() || body.size() > kMaxMessageBody)
        failConstraint(QStringLiteral("chk_messages_body_len"));
    const QString asker = me->id;

    const std::optional<Saved> savedView
        = co_await _get(CacheScopes::keyFor(asker, CacheScopes::session(sessionId)));
    if (savedView) {
        const SessionView view = decodeSessionView(QJsonValue(savedView->data));
        if (view.session.status != SessionStatus::confirmed
            && view.session.status != SessionStatus::inProgress)
            throw RuleViolation(Refusal::messagingClosed);
    }

    // A message never overtakes an earlier one of its session that still waits.
    if (_hasUnsent(sessionId)) {
        co_await flushPending();
        if (_hasUnsent(sessionId)) {
            if (m_queueOwner != asker) throw NeedsConnection(NeedsConnection::actionMessage());
            const Message queued = co_await _enqueue(asker, sessionId, body);
            co_return Message(queued);
        }
    }

    // While the hosted sign-in cannot be restored yet (after an offline start) the message
    // waits in the outbox like any unsent one.
    QPointer<CachedTandrelRepository> self(this);
    const bool ready = co_await _hostedUserReady();
    if (!self) throw NeedsConnection(NeedsConnection::actionMessage());
    if (_uid() != asker) failWith(Refusal::notAuthenticated);
    std::optional<Message> sent;
    bool unreachable = !ready;
    if (ready) {
        try {
            Message stored = co_await m_hosted.sendMessage(sessionId, body);
            sent = std::move(stored);
        } catch (const ConnectionFailure &) {
            unreachable = true;
        }
    }
    if (!unreachable) {
        _setOnline(true);
        co_await _appendToSavedChat(*sent, asker);
        co_return Message(*sent);
    }
    _setOnline(false);
    // Whoever signed in meanwhile must not send this user's message.
    if (m_queueOwner != asker) throw NeedsConnection(NeedsConnection::actionMessage());
    const Message queued = co_await _enqueue(asker, sessionId, body);
    co_return Message(queued);
}

QCoro::Task<> CachedTandrelRepository::flushPending()
{
    if (m_flushing) {
        const std::shared_ptr<SharedRun> running = m_flushing;
        co_await running->wait();
        if (running->error) std::rethrow_exception(running->error);
        co_return;
    }
    const auto run = std::make_shared<SharedRun>();
    m_flushing = run;
    QPointer<CachedTandrelRepository> self(this);
    std::exception_ptr error;
    try {
        co_await _flush();
    } catch (...) {
        error = std::current_exception();
    }
    if (self && m_flushing == run) m_flushing.reset();
    run->finish(error);
    if (error) std::rethrow_exception(error);
}

QCoro::Task<> CachedTandrelRepository::_flush()
{
    QPointer<CachedTandrelRepository> self(this);
    co_await _loadQueue();
    if (!self) co_return;
    // Nothing is sent before the hosted sign-in is back; the timer tries again.
    const bool ready = co_await _hostedUserReady();
    if (!self || !ready) co_return;
    const std::optional<QString> owner = m_queueOwner;
    bool unsaved = false; // a refusal not saved yet: lost, it is only tried again
    // A copy: messages queued during the run wait for the next one.
    const QList<std::shared_ptr<QueuedMessage>> walk = m_queue;
    for (const std::shared_ptr<QueuedMessage> &entry : walk) {
        // The user changed: their messages are not sent in someone else's name.
        if (!owner || m_queueOwner != owner) break;
        if (!entry->isUnsent()) continue;

        std::optional<Message> sent;
        std::optional<QString> refusal;
        bool unreachable = false;
        bool stop = false;
        try {
            Message stored = co_await m_hosted.sendMessage(entry->sessionId, entry->body);
            sent = std::move(stored);
        } catch (const RuleViolation &violation) {
            refusal = violation.message();
        } catch (const AuthFailure &) {
            stop = true;
        } catch (const ConnectionFailure &) {
            unreachable = true;
        } catch (const RepositoryException &) {
            stop = true;
        }
        if (!self) co_return;

        if (sent) {
            _setOnline(true);
            m_queue.removeIf(
                [&](const std::shared_ptr<QueuedMessage> &held) { return held == entry; });
            // Saved before the next message is tried: a run cut off later (the application
            // killed) must not send this one again on the next start.
            co_await _saveQueue();
            if (!self) co_return;
            unsaved = false;
            co_await _appendToSavedChat(*sent, *owner);
            if (!self) co_return;
            const Message message = *sent;
            const QString sessionId = entry->sessionId;
            _announce([this, message] { Q_EMIT queuedMessageSent(message); });
            _announce([this, sessionId] { Q_EMIT sessionChanges(sessionId); });
            continue;
        }
        if (unreachable) {
            _setOnline(false);
            break;
        }
        if (stop) break; // sign-in or server trouble: the timer tries again
        entry->failedReason = refusal;
        unsaved = true;
        const QString sessionId = entry->sessionId;
        _announce([this, sessionId] { Q_EMIT sessionChanges(sessionId); });
    }
    if (unsaved) co_await _saveQueue();
    if (self) _syncTimer();
}

// --- the saved chat ------------------------------------------------------------------------

QCoro::Task<> CachedTandrelRepository::_appendToSavedChat(Message message, QString user)
{
    if (!_stillUser(user)) co_return;
    const QString key = CacheScopes::keyFor(user, CacheScopes::chat(message.sessionId));
    const std::optional<Saved> saved = co_await _get(key);
    if (!saved) co_return; // no chat is started on the device
    std::optional<OrderedJsonObject> rewritten;
    try {
        QList<Message> messages = decodeMessages(QJsonValue(saved->data));
        if (!containsId(messages, message.id)) {
            messages.append(message);
            rewritten = encodeMessages(messages);
        }
    } catch (...) {
    }
    if (rewritten) co_await _putAt(key, saved->at, *rewritten);
}

QCoro::Task<QList<Message>> CachedTandrelRepository::_savedChat(QString sessionId, QString user)
{
    const std::optional<Saved> saved
        = co_await _get(CacheScopes::keyFor(user, CacheScopes::chat(sessionId)));
    if (!saved) co_return QList<Message>();
    try {
        co_return decodeMessages(QJsonValue(saved->data));
    } catch (...) {
    }
    co_return QList<Message>();
}

QList<Message> CachedTandrelRepository::_merge(
    const QList<Message> &list, const QString &sessionId) const
{
    QList<Message> all = list;
    // At equal times the chat's messages come before the waiting ones, and those keep the
    // outbox's order.
    for (const std::shared_ptr<QueuedMessage> &entry : m_queue)
        if (entry->isUnsent() && entry->sessionId == sessionId)
            insertBySentTime(all, entry->toMessage());
    return all;
}

// --- the merged message stream -------------------------------------------------------------

std::unique_ptr<MessagesSubscription> CachedTandrelRepository::watchMessages(QString sessionId)
{
    auto subscription = std::make_unique<MessagesSubscription>();
    auto watch = std::make_shared<ChatWatch>();
    watch->sessionId = sessionId;
    watch->subscription = subscription.get();
    QPointer<CachedTandrelRepository> self(this);
    subscription->setStartHook([self, watch] {
        if (self) self->_startWatch(watch);
    });
    subscription->setStopHook([watch] {
        watch->cancelled = true;
        QObject::disconnect(watch->sessionConnection);
        QObject::disconnect(watch->sentConnection);
        QObject::disconnect(watch->onlineConnection);
        if (watch->live) {
            watch->live->cancel();
            // Possibly inside one of its own deliveries.
            watch->live.release()->deleteLater();
        }
    });
    return subscription;
}

QCoro::Task<> CachedTandrelRepository::_startWatch(std::shared_ptr<ChatWatch> watch)
{
    QPointer<CachedTandrelRepository> self(this);
    watch->user = _userName();
    co_await _loadQueue();
    if (!self || watch->cancelled) co_return;
    const QList<Message> saved = co_await _savedChat(watch->sessionId, watch->user);
    if (!self || watch->cancelled) co_return;
    if (!saved.isEmpty()) {
        watch->last = saved;
        _emitWatch(watch);
    }

    _subscribeLive(watch);
    MessagesSubscription *context = watch->subscription;
    if (watch->cancelled || !context) co_return;
    const std::weak_ptr<ChatWatch> weak = watch;
    watch->sessionConnection = connect(this, &CachedTandrelRepository::sessionChanges, context,
        [this, weak](const QString &sessionId) {
            const auto held = weak.lock();
            if (held && held->sessionId == sessionId) _emitWatch(held);
        });
    watch->sentConnection = connect(
        this, &CachedTandrelRepository::queuedMessageSent, context, [weak](const Message &message) {
            const auto held = weak.lock();
            if (!held || held->sessionId != message.sessionId) return;
            if (containsId(held->last, message.id)) return;
            // Shown with the session change that follows.
            insertBySentTime(held->last, message);
        });
    watch->onlineConnection = connect(
        this, &CachedTandrelRepository::onlineChanges, context, [this, weak](bool online) {
            const auto held = weak.lock();
            if (!online || !held || !held->offline || held->cancelled) return;
            if (held->live) {
                held->live->cancel();
                held->live.release()->deleteLater();
            }
            _subscribeLive(held);
        });
}

void CachedTandrelRepository::_subscribeLive(const std::shared_ptr<ChatWatch> &watch)
{
    if (watch->cancelled) return;
    watch->live = m_hosted.watchMessages(watch->sessionId);
    MessagesSubscription *live = watch->live.get();
    const std::weak_ptr<ChatWatch> weak = watch;
    QPointer<CachedTandrelRepository> self(this);
    connect(live, &MessagesSubscription::messagesChanged, live,
        [self, weak](const QList<Message> &list) {
            const auto held = weak.lock();
            if (self && held) self->_onLiveList(held, list);
        });
    connect(live, &Subscription::errorOccurred, live, [self, weak](std::exception_ptr error) {
        const auto held = weak.lock();
        if (self && held) self->_onLiveError(held, error);
    });
    live->listen();
}

void CachedTandrelRepository::_onLiveList(
    const std::shared_ptr<ChatWatch> &watch, const QList<Message> &list)
{
    if (watch->cancelled) return;
    watch->offline = false;
    watch->last = list;
    _setOnline(true);
    if (_stillUser(watch->user)) {
        const QString scope = CacheScopes::chat(watch->sessionId);
        _markFresh(scope);
        _put(CacheScopes::keyFor(watch->user, scope),
            encodeMessages(list)); // not awaited; never fails
    }
    _emitWatch(watch);
}

QCoro::Task<> CachedTandrelRepository::_onLiveError(
    std::shared_ptr<ChatWatch> watch, std::exception_ptr error)
{
    bool unreachable = false;
    try {
        std::rethrow_exception(error);
    } catch (const ConnectionFailure &) {
        unreachable = true;
    } catch (...) {
    }
    if (!unreachable) {
        if (!watch->cancelled && watch->subscription) watch->subscription->deliverError(error);
        co_return;
    }

    QPointer<CachedTandrelRepository> self(this);
    _setOnline(false);
    watch->offline = true;
    const QString scope = CacheScopes::chat(watch->sessionId);
    const std::optional<Saved> saved = co_await _get(CacheScopes::keyFor(watch->user, scope));
    if (!self || watch->cancelled || !watch->subscription) co_return;
    if (!saved) {
        watch->subscription->deliverError(
            std::make_exception_ptr(NeedsConnection(NeedsConnection::chatNotSavedMessage())));
        co_return;
    }
    std::optional<QList<Message>> messages;
    try {
        messages = decodeMessages(QJsonValue(saved->data));
    } catch (...) {
        watch->subscription->deliverError(std::current_exception());
    }
    if (!messages) co_return;
    if (_stillUser(watch->user)) _markStale(scope, saved->at);
    watch->last = *messages;
    _emitWatch(watch);
}

void CachedTandrelRepository::_emitWatch(const std::shared_ptr<ChatWatch> &watch) const
{
    if (watch->cancelled || !watch->subscription) return;
    watch->subscription->deliver(_merge(watch->last, watch->sessionId));
}

// The repository the application uses with the hosted backend: every operation goes to the
// hosted repository and needs it to be reachable (NeedsConnection otherwise); selected reads
// are saved on the device and served from there while the backend cannot be reached, and
// chat messages written meanwhile wait in an outbox.
#pragma once

#include "cache/cache_codecs.h"
#include "cache/cache_scopes.h"
#include "cache/key_value_store.h"
#include "cache/queued_message.h"
#include "cache/shared_run.h"
#include "clock.h"
#include "failures.h"
#include "forwarding_tandrel_repository.h"
#include "supabase/supabase_tandrel_repository.h"
#include "tandrel_repository.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class CachedTandrelRepository : public ForwardingTandrelRepository
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultSyncPeriod = std::chrono::seconds(20);

    // No I/O at construction: online, no saved profile, an empty outbox without owner. Listens
    // to the hosted repository's profile changes for the whole run. Neither the hosted
    // repository nor the store is owned: both must outlive this object.
    CachedTandrelRepository(SupabaseTandrelRepository &inner, KeyValueStore &store,
        const Clock &clock = Clock::system(),
        std::chrono::milliseconds syncPeriod = kDefaultSyncPeriod, QObject *parent = nullptr);
    ~CachedTandrelRepository() override;

    // Called once by the start-up before the first frame. Online: the hosted repository's
    // restored user, adopted. Unreachable: the profile saved under "me" becomes the current
    // user and is announced (NeedsConnection when none is saved). None: no stored sign-in, or
    // one the service refused, whose user's saved records are then forgotten.
    QCoro::Task<std::optional<Profile>> restoreSession();

    // The freshness of a scope's data in this run (no time and not stale when never read).
    CacheStatus statusOf(const QString &scope) const;
    // Sends the outbox now; every caller during a run waits for that same run.
    QCoro::Task<> flushPending();

    std::optional<Profile> currentUser() const override;

    // --- Account and own profile (cached_operations_account.cpp)
    QCoro::Task<Profile> signIn(QString email, QString password) override;
    QCoro::Task<Profile> signUp(SignUpInput input) override;
    QCoro::Task<> sendPasswordReset(QString email) override;
    QCoro::Task<Profile> updatePassword(QString password) override;
    QCoro::Task<> signOut() override;
    QCoro::Task<Profile> recordPopiaConsent() override;
    QCoro::Task<Profile> updateMyProfile(ProfileUpdate update) override;

    // --- Discovery and availability (cached_operations_discovery.cpp)
    QCoro::Task<QList<Domain>> listDomains() override;
    QCoro::Task<Page<MentorSummary>> listMentors(
        QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search) override;
    QCoro::Task<MentorDetail> getMentor(QString mentorId) override;
    QCoro::Task<QList<OpenSlot>> openSlots(QString mentorId, Instant from, Instant to) override;

    // --- Sessions, calls, feedback, session records (cached_operations_sessions.cpp)
    QCoro::Task<QList<SessionView>> mySessions(
        std::optional<QSet<SessionStatus>> statuses) override;
    QCoro::Task<SessionView> getSession(QString sessionId) override;
    QCoro::Task<SessionView> requestSession(QString note, OpenSlot slot) override;
    QCoro::Task<SessionView> approveSession(QString sessionId) override;
    QCoro::Task<SessionView> declineSession(QString sessionId, QString reason) override;
    QCoro::Task<SessionView> cancelSession(QString sessionId) override;
    QCoro::Task<SessionView> endSession(QString sessionId) override;
    QCoro::Task<CallCredentials> joinCall(QString sessionId) override;
    QCoro::Task<Feedback> submitFeedback(FeedbackInput input) override;
    QCoro::Task<std::optional<SessionLog>> sessionLog(QString sessionId) override;
    QCoro::Task<SessionLog> recordSessionLog(SessionLogInput input) override;
    QCoro::Task<SessionLog> confirmSessionLog(QString sessionId) override;
    QCoro::Task<> markSessionRead(QString sessionId) override;
    std::unique_ptr<CountSubscription> watchUnreadCount() override;

    // --- Chat outbox and the merged message stream (chat_outbox.cpp)
    std::unique_ptr<MessagesSubscription> watchMessages(QString sessionId) override;
    QCoro::Task<Message> sendMessage(QString sessionId, QString body) override;

    // --- Reports, programmes and administration (cached_operations_programmes.cpp)
    QCoro::Task<QList<CohortOutcome>> cohortOutcomes(
        QString cohortId, bool includeArchived = false) override;

protected:
    // Every other operation: acts as the signed-in user, and needs the backend.
    QCoro::Task<> around(RepositoryOperation operation, Call call) override;
    void innerAuthChanged(const std::optional<Profile> &profile) override;

Q_SIGNALS:
    // True when the backend answered after it was taken as unreachable, false when it became
    // unreachable; only changes. Delivered in a later step of the event loop, never replayed.
    void onlineChanges(bool online);
    // A session whose outbox messages changed (queued, sent or refused); asynchronous.
    void sessionChanges(const QString &sessionId);
    // A message the outbox sent, as the backend stored it; asynchronous, before the
    // sessionChanges of the same send, so open chats keep it while realtime is down.
    void queuedMessageSent(const Message &message);

private:
    // A saved record: when it was saved and its payload.
    struct Saved
    {
        Instant at;
        QJsonObject data;
    };
    template<typename T> using Fallback = std::function<QCoro::Task<std::optional<T>>()>;
    // A backend call, made only once the wrapper around it is ready for it: a task runs as
    // soon as it exists, so the wrappers take the call rather than its task.
    template<typename T> using Action = std::function<QCoro::Task<T>()>;
    template<typename Make> using ResultOf = typename std::invoke_result_t<Make &>::value_type;
    struct ChatWatch;
    struct UnreadWatch;

    // --- frame (cached_tandrel_repository.cpp)
    std::optional<QString> _uid() const;
    // The user the per-user keys are made for: the signed-in user's id, else "anonymous".
    QString _userName() const;
    static QString _keyFor(const QString &user, const QString &suffix);
    // Whether records may still be saved for `user`, who asked before an await.
    bool _stillUser(const QString &user) const { return _userName() == user; }
    Instant _now() const;
    QCoro::Task<std::optional<Saved>> _get(QString key);
    QCoro::Task<> _put(QString key, OrderedJsonObject payload);
    // Rewrites a record in place, keeping its saving time; failures are swallowed.
    QCoro::Task<> _putAt(QString key, Instant at, OrderedJsonObject payload);
    void _markFresh(const QString &scope);
    void _markStale(const QString &scope, Instant at);
    void _setOnline(bool online);
    QCoro::Task<> _adopt(Profile profile);
    QCoro::Task<> _forgetUser(std::optional<QString> user);
    // The id of the profile saved under "me"; none when there is none or it cannot be read.
    QCoro::Task<std::optional<QString>> _savedUserId();
    // Started without being awaited: each catches its own failures.
    QCoro::Task<> _adoptDetached(Profile profile);
    QCoro::Task<> _forgetDetached(std::optional<QString> user);
    QCoro::Task<> _flushDetached();
    // After an offline start: the hosted sign-in restored once the backend answers again. A
    // call while one is under way waits for that one.
    QCoro::Task<> _restoreAfterOffline();
    QCoro::Task<> _restoreOnce();
    // Whether the hosted repository can act as the signed-in user. After an offline start it
    // holds nobody until the kept sign-in is restored, which this tries first; false while
    // that cannot be done yet (the backend is still out of reach), so callers act as offline.
    QCoro::Task<bool> _hostedUserReady();
    // Delivers in a later step of the event loop (dropped when this object is gone).
    template<typename F> void _announce(F deliver)
    {
        QMetaObject::invokeMethod(this, std::move(deliver), Qt::QueuedConnection);
    }
    void _announceAuth(const std::optional<Profile> &profile);

    template<typename Make, typename Encode, typename Decode, typename T = ResultOf<Make>>
    QCoro::Task<T> _cachedRead(QString key, QString scope, Make fetch, Encode encode, Decode decode,
        Fallback<T> fallback = {});
    // Calls that act as the signed-in user first wait for `_hostedUserReady`; signing in,
    // signing up and asking for a reset mail (`asUser` false) do not.
    template<typename Make, typename T = ResultOf<Make>>
    QCoro::Task<T> _needsConnection(Make action, bool asUser = true);

    // --- sessions (cached_operations_sessions.cpp)
    QCoro::Task<SessionView> _sessionWrite(Action<SessionView> action);
    QCoro::Task<> _rememberSession(SessionView view, QString user);
    QCoro::Task<> _rememberEach(QList<SessionView> views, bool fresh, QString user);
    QCoro::Task<SessionLog> _logWrite(Action<SessionLog> action, QString sessionId);
    QCoro::Task<> _clearSavedUnread(QString sessionId, QString user);
    QCoro::Task<std::optional<SessionView>> _sessionFromSavedList(QString sessionId, QString user);
    // Profile writes: the returned profile becomes the saved "me".
    QCoro::Task<Profile> _profileWrite(Action<Profile> action);
    QCoro::Task<Profile> _accountWrite(Action<Profile> action, bool asUser);

    // --- outbox (chat_outbox.cpp)
    QCoro::Task<> _loadQueue();
    QCoro::Task<> _saveQueue();
    void _syncTimer();
    bool _hasUnsent(const std::optional<QString> &sessionId = std::nullopt) const;
    QCoro::Task<Message> _enqueue(QString senderId, QString sessionId, QString body);
    QCoro::Task<> _flush();
    QCoro::Task<> _appendToSavedChat(Message message, QString user);
    QCoro::Task<QList<Message>> _savedChat(QString sessionId, QString user);
    QList<Message> _merge(const QList<Message> &list, const QString &sessionId) const;
    QCoro::Task<> _startWatch(std::shared_ptr<ChatWatch> watch);
    void _subscribeLive(const std::shared_ptr<ChatWatch> &watch);
    void _onLiveList(const std::shared_ptr<ChatWatch> &watch, const QList<Message> &list);
    QCoro::Task<> _onLiveError(std::shared_ptr<ChatWatch> watch, std::exception_ptr error);
    void _emitWatch(const std::shared_ptr<ChatWatch> &watch) const;

    SupabaseTandrelRepository &m_hosted;
    KeyValueStore &m_store;
    const Clock &m_clock;
    std::chrono::milliseconds m_syncPeriod;
    QTimer *m_flushTimer = nullptr;
    std::optional<Profile> m_offlineMe;
    bool m_offline = false;
    QHash<QString, CacheStatus> m_scopes;
    std::optional<QString> m_queueOwner;
    // Shared entries: an outbox run finds the entry it sent by identity.
    QList<std::shared_ptr<QueuedMessage>> m_queue;
    std::shared_ptr<SharedRun> m_flushing;
    // The restore of the hosted sign-in under way, which other callers wait for.
    std::shared_ptr<SharedRun> m_restoring;
    qint64 m_localSeq = 0;
    // Set by an offline restoreSession until the hosted sign-in was restored.
    bool m_restorePending = false;
};

// --- wrappers every operation uses --------------------------------------------------------

template<typename Make, typename Encode, typename Decode, typename T>
QCoro::Task<T> CachedTandrelRepository::_cachedRead(
    QString key, QString scope, Make fetch, Encode encode, Decode decode, Fallback<T> fallback)
{
    // Per-user records are saved only for the user who asked.
    const QString asker = _userName();
    const bool perUser = key.startsWith(QStringLiteral("u:"));
    std::optional<T> fetched;
    const bool ready = co_await _hostedUserReady();
    bool unreachable = !ready;
    if (ready) {
        try {
            auto task = fetch();
            T value = co_await std::move(task);
            fetched.emplace(std::move(value));
        } catch (const ConnectionFailure &) {
            unreachable = true;
        }
    }
    if (!unreachable) {
        _setOnline(true);
        if (!perUser || _stillUser(asker)) {
            _markFresh(scope);
            co_await _put(key, encode(*fetched));
        }
        co_return std::move(*fetched);
    }

    _setOnline(false);
    const std::optional<Saved> saved = co_await _get(key);
    if (saved) {
        if (!perUser || _stillUser(asker)) _markStale(scope, saved->at);
        co_return decode(QJsonValue(saved->data));
    }
    if (fallback) {
        auto fallbackTask = fallback();
        std::optional<T> value = co_await std::move(fallbackTask);
        if (value) co_return std::move(*value);
    }
    throw NeedsConnection(NeedsConnection::notSavedMessage());
}

template<typename Make, typename T>
QCoro::Task<T> CachedTandrelRepository::_needsConnection(Make action, bool asUser)
{
    // std::optional cannot hold void: a void call keeps a plain flag instead.
    using Held = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Held> result;
    bool unreachable = false;
    if (asUser) {
        const bool ready = co_await _hostedUserReady();
        unreachable = !ready;
    }
    if (!unreachable) {
        try {
            auto task = action();
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result.emplace(true);
            } else {
                T value = co_await std::move(task);
                result.emplace(std::move(value));
            }
        } catch (const ConnectionFailure &) {
            unreachable = true;
        }
    }
    if (unreachable) {
        _setOnline(false);
        throw NeedsConnection(NeedsConnection::actionMessage());
    }
    _setOnline(true);
    if constexpr (!std::is_void_v<T>) co_return std::move(*result);
}

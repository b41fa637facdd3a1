// The caching repository's frame: reachability, the record envelope, keys and freshness,
// taking on and forgetting the signed-in user, the start-up restore and sign-out.
#include "cache/cached_tandrel_repository.h"

#include "error_mapping.h"

namespace {

const QString kMe = QStringLiteral("me");
const QString kAnonymous = QStringLiteral("anonymous");

} // namespace

CachedTandrelRepository::CachedTandrelRepository(SupabaseTandrelRepository &inner,
    KeyValueStore &store, const Clock &clock, std::chrono::milliseconds syncPeriod, QObject *parent)
    : ForwardingTandrelRepository(&inner, parent)
    , m_hosted(inner)
    , m_store(store)
    , m_clock(clock)
    , m_syncPeriod(syncPeriod)
{
}

CachedTandrelRepository::~CachedTandrelRepository() = default;

std::optional<Profile> CachedTandrelRepository::currentUser() const
{
    std::optional<Profile> inner = m_hosted.currentUser();
    return inner ? inner : m_offlineMe;
}

CacheStatus CachedTandrelRepository::statusOf(const QString &scope) const
{
    return m_scopes.value(scope, CacheStatus {});
}

// --- keys, time and the record envelope ----------------------------------------------------

std::optional<QString> CachedTandrelRepository::_uid() const
{
    if (const std::optional<Profile> inner = m_hosted.currentUser()) return inner->id;
    if (m_offlineMe) return m_offlineMe->id;
    return std::nullopt;
}

QString CachedTandrelRepository::_userName() const
{
    return _uid().value_or(kAnonymous);
}

QString CachedTandrelRepository::_keyFor(const QString &user, const QString &suffix)
{
    return CacheScopes::userPrefix(user) + suffix;
}

Instant CachedTandrelRepository::_now() const
{
    return m_clock.now().toUtc();
}

QCoro::Task<std::optional<CachedTandrelRepository::Saved>> CachedTandrelRepository::_get(
    QString key)
{
    // A record that cannot be read, for whatever reason, counts as nothing saved.
    std::optional<QJsonObject> record;
    try {
        std::optional<QJsonObject> read = co_await m_store.read(key);
        record = std::move(read);
    } catch (...) {
        co_return std::nullopt;
    }
    if (!record) co_return std::nullopt;
    const QJsonValue at = record->value(QStringLiteral("at"));
    const QJsonValue data = record->value(QStringLiteral("data"));
    if (!at.isString() || !data.isObject()) co_return std::nullopt;
    const std::optional<Instant> savedAt = Instant::tryParse(at.toString());
    if (!savedAt) co_return std::nullopt;
    co_return std::optional<Saved>(Saved { savedAt->toUtc(), data.toObject() });
}

QCoro::Task<> CachedTandrelRepository::_put(QString key, OrderedJsonObject payload)
{
    co_await _putAt(key, _now(), payload);
}

QCoro::Task<> CachedTandrelRepository::_putAt(QString key, Instant at, OrderedJsonObject payload)
{
    QJsonObject record;
    record.insert(QStringLiteral("at"), at.toUtc().toIso());
    record.insert(QStringLiteral("data"), payload.toObject());
    try {
        co_await m_store.write(key, record);
    } catch (...) {
        // The cache is a convenience: the operation goes on as if it had been saved.
    }
}

void CachedTandrelRepository::_markFresh(const QString &scope)
{
    m_scopes.insert(scope, CacheStatus { _now(), false });
}

void CachedTandrelRepository::_markStale(const QString &scope, Instant at)
{
    m_scopes.insert(scope, CacheStatus { at, true });
}

// --- reachability --------------------------------------------------------------------------

void CachedTandrelRepository::_setOnline(bool online)
{
    if (m_offline == !online) return;
    m_offline = !online;
    _announce([this, online] { Q_EMIT onlineChanges(online); });
    if (!online) return;
    // After an offline start the hosted sign-in comes back first; adopting it sends the outbox.
    if (m_restorePending)
        _restoreAfterOffline();
    else
        _flushDetached();
}

// --- the signed-in user --------------------------------------------------------------------

void CachedTandrelRepository::_announceAuth(const std::optional<Profile> &profile)
{
    _announce([this, profile] { Q_EMIT authChanges(profile); });
}

QCoro::Task<> CachedTandrelRepository::_adopt(Profile profile)
{
    QPointer<CachedTandrelRepository> self(this);
    m_offlineMe = profile;
    co_await _put(kMe, encodeProfile(profile));
    if (!self) co_return;
    co_await _loadQueue();
    if (!self) co_return;
    _syncTimer();
    if (_hasUnsent()) _flushDetached();
}

void CachedTandrelRepository::innerAuthChanged(const std::optional<Profile> &profile)
{
    if (!profile) {
        // The inner profile is already gone: this is the id of the profile held here.
        const std::optional<QString> user = _uid();
        m_offlineMe.reset();
        m_restorePending = false;
        _forgetDetached(user);
    } else {
        m_restorePending = false;
        _adoptDetached(*profile);
    }
    _announceAuth(profile);
}

QCoro::Task<> CachedTandrelRepository::_forgetUser(std::optional<QString> user)
{
    m_queue.clear();
    m_queueOwner.reset();
    _syncTimer();
    for (auto it = m_scopes.begin(); it != m_scopes.end();) {
        if (CacheScopes::isPerUser(it.key()))
            it = m_scopes.erase(it);
        else
            ++it;
    }
    try {
        co_await m_store.remove(kMe);
        if (user) co_await m_store.deleteWithPrefix(CacheScopes::userPrefix(*user));
    } catch (...) {
        // What cannot be deleted now stays until the next sign-out.
    }
}

QCoro::Task<> CachedTandrelRepository::_adoptDetached(Profile profile)
{
    try {
        co_await _adopt(profile);
    } catch (...) {
        // Nobody awaits this run (it follows the inner repository's announcement). The saved
        // profile and outbox are a convenience: without them the session goes on online.
    }
}

QCoro::Task<> CachedTandrelRepository::_forgetDetached(std::optional<QString> user)
{
    try {
        co_await _forgetUser(user);
    } catch (...) {
        // Nobody awaits this run (it follows the inner repository's announcement). What
        // cannot be deleted now stays until the next sign-out.
    }
}

QCoro::Task<> CachedTandrelRepository::_flushDetached()
{
    try {
        co_await flushPending();
    } catch (...) {
        // The rest waits for the timer or the next return of the connection.
    }
}

QCoro::Task<> CachedTandrelRepository::_restoreAfterOffline()
{
    if (m_restoring) {
        const std::shared_ptr<SharedRun> running = m_restoring;
        co_await running->wait();
        co_return;
    }
    const auto run = std::make_shared<SharedRun>();
    m_restoring = run;
    QPointer<CachedTandrelRepository> self(this);
    try {
        co_await _restoreOnce();
    } catch (...) {
        // Each outcome is handled inside; nothing is left for the callers.
    }
    if (self && m_restoring == run) m_restoring.reset();
    run->finish(nullptr);
}

QCoro::Task<> CachedTandrelRepository::_restoreOnce()
{
    QPointer<CachedTandrelRepository> self(this);
    m_restorePending = false;
    std::optional<Profile> restored;
    bool unreachable = false;
    bool failed = false;
    try {
        std::optional<Profile> profile = co_await m_hosted.restoreSession();
        restored = std::move(profile);
    } catch (const ConnectionFailure &) {
        unreachable = true;
    } catch (...) {
        failed = true;
    }
    if (!self) co_return;
    if (unreachable) {
        // Not restored yet: the next return of the connection tries again.
        if (m_offlineMe && !m_hosted.currentUser()) m_restorePending = true;
        _setOnline(false);
        co_return;
    }
    // A restored profile was announced by the inner repository and is adopted from there.
    if (restored && !failed) co_return;
    if (m_hosted.currentUser() || !m_offlineMe) co_return; // someone signed in meanwhile
    const std::optional<QString> user = _uid();
    m_offlineMe.reset();
    _announceAuth(std::nullopt);
    try {
        co_await _forgetUser(user);
    } catch (...) {
        // The refused sign-in is already announced as signed out; what cannot be deleted now
        // stays until the next sign-out.
    }
}

QCoro::Task<bool> CachedTandrelRepository::_hostedUserReady()
{
    if (!m_offlineMe || m_hosted.currentUser()) co_return true;
    QPointer<CachedTandrelRepository> self(this);
    if (m_restoring) {
        const std::shared_ptr<SharedRun> running = m_restoring;
        co_await running->wait();
        if (!self) co_return false;
    }
    // A restore begun before this call may have failed before the backend came back: this
    // call tries once itself.
    if (m_offlineMe && !m_hosted.currentUser() && m_restorePending) {
        co_await _restoreAfterOffline();
        if (!self) co_return false;
    }
    // Signed out meanwhile (a refused kept sign-in): the call goes ahead and is refused as
    // signed out, which is what it is now.
    co_return !m_offlineMe || m_hosted.currentUser().has_value();
}

QCoro::Task<> CachedTandrelRepository::around(RepositoryOperation, Call call)
{
    auto task = _needsConnection(std::move(call));
    co_await std::move(task);
}

// --- start-up and sign-out -----------------------------------------------------------------

QCoro::Task<std::optional<Profile>> CachedTandrelRepository::restoreSession()
{
    std::optional<Profile> restored;
    bool unreachable = false;
    try {
        std::optional<Profile> profile = co_await m_hosted.restoreSession();
        restored = std::move(profile);
    } catch (const ConnectionFailure &) {
        unreachable = true;
    }
    if (!unreachable) {
        if (restored) {
            m_restorePending = false;
            co_await _adopt(*restored);
        } else if (!m_hosted.sessionEndedText().isEmpty()) {
            // The service refused the kept session before this layer knew its user: the user
            // of the saved profile is forgotten, as after a refusal later in the run.
            const std::optional<QString> user = co_await _savedUserId();
            co_await _forgetUser(user);
        }
        co_return restored;
    }

    _setOnline(false);
    const std::optional<Saved> saved = co_await _get(kMe);
    if (!saved) throw NeedsConnection(NeedsConnection::actionMessage());
    const Profile profile = decodeProfile(QJsonValue(saved->data));
    m_offlineMe = profile;
    m_restorePending = true;
    co_await _loadQueue();
    _syncTimer(); // not sent now: the timer or the return of the connection does it
    _announceAuth(profile);
    co_return std::optional<Profile>(profile);
}

QCoro::Task<std::optional<QString>> CachedTandrelRepository::_savedUserId()
{
    const std::optional<Saved> saved = co_await _get(kMe);
    if (!saved) co_return std::nullopt;
    try {
        co_return std::optional<QString>(decodeProfile(QJsonValue(saved->data)).id);
    } catch (...) {
        co_return std::nullopt; // an unreadable profile names nobody
    }
}

QCoro::Task<> CachedTandrelRepository::signOut()
{
    try {
        co_await flushPending();
    } catch (...) {
        // Signing out does not wait for the connection: what could not be sent now is
        // forgotten below with the rest of this user's data.
    }
    const std::optional<QString> user = _uid();
    // After an offline start the inner repository holds nobody and announces nothing.
    const bool announceHere = !m_hosted.currentUser() && m_offlineMe.has_value();
    try {
        co_await m_hosted.signOut();
    } catch (const Failure &) {
        // The device is signed out whatever the backend answered: its data is forgotten
        // and the caller hears of no failure.
    }
    m_offlineMe.reset();
    m_restorePending = false;
    if (announceHere) _announceAuth(std::nullopt);
    co_await _forgetUser(user);
}

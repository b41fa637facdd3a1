#include "core/backend_choice.h"

#include "cache/cache_store_error.h"
#include "cache/cache_store_io.h"
#include "cache/memory_key_value_store.h"
#include "core/hosted_app_repository.h"
#include "core/unavailable_repository.h"
#include "failures.h"
#include "supabase/client/auth_error.h"
#include "supabase/client/fallback_session_store.h"
#include "supabase/client/realtime_auth_link.h"
#include "supabase/client/supabase_config.h"

#include <QPointer>
#include <QtGlobal>

QString startupFallbackMessage()
{
    return QStringLiteral("We could not sign you in at start, so you are signed out.");
}

QString startupWithoutCacheMessage()
{
    return QStringLiteral(
        "Tandrel could not open its offline copy, so nothing is kept on this device this time.");
}

namespace {

QCoro::Task<std::unique_ptr<KeyValueStore>> openStore(std::optional<QString> directory)
{
    if (directory) {
        std::unique_ptr<FileKeyValueStore> store = co_await openCacheStoreIo(*directory);
        co_return std::unique_ptr<KeyValueStore>(std::move(store));
    }
    std::unique_ptr<FileKeyValueStore> store = co_await openCacheStore();
    co_return std::unique_ptr<KeyValueStore>(std::move(store));
}

// Exchanges a recovery link's code for the recovery session (the hosted repository hears the
// recovery event). False when the code cannot be used, which leaves the reset page's expired
// view.
QCoro::Task<bool> exchangeRecoveryCode(HostedAppRepository &repository, QString code)
{
    try {
        const AuthSession recovery
            = co_await repository.client().auth().exchangeCodeForSession(code);
        Q_UNUSED(recovery);
        co_return true;
    } catch (const std::exception &error) {
        qWarning("The password-recovery link could not be used: %s", error.what());
    }
    co_return false;
}

} // namespace

QCoro::Task<StartupRepository> createHostedRepository(
    std::optional<QString> recoveryCode, BackendSettings settings)
{
    const SupabaseConfig config = SupabaseConfig::fromEnvironment();
    if (!config.isComplete()) {
        qWarning("The hosted backend has no project address or key; starting without it.");
        co_return StartupRepository { std::make_unique<UnavailableRepository>(),
            UnavailableRepository::unavailableMessage() };
    }
    const Clock &clock = settings.clock ? *settings.clock : Clock::system();
    std::optional<QString> message;

    // 1. The client, with the session it kept from an earlier run made current.
    HostedParts parts;
    parts.client = std::make_unique<SupabaseClient>(config,
        settings.sessionStore ? settings.sessionStore() : FallbackSessionStore::openDefault(),
        clock, settings.hostedTimings.value_or(SupabaseTimings {}));
    attachRealtime(*parts.client);
    try {
        const std::optional<AuthSession> kept = co_await parts.client->auth().restoreSession();
        Q_UNUSED(kept);
    } catch (const std::exception &error) {
        // A refused kept session has been removed: the run starts signed out, and the sign-in
        // page says that the session expired (TandrelApp::startLocation). Any other failure
        // is told by the note.
        qWarning("The kept sign-in could not be restored: %s", error.what());
        if (!parts.client->auth().sessionRefused()) message = startupFallbackMessage();
    }

    // 2. The cache store; without it this run keeps nothing on the device.
    try {
        std::unique_ptr<KeyValueStore> store = co_await openStore(settings.cacheDirectory);
        parts.store = std::move(store);
    } catch (const CacheStoreError &error) {
        qWarning("The cache file could not be opened: %s", error.what());
        parts.store = std::make_unique<MemoryKeyValueStore>();
        message = message.value_or(startupWithoutCacheMessage());
    }

    // 3, 4. The hosted repository and the caching repository over it and the store.
    parts.hosted = std::make_unique<SupabaseTandrelRepository>(*parts.client, clock);
    auto repository = std::make_unique<HostedAppRepository>(std::move(parts), clock,
        settings.syncPeriod.value_or(CachedTandrelRepository::kDefaultSyncPeriod));

    // A recovery link's code becomes the recovery session.
    if (recoveryCode) co_await exchangeRecoveryCode(*repository, *recoveryCode);

    // 5. The restored user (or, offline, the saved profile) is the current user from here.
    try {
        const std::optional<Profile> restored = co_await repository->restoreSession();
        Q_UNUSED(restored);
    } catch (const std::exception &error) {
        qWarning("The sign-in could not be restored at start: %s", error.what());
        message = startupFallbackMessage();
    }
    co_return StartupRepository { std::move(repository), message };
}

QCoro::Task<> takeHostedStartUri(TandrelRepository &repository, LaunchOptions options)
{
    auto *hosted = dynamic_cast<HostedAppRepository *>(&repository);
    if (!hosted || !options.recoveryCode) co_return;
    QPointer<TandrelRepository> alive(&repository);
    const bool exchanged = co_await exchangeRecoveryCode(*hosted, *options.recoveryCode);
    if (!alive || !exchanged) co_return;
    // As at start: the recovery session's user becomes the current user.
    try {
        const std::optional<Profile> restored = co_await hosted->restoreSession();
        Q_UNUSED(restored);
    } catch (const std::exception &error) {
        qWarning("The sign-in of a recovery link could not be restored: %s", error.what());
    }
}

QCoro::Task<> takeStartUri(TandrelRepository &repository, LaunchOptions options)
{
    // Only the hosted backend takes anything from a later start URI (the demo's start-up
    // options are read once, at start), and only a hosted repository is one.
    co_await takeHostedStartUri(repository, options);
}

// The one place the backend is chosen: the repository that serves the whole run.
#pragma once

#include "clock.h"
#include "core/launch_options.h"
#include "tandrel_repository.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "supabase/client/supabase_timings.h"

class SessionStore;

// Overrides for tests; a start leaves them empty.
struct BackendSettings
{
    const Clock *clock = nullptr; // the system clock when not given
    // The demo backend's wait per operation; its own (450 ms, 2500 ms when slow) when not given.
    std::optional<std::chrono::milliseconds> demoLatency;
    // Hosted backend: where the sign-in session is kept (the credential store, falling back to
    // an owner-only file, when not given), the folder of the cache file (the per-user
    // application-support folder when not given), the client's timings and the outbox's
    // retry period. The project address and key always come from SupabaseConfig's settings.
    std::function<std::unique_ptr<SessionStore>()> sessionStore;
    std::optional<QString> cacheDirectory;
    std::optional<SupabaseTimings> hostedTimings;
    std::optional<std::chrono::milliseconds> syncPeriod;
};

struct StartupRepository
{
    std::unique_ptr<TandrelRepository> repository;
    // Set when the start-up could not finish signing in and the run starts signed out: a
    // short message to show once the window is up. A kept sign-in that the service refused
    // has none: the sign-in page says that the session expired.
    std::optional<QString> message;
};

// The message of a start-up that fell back to signed out.
QString startupFallbackMessage();
// The message of a hosted start whose cache file could not be opened.
QString startupWithoutCacheMessage();

// The two branches; createRepository is the build's choice (app/backend: one small library per
// backend, so the hosted application is one more target beside the demo one). The hosted branch
// is part of every build so that it stays compiled and tested.
#ifdef TANDREL_DEMO_BACKEND
QCoro::Task<StartupRepository> createDemoRepository(
    LaunchOptions options, BackendSettings settings = {});
#endif
// The client over the project settings with its kept session restored, the cache store
// (memory only for this run when the file cannot be opened), the hosted repository, the
// caching repository over both, and its restoreSession. A recovery code from the start URI is
// exchanged for the recovery session before that. Without project settings the run starts
// over a repository that reaches nothing.
QCoro::Task<StartupRepository> createHostedRepository(
    std::optional<QString> recoveryCode = std::nullopt, BackendSettings settings = {});

// Demo builds: the demo backend for the options' scenario with the sign-in the options ask
// for. Hosted builds: the hosted backend (only the recovery code has an effect there). Never
// fails: a start that cannot finish its sign-in starts signed out with a message.
QCoro::Task<StartupRepository> createRepository(
    LaunchOptions options, BackendSettings settings = {});

// A start URI handed over to the running application by a later start. The hosted branch
// (built in every build, like createHostedRepository) does what a start does with it: a
// recovery link's code is exchanged for the recovery session, whose user is then restored as
// the current user; nothing for any other URI or repository. Demo builds read launch options
// only at start, so there nothing happens. Never fails.
QCoro::Task<> takeHostedStartUri(TandrelRepository &repository, LaunchOptions options);
QCoro::Task<> takeStartUri(TandrelRepository &repository, LaunchOptions options);

// The one place the backend is chosen: the repository that serves the whole run.
#pragma once

#include "clock.h"
#include "launch_options.h"
#include "tandrel_repository.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>
#include <optional>

// Overrides for tests; a start leaves them empty.
struct BackendSettings
{
    const Clock *clock = nullptr; // the system clock when not given
    // The demo backend's wait per operation; its own (450 ms, 2500 ms when slow) when not given.
    std::optional<std::chrono::milliseconds> demoLatency;
};

struct StartupRepository
{
    std::unique_ptr<TandrelRepository> repository;
    // Set when the start-up could not finish signing in and the run starts signed out: a
    // short message to show once the window is up.
    std::optional<QString> message;
};

// The message of a start-up that fell back to signed out.
QString startupFallbackMessage();

// The two branches; createRepository picks one by the build. The hosted one is built in every
// build so that it stays compiled and tested.
#ifdef TANDREL_DEMO_BACKEND
QCoro::Task<StartupRepository> createDemoRepository(
    LaunchOptions options, BackendSettings settings = {});
#endif
// A recovery code from the start URI is exchanged for the recovery session.
QCoro::Task<StartupRepository> createHostedRepository(
    std::optional<QString> recoveryCode = std::nullopt, BackendSettings settings = {});

// Demo builds: the demo backend for the options' scenario with the sign-in the options ask
// for. Hosted builds: the hosted backend (only the recovery code has an effect there). Never
// fails: a start that cannot finish its sign-in starts signed out with a message.
QCoro::Task<StartupRepository> createRepository(
    LaunchOptions options, BackendSettings settings = {});

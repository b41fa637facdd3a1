// The hosted build's backend: of the start URI only the recovery code has an effect.
#include "core/backend_choice.h"

QCoro::Task<StartupRepository> createRepository(LaunchOptions options, BackendSettings settings)
{
    co_return co_await createHostedRepository(options.recoveryCode, settings);
}

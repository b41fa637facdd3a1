/*
 * Builds the caching repository over parts already moved into the first base, and closes
 * connections before either base goes.
 */
#include "core/hosted_app_repository.h"

HostedAppRepository::HostedAppRepository(
    HostedParts parts, const Clock &clock, std::chrono::milliseconds syncPeriod)
    : HostedParts(std::move(parts))
    , CachedTandrelRepository(*hosted, *HostedParts::store, clock, syncPeriod)
{
}

HostedAppRepository::~HostedAppRepository()
{
    HostedParts::client->closeConnections();
}

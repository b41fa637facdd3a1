// The hosted build's repository for the whole run: the caching repository together with what
// it is built over (the cache store, the hosted client and the hosted repository), owned in
// one place so that they go in the right order.
#pragma once

#include "cache/cached_tandrel_repository.h"
#include "cache/key_value_store.h"
#include "supabase/client/supabase_client.h"
#include "supabase/supabase_tandrel_repository.h"

#include <memory>

// The parts, declared in the order they depend on each other (and so destroyed in reverse).
struct HostedParts
{
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<SupabaseClient> client;
    std::unique_ptr<SupabaseTandrelRepository> hosted;
};

// The parts are a base so that they exist before the caching repository is built over them.
class HostedAppRepository : private HostedParts, public CachedTandrelRepository
{
public:
    HostedAppRepository(HostedParts parts, const Clock &clock,
        std::chrono::milliseconds syncPeriod = kDefaultSyncPeriod);
    // Ends the requests under way first, while every object awaiting them is still alive.
    ~HostedAppRepository() override;

    SupabaseClient &client() { return *HostedParts::client; }
    KeyValueStore &store() { return *HostedParts::store; }
};

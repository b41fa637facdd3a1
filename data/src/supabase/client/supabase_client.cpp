/*
 * Wires the transport, REST, function and authentication clients into one object: each client is
 * built over the transport, which then gets its tokens back from the authentication client.
 */
#include "supabase/client/supabase_client.h"

SupabaseClient::SupabaseClient(SupabaseConfig config, std::unique_ptr<SessionStore> store,
    const Clock &clock, SupabaseTimings timings, QObject *parent)
    : QObject(parent)
    , m_timings(std::move(timings))
    , m_store(std::move(store))
    , m_transport(std::move(config), m_timings.requestTimeout)
    , m_rest(&m_transport)
    , m_functions(&m_transport)
    , m_auth(std::make_unique<AuthClient>(&m_transport, m_store.get(), clock, m_timings))
{
    AuthClient *auth = m_auth.get();
    // The transport exists before AuthClient, so its hooks are set last; they capture a raw
    // pointer that m_auth must keep alive.
    m_transport.setAccessTokenSource([auth]() { return auth->accessTokenForRequest(); });
    m_transport.setTokenRenewal(
        [auth](QString rejected) { return auth->renewRejectedToken(std::move(rejected)); });
}

SupabaseClient::~SupabaseClient()
{
    // Requests still under way end while the clients that await them are alive.
    closeConnections();
}

void SupabaseClient::closeConnections()
{
    m_transport.close();
}

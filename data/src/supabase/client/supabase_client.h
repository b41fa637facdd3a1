// The hosted service as one object: transport, REST, authentication, edge functions and a
// place for the realtime client. The hosted repository is built over this.
#pragma once

#include "supabase/client/auth_client.h"
#include "supabase/client/functions_client.h"
#include "supabase/client/http_transport.h"
#include "supabase/client/postgrest_client.h"
#include "supabase/client/session_store.h"
#include "supabase/client/supabase_config.h"
#include "supabase/client/supabase_timings.h"

#include <QObject>
#include <memory>

class Clock;
class RealtimeClient;

class SupabaseClient : public QObject
{
    Q_OBJECT
public:
    // Nothing is sent and nothing is read at construction; call auth().restoreSession()
    // at start-up. REST and function calls carry the signed-in user's token, refreshed
    // first when it has expired.
    SupabaseClient(SupabaseConfig config, std::unique_ptr<SessionStore> store, const Clock &clock,
        SupabaseTimings timings = {}, QObject *parent = nullptr);
    ~SupabaseClient() override;

    // Ends every request under way with a connection failure and refuses new ones (see
    // HttpTransport::close). Owners call it before they destroy anything that awaits the
    // client, such as the repositories built over it.
    void closeConnections();

    const SupabaseConfig &config() const { return m_transport.config(); }
    const SupabaseTimings &timings() const { return m_timings; }

    HttpTransport &transport() { return m_transport; }
    const PostgrestClient &rest() const { return m_rest; }
    AuthClient &auth() { return *m_auth; }
    const FunctionsClient &functions() const { return m_functions; }
    SessionStore &sessionStore() { return *m_store; }

    // The realtime client, built separately over config(), timings() and auth() (it follows
    // AuthClient::accessTokenChanged). Not owned here: give it this object as its parent.
    RealtimeClient *realtime() const { return m_realtime; }
    void setRealtime(RealtimeClient *realtime) { m_realtime = realtime; }

private:
    SupabaseTimings m_timings;
    std::unique_ptr<SessionStore> m_store;
    HttpTransport m_transport;
    PostgrestClient m_rest;
    FunctionsClient m_functions;
    std::unique_ptr<AuthClient> m_auth;
    RealtimeClient *m_realtime = nullptr;
};

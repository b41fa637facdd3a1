/*
 * Seeds a realtime client with the current sign-in token, then forwards each later token to it by
 * signal.
 */
#include "supabase/client/realtime_auth_link.h"

#include "supabase/client/auth_client.h"
#include "supabase/client/realtime_client.h"
#include "supabase/client/supabase_client.h"

void followAccessToken(AuthClient &auth, RealtimeClient &realtime)
{
    const std::optional<AuthSession> &session = auth.session();
    realtime.setAccessToken(session ? session->accessToken : QString());
    QObject::connect(
        &auth, &AuthClient::accessTokenChanged, &realtime, &RealtimeClient::setAccessToken);
}

RealtimeClient *attachRealtime(SupabaseClient &supabase)
{
    auto *realtime = new RealtimeClient(supabase.config(), supabase.timings(), &supabase);
    // Done before registration, so the client handed to `supabase` already has its first token.
    followAccessToken(supabase.auth(), *realtime);
    supabase.setRealtime(realtime);
    return realtime;
}

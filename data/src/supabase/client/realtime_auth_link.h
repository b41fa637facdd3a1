// Wires the realtime client to the authentication client's access token.
#pragma once

class AuthClient;
class RealtimeClient;
class SupabaseClient;

// Gives `realtime` the current access token and every later one (empty after a sign-out, when
// the channels go on with the anonymous key). The connection ends with either object.
void followAccessToken(AuthClient &auth, RealtimeClient &realtime);

// Builds the service's realtime client over its settings and timings, owned by `supabase`,
// following its sign-in, and registers it there.
RealtimeClient *attachRealtime(SupabaseClient &supabase);

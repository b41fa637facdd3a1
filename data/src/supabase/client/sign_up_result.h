// What a sign-up gives back: a session when the project confirms at once, otherwise the
// user alone (whose address must be confirmed, or is already registered).
#pragma once

#include "supabase/client/auth_session.h"
#include "supabase/client/auth_user.h"

#include <optional>

struct SignUpResult
{
    AuthUser user;
    std::optional<AuthSession> session;

    // The service's answer for an address that is already registered: a user whose
    // identities list is present and empty.
    bool isAlreadyRegistered() const { return user.identities && user.identities->isEmpty(); }
};

/*
 * Copies a profile's id and role; no profile gives a signed-out Viewer.
 */
#include "core/viewer.h"

Viewer Viewer::of(const std::optional<Profile> &user)
{
    if (!user) return {};
    return Viewer { user->id, user->role };
}

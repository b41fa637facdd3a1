/*
 * Decides where a requested location leads for the current user. guard() tests one location
 * against sign-in, consent, public pages and roles, in that order, and answers with a single
 * redirect or none; settledLocation() repeats it until nothing more changes or the hop limit is
 * reached. Public paths and roles come from the route table.
 */
#include "navigation/guard.h"

#include "core/auth_state.h"
#include "routes/paths.h"
#include "routes/route_table.h"

namespace {

// A path no route reaches shows the not-found page, to anyone.
bool allows(const std::optional<Roles> &roles, UserRole role)
{
    return !roles || roles->contains(role);
}

} // namespace

bool isLocalTarget(const QString &target)
{
    if (!target.startsWith(QLatin1Char('/'))) return false;
    if (target.size() == 1) return true;
    const QChar second = target.at(1);
    return second != QLatin1Char('/') && second != QLatin1Char('\\');
}

std::optional<QString> guard(const AuthState &auth, const QString &location)
{
    const ParsedLocation requested = parseLocation(location);
    const QString &path = requested.path;
    const auto user = auth.user();

    // Comes before the user checks, so the reset page opens for visitors and signed-in users
    // alike, even without consent.
    if (path == Paths::resetPassword()) return std::nullopt;

    if (!user) {
        if (isPublicPath(path)) return std::nullopt;
        return Paths::loginFrom(requested.location());
    }

    if (!user->popiaConsentAt) {
        if (path == Paths::consent()) return std::nullopt;
        return Paths::consent();
    }

    if (path == Paths::consent()) return auth.homePath();

    if (isPublicPath(path)) {
        if (path == Paths::registration() && auth.registering()) return std::nullopt;
        if (path == Paths::login()) {
            const auto from = requested.queryValue(QStringLiteral("from"));
            // A mentee at /login?from=%2Fsessions goes on to /sessions; a target that belongs to
            // another role falls back to the home path.
            if (from && isLocalTarget(*from)) {
                if (!allows(rolesForPath(parseLocation(*from).path), user->role))
                    return auth.homePath();
                return *from;
            }
        }
        return auth.homePath();
    }

    if (!allows(rolesForPath(path), user->role)) return auth.homePath();
    const QString home = auth.homePath();
    if (path == Paths::home() && home != Paths::home()) return home;
    // The added slash keeps a home of exactly /organisations from redirecting to itself.
    if (path == Paths::organisations() && home.startsWith(Paths::organisations() + u'/'))
        return home;
    return std::nullopt;
}

QString settledLocation(const AuthState &auth, const QString &location)
{
    QString current = location;
    for (int hop = 0; hop < kRedirectLimit; ++hop) {
        const auto next = guard(auth, current);
        if (!next) return current;
        current = *next;
    }
    // Five hops have been taken; this sixth check accepts the last target if it needs no further
    // redirect.
    if (!guard(auth, current)) return current;
    // Cut off: only sign-in targets nested in sign-in targets chain this long. The home
    // location is settled for every user the sign-in target rule applies to.
    const QString home = auth.homePath();
    return guard(auth, home).value_or(home);
}

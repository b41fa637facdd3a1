/*
 * Reads the service's user object into typed fields, throwing when identities is neither a list
 * nor absent.
 */
#include "supabase/client/auth_user.h"

#include "failures.h"
#include "json_read.h"

AuthUser AuthUser::fromJson(const QJsonObject &json)
{
    AuthUser user;
    user.id = json::text(json, QStringLiteral("id"));
    user.email = json::optText(json, QStringLiteral("email"));
    user.userMetadata
        = json::optObject(json, QStringLiteral("user_metadata")).value_or(QJsonObject());
    const QJsonValue identities = json.value(QStringLiteral("identities"));
    if (identities.isArray())
        user.identities = identities.toArray();
    else if (!json::isNone(identities))
        json::fail(QStringLiteral("identities"), "a list or null");
    user.createdAt = json::optInstant(json, QStringLiteral("created_at"));
    // AuthSession::toJson writes this object, not the fields above, so whatever is missing from it
    // is lost when the session is kept.
    user.raw = json;
    return user;
}

#include "supabase/client/auth_session.h"

#include "failures.h"
#include "json_read.h"
#include "supabase/client/http_response.h"

#include <algorithm>
#include <cmath>

namespace {

// The last second of the year 9999. An expiry after it names no real time (a broken reply or
// kept file), so the session counts as expired rather than as valid for ever.
constexpr qint64 kLatestExpiry = 253402300799;

} // namespace

namespace {

enum class Expiry { fromLifetime, asKept };

AuthSession readSession(const QJsonObject &json, Instant now, Expiry rule)
{
    AuthSession session;
    session.accessToken = json::text(json, QStringLiteral("access_token"));
    if (session.accessToken.isEmpty()) json::fail(QStringLiteral("access_token"), "a token");
    session.tokenType
        = json::optText(json, QStringLiteral("token_type")).value_or(QStringLiteral("bearer"));
    session.refreshToken = json::text(json, QStringLiteral("refresh_token"));
    const std::optional<qint64> expiresIn = json::optNumber(json, QStringLiteral("expires_in"));
    const std::optional<qint64> expiresAt = json::optNumber(json, QStringLiteral("expires_at"));
    if (!expiresIn && !expiresAt) json::fail(QStringLiteral("expires_at"), "an expiry");
    session.expiresIn = expiresIn.value_or(0);
    const qint64 nowSeconds
        = static_cast<qint64>(std::floor(now.micros() / double(Instant::kMicrosPerSecond)));
    const bool lifetime = expiresIn && (rule == Expiry::fromLifetime || !expiresAt);
    if (lifetime) {
        // A lifetime past any real time gives an expiry just past the last one (read as
        // expired), so the kept expiry is a number JSON holds exactly and reads back unchanged.
        const qint64 span = std::clamp(*expiresIn, -kLatestExpiry, kLatestExpiry);
        session.expiresAt = std::clamp(nowSeconds + span, qint64(0), kLatestExpiry + 1);
    } else {
        session.expiresAt = *expiresAt;
    }
    session.user = AuthUser::fromJson(json::object(json, QStringLiteral("user")));
    return session;
}

} // namespace

AuthSession AuthSession::fromJson(const QJsonObject &json, Instant received)
{
    return readSession(json, received, Expiry::fromLifetime);
}

AuthSession AuthSession::fromKept(const QByteArray &record, Instant now)
{
    const std::optional<QJsonValue> json = decodeJsonValue(record);
    if (!json || !json->isObject()) throw FormatError(QStringLiteral("not a session"));
    return readSession(json->toObject(), now, Expiry::asKept);
}

QJsonObject AuthSession::toJson() const
{
    return QJsonObject {
        { QStringLiteral("access_token"), accessToken },
        { QStringLiteral("token_type"), tokenType },
        { QStringLiteral("expires_in"), expiresIn },
        { QStringLiteral("expires_at"), expiresAt },
        { QStringLiteral("refresh_token"), refreshToken },
        { QStringLiteral("user"), user.raw },
    };
}

qint64 AuthSession::secondsLeft(Instant now) const
{
    if (expiresAt > kLatestExpiry || expiresAt <= 0) return 0; // also nothing before 1970
    // Whole seconds until the expiry, counted from `now` rounded up to its next whole second;
    // in seconds, so no product can overflow.
    const qint64 nowSeconds = -civil::floorDiv(-now.micros(), Instant::kMicrosPerSecond);
    return expiresAt - nowSeconds;
}

// Feeds arbitrary bytes to the readers of the authentication service's replies and of the
// kept sign-in session: each must read them or throw FormatError. A session read back from
// the form it is kept in must be the same session.
#include "failures.h"
#include "supabase/client/auth_error.h"
#include "supabase/client/auth_session.h"
#include "supabase/client/auth_user.h"
#include "supabase/client/http_response.h"

#include <QJsonDocument>
#include <cstdint>
#include <cstdlib>

namespace {

// A fixed, real time: the readers take it from the clock.
const Instant kNow = Instant::fromUtc(2026, 3, 1, 12, 0, 0);

void checkSession(const AuthSession &session)
{
    if (session.accessToken.isEmpty()) std::abort();
    (void)session.secondsLeft(kNow);
    (void)session.isExpired(Instant::fromUtc(1, 1, 1));
    (void)session.isExpired(Instant::fromUtc(9999, 12, 31, 23, 59, 59));
    const QByteArray kept = QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact);
    AuthSession again;
    try {
        again = AuthSession::fromKept(kept, Instant::fromUtc(2030, 1, 1));
    } catch (const FormatError &) {
        std::abort();
    }
    if (again.accessToken != session.accessToken || again.tokenType != session.tokenType
        || again.expiresIn != session.expiresIn || again.expiresAt != session.expiresAt
        || again.refreshToken != session.refreshToken || again.user.id != session.user.id
        || again.user.raw != session.user.raw)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HttpResponse response;
    response.body = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));

    // The kept session file.
    try {
        checkSession(AuthSession::fromKept(response.body, kNow));
    } catch (const FormatError &) {
    }

    // A successful reply: a session, or a user.
    if (const std::optional<QJsonValue> json = response.json(); json && json->isObject()) {
        try {
            checkSession(AuthSession::fromJson(json->toObject(), kNow));
        } catch (const FormatError &) {
        }
        try {
            (void)AuthUser::fromJson(json->toObject());
        } catch (const FormatError &) {
        }
    }

    // A refusal, or a failure of the service.
    for (const int status : { 400, 503 }) {
        response.status = status;
        const AuthError error = AuthError::fromResponse(response);
        if (error.status() != status || error.isRetryable() != (status >= 500)) std::abort();
    }
    return 0;
}

/*
 * Turns a failed reply, or the lack of one, into an AuthError that tells callers whether to retry
 * and whether the session is lost. fromResponse takes code and message from the JSON body and
 * marks a reply with neither as not the service's own. refusesSession needs that mark as well as
 * the status, and renewalPending carries it over from the earlier failure.
 */
#include "supabase/client/auth_error.h"

#include "supabase/client/http_response.h"

#include <QJsonObject>
#include <algorithm>

namespace {

std::string describeAuthError(
    int status, const std::optional<QString> &code, const QString &message)
{
    // Both texts go in through one arg call, so a "%3" inside the code is not taken for a
    // placeholder. Only this what() text is cut to 300 characters; m_message stays whole.
    return QStringLiteral("authentication error %1 (%2): %3")
        .arg(status)
        .arg(code.value_or(QStringLiteral("no code")), message.left(300))
        .toStdString();
}

QString firstText(const QJsonObject &body, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (value.isString()) return value.toString();
    }
    return {};
}

// Only the delta-seconds form; a date or anything else leaves the choice to the back-off. A
// day at most, so that no figure can overflow the instant it is added to.
std::optional<std::chrono::seconds> retryAfterOf(const HttpResponse &response)
{
    bool ok = false;
    const qint64 seconds = response.header("Retry-After").trimmed().toLongLong(&ok);
    if (!ok || seconds < 0) return std::nullopt;
    return std::chrono::seconds(std::min<qint64>(seconds, 24 * 3600));
}

} // namespace

// The base class is initialised first, so the description is built before code and message are
// moved from.
AuthError::AuthError(int status, std::optional<QString> code, QString message, bool retryable)
    : std::runtime_error(describeAuthError(status, code, message))
    , m_status(status)
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_retryable(retryable)
{
}

AuthError AuthError::fromResponse(const HttpResponse &response)
{
    const bool retryable = response.status >= 500;
    const std::optional<QJsonValue> json = response.json();
    const QJsonObject body = json ? json->toObject() : QJsonObject();
    std::optional<QString> code;
    if (body.value(QStringLiteral("code")).isString())
        code = body.value(QStringLiteral("code")).toString();
    else if (body.value(QStringLiteral("error_code")).isString())
        code = body.value(QStringLiteral("error_code")).toString();
    const QString message = firstText(body, { "msg", "message", "error_description", "error" });
    if (!code && message.isEmpty()) {
        // A gateway's 403 page becomes code "403" with m_serviceError false, so refusesSession
        // stays false and the session is kept.
        AuthError bare(response.status, QString::number(response.status), QString(), retryable);
        bare.m_serviceError = false;
        bare.m_retryAfter = retryAfterOf(response);
        return bare;
    }
    AuthError error(response.status, code, message, retryable);
    error.m_retryAfter = retryAfterOf(response);
    return error;
}

AuthError AuthError::renewalPending(const AuthError &cause)
{
    // Retryable whatever the cause: a 429 leaves fromResponse as not retryable, yet is retryable
    // once wrapped here.
    AuthError pending(cause.m_status, cause.m_code,
        QStringLiteral("The sign-in session could not be renewed for now."), true);
    pending.m_serviceError = cause.m_serviceError;
    pending.m_retryAfter = cause.m_retryAfter;
    return pending;
}

bool AuthError::refusesSession() const
{
    return m_serviceError && (m_status == 400 || m_status == 401 || m_status == 403);
}

AuthError AuthError::unreachable(bool timedOut)
{
    return AuthError(0, std::nullopt,
        timedOut ? QStringLiteral("The sign-in service did not answer in time.")
                 : QStringLiteral("The sign-in service could not be reached."),
        true);
}

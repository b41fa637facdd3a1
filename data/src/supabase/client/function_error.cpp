/*
 * Builds the exception for a failed function call, either from a reply or from a reason when none
 * came. Both factories go through one constructor, which composes what() from kind, status and
 * reason and keeps the body apart from that text.
 */
#include "supabase/client/function_error.h"

#include "supabase/client/http_response.h"

namespace {

const char *kindName(FunctionError::Kind kind)
{
    switch (kind) {
    case FunctionError::Kind::Http:
        return "error reply";
    case FunctionError::Kind::Relay:
        return "relay failure";
    case FunctionError::Kind::Fetch:
        return "no reply";
    }
    return "";
}

} // namespace

// Http with status 404 and no reason gives "edge function error reply (status 404)". The reason is
// filled in last, so a "%1" inside it stays as written.
FunctionError::FunctionError(Kind kind, int status, QJsonValue body, const QString &reason)
    : std::runtime_error(QStringLiteral("edge function %1 (status %2)%3")
                             .arg(QLatin1String(kindName(kind)))
                             .arg(status)
                             .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason)
                             .toStdString())
    , m_kind(kind)
    , m_status(status)
    , m_body(std::move(body))
{
}

FunctionError FunctionError::fromResponse(const HttpResponse &response)
{
    const Kind kind
        = response.header("x-relay-error").trimmed().toLower() == "true" ? Kind::Relay : Kind::Http;
    QJsonValue body(QJsonValue::Null);
    // The text 404 becomes a number, while oops is not JSON and becomes a string.
    if (const std::optional<QJsonValue> json = response.json())
        body = *json;
    else if (!response.body.isEmpty())
        body = QString::fromUtf8(response.body);
    return FunctionError(kind, response.status, body);
}

FunctionError FunctionError::fetchFailed(const QString &reason)
{
    return FunctionError(Kind::Fetch, 0, QJsonValue(QJsonValue::Null), reason);
}

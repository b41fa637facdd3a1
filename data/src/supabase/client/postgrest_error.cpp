/*
 * Turns an error reply into an exception that carries the server's code, message, details and
 * hint. fromResponse picks the fields out of a JSON object or falls back to the raw reply, and the
 * constructor builds the what() text from them.
 */
#include "supabase/client/postgrest_error.h"

#include "supabase/client/http_response.h"

#include <QJsonObject>

namespace {

std::string describeRestError(
    int status, const std::optional<QString> &code, const QString &message)
{
    // Only what() is cut to 300 characters, so that a whole HTML page does not fill a log line;
    // message() keeps the full text.
    return QStringLiteral("REST error %1 (%2): %3")
        .arg(status)
        .arg(code.value_or(QStringLiteral("no code")), message.left(300))
        .toStdString();
}

// A value of another type counts as none and is not converted: a numeric code 42 is dropped.
std::optional<QString> optionalText(const QJsonValue &value)
{
    if (value.isString()) return value.toString();
    return std::nullopt;
}

} // namespace

// The base class is initialised first, so describeRestError still reads code and message before
// the members below move them away.
PostgrestError::PostgrestError(int httpStatus, std::optional<QString> code, QString message,
    QJsonValue details, std::optional<QString> hint)
    : std::runtime_error(describeRestError(httpStatus, code, message))
    , m_httpStatus(httpStatus)
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_details(std::move(details))
    , m_hint(std::move(hint))
{
}

PostgrestError PostgrestError::fromResponse(const HttpResponse &response)
{
    const std::optional<QJsonValue> json = response.json();
    if (json && json->isObject()) {
        const QJsonObject body = json->toObject();
        // Absent and null details are both "none"; keep a present value as it came.
        QJsonValue details = body.value(QStringLiteral("details"));
        if (details.isUndefined()) details = QJsonValue(QJsonValue::Null);
        return PostgrestError(response.status, optionalText(body.value(QStringLiteral("code"))),
            body.value(QStringLiteral("message")).toString(), details,
            optionalText(body.value(QStringLiteral("hint"))));
    }
    return PostgrestError(response.status, QString::number(response.status),
        QString::fromUtf8(response.body), QString::fromUtf8(response.reasonPhrase));
}

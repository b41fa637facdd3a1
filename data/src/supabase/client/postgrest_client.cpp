/*
 * Calls remote procedures by posting their arguments as a JSON object and decoding the reply.
 */
#include "supabase/client/postgrest_client.h"

#include "failures.h"
#include "supabase/client/http_transport.h"
#include "supabase/client/postgrest_encoding.h"
#include "supabase/client/postgrest_error.h"

#include <QJsonDocument>

QCoro::Task<QJsonValue> PostgrestClient::rpc(const QString &name, const QJsonObject &params) const
{
    // The coroutine is static and takes its arguments by value, so neither this client nor the
    // caller's temporaries need to outlive the call. The transport is only pointed to and must.
    return call(m_transport, name, params);
}

QCoro::Task<QJsonValue> PostgrestClient::call(
    HttpTransport *transport, QString name, QJsonObject params)
{
    HttpRequest request;
    request.method = "POST";
    request.path
        = QStringLiteral("/rest/v1/rpc/") + QString::fromLatin1(postgrest::percentEncode(name));
    request.headers = { { "Accept", "application/json" } };
    request.body = QJsonDocument(params).toJson(QJsonDocument::Compact);
    const HttpResponse response = co_await transport->send(std::move(request));
    if (!response.isSuccess()) throw PostgrestError::fromResponse(response);
    // This comes before the decoding because an empty text is not valid JSON and would otherwise
    // end as a FormatError.
    if (response.status == 204 || response.body.trimmed().isEmpty())
        co_return QJsonValue(QJsonValue::Null);
    const std::optional<QJsonValue> value = response.json();
    if (!value)
        throw FormatError(QStringLiteral("The reply of the procedure %1 is not JSON.").arg(name));
    co_return *value;
}

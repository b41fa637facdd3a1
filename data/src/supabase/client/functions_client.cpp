/*
 * Calls a function through the shared transport and turns the outcome into a FunctionReply or an
 * exception. The request is built first, then a lost connection, an error reply and a successful
 * body are handled in that order.
 */
#include "supabase/client/functions_client.h"

#include "failures.h"
#include "supabase/client/function_error.h"
#include "supabase/client/http_transport.h"
#include "supabase/client/network_error.h"
#include "supabase/client/postgrest_encoding.h"

#include <QJsonDocument>

QCoro::Task<FunctionReply> FunctionsClient::invoke(
    const QString &name, const QJsonObject &body) const
{
    // The static coroutine takes name and body by value, so its frame owns them while suspended
    // and needs neither the caller's arguments nor this client. The transport is still a plain
    // pointer and must outlive the send.
    return call(m_transport, name, body);
}

QCoro::Task<FunctionReply> FunctionsClient::call(
    HttpTransport *transport, QString name, QJsonObject body)
{
    HttpRequest request;
    request.method = "POST";
    request.path
        = QStringLiteral("/functions/v1/") + QString::fromLatin1(postgrest::percentEncode(name));
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    HttpResponse response;
    std::optional<QString> unreachable;
    try {
        // Only NetworkError, time-outs included, becomes a Fetch failure; other exceptions, such
        // as a refused token refresh, pass through unchanged.
        response = co_await transport->send(std::move(request));
    } catch (const NetworkError &error) {
        unreachable = error.message();
    }
    if (unreachable) throw FunctionError::fetchFailed(*unreachable);

    // The relay header is tested besides the status, so even a 200 carrying it is thrown as a
    // Relay failure.
    if (response.header("x-relay-error").trimmed().toLower() == "true" || !response.isSuccess())
        throw FunctionError::fromResponse(response);

    FunctionReply reply;
    reply.status = response.status;
    reply.mediaType = response.mediaType();
    reply.body = response.body;
    reply.data = QJsonValue(QJsonValue::Null);
    // Returning early keeps an empty reply labelled as JSON from failing to decode below.
    if (response.body.isEmpty()) co_return reply;
    if (response.isJsonMediaType()) {
        const std::optional<QJsonValue> json = response.json();
        if (!json)
            throw FormatError(
                QStringLiteral("The reply of the function %1 is not valid JSON.").arg(name));
        reply.data = *json;
    } else if (reply.mediaType.startsWith("text/")) {
        reply.data = QString::fromUtf8(response.body);
    }
    co_return reply;
}

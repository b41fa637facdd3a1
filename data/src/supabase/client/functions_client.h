// The hosted edge functions, called by name with a JSON body.
#pragma once

#include "supabase/client/function_reply.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

class HttpTransport;

class FunctionsClient
{
public:
    explicit FunctionsClient(HttpTransport *transport)
        : m_transport(transport)
    {
    }

    // POST /functions/v1/<name> with the signed-in user's token. A 2xx reply is read by its
    // Content-Type (a JSON type that is not valid JSON throws FormatError). A reply with
    // "x-relay-error: true" throws FunctionError Relay, any other status outside 2xx
    // FunctionError Http, and no reply at all (or none in time) FunctionError Fetch.
    QCoro::Task<FunctionReply> invoke(const QString &name, const QJsonObject &body = {}) const;

private:
    static QCoro::Task<FunctionReply> call(
        HttpTransport *transport, QString name, QJsonObject body);

    HttpTransport *m_transport;
};

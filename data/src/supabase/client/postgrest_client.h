// The hosted REST interface: queries of tables and views, and remote procedure calls.
#pragma once

#include "supabase/client/postgrest_query.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class HttpTransport;

class PostgrestClient
{
public:
    explicit PostgrestClient(HttpTransport *transport)
        : m_transport(transport)
    {
    }

    // A query of the table or view `relation`.
    PostgrestQuery from(const QString &relation) const
    {
        return PostgrestQuery(m_transport, relation);
    }

    // Calls the procedure with its named arguments ({} when it has none) and gives the
    // decoded reply as it comes: an object, a list, a number, a text, or null (also for a
    // 204 or empty reply). An error reply throws PostgrestError (an unknown procedure is
    // 404 "PGRST202"); a 2xx body that is not JSON throws FormatError.
    QCoro::Task<QJsonValue> rpc(const QString &name, const QJsonObject &params = {}) const;

private:
    static QCoro::Task<QJsonValue> call(HttpTransport *transport, QString name, QJsonObject params);

    HttpTransport *m_transport;
};

// A failed call of a hosted edge function: an error reply, a relay failure or no reply.
#pragma once

#include <QJsonValue>
#include <QString>
#include <stdexcept>

struct HttpResponse;

class FunctionError : public std::runtime_error
{
public:
    enum class Kind {
        Http, // the function answered with a status outside 2xx
        Relay, // the service's relay in front of the function failed (x-relay-error: true)
        Fetch, // no reply at all (unreachable, dropped, timed out)
    };

    // `reason` only feeds what(); it never holds a token or a body.
    FunctionError(Kind kind, int status, QJsonValue body, const QString &reason = {});

    // Relay when the reply carries "x-relay-error: true", else Http. The body is the decoded
    // JSON when it is JSON, else the raw text (null when empty).
    static FunctionError fromResponse(const HttpResponse &response);
    static FunctionError fetchFailed(const QString &reason);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    const QJsonValue &body() const { return m_body; }

private:
    Kind m_kind;
    int m_status;
    QJsonValue m_body;
};

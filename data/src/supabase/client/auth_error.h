// An error of the hosted authentication service, or of reaching it.
#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

struct HttpResponse;

class AuthError : public std::runtime_error
{
public:
    // status 0 means no reply (the service could not be reached or did not answer in time).
    AuthError(int status, std::optional<QString> code, QString message, bool retryable);

    // The message from "msg", else "message", else "error_description", else "error"; the
    // code from "code" when it is a text, else "error_code". A status of 500 or more is
    // retryable. A reply that is not the service's JSON error (a gateway's page, plain text,
    // an empty body, an object naming neither code nor message) gives code = the status as
    // text and no message: such a body is never shown to anyone.
    static AuthError fromResponse(const HttpResponse &response);
    // No reply at all: always retryable.
    static AuthError unreachable(bool timedOut);

    int status() const { return m_status; }
    const std::optional<QString> &code() const { return m_code; }
    const QString &message() const { return m_message; }
    // False when the reply was not the service's own JSON error (see fromResponse): only its
    // status says what happened.
    bool isServiceError() const { return m_serviceError; }
    // A network failure or a server-side (5xx) failure: the request may succeed later, so
    // nothing the client keeps is discarded because of it.
    bool isRetryable() const { return m_retryable; }

private:
    int m_status;
    std::optional<QString> m_code;
    QString m_message;
    bool m_retryable;
    bool m_serviceError = true;
};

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
    // retryable. A body that is not a JSON object gives code = the status as text and
    // message = the body.
    static AuthError fromResponse(const HttpResponse &response);
    // No reply at all: always retryable.
    static AuthError unreachable(bool timedOut);

    int status() const { return m_status; }
    const std::optional<QString> &code() const { return m_code; }
    const QString &message() const { return m_message; }
    // A network failure or a server-side (5xx) failure: the request may succeed later, so
    // nothing the client keeps is discarded because of it.
    bool isRetryable() const { return m_retryable; }

private:
    int m_status;
    std::optional<QString> m_code;
    QString m_message;
    bool m_retryable;
};

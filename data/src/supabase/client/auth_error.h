// An error of the hosted authentication service, or of reaching it.
#pragma once

#include <QString>
#include <chrono>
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
    // A request that could not get a current access token because renewing the session failed
    // for a while (`cause`: a rate limit, a server failure, no reply): retryable, with the
    // cause's status and code, so the request fails as one that could not reach the service.
    static AuthError renewalPending(const AuthError &cause);

    int status() const { return m_status; }
    const std::optional<QString> &code() const { return m_code; }
    const QString &message() const { return m_message; }
    // False when the reply was not the service's own JSON error (see fromResponse): only its
    // status says what happened.
    bool isServiceError() const { return m_serviceError; }
    // A network failure or a server-side (5xx) failure: the request may succeed later, so
    // nothing the client keeps is discarded because of it.
    bool isRetryable() const { return m_retryable; }
    // The service's own JSON refusal with 400, 401 or 403: of a refresh, it says the session's
    // tokens are no longer good. A rate limit, a server failure, a gateway's page or no reply
    // says nothing about them.
    bool refusesSession() const;
    // The reply's Retry-After in seconds, when it gave one.
    std::optional<std::chrono::seconds> retryAfter() const { return m_retryAfter; }

private:
    int m_status;
    std::optional<QString> m_code;
    QString m_message;
    bool m_retryable;
    bool m_serviceError = true;
    std::optional<std::chrono::seconds> m_retryAfter;
};

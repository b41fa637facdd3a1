// The one HTTP path to the hosted service: project address, apikey and bearer headers,
// JSON bodies, a time-out on every request, and no retry.
#pragma once

#include "supabase/client/http_request.h"
#include "supabase/client/http_response.h"
#include "supabase/client/supabase_config.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

class HttpTransport : public QObject
{
    Q_OBJECT
public:
    // Gives the user's current access token for a Bearer::Session request, refreshing it
    // first when it has expired; an empty text means nobody is signed in. May throw (a
    // refused refresh), which fails the request before anything is sent.
    using AccessTokenSource = std::function<QCoro::Task<QString>()>;
    // Gives a new token in place of one the service refused as expired; empty when there is
    // none to give. May throw (a refused refresh).
    using TokenRenewal = std::function<QCoro::Task<QString>(QString rejected)>;

    HttpTransport(
        SupabaseConfig config, std::chrono::milliseconds timeout, QObject *parent = nullptr);
    ~HttpTransport() override;

    void setAccessTokenSource(AccessTokenSource source) { m_tokenSource = std::move(source); }
    void setTokenRenewal(TokenRenewal renewal) { m_renewal = std::move(renewal); }
    const SupabaseConfig &config() const { return m_config; }
    std::chrono::milliseconds timeout() const { return m_timeout; }
    // The largest reply body read; a longer one is cut off and fails as unreadable (a
    // FormatError) rather than filling memory. Far above any real reply.
    static constexpr qint64 kDefaultMaxReplyBytes = 64 * 1024 * 1024;
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }
    // Exposed so a test can switch off a proxy from the environment for loopback traffic.
    QNetworkAccessManager *networkAccess() const { return m_network.get(); }

    // Ends every request still under way with NetworkError(Connection), at once and in the
    // caller's stack, and fails every later one the same way without sending it. Called
    // while the objects that await requests are all still alive, before any of them goes,
    // so that no awaiting coroutine is left suspended for ever.
    void close();
    bool isClosed() const { return m_closed; }

    // Sends the request once. Any HTTP reply is returned, whatever its status: reading an
    // error status is the caller's (each service has its own error shape). No reply within
    // the time-out throws NetworkError(Timeout); no reply at all, or one cut off before the
    // end of its body, NetworkError(Connection). The one exception to "once": a request with
    // the user's token that the REST service refuses because the token has expired (401
    // "PGRST301") is sent again, once, with the renewed token: the service did nothing with it.
    QCoro::Task<HttpResponse> send(HttpRequest request);

Q_SIGNALS:
    // Emitted once by close(): every request waiting for its reply ends inside it.
    void closing();

private:
    QCoro::Task<HttpResponse> sendOnce(HttpRequest request, QString token);

    SupabaseConfig m_config;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<QNetworkAccessManager> m_network;
    AccessTokenSource m_tokenSource;
    TokenRenewal m_renewal;
    qint64 m_maxReplyBytes = kDefaultMaxReplyBytes;
    bool m_closed = false;
};

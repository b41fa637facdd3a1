#include "http_transport.h"

#include "failures.h"
#include "network_error.h"

#include <QCoro/QCoroNetworkReply>
#include <QIODevice>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <cstring>

namespace {

// Deletes the reply when the request ends, unless the network manager went first (it
// deletes its replies itself).
struct ReplyGuard
{
    QPointer<QNetworkReply> reply;
    ~ReplyGuard()
    {
        if (reply) reply->deleteLater();
    }
    QNetworkReply *operator->() const { return reply.data(); }
};

// A request body that can be read once only. The network stack re-sends a request whose
// connection closed before any reply came, unless it cannot rewind the body; with this body
// it cannot, so a write or procedure call that the server may already have carried out is
// never sent a second time.
class OneShotBody : public QIODevice
{
public:
    explicit OneShotBody(QByteArray data)
        : m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return m_data.size() - m_read + QIODevice::bytesAvailable();
    }
    bool reset() override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, qint64(m_data.size()) - m_read);
        memcpy(data, m_data.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

// The project address joined with the request's path and its already-encoded query. Built
// from encoded bytes so that QUrl keeps every percent-escape exactly as written ("%2B" must
// not turn back into "+").
QUrl requestUrl(const QUrl &project, const HttpRequest &request)
{
    QByteArray base = project.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith('/'))
        base.chop(1);
    QByteArray encoded = base + request.path.toUtf8();
    if (!request.query.isEmpty()) encoded += '?' + request.query;
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

// The reason without the request address: an address can carry user data in its query.
QString failureText(QNetworkReply::NetworkError code)
{
    const QMetaEnum names = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    const char *name = names.valueToKey(code);
    return QStringLiteral("The hosted service could not be reached (%1).")
        .arg(QLatin1String(name ? name : "UnknownNetworkError"));
}

} // namespace

HttpTransport::HttpTransport(
    SupabaseConfig config, std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_timeout(timeout)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
}

HttpTransport::~HttpTransport() = default;

QCoro::Task<HttpResponse> HttpTransport::send(HttpRequest request)
{
    // (An await inside a switch is miscompiled by g++ 12, hence the plain ifs.)
    QString token;
    if (request.bearer == HttpRequest::Bearer::Session && m_tokenSource)
        token = co_await m_tokenSource();
    else if (request.bearer == HttpRequest::Bearer::Explicit)
        token = request.token;
    if (token.isEmpty()) token = m_config.anonKey;

    QNetworkRequest http(requestUrl(m_config.projectUrl, request));
    http.setRawHeader("apikey", m_config.anonKey.toUtf8());
    http.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    const bool readOnly = request.method == "GET" || request.method == "HEAD";
    if (!readOnly) http.setRawHeader("Content-Type", "application/json");
    if (!request.headers.isEmpty()) {
        for (const auto &[name, value] : request.headers)
            http.setRawHeader(name, value);
    }
    // Each call is sent once: no redirect chasing into another host, no cached answers.
    http.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    QNetworkReply *raw = nullptr;
    if (request.method == "HEAD") {
        // Through its own call: a custom "HEAD" verb would make the network stack wait for
        // a body that never comes.
        raw = m_network->head(http);
    } else {
        const QByteArray body = request.body.value_or(QByteArray());
        http.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        http.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *device = new OneShotBody(body);
        raw = m_network->sendCustomRequest(http, request.method, device);
        device->setParent(raw);
    }
    ReplyGuard reply { raw };
    // The mark lives on the reply, which may outlive this frame when the caller goes.
    static constexpr char kTooLarge[] = "tandrelTooLarge";
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
        [raw, limit = m_maxReplyBytes](qint64 received, qint64) {
            if (received <= limit || raw->property(kTooLarge).toBool()) return;
            raw->setProperty(kTooLarge, true);
            raw->abort();
        });

    const bool finished = co_await qCoro(reply.reply.data()).waitForFinished(m_timeout);
    if (reply->property(kTooLarge).toBool()) {
        throw FormatError(QStringLiteral("The reply was larger than %1 bytes.").arg(m_maxReplyBytes));
    }
    if (!finished) {
        reply->abort();
        throw NetworkError(NetworkError::Kind::Timeout,
            QStringLiteral("The hosted service did not answer within %1 ms.")
                .arg(m_timeout.count()));
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const bool timedOut = reply->error() == QNetworkReply::TimeoutError;
        throw NetworkError(timedOut ? NetworkError::Kind::Timeout : NetworkError::Kind::Connection,
            failureText(reply->error()));
    }
    // A reply cut off in the middle of its body is no reply: what arrived is incomplete.
    if (reply->error() == QNetworkReply::RemoteHostClosedError
        || reply->error() == QNetworkReply::UnknownNetworkError) {
        throw NetworkError(NetworkError::Kind::Connection, failureText(reply->error()));
    }

    HttpResponse response;
    response.status = status.toInt();
    response.reasonPhrase
        = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    response.headers = reply->rawHeaderPairs();
    response.body = reply->readAll();
    co_return response;
}

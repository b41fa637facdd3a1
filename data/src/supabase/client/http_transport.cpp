#include "supabase/client/http_transport.h"

#include "failures.h"
#include "supabase/client/network_error.h"

#include <QIODevice>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <coroutine>
#include <cstring>
#include <memory>
#include <utility>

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

// Waits for the reply to finish, for the time-out, or for the transport to close, whichever
// comes first, and resumes the request at once in each case. The state is shared by the
// copies the compiler may make of the awaiter, and its connections and timer end with the
// last of them, when the awaiting frame moves on.
class ReplyWait
{
public:
    enum class Outcome { finished, timedOut, closed };

    ReplyWait(QNetworkReply *reply, HttpTransport *transport, std::chrono::milliseconds timeout)
        : m_state(std::make_shared<State>())
    {
        m_state->reply = reply;
        m_state->transport = transport;
        m_state->timeout = timeout;
    }

    bool await_ready() const noexcept { return m_state->reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        State *state = m_state.get();
        state->handle = handle;
        state->connections[0] = QObject::connect(state->reply, &QNetworkReply::finished,
            state->reply, [state] { state->resume(Outcome::finished); });
        state->connections[1] = QObject::connect(state->transport, &HttpTransport::closing,
            state->transport, [state] { state->resume(Outcome::closed); });
        // A reply deleted under the wait (its manager went) counts as a lost connection.
        state->connections[2] = QObject::connect(state->reply, &QObject::destroyed,
            state->transport, [state] { state->resume(Outcome::closed); });
        if (state->timeout.count() >= 0) {
            state->timer.setSingleShot(true);
            state->connections[3] = QObject::connect(
                &state->timer, &QTimer::timeout, [state] { state->resume(Outcome::timedOut); });
            state->timer.start(state->timeout);
        }
    }
    Outcome await_resume() const noexcept { return m_state->outcome; }

private:
    struct State
    {
        QNetworkReply *reply = nullptr;
        HttpTransport *transport = nullptr;
        std::chrono::milliseconds timeout { -1 };
        QTimer timer;
        QMetaObject::Connection connections[4];
        std::coroutine_handle<> handle;
        Outcome outcome = Outcome::finished;

        ~State() { disconnectAll(); }
        void resume(Outcome result)
        {
            if (!handle) return;
            outcome = result;
            disconnectAll();
            std::exchange(handle, {}).resume();
        }
        void disconnectAll()
        {
            timer.stop();
            for (QMetaObject::Connection &connection : connections)
                QObject::disconnect(connection);
        }
    };
    std::shared_ptr<State> m_state;
};

// With a status received: an error of the connection itself (closed, reset, lost) or a
// request the network stack could not send again after its connection closed, as against the
// errors Qt derives from a status (a 400 is ProtocolInvalidOperationError, a 407 a proxy
// error), which are replies like any other.
bool isConnectionError(QNetworkReply::NetworkError code)
{
    return (code > QNetworkReply::NoError && code <= QNetworkReply::UnknownNetworkError)
        || code == QNetworkReply::ContentReSendError;
}

// A body of another length than its head announced: the connection ended before the reply
// did (or the network stack joined what came on two connections). Only a body sent as it is
// can be measured (not one of a HEAD request, nor a compressed one, whose announced length is
// that of the compressed bytes).
bool bodyNotAsAnnounced(const QByteArray &method, QNetworkReply &reply, qsizetype received)
{
    if (method == "HEAD") return false;
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") return false;
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!announced.isValid()) return false;
    bool ok = false;
    const qlonglong length = announced.toLongLong(&ok);
    return ok && received != length;
}

// The REST service's refusal of an expired user token.
bool refusesExpiredToken(const HttpResponse &response)
{
    if (response.status != 401) return false;
    const std::optional<QJsonValue> json = response.json();
    return json && json->isObject()
        && json->toObject().value(QStringLiteral("code")).toString() == QLatin1String("PGRST301");
}

NetworkError closedError()
{
    return NetworkError(NetworkError::Kind::Connection,
        QStringLiteral("The connection to the hosted service was closed."));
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

HttpTransport::~HttpTransport()
{
    close();
}

void HttpTransport::close()
{
    if (m_closed) return;
    m_closed = true;
    // Each waiting request resumes inside this emission, aborts its reply and fails; one
    // that it starts in turn fails before it is sent.
    Q_EMIT closing();
}

QCoro::Task<HttpResponse> HttpTransport::send(HttpRequest request)
{
    // (An await inside a switch is miscompiled by g++ 12, hence the plain ifs.)
    if (m_closed) throw closedError();
    QString token;
    const bool userToken = request.bearer == HttpRequest::Bearer::Session && m_tokenSource;
    if (userToken)
        token = co_await m_tokenSource();
    else if (request.bearer == HttpRequest::Bearer::Explicit)
        token = request.token;
    if (token.isEmpty()) token = m_config.anonKey;
    if (m_closed) throw closedError();
    if (!userToken || !m_renewal || token == m_config.anonKey)
        co_return co_await sendOnce(std::move(request), token);

    QPointer<HttpTransport> self(this);
    const TokenRenewal renewal = m_renewal;
    HttpRequest again = request;
    const HttpResponse response = co_await sendOnce(std::move(request), token);
    if (!self || !refusesExpiredToken(response)) co_return response;
    const QString renewed = co_await renewal(token);
    if (!self || renewed.isEmpty() || renewed == token) co_return response;
    co_return co_await sendOnce(std::move(again), renewed);
}

QCoro::Task<HttpResponse> HttpTransport::sendOnce(HttpRequest request, QString token)
{
    if (m_closed) throw closedError();
    const QByteArray method = request.method;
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

    const std::chrono::milliseconds timeout = m_timeout;
    const qint64 maxReplyBytes = m_maxReplyBytes;
    ReplyWait wait(raw, this, timeout);
    const ReplyWait::Outcome outcome = co_await wait;
    // From here on the transport may be closing: only locals are used.
    if (outcome == ReplyWait::Outcome::closed) {
        if (reply.reply) reply->abort();
        throw closedError();
    }
    const bool finished = outcome == ReplyWait::Outcome::finished;
    if (reply->property(kTooLarge).toBool()) {
        throw FormatError(QStringLiteral("The reply was larger than %1 bytes.").arg(maxReplyBytes));
    }
    if (!finished) {
        reply->abort();
        throw NetworkError(NetworkError::Kind::Timeout,
            QStringLiteral("The hosted service did not answer within %1 ms.").arg(timeout.count()));
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const bool timedOut = reply->error() == QNetworkReply::TimeoutError;
        throw NetworkError(timedOut ? NetworkError::Kind::Timeout : NetworkError::Kind::Connection,
            failureText(reply->error()));
    }
    // A reply cut off in the middle of its body is no reply: what arrived is incomplete. It is
    // told by what arrived, whichever error the network stack names for it (or none).
    if (isConnectionError(reply->error()))
        throw NetworkError(NetworkError::Kind::Connection, failureText(reply->error()));

    HttpResponse response;
    response.status = status.toInt();
    response.reasonPhrase
        = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    response.headers = reply->rawHeaderPairs();
    response.body = reply->readAll();
    if (bodyNotAsAnnounced(method, *reply.reply, response.body.size())) {
        throw NetworkError(NetworkError::Kind::Connection,
            QStringLiteral("The hosted service's reply ended before its body did."));
    }
    co_return response;
}

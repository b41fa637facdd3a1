#include "supabase/client/auth_client.h"

#include "clock.h"
#include "failures.h"
#include "shared_sentences.h"
#include "supabase/client/auth_error.h"
#include "supabase/client/http_transport.h"
#include "supabase/client/network_error.h"
#include "supabase/client/pkce_codes.h"
#include "supabase/client/session_store.h"

#include <QCoro/QCoroSignal>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcAuth, "tandrel.auth")

namespace {

const QByteArray kApiVersion = "2024-01-01";

// One request to the authentication service, built before any await (temporaries made
// from literals inside an awaited call trip g++ 12).
HttpRequest authRequest(const QByteArray &method, const QString &path, const QByteArray &query,
    const std::optional<QJsonObject> &body, HttpRequest::Bearer bearer, const QString &token = {})
{
    HttpRequest request;
    request.method = method;
    request.path = QStringLiteral("/auth/v1") + path;
    request.query = query;
    request.headers
        = { { "X-Supabase-Api-Version", kApiVersion }, { "Accept", "application/json" } };
    if (body) request.body = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    request.bearer = bearer;
    request.token = token;
    return request;
}

// Sends it. No reply at all becomes a retryable AuthError; any HTTP reply is returned as
// it is.
QCoro::Task<HttpResponse> authSend(HttpTransport *transport, HttpRequest request)
{
    bool timedOut = false;
    bool unreachable = false;
    HttpResponse response;
    try {
        response = co_await transport->send(std::move(request));
    } catch (const NetworkError &error) {
        unreachable = true;
        timedOut = error.isTimeout();
    }
    if (unreachable) throw AuthError::unreachable(timedOut);
    co_return response;
}

// The reply's JSON object, or the service's error.
QJsonObject replyObject(const HttpResponse &response)
{
    if (!response.isSuccess()) throw AuthError::fromResponse(response);
    const std::optional<QJsonValue> json = response.json();
    if (!json || !json->isObject())
        throw FormatError(
            QStringLiteral("The authentication service's reply is not a JSON object."));
    return json->toObject();
}

QCoro::Task<QJsonObject> authCall(HttpTransport *transport, HttpRequest request)
{
    const HttpResponse response = co_await authSend(transport, std::move(request));
    co_return replyObject(response);
}

QByteArray verifierRecord(const QString &verifier, bool recovery)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("verifier"), verifier },
                             { QStringLiteral("recovery"), recovery } })
        .toJson(QJsonDocument::Compact);
}

AuthError missingSession()
{
    return AuthError(
        0, QStringLiteral("session_not_found"), QStringLiteral("Auth session missing!"), false);
}

// The object the caller gets when this client is destroyed under a running call.
std::runtime_error clientGone()
{
    return std::runtime_error("the authentication client was destroyed during a call");
}

// A refresh failure that leaves the session as it is: anything from the service or the way
// to it but its refusal of the session. Errors made here (status 0, not retryable: nobody
// signed in) are not.
bool keepsSession(const AuthError &error)
{
    return error.isRetryable() || (error.status() != 0 && !error.refusesSession());
}

// A request's view of a failed renewal: one that keeps the session fails the request as
// retryable; a refusal, or a failure of another kind, as it is.
[[noreturn]] void throwForRequest(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AuthError &error) {
        if (keepsSession(error)) throw AuthError::renewalPending(error);
        throw;
    }
}

} // namespace

AuthClient::AuthClient(HttpTransport *transport, SessionStore *store, const Clock &clock,
    const SupabaseTimings &timings, QObject *parent)
    : QObject(parent)
    , m_transport(transport)
    , m_store(store)
    , m_clock(clock)
    , m_timings(timings)
{
    m_ticker.setInterval(m_timings.refreshTick);
    connect(&m_ticker, &QTimer::timeout, this, &AuthClient::onTick);
}

AuthClient::~AuthClient() = default;

Instant AuthClient::now() const
{
    return m_clock.now();
}

Instant AuthClient::sessionNow() const
{
    return m_sessionTakenAt.addMicros(m_clock.steadyMicros() - m_sessionTakenSteady);
}

std::optional<AuthUser> AuthClient::currentUser() const
{
    if (!m_session) return std::nullopt;
    return m_session->user;
}

void AuthClient::setSession(const AuthSession &session, Event event)
{
    const bool tokenChanged = !m_session || m_session->accessToken != session.accessToken;
    m_session = session;
    m_sessionRefused = false;
    // A new or renewed session owes nothing to the failures of the one before.
    if (event != Event::UserUpdated) {
        clearBackOff();
        // Its expiry was set on the device's clock just now.
        m_sessionTakenAt = now();
        m_sessionTakenSteady = m_clock.steadyMicros();
    }
    m_ticker.start();
    if (tokenChanged) Q_EMIT accessTokenChanged(session.accessToken);
    Q_EMIT authStateChanged(event);
}

void AuthClient::dropSession(bool announce)
{
    const bool hadSession = m_session.has_value();
    m_session.reset();
    ++m_generation;
    m_ticker.stop();
    clearBackOff();
    if (hadSession) Q_EMIT accessTokenChanged(QString());
    if (announce && hadSession) Q_EMIT authStateChanged(Event::SignedOut);
}

QCoro::Task<> AuthClient::keepSession()
{
    // Taken before the first await: the session may change while the store works.
    SessionStore *store = m_store;
    const std::optional<QByteArray> record = m_session
        ? std::optional(QJsonDocument(m_session->toJson()).toJson(QJsonDocument::Compact))
        : std::nullopt;
    try {
        if (record)
            co_await store->write(SessionStore::Entry::Session, *record);
        else
            co_await store->clear(SessionStore::Entry::Session);
    } catch (const SessionStoreError &error) {
        // The run goes on signed in; only the next start will not find the session.
        qCWarning(lcAuth) << "The sign-in session could not be kept:" << error.what();
    }
}

QCoro::Task<std::optional<AuthSession>> AuthClient::restoreSession()
{
    QPointer self(this);
    std::optional<QByteArray> kept;
    try {
        kept = co_await m_store->read(SessionStore::Entry::Session);
    } catch (const SessionStoreError &error) {
        qCWarning(lcAuth) << "The kept sign-in session could not be read:" << error.what();
    }
    if (!self) throw clientGone();
    if (m_session) {
        // Someone signed in while the store was read: that session wins.
        Q_EMIT authStateChanged(Event::InitialSession);
        co_return std::optional<AuthSession>(m_session);
    }
    std::optional<AuthSession> restored;
    if (kept) {
        try {
            restored = AuthSession::fromKept(*kept, now());
        } catch (const FormatError &) {
            qCWarning(lcAuth) << "The kept sign-in session was unreadable and is discarded.";
        }
        if (!restored) {
            co_await keepSession();
            if (!self) throw clientGone();
        }
    }
    if (!restored) {
        Q_EMIT authStateChanged(Event::InitialSession);
        co_return std::nullopt;
    }
    setSession(*restored, Event::InitialSession);
    if (m_session->secondsLeft(sessionNow()) < m_timings.refreshMargin.count()) {
        try {
            co_await refreshSession();
        } catch (const AuthError &error) {
            // Offline or rate-limited: the kept session stays and the refresh is tried again.
            if (!keepsSession(error)) throw;
        }
        if (!self) throw clientGone();
    }
    co_return std::optional<AuthSession>(m_session);
}

QCoro::Task<std::optional<AuthSession>> AuthClient::signInWithPassword(
    QString email, QString password)
{
    QPointer self(this);
    HttpRequest request = authRequest("POST", QStringLiteral("/token"), "grant_type=password",
        QJsonObject {
            { QStringLiteral("email"), email }, { QStringLiteral("password"), password } },
        HttpRequest::Bearer::AnonKey);
    const QJsonObject reply = co_await authCall(m_transport, std::move(request));
    if (!self) throw clientGone();
    // A reply that hands out no token signs nobody in; a token that is there must be sound.
    const QJsonValue token = reply.value(QStringLiteral("access_token"));
    if (token.isUndefined() || token.isNull() || (token.isString() && token.toString().isEmpty()))
        co_return std::nullopt;
    const AuthSession session = AuthSession::fromJson(reply, now());
    ++m_generation;
    setSession(session, Event::SignedIn);
    co_await keepSession();
    co_return std::optional<AuthSession>(session);
}

QCoro::Task<SignUpResult> AuthClient::signUp(QString email, QString password, QJsonObject metadata)
{
    QPointer self(this);
    const PkceCodes codes = PkceCodes::generate();
    try {
        co_await m_store->write(
            SessionStore::Entry::PkceVerifier, verifierRecord(codes.verifier, false));
    } catch (const SessionStoreError &error) {
        qCWarning(lcAuth) << "The sign-up verifier could not be kept:" << error.what();
    }
    if (!self) throw clientGone();
    HttpRequest request = authRequest("POST", QStringLiteral("/signup"), QByteArray(),
        QJsonObject { { QStringLiteral("email"), email }, { QStringLiteral("password"), password },
            { QStringLiteral("data"), metadata },
            { QStringLiteral("code_challenge"), codes.challenge },
            { QStringLiteral("code_challenge_method"), QStringLiteral("s256") } },
        HttpRequest::Bearer::AnonKey);
    const QJsonObject reply = co_await authCall(m_transport, std::move(request));
    if (!self) throw clientGone();
    SignUpResult result;
    if (reply.contains(QStringLiteral("access_token"))) {
        const AuthSession session = AuthSession::fromJson(reply, now());
        result.user = session.user;
        result.session = session;
        ++m_generation;
        setSession(session, Event::SignedIn);
        co_await keepSession();
        if (!self) throw clientGone();
        try {
            co_await m_store->clear(SessionStore::Entry::PkceVerifier);
        } catch (const SessionStoreError &) {
        }
        co_return result;
    }
    // Without a session the reply is the user itself (older services wrap it in "user").
    const QJsonValue wrapped = reply.value(QStringLiteral("user"));
    result.user = AuthUser::fromJson(wrapped.isObject() ? wrapped.toObject() : reply);
    co_return result;
}

QCoro::Task<> AuthClient::signOut()
{
    QPointer self(this);
    const std::optional<AuthSession> session = m_session;
    HttpTransport *transport = m_transport;
    // Signed out here first, whatever the service answers: nothing of the session may
    // survive on this device, even if the request fails or the application quits.
    m_sessionRefused = false;
    dropSession(true);
    co_await keepSession();
    if (!session) co_return;
    HttpRequest request = authRequest("POST", QStringLiteral("/logout"), "scope=local",
        QJsonObject(), HttpRequest::Bearer::Explicit, session->accessToken);
    // Telling the service is a courtesy: whatever it answers, or when it cannot be reached,
    // this device stays signed out and the caller hears of no failure.
    try {
        const HttpResponse response = co_await authSend(transport, std::move(request));
        if (!response.isSuccess())
            qCInfo(lcAuth) << "The service did not confirm the sign-out; status" << response.status;
    } catch (const AuthError &) {
        qCInfo(lcAuth) << "The service could not be reached to confirm the sign-out.";
    }
}

QCoro::Task<> AuthClient::resetPasswordForEmail(QString email)
{
    QPointer self(this);
    const PkceCodes codes = PkceCodes::generate();
    try {
        co_await m_store->write(
            SessionStore::Entry::PkceVerifier, verifierRecord(codes.verifier, true));
    } catch (const SessionStoreError &error) {
        qCWarning(lcAuth) << "The reset verifier could not be kept:" << error.what();
    }
    if (!self) throw clientGone();
    HttpRequest request = authRequest("POST", QStringLiteral("/recover"), QByteArray(),
        QJsonObject { { QStringLiteral("email"), email },
            { QStringLiteral("code_challenge"), codes.challenge },
            { QStringLiteral("code_challenge_method"), QStringLiteral("s256") } },
        HttpRequest::Bearer::AnonKey);
    (void)co_await authCall(m_transport, std::move(request));
}

QCoro::Task<AuthSession> AuthClient::exchangeCodeForSession(QString authCode)
{
    QPointer self(this);
    std::optional<QByteArray> kept;
    try {
        kept = co_await m_store->read(SessionStore::Entry::PkceVerifier);
    } catch (const SessionStoreError &error) {
        qCWarning(lcAuth) << "The link verifier could not be read:" << error.what();
    }
    if (!self) throw clientGone();
    QString verifier;
    bool recovery = false;
    if (kept) {
        const std::optional<QJsonValue> json = decodeJsonValue(*kept);
        if (json && json->isObject()) {
            verifier = json->toObject().value(QStringLiteral("verifier")).toString();
            recovery = json->toObject().value(QStringLiteral("recovery")).toBool();
        }
    }
    if (verifier.isEmpty()) {
        // The link was not asked for on this device (or was already used): the service
        // could not accept the code without its verifier.
        throw AuthError(0, QStringLiteral("pkce_verifier_missing"),
            sharedSentence(SharedSentence::recoveryLinkExpired), false);
    }
    HttpRequest request = authRequest("POST", QStringLiteral("/token"), "grant_type=pkce",
        QJsonObject { { QStringLiteral("auth_code"), authCode },
            { QStringLiteral("code_verifier"), verifier } },
        HttpRequest::Bearer::AnonKey);
    const QJsonObject reply = co_await authCall(m_transport, std::move(request));
    if (!self) throw clientGone();
    const AuthSession session = AuthSession::fromJson(reply, now());
    ++m_generation;
    setSession(session, recovery ? Event::PasswordRecovery : Event::SignedIn);
    co_await keepSession();
    if (!self) throw clientGone();
    try {
        co_await m_store->clear(SessionStore::Entry::PkceVerifier);
    } catch (const SessionStoreError &) {
    }
    co_return session;
}

QCoro::Task<QString> AuthClient::requireAccessToken()
{
    const QString token = co_await accessTokenForRequest();
    if (token.isEmpty()) throw missingSession();
    co_return token;
}

QCoro::Task<AuthUser> AuthClient::updatePassword(QString password)
{
    QPointer self(this);
    const quint64 generation = m_generation;
    const QString token = co_await requireAccessToken();
    if (!self) throw clientGone();
    HttpRequest request = authRequest("PUT", QStringLiteral("/user"), QByteArray(),
        QJsonObject { { QStringLiteral("password"), password } }, HttpRequest::Bearer::Explicit,
        token);
    const QJsonObject reply = co_await authCall(m_transport, std::move(request));
    if (!self) throw clientGone();
    const AuthUser user = AuthUser::fromJson(reply);
    if (m_session && generation == m_generation) {
        AuthSession updated = *m_session;
        updated.user = user;
        setSession(updated, Event::UserUpdated);
        co_await keepSession();
    }
    co_return user;
}

QCoro::Task<AuthUser> AuthClient::fetchUser()
{
    QPointer self(this);
    const QString token = co_await requireAccessToken();
    if (!self) throw clientGone();
    HttpRequest request = authRequest("GET", QStringLiteral("/user"), QByteArray(), std::nullopt,
        HttpRequest::Bearer::Explicit, token);
    const QJsonObject reply = co_await authCall(m_transport, std::move(request));
    co_return AuthUser::fromJson(reply);
}

QCoro::Task<QString> AuthClient::accessTokenForRequest()
{
    if (!m_session) co_return QString();
    // A copy: QCoro moves from a returned non-const lvalue, which would empty the session.
    if (!m_session->isExpired(sessionNow())) co_return QString(m_session->accessToken);
    co_return co_await renewForRequest();
}

QCoro::Task<QString> AuthClient::renewRejectedToken(QString rejected)
{
    if (!m_session) co_return QString();
    // Renewed since the request was sent: its new token is tried, with no refresh of its own.
    if (m_session->accessToken != rejected) co_return QString(m_session->accessToken);
    co_return co_await renewForRequest();
}

QCoro::Task<QString> AuthClient::renewForRequest()
{
    // The service is not asked again before the wait after the last failure has passed.
    if (backingOff() && !m_refresh) throwForRequest(m_refreshFailure);
    std::exception_ptr failure;
    QString token;
    try {
        const AuthSession session = co_await refreshSession();
        token = session.accessToken;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) throwForRequest(failure);
    co_return token;
}

QCoro::Task<AuthSession> AuthClient::refreshSession()
{
    if (m_refresh) {
        // One refresh at a time: a refresh token is spent by its first use, so a second
        // request would be refused and sign the user out.
        const std::shared_ptr<RefreshRound> round = m_refresh;
        co_await qCoro(this, &AuthClient::refreshFinished);
        if (round->error) std::rethrow_exception(round->error);
        co_return AuthSession(*round->result); // a copy: the round is shared
    }
    co_return co_await runRefresh();
}

QCoro::Task<AuthSession> AuthClient::runRefresh()
{
    if (!m_session) throw missingSession();
    QPointer self(this);
    const auto round = std::make_shared<RefreshRound>();
    m_refresh = round;
    const quint64 generation = m_generation;
    const QString refreshToken = m_session->refreshToken;
    HttpTransport *transport = m_transport;
    const Instant started = now();
    try {
        HttpRequest request
            = authRequest("POST", QStringLiteral("/token"), "grant_type=refresh_token",
                QJsonObject { { QStringLiteral("refresh_token"), refreshToken } },
                HttpRequest::Bearer::AnonKey);
        const QJsonObject reply = co_await authCall(transport, std::move(request));
        round->result = AuthSession::fromJson(reply, started);
    } catch (...) {
        round->error = std::current_exception();
    }
    if (!self) {
        if (round->error) std::rethrow_exception(round->error);
        co_return AuthSession(*round->result);
    }
    m_refresh.reset();
    bool changed = false;
    if (generation == m_generation) {
        if (round->result) {
            setSession(*round->result, Event::TokenRefreshed);
            changed = true;
        } else {
            bool refused = false;
            try {
                std::rethrow_exception(round->error);
            } catch (const AuthError &error) {
                refused = !keepsSession(error);
            } catch (...) {
                // Not a refusal (a malformed reply, say): the session stays.
            }
            if (refused) {
                m_sessionRefused = true; // before SignedOut, for those who ask why
                dropSession(true);
                changed = true;
            } else {
                backOff(round->error);
            }
        }
    } else if (round->result) {
        // The user changed meanwhile: this result belongs to the old session.
        round->error = std::make_exception_ptr(missingSession());
        round->result.reset();
    }
    Q_EMIT refreshFinished();
    if (changed) co_await keepSession();
    if (round->error) std::rethrow_exception(round->error);
    co_return AuthSession(*round->result);
}

QCoro::Task<> AuthClient::backgroundRefresh()
{
    try {
        co_await refreshSession();
    } catch (const std::exception &error) {
        // The next tick or the next request tries again.
        qCInfo(lcAuth) << "The session could not be refreshed:" << error.what();
    }
}

void AuthClient::onTick()
{
    if (!m_session || m_refresh || backingOff()) return;
    if (m_session->secondsLeft(sessionNow()) < m_timings.refreshMargin.count()) backgroundRefresh();
}

void AuthClient::backOff(std::exception_ptr cause)
{
    std::optional<std::chrono::seconds> retryAfter;
    try {
        std::rethrow_exception(cause);
    } catch (const AuthError &error) {
        retryAfter = error.retryAfter();
    } catch (...) {
    }
    const QList<std::chrono::milliseconds> &steps = m_timings.refreshBackoff;
    std::chrono::milliseconds wait = m_timings.refreshTick;
    if (retryAfter)
        wait = *retryAfter;
    else if (!steps.isEmpty())
        wait = steps.at(std::min<qsizetype>(m_failedRefreshes, steps.size() - 1));
    ++m_failedRefreshes;
    m_refreshFailure = cause;
    m_retryAt = now().addMicros(qint64(wait.count()) * 1000);
    qCInfo(lcAuth) << "The session is kept; its refresh is tried again in" << wait.count() << "ms";
    const quint64 generation = m_generation;
    m_clock.wakeAt(*m_retryAt, this, [this, generation] { retryRefresh(generation); });
}

void AuthClient::clearBackOff()
{
    m_failedRefreshes = 0;
    m_refreshFailure = nullptr;
    m_retryAt.reset();
}

bool AuthClient::backingOff() const
{
    return m_retryAt && now() < *m_retryAt;
}

void AuthClient::retryRefresh(quint64 generation)
{
    // A wake of an earlier failure, of another session, or one that a later failure moved on.
    if (generation != m_generation || !m_retryAt) return;
    if (backingOff()) {
        // Woken before its time (a timer may fire early): it waits for the rest, rather than
        // for the next tick.
        m_clock.wakeAt(*m_retryAt, this, [this, generation] { retryRefresh(generation); });
        return;
    }
    onTick();
}

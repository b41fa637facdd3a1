// The hosted authentication service: password sign-in, sign-up, sign-out, reset mail and
// PKCE code exchange, password change, the kept session and its refresh, and state events.
#pragma once

#include "supabase/client/auth_session.h"
#include "supabase/client/auth_user.h"
#include "supabase/client/sign_up_result.h"
#include "supabase/client/supabase_timings.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>

class Clock;
class HttpTransport;
class SessionStore;

class AuthClient : public QObject
{
    Q_OBJECT
public:
    enum class Event {
        InitialSession, // the kept session was looked at (restoreSession), with or without one
        SignedIn,
        SignedOut, // by signOut, or because the service refused to refresh the session
        TokenRefreshed,
        UserUpdated,
        PasswordRecovery, // a recovery link's code was exchanged: a session that may set a new
                          // password
    };
    Q_ENUM(Event)

    // Nothing is sent and nothing is read at construction.
    AuthClient(HttpTransport *transport, SessionStore *store, const Clock &clock,
        const SupabaseTimings &timings, QObject *parent = nullptr);
    ~AuthClient() override;

    const std::optional<AuthSession> &session() const { return m_session; }
    std::optional<AuthUser> currentUser() const;

    // Reads the kept session and raises InitialSession. A session close to expiry is then
    // refreshed as refreshSession does: only when the service refuses the session is it
    // removed, SignedOut raised and the refusal thrown; any other failure keeps it (an
    // offline or rate-limited start) and the refresh is tried again later.
    QCoro::Task<std::optional<AuthSession>> restoreSession();

    // Every call below throws AuthError: with isRetryable() for no reply or a 5xx reply.
    // None when the service's reply carries no session (nobody is signed in then).
    QCoro::Task<std::optional<AuthSession>> signInWithPassword(QString email, QString password);
    // Sends the metadata as the user's "data" with a PKCE challenge. A reply with a session
    // signs in (SignedIn); without one the user alone is returned.
    QCoro::Task<SignUpResult> signUp(QString email, QString password, QJsonObject metadata);
    // Always ends signed out on this device: the session is removed from memory and from the
    // store and SignedOut is raised before the service is told. Never fails: a refusal, a
    // server failure or no reply from the service leaves this device signed out all the same.
    QCoro::Task<> signOut();
    // Asks for the reset mail; the PKCE verifier is kept with the recovery mark.
    QCoro::Task<> resetPasswordForEmail(QString email);
    // Exchanges a link's code with the kept verifier. A recovery link raises
    // PasswordRecovery, any other SignedIn. Without a kept verifier nothing is sent.
    QCoro::Task<AuthSession> exchangeCodeForSession(QString authCode);
    // Sets a new password for the signed-in user (UserUpdated).
    QCoro::Task<AuthUser> updatePassword(QString password);
    // The signed-in user as the service holds it now.
    QCoro::Task<AuthUser> fetchUser();

    // Renews the tokens. Concurrent calls share one request. Only the service's refusal of
    // the session (AuthError::refusesSession) removes it and raises SignedOut. Any other
    // failure (a rate limit, a server failure or gateway page, no reply) keeps the session
    // and what is kept of it, and the refresh is tried again with back-off: at the next step
    // of SupabaseTimings::refreshBackoff, or after the reply's Retry-After.
    QCoro::Task<AuthSession> refreshSession();
    // The user's access token for a request, refreshed first when it has expired; empty
    // when nobody is signed in. While an expired session cannot be renewed for now (the last
    // refresh failed and its wait has not passed, or this refresh fails without refusing the
    // session) it throws AuthError::renewalPending, a retryable failure, without asking the
    // service again before its time.
    QCoro::Task<QString> accessTokenForRequest();
    // A token for sending a request again that the service refused because its token had
    // expired (the service's clock may run ahead of this device's): the session is refreshed
    // once, or the token of a refresh that came meanwhile is given. Fails as
    // accessTokenForRequest does; empty when nobody is signed in.
    QCoro::Task<QString> renewRejectedToken(QString rejected);
    // True when the last session ended because the service refused to renew it; false again
    // from the next session on and after signOut.
    bool sessionRefused() const { return m_sessionRefused; }

Q_SIGNALS:
    void authStateChanged(AuthClient::Event event);
    // The new access token after every sign-in, refresh and restore; empty after a sign-out.
    void accessTokenChanged(const QString &accessToken);
    // Internal: wakes the callers that share a running refresh.
    void refreshFinished();

private:
    struct RefreshRound
    {
        std::optional<AuthSession> result;
        std::exception_ptr error;
    };

    Instant now() const;
    // The session's time: the device's clock as it read when the session was taken on, moved
    // on by the steady clock since. The session is timed from its lifetime on this timeline,
    // so a device clock that is wrong, or is set during the run, neither ends it early nor
    // lets it run past its expiry.
    Instant sessionNow() const;
    QCoro::Task<QString> renewForRequest();
    void setSession(const AuthSession &session, Event event);
    void dropSession(bool announce);
    QCoro::Task<> keepSession();
    QCoro::Task<AuthSession> runRefresh();
    QCoro::Task<> backgroundRefresh();
    void onTick();
    // After a refresh that failed without refusing the session: the wait before the next try.
    void backOff(std::exception_ptr cause);
    void clearBackOff();
    bool backingOff() const;
    void retryRefresh(quint64 generation);
    QCoro::Task<QString> requireAccessToken();

    HttpTransport *m_transport;
    SessionStore *m_store;
    const Clock &m_clock;
    SupabaseTimings m_timings;
    std::optional<AuthSession> m_session;
    Instant m_sessionTakenAt; // the device's clock when the session was taken on
    qint64 m_sessionTakenSteady = 0; // the steady clock then
    // Counts sign-ins and sign-outs, so that a reply that arrives after the signed-in
    // user changed does not bring the old session back.
    quint64 m_generation = 0;
    std::shared_ptr<RefreshRound> m_refresh;
    QTimer m_ticker;
    // The back-off after failed refreshes: how many failed in a row, the failure of the last
    // one and when the next may be sent.
    int m_failedRefreshes = 0;
    std::exception_ptr m_refreshFailure;
    std::optional<Instant> m_retryAt;
    bool m_sessionRefused = false;
};

// A hosted client wired to a fresh stand-in, plus the reply shapes and error catching the
// hosted client tests share.
#pragma once

#include "support/early_waking_clock.h"
#include "support/hosted_stand_in.h"
#include "support/memory_session_store.h"
#include "support/run_task.h"

#include "clock.h"
#include "supabase/client/supabase_client.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

// A publishable key has this JWT shape; the stand-in only compares it.
inline const QString kStandInAnonKey = QStringLiteral(
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJyb2xlIjoiYW5vbiJ9.c3RhbmQtaW4tc2lnbmF0dXJl");

struct HostedFixture
{
    HostedStandIn standIn;
    // 2024-03-01 10:00:00 UTC, Unix 1709287200.
    EarlyWakingClock clock { Instant::fromUtc(2024, 3, 1, 10) };
    MemorySessionStore *store = nullptr;
    std::unique_ptr<SupabaseClient> client;

    explicit HostedFixture(SupabaseTimings timings = shortTimings())
    {
        auto owned = std::make_unique<MemorySessionStore>();
        store = owned.get();
        client = std::make_unique<SupabaseClient>(
            SupabaseConfig { standIn.url(), kStandInAnonKey }, std::move(owned), clock, timings);
        // A proxy from the environment must not divert loopback traffic.
        client->transport().networkAccess()->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    static SupabaseTimings shortTimings()
    {
        SupabaseTimings timings;
        timings.requestTimeout = std::chrono::milliseconds(2000);
        timings.refreshTick = std::chrono::milliseconds(3600 * 1000); // tests drive refreshes
        return timings;
    }

    qint64 nowSeconds() const { return clock.now().micros() / Instant::kMicrosPerSecond; }

    // Signs in through the stand-in with the given tokens, then forgets that request.
    void signIn(const QString &accessToken = QStringLiteral("user-access-1"),
        const QString &refreshToken = QStringLiteral("user-refresh-1"), qint64 lifetime = 3600)
    {
        StandInRoute &route = standIn.on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(200,
                sessionJson(
                    accessToken, refreshToken, nowSeconds() + lifetime, userJson(), lifetime)));
        route.withQuery(QStringLiteral("grant_type"), QStringLiteral("password")).times(1);
        runTask(client->auth().signInWithPassword(
            QStringLiteral("thandi@example.org"), QStringLiteral("correct horse")));
        standIn.clearLog();
    }

    // From now on the service renews the session whenever asked, as it does while the refresh
    // token is good: a read refused for an expired token is then sent again once.
    void renewWheneverAsked()
    {
        standIn.on("POST", QStringLiteral("/auth/v1/token"))
            .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"))
            .replyWith([this](const StandInRequest &) {
                const std::optional<AuthSession> &held = client->auth().session();
                return StandInReply::json(200,
                    sessionJson(QStringLiteral("renewed-access"), QStringLiteral("renewed-refresh"),
                        nowSeconds() + 3600, held ? held->user.raw : userJson()));
            });
    }

    static QJsonObject userJson(
        const QString &id = QStringLiteral("0b7d5a4e-3c2f-4e1a-9d8b-7f6e5d4c3b2a"),
        const QString &email = QStringLiteral("thandi@example.org"))
    {
        return QJsonObject {
            { QStringLiteral("id"), id },
            { QStringLiteral("aud"), QStringLiteral("authenticated") },
            { QStringLiteral("email"), email },
            { QStringLiteral("user_metadata"),
                QJsonObject { { QStringLiteral("tandrel_signup"),
                    QJsonObject { { QStringLiteral("role"), QStringLiteral("MENTEE") } } } } },
            { QStringLiteral("identities"),
                QJsonArray {
                    QJsonObject { { QStringLiteral("provider"), QStringLiteral("email") } } } },
            { QStringLiteral("created_at"), QStringLiteral("2024-02-28T08:15:00.123456Z") },
        };
    }

    // A session as the service gives it (its "expires_at" on the service's clock, which may
    // differ from the device's) or as the credential store keeps it.
    static QJsonObject sessionJson(const QString &accessToken, const QString &refreshToken,
        qint64 expiresAt, const QJsonObject &user = userJson(), qint64 expiresIn = 3600)
    {
        return QJsonObject {
            { QStringLiteral("access_token"), accessToken },
            { QStringLiteral("token_type"), QStringLiteral("bearer") },
            { QStringLiteral("expires_in"), expiresIn },
            { QStringLiteral("expires_at"), expiresAt },
            { QStringLiteral("refresh_token"), refreshToken },
            { QStringLiteral("user"), user },
        };
    }
};

// The error of type E a task failed with; none when it returned or failed otherwise.
template<typename E, typename T> std::optional<E> failureOf(QCoro::Task<T> task)
{
    const std::exception_ptr error = taskError(std::move(task));
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const E &expected) {
        return expected;
    } catch (...) {
        return std::nullopt;
    }
}

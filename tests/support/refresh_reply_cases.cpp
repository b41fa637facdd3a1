#include "support/refresh_reply_cases.h"

#include <QJsonObject>
#include <QTest>

namespace {

StandInReply serviceError(int status, const QString &code, const QString &message)
{
    return StandInReply::json(status,
        QJsonObject { { QStringLiteral("code"), code }, { QStringLiteral("msg"), message } });
}

} // namespace

void addRefreshReplyRows()
{
    using namespace std::chrono_literals;
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<bool>("ends");
    QTest::newRow("rate limit") << serviceError(429, QStringLiteral("over_request_rate_limit"),
        QStringLiteral("Request rate limit reached"))
                                << false;
    QTest::newRow("service unavailable")
        << StandInReply::html(503, "<html><body><h1>503 Service Unavailable</h1></body></html>")
        << false;
    // The answer is held for 2000 + 500 = 2500 ms, so the 2000 ms time-out passes first, although
    // the status is 200.
    QTest::newRow("time-out")
        << StandInReply::json(200, QJsonObject()).delayedBy(kRefreshCaseTimeout + 500ms) << false;
    QTest::newRow("no connection") << StandInReply::dropped() << false;
    QTest::newRow("gateway's page, 403")
        << StandInReply::html(403, "<html><body><h1>403 Forbidden</h1></body></html>") << false;
    QTest::newRow("refresh token already used")
        << serviceError(400, QStringLiteral("refresh_token_already_used"),
               QStringLiteral("Invalid Refresh Token: Already Used"))
        << true;
    QTest::newRow("refresh token not found")
        << serviceError(400, QStringLiteral("refresh_token_not_found"),
               QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"))
        << true;
    // The same 403 as the gateway's page above, but with a JSON body that names an error code: the
    // status alone can't tell the two outcomes apart.
    QTest::newRow("session not found, 403")
        << serviceError(403, QStringLiteral("session_not_found"),
               QStringLiteral("Session from session_id claim in JWT does not exist"))
        << true;
    QTest::newRow("bad token, 401")
        << serviceError(401, QStringLiteral("bad_jwt"), QStringLiteral("invalid JWT")) << true;
}

int refreshRequests(const HostedStandIn &standIn)
{
    int count = 0;
    // Path and grant type must both match: a token request with another grant type, such as a
    // password sign-in, is not counted.
    for (const StandInRequest &request : standIn.requests())
        if (request.path == QLatin1String("/auth/v1/token")
            && request.queryValue(QStringLiteral("grant_type")) == QLatin1String("refresh_token"))
            ++count;
    return count;
}

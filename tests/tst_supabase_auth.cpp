// The hosted authentication client on the wire: sign-in, sign-up, sign-out, reset mail and
// code exchange, password change, the kept session, refresh and the state events.
#include "support/hosted_fixture.h"
#include "support/refresh_reply_cases.h"

#include "failures.h"
#include "supabase/client/auth_error.h"
#include "supabase/client/pkce_codes.h"
#include "wait_all.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;
using Event = AuthClient::Event;
using Entry = SessionStore::Entry;

namespace {

// The default user that the fixture puts into its session and user replies must carry this id,
// because the sign-in and user-reading tests compare against it without passing a user of their
// own.
const QString kUserId = QStringLiteral("0b7d5a4e-3c2f-4e1a-9d8b-7f6e5d4c3b2a");
// Also one of the texts secretsStayOutOfLogsAndErrors searches for, so it must stay a phrase that
// no ordinary log line or error message would contain by chance.
const QString kPassword = QStringLiteral("correct horse");

// Everything the client announces, in order.
struct Announcements
{
    // Holds what was raised since construction. A test that signs in first and builds this
    // afterwards therefore starts with an empty list and can compare the whole of it.
    QList<Event> events;
    // A sign-out adds one empty string here. Tests compare with QStringList { QString() }, which
    // is one announcement of "no token", not the same as an empty list.
    QStringList tokens;

    // The lambdas capture this object while the connections belong to the client. It must
    // therefore not be copied or moved once built, and it must still exist whenever the client
    // raises a signal the test waits for.
    explicit Announcements(AuthClient &auth)
    {
        QObject::connect(&auth, &AuthClient::authStateChanged, &auth,
            [this](Event event) { events.append(event); });
        QObject::connect(&auth, &AuthClient::accessTokenChanged, &auth,
            [this](const QString &token) { tokens.append(token); });
    }
};

// Builds the shape with a textual code and a message, the one the "current shape" row below spells
// out. The older and OAuth shapes are written by hand in that table.
QJsonObject authError(const QString &code, const QString &message)
{
    return QJsonObject { { QStringLiteral("code"), code }, { QStringLiteral("message"), message } };
}

// A missing entry and bytes that do not parse both come back as an empty object, so reading a
// field then gives an empty string. Tests that must tell "removed" from "unreadable" ask the
// store's has() instead.
QJsonObject keptRecord(const std::map<Entry, QByteArray> &entries, Entry entry)
{
    const auto found = entries.find(entry);
    if (found == entries.end()) return {};
    return QJsonDocument::fromJson(found->second).object();
}

// The expiry is fixed when the route is set, as one hour from the fixture's clock at that moment.
// Tests move the clock first and route afterwards; the other way round, an advance of 3511 seconds
// would leave the renewed session only 89 seconds, and it would be due again at once. The query
// condition keeps this reply from answering a password or code grant on the same path.
void routeRefresh(HostedFixture &hosted, const QString &accessToken, const QString &refreshToken,
    std::chrono::milliseconds delay = 0ms)
{
    hosted.standIn
        .on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(200,
                HostedFixture::sessionJson(accessToken, refreshToken, hosted.nowSeconds() + 3600))
                .delayedBy(delay))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
}

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with the one of the same name plus
// _data, which fills its table. A test that talks to the client builds its own HostedFixture, so
// routes, clock, store and session do not carry over between tests or between rows.
class SupabaseAuthTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passwordSignInSendsTheGrantAndKeepsTheSession();
    void errorShapesGiveCodeMessageAndRetryability_data();
    void errorShapesGiveCodeMessageAndRetryability();
    void noReplyIsARetryableError_data();
    void noReplyIsARetryableError();
    void signUpReplyShapes_data();
    void signUpReplyShapes();
    void signOutSendsLocalScopeAndAlwaysSignsOutHere_data();
    void signOutSendsLocalScopeAndAlwaysSignsOutHere();
    void signOutWithoutSessionSendsNothing();
    void resetMailKeepsAVerifierMarkedAsRecovery();
    void exchangingARecoveryCodeRaisesPasswordRecovery();
    void exchangingASignUpCodeRaisesSignedIn();
    void exchangeWithoutKeptVerifierSendsNothing();
    void refusedExchangeLeavesNobodySignedIn();
    void passwordChangeIsSentWithTheUserToken();
    void passwordChangeWithoutSessionSendsNothing();
    void currentUserIsReadWithTheUserToken();
    void keptSessionIsRestoredAtStart_data();
    void keptSessionIsRestoredAtStart();
    void expiredTokenIsRefreshedBeforeTheRequest();
    void concurrentRefreshesShareOneRequest();
    void refusedRefreshSignsOutAndFailsTheRequest();
    void unreachableRefreshKeepsTheSession_data();
    void unreachableRefreshKeepsTheSession();
    void tickerRefreshesShortlyBeforeExpiry();
    // This table is shared with onlyARefusalEndsTheKeptSessionAtStart_data, so one list of replies
    // is judged both in a running client and at start. Its rows must supply the columns "reply"
    // and "ends", which both tests fetch.
    void onlyARefusalOfTheRefreshEndsTheSession_data() { addRefreshReplyRows(); }
    void onlyARefusalOfTheRefreshEndsTheSession();
    void onlyARefusalEndsTheKeptSessionAtStart_data() { addRefreshReplyRows(); }
    void onlyARefusalEndsTheKeptSessionAtStart();
    void failedRefreshIsTriedAgainWithBackOff_data();
    void failedRefreshIsTriedAgainWithBackOff();
    void aBackOffWaitIsKeptWhenItsTimerWakesEarly_data();
    void aBackOffWaitIsKeptWhenItsTimerWakesEarly();
    void aWrongDeviceClockNeitherStormsNorOutlivesTheSession_data();
    void aWrongDeviceClockNeitherStormsNorOutlivesTheSession();
    void aReadRefusedForAnExpiredTokenIsRenewedOnceAndSentAgain_data();
    void aReadRefusedForAnExpiredTokenIsRenewedOnceAndSentAgain();
    void refreshAnsweredAfterSignOutDoesNotBringTheSessionBack();
    void failingStoreDoesNotFailTheSignIn();
    void secretsStayOutOfLogsAndErrors();
    void pkceChallengeIsS256OfTheVerifier();
    void lifetimeGivesAnExpiryThatIsKeptExactly_data();
    void lifetimeGivesAnExpiryThatIsKeptExactly();
};

void SupabaseAuthTest::passwordSignInSendsTheGrantAndKeepsTheSession()
{
    HostedFixture hosted;
    // Listening starts before the sign-in here, because SignedIn and the first token are part of
    // what is checked.
    Announcements heard(hosted.client->auth());
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"),
        StandInReply::json(200,
            HostedFixture::sessionJson(QStringLiteral("user-access-1"),
                QStringLiteral("user-refresh-1"), hosted.nowSeconds() + 3600)));

    const std::optional<AuthSession> session = runTask(
        hosted.client->auth().signInWithPassword(QStringLiteral("thandi@example.org"), kPassword));

    QVERIFY(session);
    QCOMPARE(session->accessToken, QStringLiteral("user-access-1"));
    QCOMPARE(session->refreshToken, QStringLiteral("user-refresh-1"));
    // The expected expiry is worked out again after the round trip. It equals the one put into the
    // reply only because the fixture's clock stands still until a test moves it.
    QCOMPARE(session->expiresAt, hosted.nowSeconds() + 3600);
    QCOMPARE(session->user.id, kUserId);
    QCOMPARE(session->user.email, std::optional<QString>(QStringLiteral("thandi@example.org")));
    QCOMPARE(session->user.createdAt,
        std::optional<Instant>(Instant::fromUtc(2024, 2, 28, 8, 15, 0, 123456)));
    QVERIFY(session->user.userMetadata.contains(QStringLiteral("tandrel_signup")));
    QCOMPARE(hosted.client->auth().currentUser()->id, kUserId);

    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/auth/v1/token"));
    // The whole query is compared, not just the grant, so an added parameter fails the test.
    QCOMPARE(request.query,
        (QList<std::pair<QString, QString>> {
            { QStringLiteral("grant_type"), QStringLiteral("password") } }));
    // The anonymous key appears twice: as apikey, and as the bearer token because no user token
    // exists yet. Later tests show the bearer changing to the user's token once somebody is signed
    // in.
    QCOMPARE(request.header("apikey"), kStandInAnonKey.toUtf8());
    QCOMPARE(request.header("authorization"), "Bearer " + kStandInAnonKey.toUtf8());
    QCOMPARE(request.header("x-supabase-api-version"), QByteArray("2024-01-01"));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    QCOMPARE(request.jsonObject(),
        (QJsonObject { { QStringLiteral("email"), QStringLiteral("thandi@example.org") },
            { QStringLiteral("password"), kPassword } }));

    QCOMPARE(heard.events, QList<Event> { Event::SignedIn });
    QCOMPARE(heard.tokens, QStringList { QStringLiteral("user-access-1") });
    // The kept record uses the field names of the service's own session reply. That is what lets
    // keptSessionIsRestoredAtStart seed the store straight from sessionJson.
    const QJsonObject kept = keptRecord(hosted.store->entries, Entry::Session);
    QCOMPARE(
        kept.value(QStringLiteral("access_token")).toString(), QStringLiteral("user-access-1"));
    QCOMPARE(
        kept.value(QStringLiteral("refresh_token")).toString(), QStringLiteral("user-refresh-1"));
    QCOMPARE(kept.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString(),
        kUserId);
}

// The rows fix where code and message come from. A textual "code" is used first, a numeric one
// gives way to "error_code", and an OAuth reply has no code at all. A body that is not JSON gives
// the HTTP status as code and an empty message. Retryability follows the status in these rows: 500
// and 503 are worth another try, 400, 403, 422 and 429 are not.
void SupabaseAuthTest::errorShapesGiveCodeMessageAndRetryability_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code"); // empty for none
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("retryable");
    const QByteArray json = "application/json";
    QTest::newRow("current shape")
        << 400 << json
        << QByteArray(R"({"code":"invalid_credentials","message":"Invalid login credentials"})")
        << QStringLiteral("invalid_credentials") << QStringLiteral("Invalid login credentials")
        << false;
    // Here "code" is the number 400, which only repeats the HTTP status, so the code must come
    // from "error_code" and the text from "msg".
    QTest::newRow("older shape")
        << 400 << json
        << QByteArray(
               R"({"code":400,"error_code":"email_not_confirmed","msg":"Email not confirmed"})")
        << QStringLiteral("email_not_confirmed") << QStringLiteral("Email not confirmed") << false;
    // "error" holds invalid_grant, but it is not reported as the code. The description becomes the
    // message and the code stays empty.
    QTest::newRow("oauth shape")
        << 400 << json
        << QByteArray(
               R"({"error":"invalid_grant","error_description":"Invalid Refresh Token: Already Used"})")
        << QString() << QStringLiteral("Invalid Refresh Token: Already Used") << false;
    // Without a description the "error" text is all there is, so it moves up to be the message; it
    // still does not become the code.
    QTest::newRow("error text only") << 400 << json << QByteArray(R"({"error":"invalid_request"})")
                                     << QString() << QStringLiteral("invalid_request") << false;
    // The extra "weak_password" object must neither disturb the parsing nor find its way into the
    // message.
    QTest::newRow("weak password")
        << 422 << json
        << QByteArray(
               R"({"code":"weak_password","message":"Password should be at least 8 characters.","weak_password":{"reasons":["length"]}})")
        << QStringLiteral("weak_password")
        << QStringLiteral("Password should be at least 8 characters.") << false;
    // A rate limit on a sign-in is reported as not retryable. The same status on a refresh reaches
    // the caller as retryable and keeps the session, as the "rate limit" row of
    // aReadRefusedForAnExpiredTokenIsRenewedOnceAndSentAgain shows.
    QTest::newRow("rate limit")
        << 429 << json
        << QByteArray(
               R"({"code":"over_request_rate_limit","message":"Request rate limit reached"})")
        << QStringLiteral("over_request_rate_limit") << QStringLiteral("Request rate limit reached")
        << false;
    QTest::newRow("server failure")
        << 500 << json
        << QByteArray(R"({"code":"unexpected_failure","message":"Database error querying schema"})")
        << QStringLiteral("unexpected_failure") << QStringLiteral("Database error querying schema")
        << true;
    // A body that is not the service's error never becomes the message.
    QTest::newRow("gateway page") << 503 << QByteArray("text/html")
                                  << QByteArray("<html><body>503 Service Unavailable</body></html>")
                                  << QStringLiteral("503") << QString() << true;
    // The same kind of page as the row above but with status 403, so the pair shows that the
    // status and not the page decides whether a retry makes sense.
    QTest::newRow("refusal page") << 403 << QByteArray("text/html")
                                  << QByteArray("<html>Forbidden</html>") << QStringLiteral("403")
                                  << QString() << false;
    // "Bad Request" is readable text, yet it must not be passed on as the message, since it did
    // not come in one of the service's error shapes.
    QTest::newRow("plain text") << 400 << QByteArray("text/plain") << QByteArray("Bad Request")
                                << QStringLiteral("400") << QString() << false;
}

void SupabaseAuthTest::errorShapesGiveCodeMessageAndRetryability()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(bool, retryable);
    HostedFixture hosted;
    Announcements heard(hosted.client->auth());
    hosted.standIn.on(
        "POST", QStringLiteral("/auth/v1/token"), StandInReply::raw(status, contentType, body));

    const auto error = failureOf<AuthError>(
        hosted.client->auth().signInWithPassword(QStringLiteral("thandi@example.org"), kPassword));

    QVERIFY(error);
    QCOMPARE(error->status(), status);
    QCOMPARE(error->code(), code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    QCOMPARE(error->message(), message);
    QCOMPARE(error->isRetryable(), retryable);
    // A failed sign-in must leave no trace: no session is held and no event is raised, not even
    // SignedOut.
    QVERIFY(!hosted.client->auth().session());
    QVERIFY(heard.events.isEmpty());
    // One request also in the retryable rows: the client reports that another try makes sense but
    // does not repeat a sign-in by itself.
    QCOMPARE(hosted.standIn.requests().size(), 1);
}

// Three ways to get no HTTP reply: the connection is not accepted, it is accepted and then closed
// without an answer, or the answer comes after the client has given up.
void SupabaseAuthTest::noReplyIsARetryableError_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("refused") << "refused";
    QTest::newRow("dropped") << "dropped";
    QTest::newRow("too slow") << "slow";
}

void SupabaseAuthTest::noReplyIsARetryableError()
{
    QFETCH(QString, fault);
    SupabaseTimings timings = HostedFixture::shortTimings();
    // The limit must be well under the 1000 ms delay of the "slow" reply so that this row ends by
    // timeout. It has to be set before the fixture is built, because the timings go in through the
    // constructor.
    timings.requestTimeout = 150ms;
    HostedFixture hosted(timings);
    // A complete, valid session, so in the "slow" row nothing but its lateness can make the
    // sign-in fail.
    const StandInReply session = StandInReply::json(200,
        HostedFixture::sessionJson(
            QStringLiteral("a"), QStringLiteral("r"), hosted.nowSeconds() + 3600));
    if (fault == QLatin1String("refused")) hosted.standIn.refuseConnections();
    if (fault == QLatin1String("dropped"))
        hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"), StandInReply::dropped());
    if (fault == QLatin1String("slow"))
        hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"), session.delayedBy(1000ms));

    const auto error = failureOf<AuthError>(
        hosted.client->auth().signInWithPassword(QStringLiteral("thandi@example.org"), kPassword));

    QVERIFY(error);
    // Status 0 means that no HTTP status was received. It separates these failures from a 500 or
    // 503, which are retryable too but carry the service's status.
    QCOMPARE(error->status(), 0);
    QVERIFY(error->isRetryable());
    QCOMPARE(error->code(), std::nullopt);
    // The time limit has a wording of its own; a refused and a dropped connection share the other
    // one.
    QCOMPARE(error->message(),
        fault == QLatin1String("slow")
            ? QStringLiteral("The sign-in service did not answer in time.")
            : QStringLiteral("The sign-in service could not be reached."));
    QVERIFY(!hosted.client->auth().session());
}

// The service answers a sign-up in three forms: a session when no confirmation is needed, a bare
// user when a mail has to be confirmed, and a bare user with an empty identities list when the
// address is already taken. The last two both arrive as 200 and differ only in that list.
void SupabaseAuthTest::signUpReplyShapes_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("alreadyRegistered");
    QTest::newRow("confirmed at once") << "session" << true << false;
    QTest::newRow("address to confirm") << "user" << false << false;
    QTest::newRow("address already registered") << "known" << false << true;
}

void SupabaseAuthTest::signUpReplyShapes()
{
    QFETCH(QString, shape);
    QFETCH(bool, signedIn);
    QFETCH(bool, alreadyRegistered);
    HostedFixture hosted;
    Announcements heard(hosted.client->auth());
    // The ë makes the address and the name below non-ASCII, so the test also covers their encoding
    // in the request body.
    QJsonObject user = HostedFixture::userJson(kUserId, QStringLiteral("zoë@example.org"));
    // insert replaces the identities the default user carries (currentUserIsReadWithTheUserToken
    // counts one). The empty list is the only sign of a registered address; the reply is otherwise
    // the same as in the "user" shape.
    if (shape == QLatin1String("known")) user.insert(QStringLiteral("identities"), QJsonArray());
    const QJsonObject reply = shape == QLatin1String("session")
        ? HostedFixture::sessionJson(QStringLiteral("new-access"), QStringLiteral("new-refresh"),
            hosted.nowSeconds() + 3600, user)
        : user;
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/signup"), StandInReply::json(200, reply));
    // The client must send this nested object unchanged under "data", including the array inside
    // it; it is compared as a whole further down.
    const QJsonObject metadata { { QStringLiteral("tandrel_signup"),
        QJsonObject { { QStringLiteral("role"), QStringLiteral("MENTOR") },
            { QStringLiteral("name"), QStringLiteral("Zoë Nkosi") },
            { QStringLiteral("domain_ids"), QJsonArray { QStringLiteral("d1") } } } } };

    const SignUpResult result = runTask(
        hosted.client->auth().signUp(QStringLiteral("zoë@example.org"), kPassword, metadata));

    QCOMPARE(result.user.id, kUserId);
    QCOMPARE(result.session.has_value(), signedIn);
    QCOMPARE(result.isAlreadyRegistered(), alreadyRegistered);
    QCOMPARE(hosted.client->auth().session().has_value(), signedIn);
    // A sign-up that still waits for confirmation raises nothing, because nobody is signed in yet.
    QCOMPARE(heard.events, signedIn ? QList<Event> { Event::SignedIn } : QList<Event> {});
    QCOMPARE(hosted.store->has(Entry::Session), signedIn);

    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.path, QStringLiteral("/auth/v1/signup"));
    QVERIFY(request.rawQuery.isEmpty());
    QCOMPARE(request.header("authorization"), "Bearer " + kStandInAnonKey.toUtf8());
    const QJsonObject body = request.jsonObject();
    QCOMPARE(body.value(QStringLiteral("email")).toString(), QStringLiteral("zoë@example.org"));
    QCOMPARE(body.value(QStringLiteral("password")).toString(), kPassword);
    QCOMPARE(body.value(QStringLiteral("data")).toObject(), metadata);
    QCOMPARE(
        body.value(QStringLiteral("code_challenge_method")).toString(), QStringLiteral("s256"));
    // The five fields are email, password, data, code_challenge and code_challenge_method. The
    // count catches an addition that the single comparisons would not notice.
    QCOMPARE(body.size(), 5);
    if (!signedIn) {
        // The verifier waits for the confirmation link, not marked as a recovery.
        const QJsonObject verifier = keptRecord(hosted.store->entries, Entry::PkceVerifier);
        // The default of true makes a missing or non-boolean field fail the check, so the record
        // has to say false explicitly.
        QCOMPARE(verifier.value(QStringLiteral("recovery")).toBool(true), false);
        // The challenge is worked out again from the kept verifier. If the two did not belong
        // together, the later code exchange could not succeed.
        QCOMPARE(body.value(QStringLiteral("code_challenge")).toString(),
            PkceCodes::challengeOf(verifier.value(QStringLiteral("verifier")).toString()));
    } else {
        // With a session in the reply there is no link to wait for, so no verifier may stay behind
        // for a later exchange to pick up.
        QVERIFY(!hosted.store->has(Entry::PkceVerifier));
    }
}

// Mind the two uses of one word: the row named "refused" is a 422 answer, while the value
// "refused" in the last row means that no connection is accepted.
void SupabaseAuthTest::signOutSendsLocalScopeAndAlwaysSignsOutHere_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("signed out") << "204";
    QTest::newRow("token no longer valid") << "401";
    QTest::newRow("forbidden") << "403";
    QTest::newRow("session already gone") << "404";
    QTest::newRow("refused") << "422";
    QTest::newRow("server failure") << "500";
    QTest::newRow("gateway down") << "503";
    QTest::newRow("unreachable") << "refused";
}

// Whatever the service answers, the device is signed out and the caller hears no failure.
void SupabaseAuthTest::signOutSendsLocalScopeAndAlwaysSignsOutHere()
{
    QFETCH(QString, answer);
    HostedFixture hosted;
    // Signed in before the listener exists, so that the single SignedOut below is the complete
    // list.
    hosted.signIn(QStringLiteral("user-access-1"));
    Announcements heard(hosted.client->auth());
    if (answer == QLatin1String("refused"))
        hosted.standIn.refuseConnections();
    else if (answer == QLatin1String("204"))
        hosted.standIn.on("POST", QStringLiteral("/auth/v1/logout"), StandInReply::empty(204));
    else
        hosted.standIn.on("POST", QStringLiteral("/auth/v1/logout"),
            StandInReply::json(answer.toInt(),
                authError(QStringLiteral("session_not_found"),
                    QStringLiteral("Session from session_id claim in JWT does not exist"))));

    const std::exception_ptr error = taskError(hosted.client->auth().signOut());

    QVERIFY(!error);
    QVERIFY(!hosted.client->auth().session());
    QVERIFY(!hosted.store->has(Entry::Session));
    QCOMPARE(heard.events, QList<Event> { Event::SignedOut });
    // The token is announced exactly once, as empty. Whoever copies the access token elsewhere
    // learns from this that it must be dropped.
    QCOMPARE(heard.tokens, QStringList { QString() });
    if (answer != QLatin1String("refused")) {
        // The fixture's signIn leaves no request in the log, so the logout is the only one
        // counted.
        QCOMPARE(hosted.standIn.requests().size(), 1);
        const StandInRequest &request = hosted.standIn.requests().first();
        QCOMPARE(request.path, QStringLiteral("/auth/v1/logout"));
        // The "local" scope ends only this device's session at the service; the user's sessions on
        // other devices stay.
        QCOMPARE(request.queryValue(QStringLiteral("scope")), QStringLiteral("local"));
        // The logout needs the user's own token to name the session, so the request has to be put
        // together before the client forgets that token.
        QCOMPARE(request.header("authorization"), QByteArray("Bearer user-access-1"));
        QCOMPARE(request.header("x-supabase-api-version"), QByteArray("2024-01-01"));
    }
    // Requests after the sign-out go out anonymously.
    hosted.standIn.clearLog();
    if (answer != QLatin1String("refused")) {
        hosted.standIn.on(
            "GET", QStringLiteral("/rest/v1/domains"), StandInReply::json(200, QJsonArray()));
        runTask(hosted.client->rest().from(QStringLiteral("domains")).rows());
        QCOMPARE(hosted.standIn.requests().first().header("authorization"),
            "Bearer " + kStandInAnonKey.toUtf8());
    }
}

// Signing out with nobody signed in is allowed and silent: no request, no SignedOut event, and no
// exception, which runTask would pass on.
void SupabaseAuthTest::signOutWithoutSessionSendsNothing()
{
    HostedFixture hosted;
    Announcements heard(hosted.client->auth());
    runTask(hosted.client->auth().signOut());
    QCOMPARE(hosted.standIn.requests().size(), 0);
    QVERIFY(heard.events.isEmpty());
}

void SupabaseAuthTest::resetMailKeepsAVerifierMarkedAsRecovery()
{
    HostedFixture hosted;
    hosted.standIn.on(
        "POST", QStringLiteral("/auth/v1/recover"), StandInReply::json(200, QJsonObject()));

    // The plus sign is an ordinary character in JSON but would be read as a space in form
    // encoding; the comparison below shows that the address arrives whole.
    runTask(
        hosted.client->auth().resetPasswordForEmail(QStringLiteral("thandi+mentor@example.org")));

    const StandInRequest &request = hosted.standIn.requests().first();
    QVERIFY(request.rawQuery.isEmpty()); // no redirect address
    QCOMPARE(request.header("authorization"), "Bearer " + kStandInAnonKey.toUtf8());
    const QJsonObject body = request.jsonObject();
    QCOMPARE(body.value(QStringLiteral("email")).toString(),
        QStringLiteral("thandi+mentor@example.org"));
    QCOMPARE(
        body.value(QStringLiteral("code_challenge_method")).toString(), QStringLiteral("s256"));
    // Email, challenge and challenge method, and nothing else.
    QCOMPARE(body.size(), 3);
    const QJsonObject verifier = keptRecord(hosted.store->entries, Entry::PkceVerifier);
    // This mark is what exchangeCodeForSession later turns into PasswordRecovery instead of
    // SignedIn. The code in the link itself does not say what it was issued for.
    QCOMPARE(verifier.value(QStringLiteral("recovery")).toBool(), true);
    QCOMPARE(body.value(QStringLiteral("code_challenge")).toString(),
        PkceCodes::challengeOf(verifier.value(QStringLiteral("verifier")).toString()));
    // Asking for the mail does not sign anybody in; that happens when the code from the link is
    // exchanged.
    QVERIFY(!hosted.client->auth().session());
}

// Runs the reset from the mail to the session. The reset request leaves a marked verifier in the
// store, and the exchange reads it back, sends it with the code, removes it and announces a
// recovery.
void SupabaseAuthTest::exchangingARecoveryCodeRaisesPasswordRecovery()
{
    HostedFixture hosted;
    hosted.standIn.on(
        "POST", QStringLiteral("/auth/v1/recover"), StandInReply::json(200, QJsonObject()));
    // Limited to the pkce grant, so an exchange sent with any other grant would not get this
    // session.
    hosted.standIn
        .on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(200,
                HostedFixture::sessionJson(QStringLiteral("recovery-access"),
                    QStringLiteral("recovery-refresh"), hosted.nowSeconds() + 3600)))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("pkce"));
    runTask(hosted.client->auth().resetPasswordForEmail(QStringLiteral("thandi@example.org")));
    // Has to be read before the exchange, which removes the entry.
    const QString verifier = keptRecord(hosted.store->entries, Entry::PkceVerifier)
                                 .value(QStringLiteral("verifier"))
                                 .toString();
    Announcements heard(hosted.client->auth());

    const AuthSession session
        = runTask(hosted.client->auth().exchangeCodeForSession(QStringLiteral("4e1c7b2a-code")));

    QCOMPARE(session.accessToken, QStringLiteral("recovery-access"));
    // One event, not a SignedIn followed by a PasswordRecovery: a listener that opens the main
    // view on SignedIn must not be set off by a recovery link.
    QCOMPARE(heard.events, QList<Event> { Event::PasswordRecovery });
    // Index 0 is the request for the mail, index 1 the exchange.
    const StandInRequest &request = hosted.standIn.requests().at(1);
    QCOMPARE(request.queryValue(QStringLiteral("grant_type")), QStringLiteral("pkce"));
    QCOMPARE(request.header("authorization"), "Bearer " + kStandInAnonKey.toUtf8());
    QCOMPARE(request.jsonObject(),
        (QJsonObject { { QStringLiteral("auth_code"), QStringLiteral("4e1c7b2a-code") },
            { QStringLiteral("code_verifier"), verifier } }));
    // A link is good once: its verifier is gone.
    QVERIFY(!hosted.store->has(Entry::PkceVerifier));
    QVERIFY(hosted.store->has(Entry::Session));
}

// The counterpart of the recovery test: the same exchange, but the verifier was kept by a sign-up
// and is not marked, so the event is SignedIn.
void SupabaseAuthTest::exchangingASignUpCodeRaisesSignedIn()
{
    HostedFixture hosted;
    // A bare user, meaning the address has yet to be confirmed. A session here would leave no
    // verifier behind, and the exchange below would fail before sending anything.
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/signup"),
        StandInReply::json(200, HostedFixture::userJson()));
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"),
        StandInReply::json(200,
            HostedFixture::sessionJson(
                QStringLiteral("a"), QStringLiteral("r"), hosted.nowSeconds() + 3600)));
    runTask(hosted.client->auth().signUp(
        QStringLiteral("thandi@example.org"), kPassword, QJsonObject()));
    Announcements heard(hosted.client->auth());

    runTask(hosted.client->auth().exchangeCodeForSession(QStringLiteral("code")));

    QCOMPARE(heard.events, QList<Event> { Event::SignedIn });
}

// The verifier is made and kept on the device that asked for the link. Without it the service
// could not accept the code, so the client fails with a code and message of its own and sends
// nothing.
void SupabaseAuthTest::exchangeWithoutKeptVerifierSendsNothing()
{
    HostedFixture hosted;
    const auto error = failureOf<AuthError>(
        hosted.client->auth().exchangeCodeForSession(QStringLiteral("code")));
    QVERIFY(error);
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("pkce_verifier_missing")));
    QCOMPARE(error->message(), QStringLiteral("This link has expired. Ask for a new one."));
    // Trying again cannot bring the verifier back, so the caller has to offer a new link instead.
    QVERIFY(!error->isRetryable());
    QCOMPARE(hosted.standIn.requests().size(), 0);
}

void SupabaseAuthTest::refusedExchangeLeavesNobodySignedIn()
{
    HostedFixture hosted;
    // Put into the store directly, after the client was built, so the client has to look in the
    // store at the time of the exchange. The literal also shows the form of the record: the
    // verifier and the recovery mark.
    hosted.store->entries[Entry::PkceVerifier] = R"({"verifier":"kept-verifier","recovery":true})";
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"),
        StandInReply::json(403,
            authError(QStringLiteral("flow_state_expired"),
                QStringLiteral("PKCE flow state has expired"))));
    Announcements heard(hosted.client->auth());

    const auto error = failureOf<AuthError>(
        hosted.client->auth().exchangeCodeForSession(QStringLiteral("code")));

    QVERIFY(error);
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("flow_state_expired")));
    QVERIFY(!hosted.client->auth().session());
    // The record is marked as a recovery, yet PasswordRecovery may be raised only once a session
    // has been obtained.
    QVERIFY(heard.events.isEmpty());
    // Shows that the verifier sent was the one put into the store above, not a newly made one.
    QCOMPARE(hosted.standIn.requests()
                 .first()
                 .jsonObject()
                 .value(QStringLiteral("code_verifier"))
                 .toString(),
        QStringLiteral("kept-verifier"));
}

void SupabaseAuthTest::passwordChangeIsSentWithTheUserToken()
{
    HostedFixture hosted;
    hosted.signIn(QStringLiteral("user-access-1"));
    Announcements heard(hosted.client->auth());
    // The reply differs from the signed-in user in its address. Only a client that takes over the
    // user from the reply can pass the checks below.
    QJsonObject updated = HostedFixture::userJson();
    updated.insert(QStringLiteral("email"), QStringLiteral("new@example.org"));
    hosted.standIn.on("PUT", QStringLiteral("/auth/v1/user"), StandInReply::json(200, updated));

    // Quotes, spaces and a plus sign check that the password is escaped properly and arrives
    // character for character.
    const AuthUser user
        = runTask(hosted.client->auth().updatePassword(QStringLiteral("n3w \"pass\" + more")));

    QCOMPARE(user.email, std::optional<QString>(QStringLiteral("new@example.org")));
    QCOMPARE(hosted.client->auth().currentUser()->email,
        std::optional<QString>(QStringLiteral("new@example.org")));
    QCOMPARE(heard.events, QList<Event> { Event::UserUpdated });
    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.method, QByteArray("PUT"));
    QCOMPARE(request.header("authorization"), QByteArray("Bearer user-access-1"));
    QCOMPARE(request.header("x-supabase-api-version"), QByteArray("2024-01-01"));
    QCOMPARE(request.jsonObject(),
        (QJsonObject { { QStringLiteral("password"), QStringLiteral("n3w \"pass\" + more") } }));
    // The kept record has to follow as well, otherwise the next start would bring back the former
    // user data.
    QCOMPARE(keptRecord(hosted.store->entries, Entry::Session)
                 .value(QStringLiteral("user"))
                 .toObject()
                 .value(QStringLiteral("email"))
                 .toString(),
        QStringLiteral("new@example.org"));
}

// The client itself raises session_not_found here; it does not send the change with the anonymous
// key and wait for the service to refuse it.
void SupabaseAuthTest::passwordChangeWithoutSessionSendsNothing()
{
    HostedFixture hosted;
    const auto error
        = failureOf<AuthError>(hosted.client->auth().updatePassword(QStringLiteral("long enough")));
    QVERIFY(error);
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("session_not_found")));
    QVERIFY(!error->isRetryable());
    QCOMPARE(hosted.standIn.requests().size(), 0);
}

void SupabaseAuthTest::currentUserIsReadWithTheUserToken()
{
    HostedFixture hosted;
    hosted.signIn(QStringLiteral("user-access-1"));
    hosted.standIn.on(
        "GET", QStringLiteral("/auth/v1/user"), StandInReply::json(200, HostedFixture::userJson()));

    const AuthUser user = runTask(hosted.client->auth().fetchUser());

    QCOMPARE(user.id, kUserId);
    // The one identity of the default user. An empty list in this place is what marks an address
    // as already registered in signUpReplyShapes.
    QCOMPARE(user.identities->size(), 1);
    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.header("authorization"), QByteArray("Bearer user-access-1"));
    // A GET has no body, so it must not announce a type for one.
    QVERIFY(!request.hasHeader("content-type"));
}

// InitialSession comes first in each row, whatever was kept, so listeners can wait for it to learn
// that the start is settled. A refresh, where one is needed, adds its own event afterwards.
// Restoring throws only when the service refuses the kept refresh token.
void SupabaseAuthTest::keptSessionIsRestoredAtStart_data()
{
    QTest::addColumn<QString>("kept"); // none, fresh, unreadable, close, expired, far, huge
    QTest::addColumn<QString>("refresh"); // none, ok, refused, unreachable
    QTest::addColumn<QString>("token"); // the session's access token afterwards, empty for none
    QTest::addColumn<QList<Event>>("events");
    QTest::addColumn<bool>("fails");
    QTest::newRow("nothing kept") << "none"
                                  << "none" << QString() << QList<Event> { Event::InitialSession }
                                  << false;
    QTest::newRow("fresh session") << "fresh"
                                   << "none" << QStringLiteral("kept-access")
                                   << QList<Event> { Event::InitialSession } << false;
    QTest::newRow("unreadable record")
        << "unreadable"
        << "none" << QString() << QList<Event> { Event::InitialSession } << false;
    // With 60 seconds left the token is still valid but inside the 90-second margin, so it is
    // renewed during the restore and the renewed one is returned.
    QTest::newRow("close to expiry")
        << "close"
        << "ok" << QStringLiteral("renewed-access")
        << QList<Event> { Event::InitialSession, Event::TokenRefreshed } << false;
    // The one failing row: the session is announced, then ended by the refusal, and the caller
    // gets the error as well.
    QTest::newRow("expired and refused")
        << "expired"
        << "refused" << QString() << QList<Event> { Event::InitialSession, Event::SignedOut }
        << true;
    // Being offline says nothing about the session, so the expired one stays held and kept, and a
    // later refresh can still rescue it.
    QTest::newRow("expired while offline") << "expired"
                                           << "unreachable" << QStringLiteral("kept-access")
                                           << QList<Event> { Event::InitialSession } << false;
    // An expiry past any real time is read as expired, not as valid for ever.
    QTest::newRow("expiry in the year 635000")
        << "far"
        << "ok" << QStringLiteral("renewed-access")
        << QList<Event> { Event::InitialSession, Event::TokenRefreshed } << false;
    QTest::newRow("expiry at the end of the number range")
        << "huge"
        << "ok" << QStringLiteral("renewed-access")
        << QList<Event> { Event::InitialSession, Event::TokenRefreshed } << false;
}

void SupabaseAuthTest::keptSessionIsRestoredAtStart()
{
    QFETCH(QString, kept);
    QFETCH(QString, refresh);
    QFETCH(QString, token);
    QFETCH(QList<Event>, events);
    QFETCH(bool, fails);
    HostedFixture hosted;
    // "fresh" gives 3600 and "close" gives 60. The remaining -10 matters for "expired" alone; the
    // other values either write no readable record or replace the expiry below.
    const qint64 lifetime = kept == QLatin1String("fresh") ? 3600
        : kept == QLatin1String("close")                   ? 60
                                                           : -10;
    // The largest qint64 is about 9.22e18. The "far" value still fits when turned into
    // milliseconds (2e16) but not into microseconds (2e19), and "huge" overflows with either, so
    // an unchecked conversion could wrap round to some plausible time.
    const qint64 expiresAt = kept == QLatin1String("far") ? qint64(20'000'000'000'000)
        : kept == QLatin1String("huge")                   ? qint64(9'000'000'000'000'000'000)
                                                          : hosted.nowSeconds() + lifetime;
    // JSON cut off in the middle. It must count as nothing kept, not stop the start with an error.
    if (kept == QLatin1String("unreadable"))
        hosted.store->entries[Entry::Session] = "{\"access_token\":";
    else if (kept != QLatin1String("none"))
        hosted.store->entries[Entry::Session]
            = QJsonDocument(HostedFixture::sessionJson(QStringLiteral("kept-access"),
                                QStringLiteral("kept-refresh"), expiresAt))
                  .toJson();
    if (refresh == QLatin1String("ok"))
        routeRefresh(hosted, QStringLiteral("renewed-access"), QStringLiteral("renewed-refresh"));
    if (refresh == QLatin1String("refused"))
        hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(400,
                authError(QStringLiteral("refresh_token_not_found"),
                    QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"))));
    if (refresh == QLatin1String("unreachable")) hosted.standIn.refuseConnections();
    Announcements heard(hosted.client->auth());

    std::optional<AuthSession> restored;
    std::exception_ptr error;
    // Only AuthError is expected from a failed restore. An exception of another type is not caught
    // and so cannot pass for the expected failure.
    try {
        restored = runTask(hosted.client->auth().restoreSession());
    } catch (const AuthError &) {
        error = std::current_exception();
    }

    QCOMPARE(bool(error), fails);
    QCOMPARE(heard.events, events);
    const std::optional<AuthSession> &held = hosted.client->auth().session();
    QCOMPARE(held ? held->accessToken : QString(), token);
    // A failing restore returns nothing, so the returned value is compared only in the rows that
    // succeed.
    if (!fails) QCOMPARE(restored ? restored->accessToken : QString(), token);
    const QJsonObject stored = keptRecord(hosted.store->entries, Entry::Session);
    // keptRecord gives an empty string for a missing or unreadable record, which matches the empty
    // token of the rows that end without a session.
    QCOMPARE(stored.value(QStringLiteral("access_token")).toString(), token);
    // Both cases count zero for different reasons: with "none" nothing may be sent, with
    // "unreachable" the attempt never gets as far as the log.
    if (refresh == QLatin1String("none") || refresh == QLatin1String("unreachable")) {
        QCOMPARE(hosted.standIn.requests().size(), 0);
    } else {
        QCOMPARE(refreshRequests(hosted.standIn), 1);
        QCOMPARE(hosted.standIn.requests().first().jsonObject(),
            (QJsonObject { { QStringLiteral("refresh_token"), QStringLiteral("kept-refresh") } }));
    }
}

void SupabaseAuthTest::expiredTokenIsRefreshedBeforeTheRequest()
{
    HostedFixture hosted;
    hosted.signIn(QStringLiteral("user-access-1"), QStringLiteral("user-refresh-1"));
    Announcements heard(hosted.client->auth());
    // The device's clock is moved before the read, so the client can tell for itself that the
    // token is over and need not wait for a 401.
    hosted.clock.advanceSecs(3600);
    routeRefresh(hosted, QStringLiteral("user-access-2"), QStringLiteral("user-refresh-2"));
    hosted.standIn.on(
        "GET", QStringLiteral("/rest/v1/notifications"), StandInReply::json(200, QJsonArray()));

    runTask(hosted.client->rest().from(QStringLiteral("notifications")).rows());

    // Exactly the refresh and then the read. A third entry would mean that the read had first gone
    // out with the old token.
    QCOMPARE(hosted.standIn.requests().size(), 2);
    const StandInRequest &refresh = hosted.standIn.requests().at(0);
    QCOMPARE(refresh.path, QStringLiteral("/auth/v1/token"));
    QCOMPARE(refresh.queryValue(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
    // The refresh is sent with the anonymous key, as the user's token has expired; the refresh
    // token in the body is what identifies the session.
    QCOMPARE(refresh.header("authorization"), "Bearer " + kStandInAnonKey.toUtf8());
    QCOMPARE(refresh.jsonObject(),
        (QJsonObject { { QStringLiteral("refresh_token"), QStringLiteral("user-refresh-1") } }));
    QCOMPARE(hosted.standIn.requests().at(1).header("authorization"),
        QByteArray("Bearer user-access-2"));
    QCOMPARE(heard.events, QList<Event> { Event::TokenRefreshed });
    QCOMPARE(heard.tokens, QStringList { QStringLiteral("user-access-2") });
    // The new refresh token must reach the store too. The former one is spent, so a restart that
    // read it would end in a refusal.
    QCOMPARE(keptRecord(hosted.store->entries, Entry::Session)
                 .value(QStringLiteral("refresh_token"))
                 .toString(),
        QStringLiteral("user-refresh-2"));
}

void SupabaseAuthTest::concurrentRefreshesShareOneRequest()
{
    HostedFixture hosted;
    hosted.signIn();
    Announcements heard(hosted.client->auth());
    hosted.clock.advanceSecs(4000);
    // The 100 ms delay keeps the first refresh unanswered while the other callers arrive and find
    // the same expired token.
    routeRefresh(hosted, QStringLiteral("user-access-2"), QStringLiteral("user-refresh-2"), 100ms);
    hosted.standIn.on(
        "GET", QStringLiteral("/rest/v1/notifications"), StandInReply::json(200, QJsonArray()));
    hosted.standIn.on("POST", QStringLiteral("/rest/v1/rpc/my_chat_summary"),
        StandInReply::json(200, QJsonArray()));
    hosted.standIn.on(
        "POST", QStringLiteral("/functions/v1/call-token"), StandInReply::json(200, QJsonObject()));

    // Three requests that each need a valid token and one explicit refresh, all started before any
    // is waited for. Each of them has to join the refresh that is already under way.
    runTask(waitAll(hosted.client->rest().from(QStringLiteral("notifications")).rows(),
        hosted.client->rest().rpc(QStringLiteral("my_chat_summary")),
        hosted.client->functions().invoke(
            QStringLiteral("call-token"), { { QStringLiteral("session_id"), kUserId } }),
        hosted.client->auth().refreshSession()));

    // A refresh token is spent by its first use: a second refresh would be refused.
    QCOMPARE(refreshRequests(hosted.standIn), 1);
    // One refresh and the three requests; refreshSession adds none of its own.
    QCOMPARE(hosted.standIn.requests().size(), 4);
    for (const StandInRequest &request : hosted.standIn.requests())
        if (!request.path.startsWith(QLatin1String("/auth/")))
            QCOMPARE(request.header("authorization"), QByteArray("Bearer user-access-2"));
    QCOMPARE(heard.events, QList<Event> { Event::TokenRefreshed });
}

void SupabaseAuthTest::refusedRefreshSignsOutAndFailsTheRequest()
{
    HostedFixture hosted;
    hosted.signIn();
    Announcements heard(hosted.client->auth());
    hosted.clock.advanceSecs(3601);
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"),
        StandInReply::json(400,
            authError(QStringLiteral("refresh_token_already_used"),
                QStringLiteral("Invalid Refresh Token: Already Used"))));
    // This route would answer the read successfully. If the read went out in spite of the refusal,
    // there would be no error and the test would notice.
    hosted.standIn.on(
        "GET", QStringLiteral("/rest/v1/notifications"), StandInReply::json(200, QJsonArray()));

    const auto error
        = failureOf<AuthError>(hosted.client->rest().from(QStringLiteral("notifications")).rows());

    QVERIFY(error);
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("refresh_token_already_used")));
    // Trying again with the same spent token could not succeed; the user has to sign in again.
    QVERIFY(!error->isRetryable());
    QCOMPARE(hosted.standIn.requests().size(), 1); // the read itself was never sent
    QVERIFY(!hosted.client->auth().session());
    QVERIFY(!hosted.store->has(Entry::Session));
    QCOMPARE(heard.events, QList<Event> { Event::SignedOut });
    QCOMPARE(heard.tokens, QStringList { QString() });
}

// Failures that tell nothing about the refresh token: a page from a gateway, an error inside the
// service, and no connection at all.
void SupabaseAuthTest::unreachableRefreshKeepsTheSession_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("gateway page") << "503";
    QTest::newRow("server failure") << "500";
    QTest::newRow("refused") << "refused";
}

void SupabaseAuthTest::unreachableRefreshKeepsTheSession()
{
    QFETCH(QString, fault);
    HostedFixture hosted;
    hosted.signIn();
    Announcements heard(hosted.client->auth());
    hosted.clock.advanceSecs(3601);
    if (fault == QLatin1String("refused"))
        hosted.standIn.refuseConnections();
    else if (fault == QLatin1String("503"))
        hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::html(503, "<html>Service Unavailable</html>"));
    else
        hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(
                500, authError(QStringLiteral("unexpected_failure"), QStringLiteral("boom"))));

    const auto error
        = failureOf<AuthError>(hosted.client->rest().from(QStringLiteral("notifications")).rows());

    QVERIFY(error);
    QVERIFY(error->isRetryable());
    // The refresh token is unchanged, so the same session can be renewed once the service is back.
    QCOMPARE(hosted.client->auth().session()->refreshToken, QStringLiteral("user-refresh-1"));
    QVERIFY(hosted.store->has(Entry::Session));
    QVERIFY(heard.events.isEmpty());
}

void SupabaseAuthTest::tickerRefreshesShortlyBeforeExpiry()
{
    SupabaseTimings timings = HostedFixture::shortTimings();
    // The ticker runs in real time while expiry is judged by the fixture's clock. At 20 ms, a wait
    // of 120 ms covers about six ticks during which no time passes for the session.
    timings.refreshTick = 20ms;
    HostedFixture hosted(timings);
    hosted.signIn(QStringLiteral("user-access-1"), QStringLiteral("user-refresh-1"), 3600);
    Announcements heard(hosted.client->auth());

    // Kept: several ticks of the refresh timer (a timer of its own) must pass idle.
    QTest::qWait(120);
    QCOMPARE(refreshRequests(hosted.standIn), 0); // an hour left: nothing to do

    hosted.clock.advanceSecs(3600 - 89); // 89 seconds left, inside the 90-second margin
    // No event loop runs between the advance and this call, so no tick can send the refresh before
    // its reply is in place.
    routeRefresh(hosted, QStringLiteral("user-access-2"), QStringLiteral("user-refresh-2"));
    // The tick and the round trip take real time, so the event is waited for with QTRY_COMPARE
    // instead of being expected at once.
    QTRY_COMPARE(heard.events, QList<Event> { Event::TokenRefreshed });
    QCOMPARE(hosted.client->auth().session()->accessToken, QStringLiteral("user-access-2"));

    // If the new expiry were not taken over, each of these ticks would ask again and the count
    // would pass one.
    QTest::qWait(120); // the renewed session has an hour again
    QCOMPARE(refreshRequests(hosted.standIn), 1);
}

void SupabaseAuthTest::onlyARefusalOfTheRefreshEndsTheSession()
{
    QFETCH(StandInReply, reply);
    QFETCH(bool, ends);
    HostedFixture hosted;
    hosted.signIn();
    Announcements heard(hosted.client->auth());
    hosted.clock.advanceSecs(3601);
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"), reply)
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    // The read would succeed if it were sent, so the error below can only come from the refresh.
    hosted.standIn.on(
        "GET", QStringLiteral("/rest/v1/notifications"), StandInReply::json(200, QJsonArray()));

    const auto error
        = failureOf<AuthError>(hosted.client->rest().from(QStringLiteral("notifications")).rows());

    QVERIFY(error);
    QCOMPARE(refreshRequests(hosted.standIn), 1);
    QCOMPARE(hosted.standIn.requests().size(), 1); // the read itself was never sent
    // sessionRefused() separates "the service ended this session" from "no answer that settles
    // it"; a caller can use it to decide between asking for a new sign-in and waiting.
    QCOMPARE(hosted.client->auth().sessionRefused(), ends);
    if (ends) {
        QVERIFY(!error->isRetryable());
        QVERIFY(!hosted.client->auth().session());
        QVERIFY(!hosted.store->has(Entry::Session));
        QCOMPARE(heard.events, QList<Event> { Event::SignedOut });
        return;
    }
    // The request fails as one that could not reach the service; the session stays whole.
    QVERIFY(error->isRetryable());
    QVERIFY(hosted.client->auth().session());
    QCOMPARE(hosted.client->auth().session()->refreshToken, QStringLiteral("user-refresh-1"));
    QCOMPARE(keptRecord(hosted.store->entries, Entry::Session)
                 .value(QStringLiteral("refresh_token"))
                 .toString(),
        QStringLiteral("user-refresh-1"));
    QVERIFY(heard.events.isEmpty());
    // Another request before the wait is over fails the same way without asking again.
    const auto again
        = failureOf<AuthError>(hosted.client->rest().from(QStringLiteral("notifications")).rows());
    QVERIFY(again);
    QVERIFY(again->isRetryable());
    QCOMPARE(hosted.standIn.requests().size(), 1);
}

// Same replies as in onlyARefusalOfTheRefreshEndsTheSession, but with a different outcome for the
// caller: if the refresh merely fails, the restore succeeds with the kept token, which is good for
// another 60 seconds. A read in the same situation would fail, because there the token has already
// run out.
void SupabaseAuthTest::onlyARefusalEndsTheKeptSessionAtStart()
{
    QFETCH(StandInReply, reply);
    QFETCH(bool, ends);
    HostedFixture hosted;
    // About a minute to live: inside the refresh margin.
    hosted.store->entries[Entry::Session]
        = QJsonDocument(HostedFixture::sessionJson(QStringLiteral("kept-access"),
                            QStringLiteral("kept-refresh"), hosted.nowSeconds() + 60))
              .toJson();
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"), reply)
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    Announcements heard(hosted.client->auth());

    const std::exception_ptr error = taskError(hosted.client->auth().restoreSession());

    QCOMPARE(refreshRequests(hosted.standIn), 1);
    // Only a refusal becomes an error; any other failed refresh is hidden from the caller of
    // restoreSession.
    QCOMPARE(bool(error), ends);
    QCOMPARE(hosted.client->auth().sessionRefused(), ends);
    QCOMPARE(hosted.store->has(Entry::Session), !ends);
    if (ends) {
        QVERIFY(!hosted.client->auth().session());
        QCOMPARE(heard.events, (QList<Event> { Event::InitialSession, Event::SignedOut }));
    } else {
        QCOMPARE(hosted.client->auth().session()->accessToken, QStringLiteral("kept-access"));
        QCOMPARE(heard.events, QList<Event> { Event::InitialSession });
    }
}

// Without advice from the service the wait grows, 5 seconds and then 10. A Retry-After header
// replaces these steps and is used as given both times, so 42 is neither doubled nor shortened.
void SupabaseAuthTest::failedRefreshIsTriedAgainWithBackOff_data()
{
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QList<int>>("waits"); // seconds before each further try
    QTest::newRow("server failure: the back-off steps")
        << StandInReply::html(503, "<html>Service Unavailable</html>") << QList<int> { 5, 10 };
    QTest::newRow("rate limit: its Retry-After") << StandInReply::json(429,
        QJsonObject { { QStringLiteral("code"), QStringLiteral("over_request_rate_limit") },
            { QStringLiteral("msg"), QStringLiteral("Request rate limit reached") } })
                                                        .withHeader("Retry-After", "42")
                                                 << QList<int> { 42, 42 };
}

void SupabaseAuthTest::failedRefreshIsTriedAgainWithBackOff()
{
    QFETCH(StandInReply, reply);
    QFETCH(QList<int>, waits);
    SupabaseTimings timings = HostedFixture::shortTimings();
    timings.refreshTick = 20ms;
    HostedFixture hosted(timings);
    hosted.signIn(QStringLiteral("user-access-1"), QStringLiteral("user-refresh-1"), 3600);
    Announcements heard(hosted.client->auth());
    // Every try but the last fails; with a minute to live, the next tick refreshes.
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"), reply)
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"))
        .times(int(waits.size()));
    // 60 seconds left is inside the 90-second margin. In the rate-limit row the two waits add up
    // to 84 seconds, so the token runs out before the last try, and the session must survive that
    // as well.
    hosted.clock.advanceSecs(3600 - 60);
    routeRefresh(hosted, QStringLiteral("user-access-2"), QStringLiteral("user-refresh-2"));

    // This is reached when the request is logged, which can be before the client has handled the
    // reply. The qWait at the head of the loop lets that happen before the clock moves; otherwise
    // the wait would be counted from a later time.
    QTRY_COMPARE(refreshRequests(hosted.standIn), 1);
    for (int i = 0; i < waits.size(); ++i) {
        // The ticks go on meanwhile; none of them asks before the wait is over.
        QTest::qWait(100);
        // Stops one second short of the end: for a wait of 5 the clock moves 4, ticks pass without
        // a request, and the last second then releases the next try.
        hosted.clock.advanceSecs(waits.at(i) - 1);
        QTest::qWait(100);
        // i failed retries and the first try have been made so far. With i = 1 that is two, and
        // the third comes after the last second.
        QCOMPARE(refreshRequests(hosted.standIn), i + 1);
        hosted.clock.advanceSecs(1);
        QTRY_COMPARE(refreshRequests(hosted.standIn), i + 2);
    }
    QTRY_COMPARE(heard.events, QList<Event> { Event::TokenRefreshed });
    QCOMPARE(hosted.client->auth().session()->accessToken, QStringLiteral("user-access-2"));
    QTest::qWait(100); // renewed: nothing more to try
    // One request for each wait plus the first try: with two waits, three in all.
    QCOMPARE(refreshRequests(hosted.standIn), int(waits.size()) + 1);
}

void SupabaseAuthTest::refreshAnsweredAfterSignOutDoesNotBringTheSessionBack()
{
    HostedFixture hosted;
    hosted.signIn();
    Announcements heard(hosted.client->auth());
    hosted.clock.advanceSecs(3601);
    // The 150 ms delay leaves room for the sign-out to finish while the refresh is still
    // unanswered.
    routeRefresh(hosted, QStringLiteral("user-access-2"), QStringLiteral("user-refresh-2"), 150ms);
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/logout"), StandInReply::empty(204));
    hosted.standIn.on(
        "GET", QStringLiteral("/rest/v1/notifications"), StandInReply::json(200, QJsonArray()));

    // A QCoro task starts running when it is created, so the read begins its refresh here,
    // although it is awaited only after the sign-out.
    QCoro::Task<QList<QJsonObject>> read
        = hosted.client->rest().from(QStringLiteral("notifications")).rows();
    runTask(hosted.client->auth().signOut());
    const auto error = failureOf<AuthError>(std::move(read));

    QVERIFY(error);
    // The read must fail for lack of a session. It may neither use the token that arrives late nor
    // go out with the anonymous key.
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("session_not_found")));
    QVERIFY(!hosted.client->auth().session());
    QVERIFY(!hosted.store->has(Entry::Session));
    // No TokenRefreshed after the SignedOut: the late reply is dropped, so neither the held
    // session nor the kept record comes back.
    QCOMPARE(heard.events, QList<Event> { Event::SignedOut });
    for (const StandInRequest &request : hosted.standIn.requests())
        QVERIFY(request.path != QLatin1String("/rest/v1/notifications"));
}

void SupabaseAuthTest::failingStoreDoesNotFailTheSignIn()
{
    HostedFixture hosted;
    // Set before signIn, so that the write of the new session is the one that fails.
    hosted.store->failing = true;
    hosted.signIn(QStringLiteral("user-access-1"));
    QCOMPARE(hosted.client->auth().session()->accessToken, QStringLiteral("user-access-1"));
    // The store counts the attempt although it failed; the client makes one and does not repeat
    // it.
    QCOMPARE(hosted.store->writes, 1);
}

namespace {
// A Qt message handler is a plain function without room for context, so the list is reached
// through this pointer. It is null outside secretsStayOutOfLogsAndErrors, and captureMessage then
// ignores the message.
QStringList *capturedLog = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (capturedLog) capturedLog->append(message);
}
} // namespace

void SupabaseAuthTest::secretsStayOutOfLogsAndErrors()
{
    QStringList log;
    // Set before the handler is installed. Until both are undone again no QVERIFY may be used,
    // because its early return would leave the handler writing to a list that no longer exists.
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    QStringList errors;
    {
        // The fixture lives in a block of its own so that it is destroyed while the handler is
        // still installed, and messages from its teardown are captured too.
        HostedFixture hosted;
        hosted.store->failing = true; // every store failure is logged
        // Both tokens start with "secret-", so one search further down finds either of them, even
        // when cut short.
        hosted.signIn(
            QStringLiteral("secret-access-token"), QStringLiteral("secret-refresh-token"));
        hosted.clock.advanceSecs(3601);
        hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(
                500, authError(QStringLiteral("unexpected_failure"), QStringLiteral("boom"))));
        hosted.standIn.on(
            "POST", QStringLiteral("/auth/v1/recover"), StandInReply::json(200, QJsonObject()));
        hosted.standIn.on("POST", QStringLiteral("/auth/v1/logout"),
            StandInReply::json(
                500, authError(QStringLiteral("unexpected_failure"), QStringLiteral("boom"))));
        // The tasks run one after another in the order written. The sign-out has to come last,
        // since the refresh and the read before it need the session; the mail request adds a
        // verifier whose failed write is logged.
        for (const std::exception_ptr &error : { taskError(hosted.client->auth().refreshSession()),
                 taskError(hosted.client->rest().from(QStringLiteral("x")).rows()),
                 taskError(hosted.client->auth().resetPasswordForEmail(QStringLiteral("a@b.c"))),
                 taskError(hosted.client->auth().signOut()) }) {
            try {
                // signOut reports no failure even on a 500, so its pointer is null, and rethrowing
                // a null pointer is not allowed.
                if (error) std::rethrow_exception(error);
            } catch (const std::exception &caught) {
                errors.append(QString::fromUtf8(caught.what()));
            }
        }
    }
    // The handler is put back before the pointer is cleared and before the first check, so a
    // failing QVERIFY leaves nothing behind for later tests.
    qInstallMessageHandler(previous);
    capturedLog = nullptr;

    // Without these two checks the loop below could pass simply because it had nothing to look at.
    QVERIFY(!log.isEmpty());
    QVERIFY(!errors.isEmpty());
    for (const QString &text : log + errors) {
        QVERIFY2(!text.contains(QLatin1String("secret-")), qPrintable(text));
        QVERIFY2(!text.contains(kPassword), qPrintable(text));
        // Matches the end of a JSON key, both "verifier" in the kept record and "code_verifier" in
        // the exchange, so a record or body written out as a whole is found without knowing the
        // random value.
        QVERIFY2(!text.contains(QLatin1String("verifier\"")), qPrintable(text));
    }
}

void SupabaseAuthTest::pkceChallengeIsS256OfTheVerifier()
{
    // The worked example of the PKCE standard.
    QCOMPARE(PkceCodes::challengeOf(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
        QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    const PkceCodes first = PkceCodes::generate();
    const PkceCodes second = PkceCodes::generate();
    // 56 random bytes in base64url without padding.
    QVERIFY(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{75}$")).match(first.verifier).hasMatch());
    QCOMPARE(first.challenge, PkceCodes::challengeOf(first.verifier));
    // SHA-256 gives 32 bytes, or 256 bits. At 6 bits a character that is 42.7, hence 43 characters
    // without padding.
    QCOMPARE(first.challenge.size(), 43);
    // Two runs must differ; a fixed or reused verifier would take away the protection the exchange
    // relies on.
    QVERIFY(first.verifier != second.verifier);
}

// The waits are in milliseconds here, while Retry-After counts seconds: "7" becomes 7000.
void SupabaseAuthTest::aBackOffWaitIsKeptWhenItsTimerWakesEarly_data()
{
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<int>("wait"); // milliseconds
    QTest::newRow("server failure: the first back-off step")
        << StandInReply::html(503, "<html>Service Unavailable</html>") << 5000;
    QTest::newRow("rate limit: its Retry-After") << StandInReply::json(429,
        QJsonObject { { QStringLiteral("code"), QStringLiteral("over_request_rate_limit") },
            { QStringLiteral("msg"), QStringLiteral("Request rate limit reached") } })
                                                        .withHeader("Retry-After", "7")
                                                 << 7000;
}

void SupabaseAuthTest::aBackOffWaitIsKeptWhenItsTimerWakesEarly()
{
    QFETCH(StandInReply, reply);
    QFETCH(int, wait);
    HostedFixture hosted; // its ticker waits an hour: only the back-off's own wake tries again
    // Qt's coarse timers may fire up to 5 % early, and the fixture's clock imitates that. A wake
    // that finds the wait not yet over has to wait for the rest; if it simply gave up, nothing
    // would start the second try.
    hosted.clock.wakeEarlyBy(0.05);
    hosted.signIn();
    hosted.clock.advanceSecs(3600 - 60); // inside the refresh margin
    // Fails once; the next refresh falls to the route set after it.
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"), reply)
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"))
        .times(1);
    routeRefresh(hosted, QStringLiteral("user-access-2"), QStringLiteral("user-refresh-2"));
    // Makes the first try directly and waits for its failure, so the back-off is running before
    // the clock moves.
    QVERIFY(taskError(hosted.client->auth().refreshSession()));
    QCOMPARE(refreshRequests(hosted.standIn), 1);

    // The wake comes 5 % early, then the time it waits for is reached.
    hosted.clock.advanceMillis(wait - wait / 20);
    hosted.clock.advanceMillis(wait / 20);
    QTRY_COMPARE(refreshRequests(hosted.standIn), 2);
    // The request is logged before its reply has been handled, so the new token is waited for
    // separately.
    QTRY_COMPARE(hosted.client->auth().session()->accessToken, QStringLiteral("user-access-2"));
}

// A positive number means a slow device, a negative one a fast device. The expectations are the
// same for each row, because the session lives an hour whatever the device believes the time to
// be.
void SupabaseAuthTest::aWrongDeviceClockNeitherStormsNorOutlivesTheSession_data()
{
    QTest::addColumn<int>("serviceAhead"); // minutes the service's clock is ahead of the device's
    QTest::newRow("device 2 h slow") << 120;
    QTest::newRow("device 2 h fast") << -120;
    QTest::newRow("device 10 min fast") << -10;
    QTest::newRow("device clock right") << 0;
}

// Taking expires_at at face value goes wrong in both directions. With the service 120 minutes
// ahead it lies 10800 seconds away, so after 3511 seconds 7289 would seem left and no refresh
// would come. With the service 120 minutes behind it is 3600 seconds in the past, and every tick
// would ask for a new session.
void SupabaseAuthTest::aWrongDeviceClockNeitherStormsNorOutlivesTheSession()
{
    QFETCH(int, serviceAhead);
    SupabaseTimings timings = HostedFixture::shortTimings();
    timings.refreshTick = 20ms;
    HostedFixture hosted(timings);
    // Every session the service hands out lives an hour, by the service's clock.
    int handedOut = 0;
    // Called for each request, so the expiry starts from the clock at the time of the reply, not
    // of the routing. The counter gives each session its own tokens: the sign-in gets
    // user-access-1, the first refresh user-access-2.
    const auto serviceSession = [&](const StandInRequest &) {
        ++handedOut;
        return StandInReply::json(200,
            HostedFixture::sessionJson(QStringLiteral("user-access-%1").arg(handedOut),
                QStringLiteral("user-refresh-%1").arg(handedOut),
                hosted.nowSeconds() + serviceAhead * 60 + 3600));
    };
    // No query condition here: this one route answers the password grant and the refresh grant
    // alike.
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/token")).replyWith(serviceSession);
    runTask(hosted.client->auth().signInWithPassword(
        QStringLiteral("thandi@example.org"), QStringLiteral("correct horse")));
    hosted.standIn.clearLog();

    // Kept: several ticks must pass idle, with an hour to live.
    QTest::qWait(120);
    QCOMPARE(refreshRequests(hosted.standIn), 0);
    // 89 seconds left, inside the 90-second margin: renewed once.
    hosted.clock.advanceSecs(3600 - 89);
    QTRY_COMPARE(refreshRequests(hosted.standIn), 1);
    QTRY_COMPARE(hosted.client->auth().session()->accessToken, QStringLiteral("user-access-2"));
    QTest::qWait(120); // the renewed session has an hour again
    QCOMPARE(refreshRequests(hosted.standIn), 1);
}

// Three ends of the same start. The read is refused with a 401, the client tries one refresh, and
// its result decides whether the read is repeated, the session ends, or the session stays and the
// read fails.
void SupabaseAuthTest::aReadRefusedForAnExpiredTokenIsRenewedOnceAndSentAgain_data()
{
    QTest::addColumn<StandInReply>("refresh");
    QTest::addColumn<QString>("outcome"); // read, ended or kept
    // A literal time, because the table is filled before a fixture with its clock exists.
    const qint64 later = 1709287200 + 2 * 3600; // by the service's clock, ahead of the device's
    QTest::newRow("renewed: the read goes again") << StandInReply::json(200,
        HostedFixture::sessionJson(
            QStringLiteral("user-access-2"), QStringLiteral("user-refresh-2"), later))
                                                  << "read";
    QTest::newRow("refused: the session ends") << StandInReply::json(400,
        authError(QStringLiteral("refresh_token_not_found"),
            QStringLiteral("Invalid Refresh Token: Refresh Token Not Found")))
                                               << "ended";
    QTest::newRow("rate limit: the session stays") << StandInReply::json(429,
        authError(QStringLiteral("over_request_rate_limit"),
            QStringLiteral("Request rate limit reached")))
                                                   << "kept";
}

// Covers the case the client cannot foresee: by the device's clock the token is still valid, so
// the read goes out with it and the 401 is the first sign that it is over.
void SupabaseAuthTest::aReadRefusedForAnExpiredTokenIsRenewedOnceAndSentAgain()
{
    QFETCH(StandInReply, refresh);
    QFETCH(QString, outcome);
    HostedFixture hosted;
    hosted.signIn(QStringLiteral("user-access-1"), QStringLiteral("user-refresh-1"));
    Announcements heard(hosted.client->auth());
    hosted.standIn.on("POST", QStringLiteral("/auth/v1/token"), refresh)
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    // The service's clock is past the token's expiry, the device's is not.
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/notifications"))
        .replyWith([](const StandInRequest &request) {
            // The answer depends on the token alone. A read repeated with the old token would be
            // refused again, so only a real renewal gets the row with the id n1.
            if (request.header("authorization") == "Bearer user-access-1")
                return StandInReply::json(401,
                    QJsonObject { { QStringLiteral("code"), QStringLiteral("PGRST301") },
                        { QStringLiteral("message"), QStringLiteral("JWT expired") },
                        { QStringLiteral("details"), QJsonValue() },
                        { QStringLiteral("hint"), QJsonValue() } });
            return StandInReply::json(200, QJsonArray { QJsonObject { { "id", "n1" } } });
        });

    QCoro::Task<QList<QJsonObject>> read
        = hosted.client->rest().from(QStringLiteral("notifications")).rows();
    std::exception_ptr error;
    QList<QJsonObject> rows;
    try {
        rows = runTask(std::move(read));
    } catch (...) {
        error = std::current_exception();
    }

    // One refresh in each outcome, also in the failing ones: a refusal or a rate limit must not
    // lead to another try for the same read.
    QCOMPARE(refreshRequests(hosted.standIn), 1);
    QStringList authorisations;
    for (const StandInRequest &request : hosted.standIn.requests())
        if (request.path == QLatin1String("/rest/v1/notifications"))
            authorisations << QString::fromUtf8(request.header("authorization"));
    if (outcome == QLatin1String("read")) {
        QVERIFY(!error);
        QCOMPARE(rows.size(), 1);
        // The order matters: first the refused attempt with the old token, then exactly one more
        // with the new one.
        QCOMPARE(authorisations, QStringList({ "Bearer user-access-1", "Bearer user-access-2" }));
        QCOMPARE(heard.events, QList<Event> { Event::TokenRefreshed });
        return;
    }
    // Without a new token, sending the read again would be pointless, so it appears in the log
    // once.
    QCOMPARE(authorisations, QStringList { "Bearer user-access-1" });
    QVERIFY(error);
    // The caller must get the refresh's AuthError, not the error made from the read's 401. The
    // type is found by rethrowing; anything else leaves this empty and fails the check.
    std::optional<AuthError> failure;
    try {
        std::rethrow_exception(error);
    } catch (const AuthError &caught) {
        failure = caught;
    } catch (...) {
    }
    QVERIFY(failure);
    if (outcome == QLatin1String("ended")) {
        QVERIFY(failure->refusesSession());
        QVERIFY(hosted.client->auth().sessionRefused());
        QVERIFY(!hosted.client->auth().session());
        QVERIFY(!hosted.store->has(Entry::Session));
        QCOMPARE(heard.events, QList<Event> { Event::SignedOut });
    } else {
        // A 429 to the refresh is no verdict on the session. It reaches the caller as something to
        // try again later, and the refresh token is untouched.
        QVERIFY(failure->isRetryable());
        QCOMPARE(hosted.client->auth().session()->refreshToken, QStringLiteral("user-refresh-1"));
        QVERIFY(heard.events.isEmpty());
    }
}

// Runs the tests under a QCoreApplication, which supplies the event loop that timers and network
// replies need, without requiring a display. The two functions defined after it are still run,
// since the class declaration lists them.
QTEST_GUILESS_MAIN(SupabaseAuthTest)
void SupabaseAuthTest::lifetimeGivesAnExpiryThatIsKeptExactly_data()
{
    // A double, because that is how a JSON number may arrive; it can lie far beyond any real date.
    QTest::addColumn<double>("expiresIn");
    QTest::addColumn<qint64>("secondsLeft");
    QTest::newRow("an hour") << 3600.0 << qint64(3600);
    // A lifetime that is merely over keeps its negative remainder of -10, while the two rows
    // beyond the range of real dates give exactly 0. Both count as expired.
    QTest::newRow("already over") << -10.0 << qint64(-10);
    // Past the year 9999 either way: read as expired, and kept as the same session.
    QTest::newRow("past any real time") << 3.69999999997237e18 << qint64(0);
    QTest::newRow("before 1970") << -3.69999999997237e18 << qint64(0);
}

void SupabaseAuthTest::lifetimeGivesAnExpiryThatIsKeptExactly()
{
    QFETCH(double, expiresIn);
    QFETCH(qint64, secondsLeft);
    // A fixed time handed to both readings, so a difference between the two sessions can only come
    // from writing and reading the record.
    const Instant now = Instant::fromUtc(2026, 3, 1, 12, 0, 0);
    QJsonObject reply = HostedFixture::sessionJson(
        QStringLiteral("user-access-1"), QStringLiteral("user-refresh-1"), 0);
    // With expires_at gone, the expiry can come only from now plus expires_in: for 3600 it is an
    // hour after noon.
    reply.remove(QStringLiteral("expires_at"));
    reply.insert(QStringLiteral("expires_in"), expiresIn);

    const AuthSession session = AuthSession::fromJson(reply, now);
    // Takes the way a session takes through the store: written as JSON, read back through
    // fromKept.
    const AuthSession kept = AuthSession::fromKept(
        QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact), now);

    QCOMPARE(session.secondsLeft(now), secondsLeft);
    QCOMPARE(session.isExpired(now), secondsLeft <= 0);
    // At about 3.7e18 neighbouring doubles are 512 apart, so an expiry that passed through a
    // double on its way to the record could come back changed. The session must come back with the
    // same expiry even where it is only read as expired.
    QCOMPARE(kept.expiresAt, session.expiresAt);
    QCOMPARE(kept.expiresIn, session.expiresIn);
}

#include "tst_supabase_auth.moc"

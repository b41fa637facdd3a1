// The hosted edge-function client on the wire: the call, the reading of a successful reply
// by its type, and the three kinds of failure.
#include "support/hosted_fixture.h"

#include "failures.h"
#include "supabase/client/function_error.h"

#include <QJsonArray>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kSessionId = QStringLiteral("5f0c9a3e-8b1d-4c7e-a2f4-9e6d3b1c0a85");

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the rows for the slot of the same name without the suffix, so the two names must change
// together.
class SupabaseFunctionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void invokePostsTheBodyWithTheUserToken();
    void invokeWithoutSessionUsesTheAnonKey();
    void successIsReadByContentType_data();
    void successIsReadByContentType();
    void successWithBrokenJsonIsAFormatError();
    void errorStatusCarriesStatusAndBody_data();
    void errorStatusCarriesStatusAndBody();
    void relayHeaderMakesARelayFailure_data();
    void relayHeaderMakesARelayFailure();
    void noReplyIsAFetchFailure_data();
    void noReplyIsAFetchFailure();
};

// Signs in first, so that two credentials exist and can be told apart: the bearer header must
// carry the user's token while apikey still carries the anon key.
void SupabaseFunctionsTest::invokePostsTheBodyWithTheUserToken()
{
    HostedFixture hosted;
    hosted.signIn(QStringLiteral("user-access-1"));
    const QJsonObject token { { QStringLiteral("domain"), QStringLiteral("meet.example.org") },
        { QStringLiteral("room"), QStringLiteral("tandrel-5f0c9a3e") },
        { QStringLiteral("token"), QStringLiteral("eyJ.call.token") } };
    hosted.standIn.on(
        "POST", QStringLiteral("/functions/v1/call-token"), StandInReply::json(200, token));

    // The inner braces build the JSON body, here an object with the one key session_id, which the
    // last comparison expects back unchanged.
    const FunctionReply reply = runTask(hosted.client->functions().invoke(
        QStringLiteral("call-token"), { { QStringLiteral("session_id"), kSessionId } }));

    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.mediaType, QByteArray("application/json"));
    QCOMPARE(reply.data, QJsonValue(token));
    // The first recorded request has to be the function call itself, so this also fails if signing
    // in through the fixture sends a request of its own.
    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/functions/v1/call-token"));
    QCOMPARE(request.header("authorization"), QByteArray("Bearer user-access-1"));
    QCOMPARE(request.header("apikey"), kStandInAnonKey.toUtf8());
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    QCOMPARE(request.jsonObject(), (QJsonObject { { QStringLiteral("session_id"), kSessionId } }));
}

// There is no signIn here, so the bearer header has to fall back to the anon key.
void SupabaseFunctionsTest::invokeWithoutSessionUsesTheAnonKey()
{
    HostedFixture hosted;
    // The literal is split after the byte-order mark because a hex escape takes in all hex digits
    // that follow: the e of email would otherwise become part of it.
    const QString csv = QStringLiteral(
        "\xFEFF"
        "email,name,role\r\n\"Dlamini, A\"@x.org,\"Ayanda \"\"AJ\"\"\",MENTEE\r\n\r\n");
    hosted.standIn.on("POST", QStringLiteral("/functions/v1/cohort-import"),
        StandInReply::json(200, QJsonObject()));

    runTask(hosted.client->functions().invoke(QStringLiteral("cohort-import"),
        { { QStringLiteral("cohort_id"), kSessionId }, { QStringLiteral("csv"), csv } }));

    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.header("authorization"), "Bearer " + kStandInAnonKey.toUtf8());
    // The text arrives whole: byte-order mark, quotes and blank line included.
    QCOMPARE(request.jsonObject().value(QStringLiteral("csv")).toString(), csv);
}

// The rows pair a content type with the way the body is read: JSON is parsed, text becomes a
// string, and other bytes leave data null.
void SupabaseFunctionsTest::successIsReadByContentType_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QJsonValue>("data");
    QTest::newRow("JSON object") << 200 << QByteArray("application/json")
                                 << QByteArray(R"({"imported":true,"total_rows":2})")
                                 << QJsonValue(QJsonObject { { QStringLiteral("imported"), true },
                                        { QStringLiteral("total_rows"), 2 } });
    // The parameter after the semicolon must not hide the JSON type. The row also shows that a
    // list is accepted at the top level.
    QTest::newRow("JSON with charset")
        << 200 << QByteArray("application/json; charset=utf-8") << QByteArray(R"([1,"zwei"])")
        << QJsonValue(QJsonArray { 1, QStringLiteral("zwei") });
    QTest::newRow("text") << 200 << QByteArray("text/plain;charset=UTF-8")
                          << QByteArray("Zoë is ok") << QJsonValue(QStringLiteral("Zoë is ok"));
    // Null data is no failure here; the caller finds the two bytes in reply.body.
    QTest::newRow("bytes") << 200 << QByteArray("application/octet-stream")
                           << QByteArray("\x01\x02", 2) << QJsonValue(QJsonValue::Null);
    // An empty body under a JSON type reads as null instead of failing to parse, and 201 counts as
    // a success just as 200 does.
    QTest::newRow("created, empty")
        << 201 << QByteArray("application/json") << QByteArray() << QJsonValue(QJsonValue::Null);
}

// The raw body is compared besides the parsed data, so reading by type must leave the received
// bytes available.
void SupabaseFunctionsTest::successIsReadByContentType()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QJsonValue, data);
    HostedFixture hosted;
    hosted.standIn.on("POST", QStringLiteral("/functions/v1/cohort-import"),
        StandInReply::raw(status, contentType, body));

    const FunctionReply reply
        = runTask(hosted.client->functions().invoke(QStringLiteral("cohort-import")));

    QCOMPARE(reply.status, status);
    QCOMPARE(reply.data, data);
    QCOMPARE(reply.body, body);
    QCOMPARE(hosted.standIn.requests().first().jsonObject(), QJsonObject()); // no body given: {}
}

// The status is 200, so the fault lies in the content: the JSON stops after a key, and the caller
// gets a FormatError instead of a FunctionError.
void SupabaseFunctionsTest::successWithBrokenJsonIsAFormatError()
{
    HostedFixture hosted;
    hosted.standIn.on("POST", QStringLiteral("/functions/v1/call-token"),
        StandInReply::raw(200, "application/json", R"({"domain":)"));
    const std::exception_ptr error
        = taskError(hosted.client->functions().invoke(QStringLiteral("call-token")));
    // This check must come before the rethrow, because rethrowing a null exception_ptr is
    // undefined; QVERIFY leaves the slot when it fails.
    QVERIFY(error);
    QVERIFY_THROWS_EXCEPTION(FormatError, std::rethrow_exception(error));
}

// Error bodies are read by content type too, so a caller can reach the function's own message, for
// example the error key under 409.
void SupabaseFunctionsTest::errorStatusCarriesStatusAndBody_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QJsonValue>("expected");
    QTest::newRow("refusal as JSON") << 409 << QByteArray("application/json")
                                     << QByteArray(R"({"error":"This cohort is archived."})")
                                     << QJsonValue(QJsonObject { { QStringLiteral("error"),
                                            QStringLiteral("This cohort is archived.") } });
    // The empty content type also tells the test to answer with StandInReply::empty.
    QTest::newRow("empty refusal")
        << 422 << QByteArray() << QByteArray() << QJsonValue(QJsonValue::Null);
    QTest::newRow("text") << 401 << QByteArray("text/plain") << QByteArray("Invalid JWT")
                          << QJsonValue(QStringLiteral("Invalid JWT"));
    QTest::newRow("missing function")
        << 404 << QByteArray("application/json")
        << QByteArray(R"({"code":"NOT_FOUND","message":"Requested function was not found"})")
        << QJsonValue(QJsonObject { { QStringLiteral("code"), QStringLiteral("NOT_FOUND") },
               { QStringLiteral("message"), QStringLiteral("Requested function was not found") } });
    // HTML is kept as text, so the page survives in the failure's body.
    QTest::newRow("crash page") << 500 << QByteArray("text/html")
                                << QByteArray("<html>worker crashed</html>")
                                << QJsonValue(QStringLiteral("<html>worker crashed</html>"));
}

void SupabaseFunctionsTest::errorStatusCarriesStatusAndBody()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QJsonValue, expected);
    HostedFixture hosted;
    hosted.standIn.on("POST", QStringLiteral("/functions/v1/cohort-import"),
        contentType.isEmpty() ? StandInReply::empty(status)
                              : StandInReply::raw(status, contentType, body));

    const auto error = failureOf<FunctionError>(hosted.client->functions().invoke(
        QStringLiteral("cohort-import"), { { QStringLiteral("csv"), QStringLiteral("x") } }));

    // The lines below dereference error, so a call that did not fail as a FunctionError has to
    // stop the test here.
    QVERIFY(error);
    QCOMPARE(error->kind(), FunctionError::Kind::Http);
    QCOMPARE(error->status(), status);
    QCOMPARE(error->body(), expected);
    // One request in the log means that an error status is not retried, not even the 500 row.
    QCOMPARE(hosted.standIn.requests().size(), 1);
}

// A 500 also appears among the plain HTTP errors above; there the kind is Http, here the added
// header makes it Relay.
void SupabaseFunctionsTest::relayHeaderMakesARelayFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("bad gateway") << 502;
    QTest::newRow("server failure") << 500;
}

// The x-relay-error header decides the kind ahead of the status, while status and body are still
// passed on.
void SupabaseFunctionsTest::relayHeaderMakesARelayFailure()
{
    QFETCH(int, status);
    HostedFixture hosted;
    hosted.standIn.on("POST", QStringLiteral("/functions/v1/call-token"),
        StandInReply::json(status,
            QJsonObject { { QStringLiteral("message"),
                QStringLiteral("relay could not reach the function") } })
            .withHeader("x-relay-error", "true"));

    const auto error
        = failureOf<FunctionError>(hosted.client->functions().invoke(QStringLiteral("call-token")));

    QVERIFY(error);
    QCOMPARE(error->kind(), FunctionError::Kind::Relay);
    QCOMPARE(error->status(), status);
    // toObject() gives an empty object for any other JSON type, so a wrongly read body ends as a
    // failed comparison with an empty text.
    QCOMPARE(error->body().toObject().value(QStringLiteral("message")).toString(),
        QStringLiteral("relay could not reach the function"));
}

// The fault column is a key that the test compares letter by letter; a misspelt one would script
// nothing. The row names are just for the test output.
void SupabaseFunctionsTest::noReplyIsAFetchFailure_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("refused") << "refused";
    QTest::newRow("dropped") << "dropped";
    QTest::newRow("too slow") << "slow";
    QTest::newRow("cut off") << "truncated";
}

// Four ways to get no complete answer share one result: kind Fetch, status 0 and a null body. That
// holds for the truncated reply too, although it was built with status 200.
void SupabaseFunctionsTest::noReplyIsAFetchFailure()
{
    QFETCH(QString, fault);
    SupabaseTimings timings = HostedFixture::shortTimings();
    // This must stay well below the 1000 ms delay of the slow answer, or that row would receive
    // its reply in time and succeed.
    timings.requestTimeout = 150ms;
    HostedFixture hosted(timings);
    // The answer is sound in itself, so the delay or the cut is the one thing that can make the
    // call fail.
    const StandInReply answer
        = StandInReply::json(200, QJsonObject { { QStringLiteral("room"), QStringLiteral("r") } });
    if (fault == QLatin1String("refused")) hosted.standIn.refuseConnections();
    if (fault == QLatin1String("dropped"))
        hosted.standIn.on(
            "POST", QStringLiteral("/functions/v1/call-token"), StandInReply::dropped());
    if (fault == QLatin1String("slow"))
        hosted.standIn.on(
            "POST", QStringLiteral("/functions/v1/call-token"), answer.delayedBy(1000ms));
    if (fault == QLatin1String("truncated"))
        hosted.standIn.on("POST", QStringLiteral("/functions/v1/call-token"), answer.truncated());

    const auto error = failureOf<FunctionError>(hosted.client->functions().invoke(
        QStringLiteral("call-token"), { { QStringLiteral("session_id"), kSessionId } }));

    QVERIFY(error);
    QCOMPARE(error->kind(), FunctionError::Kind::Fetch);
    QCOMPARE(error->status(), 0);
    QCOMPARE(error->body(), QJsonValue(QJsonValue::Null));
    if (fault != QLatin1String("refused")) {
        // Kept: nothing more may reach the stand-in meanwhile.
        QTest::qWait(50);
        QCOMPARE(hosted.standIn.requests().size(), 1); // sent once, not again
    }
}

QTEST_GUILESS_MAIN(SupabaseFunctionsTest)
#include "tst_supabase_functions.moc"

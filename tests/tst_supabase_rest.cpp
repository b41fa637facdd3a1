// The hosted REST client on the wire: queries, filters and their encoding, counts, single
// rows, writes, procedures, paging, and every way a reply can fail.
#include "support/hosted_fixture.h"

#include "failures.h"
#include "supabase/client/network_error.h"
#include "supabase/client/postgrest_encoding.h"
#include "supabase/client/postgrest_error.h"
#include "supabase/client/uuid_shape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using QueryList = QList<std::pair<QString, QString>>;

// This value doubles as user id, row id and procedure argument, so no test may rely on it naming a
// session. It holds nothing but hexadecimal digits and dashes, which URL encoding leaves as they
// are, and it is the text that uuidShape_data() lists as its well-formed lower case row.
const QString kSessionId = QStringLiteral("5f0c9a3e-8b1d-4c7e-a2f4-9e6d3b1c0a85");

// Only id and name differ between rows, so the tests tell rows apart by those two. The status
// field is row data and has nothing to do with the HTTP status of the reply that carries the row.
QJsonObject profileRow(const QString &id, const QString &name)
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("name"), name },
        { QStringLiteral("role"), QStringLiteral("MENTOR") },
        { QStringLiteral("status"), QStringLiteral("pending") } };
}

// The ids run from "from" up to but not including "from + count": rowsNamed(3, 2) gives id-3 and
// id-4, and a count of 0 gives an empty list. Pages built with the previous page's end as the next
// start therefore join without a gap or a repeat, which the whole-table tests check by id.
QJsonArray rowsNamed(int from, int count)
{
    QJsonArray rows;
    for (int i = from; i < from + count; ++i)
        rows.append(profileRow(QStringLiteral("id-%1").arg(i), QStringLiteral("Mentor %1").arg(i)));
    return rows;
}

// All four keys are written each time, so a part passed as QJsonValue::Null goes out as an
// explicit JSON null and not as an absent key. A reply that lacks a key has to be built by hand,
// as the "details absent" row does.
QJsonObject errorBody(const QJsonValue &code, const QJsonValue &message, const QJsonValue &details,
    const QJsonValue &hint)
{
    return QJsonObject { { QStringLiteral("code"), code }, { QStringLiteral("message"), message },
        { QStringLiteral("details"), details }, { QStringLiteral("hint"), hint } };
}

// The page names 503 in its own text, yet gatewayPagesBecomeTheirStatusCode() serves it under
// several statuses. A client that took the code from the page instead of from the HTTP status
// would fail on 502, 504, 522 and 524.
const QByteArray kGatewayPage
    = "<html><head><title>503 Service Temporarily Unavailable</title></head>"
      "<body><center><h1>503</h1></center><hr><center>cloudflare</center></body></html>";

} // namespace

// Tests that go over the wire follow one pattern: script the replies on hosted.standIn, run a
// client call to its end with runTask(), failureOf() or taskError(), then check both the outcome
// and the requests that were recorded. They build their own HostedFixture, so neither sign-in nor
// scripted replies carry over from one test, or one data row, to the next.
class SupabaseRestTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these private slots in the order declared here. A slot whose name ends in _data
    // is not run as a test: it fills the table for the slot of the same name, which then runs once
    // for each row. Renaming one of a pair without the other leaves QFETCH without its columns,
    // and a column name must match the variable named in QFETCH.
    void nothingIsSentAtConstruction();
    void configTakesEnvironmentOverrides();
    void selectSendsColumnsFiltersOrderAndPaging();
    void anonymousRequestsCarryTheAnonKeyAsBearer();
    void signedInRequestsCarryTheUserToken();
    void filterValuesSurviveEncoding_data();
    void filterValuesSurviveEncoding();
    void comparisonNullAndBooleanFilters();
    void orderNamesTheNullsPositionOfEveryKey();
    void pageReadsTheTotalFromContentRange_data();
    void pageReadsTheTotalFromContentRange();
    void pagePastTheEndIsEmptyWithTheKnownTotal();
    void pagePastTheEndWithoutTotalAsksForTheCount();
    void countIsAHeadRequestWithoutRows();
    void headErrorWithoutBodyGivesTheStatusCode();
    void singleRowAsksForAnObject();
    void singleRowOfNoneIs406Pgrst116();
    void atMostOneRowIsCountedOnTheClient_data();
    void atMostOneRowIsCountedOnTheClient();
    void writesSendPreferBodyAndFilters_data();
    void writesSendPreferBodyAndFilters();
    void insertTakesAListOfRows();
    void procedureSendsNamedArgumentsAndDecodesAnyReply_data();
    void procedureSendsNamedArgumentsAndDecodesAnyReply();
    void unknownProcedureIs404Pgrst202();
    void errorRepliesKeepCodeMessageDetailsAndHint_data();
    void errorRepliesKeepCodeMessageDetailsAndHint();
    void gatewayPagesBecomeTheirStatusCode_data();
    void gatewayPagesBecomeTheirStatusCode();
    void slowReplyIsATimeOutAndSentOnce();
    void refusedConnectionIsAConnectionError();
    void closingEndsRequestsUnderWayAndRefusesNewOnes();
    void droppedConnectionIsAConnectionErrorAndNotResent_data();
    void droppedConnectionIsAConnectionErrorAndNotResent();
    void truncatedReplyIsAConnectionError();
    void malformedRepliesAreFormatErrors_data();
    void malformedRepliesAreFormatErrors();
    void hugeReplyIsReadWholeOverOneConnection();
    void replyOverTheSizeLimitIsCutOffAsUnreadable();
    void wholeTableReadWithoutATotalPagesUntilAnEmptyPage_data();
    void wholeTableReadWithoutATotalPagesUntilAnEmptyPage();
    void wholeTableReadUnderARowCapGoesOnToTheTotal_data();
    void wholeTableReadUnderARowCapGoesOnToTheTotal();
    void wholeTableReadUnderARowCapWithoutATotalGoesOnToTheEnd_data();
    void wholeTableReadUnderARowCapWithoutATotalGoesOnToTheEnd();
    void wholeTableReadEndsAtAPagePastTheEnd();
    void wholeTableReadWithoutOrderIsRefused();
    void uuidShape_data();
    void uuidShape();
    void contentRangeTotal_data();
    void contentRangeTotal();
};

// Building the client must have no effect on the network. The short wait lets the event loop run,
// so that a request or connection queued by a constructor would have time to show up before the
// counts are read.
void SupabaseRestTest::nothingIsSentAtConstruction()
{
    HostedFixture hosted;
    // Kept: nothing more may reach the stand-in meanwhile.
    QTest::qWait(50);
    QCOMPARE(hosted.standIn.requests().size(), 0);
    // This is checked apart from the requests, because a connection opened ahead of use would
    // leave the request count at 0 and still be traffic.
    QCOMPARE(hosted.standIn.connectionCount(), 0);
}

// Reads the configuration twice from the same defaults, once with the variables unset and once
// with them set. The environment belongs to the whole process, so the order of setting, reading
// and unsetting matters here.
void SupabaseRestTest::configTakesEnvironmentOverrides()
{
    const SupabaseConfig defaults { QUrl(QStringLiteral("https://abcdefgh.supabase.co")),
        QStringLiteral("built-in-key") };
    // Values exported in the shell that starts the test would otherwise override the defaults and
    // break the first half.
    qunsetenv("TANDREL_SUPABASE_URL");
    qunsetenv("TANDREL_SUPABASE_ANON_KEY");
    const SupabaseConfig plain = SupabaseConfig::fromEnvironment(defaults);
    QCOMPARE(plain.projectUrl, defaults.projectUrl);
    QCOMPARE(plain.anonKey, QStringLiteral("built-in-key"));

    qputenv("TANDREL_SUPABASE_URL", "http://127.0.0.1:54321");
    qputenv("TANDREL_SUPABASE_ANON_KEY", "local-key");
    const SupabaseConfig overridden = SupabaseConfig::fromEnvironment(defaults);
    // The variables are cleared before the comparisons, not after them: a failing QCOMPARE returns
    // from the function at once, and a later test would then run with these values still set.
    qunsetenv("TANDREL_SUPABASE_URL");
    qunsetenv("TANDREL_SUPABASE_ANON_KEY");
    QCOMPARE(overridden.projectUrl, QUrl(QStringLiteral("http://127.0.0.1:54321")));
    QCOMPARE(overridden.anonKey, QStringLiteral("local-key"));
    QVERIFY(overridden.isComplete());
    // A configuration built from nothing has neither address nor key and must not pass as usable.
    QVERIFY(!SupabaseConfig {}.isComplete());
}

// Checks a read that uses columns, filters, order and paging together. The reply is a list with
// one row, and the recorded request is then compared part by part.
void SupabaseRestTest::selectSendsColumnsFiltersOrderAndPaging()
{
    HostedFixture hosted;
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/profiles"),
        StandInReply::json(200,
            QJsonArray { profileRow(QStringLiteral("p1"), QStringLiteral("Ayanda Dlamini")) }));

    // The arguments of range() are an offset and a row count, not a first and a last row:
    // range(24, 12) asks for rows 24 to 35 and goes out as offset=24 and limit=12.
    const QList<QJsonObject> rows
        = runTask(hosted.client->rest()
                      .from(QStringLiteral("profiles"))
                      .select(QStringLiteral("*, user_domains(domains(id,name,created_at))"))
                      .eq(QStringLiteral("role"), QStringLiteral("MENTOR"))
                      .eq(QStringLiteral("status"), QStringLiteral("pending"))
                      .order(QStringLiteral("created_at"))
                      .range(24, 12)
                      .rows());

    QCOMPARE(rows.size(), 1);
    QCOMPARE(
        rows.first().value(QStringLiteral("name")).toString(), QStringLiteral("Ayanda Dlamini"));
    QCOMPARE(hosted.standIn.requests().size(), 1);
    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QStringLiteral("/rest/v1/profiles"));
    const QueryList expected { { QStringLiteral("select"),
                                   QStringLiteral("*, user_domains(domains(id,name,created_at))") },
        { QStringLiteral("role"), QStringLiteral("eq.MENTOR") },
        { QStringLiteral("status"), QStringLiteral("eq.pending") },
        { QStringLiteral("order"), QStringLiteral("created_at.asc.nullslast") },
        { QStringLiteral("offset"), QStringLiteral("24") },
        { QStringLiteral("limit"), QStringLiteral("12") } };
    // Comparing the whole list also fixes the order of the parameters: select, then the filters in
    // the order they were added, then order, offset and limit. A parameter sent twice or one too
    // many fails here, which separate lookups by name would miss.
    QCOMPARE(request.query, expected);
    QCOMPARE(request.header("apikey"), kStandInAnonKey.toUtf8());
    QCOMPARE(request.header("accept"), QByteArray("application/json"));
    // A read has no body to describe, and rows() wants no count, so neither header has a reason to
    // be there. Compare page(), which sends count=exact in prefer.
    QVERIFY(!request.hasHeader("content-type"));
    QVERIFY(!request.hasHeader("prefer"));
    QVERIFY(hosted.standIn.unmatched().isEmpty());
}

// With no signIn() before the call, the anon key has to appear in both headers: as it is in apikey
// and behind "Bearer " in authorization.
void SupabaseRestTest::anonymousRequestsCarryTheAnonKeyAsBearer()
{
    HostedFixture hosted;
    hosted.standIn.on(
        "GET", QStringLiteral("/rest/v1/domains"), StandInReply::json(200, QJsonArray()));
    runTask(hosted.client->rest().from(QStringLiteral("domains")).rows());
    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.header("authorization"), "Bearer " + kStandInAnonKey.toUtf8());
    QCOMPARE(request.header("apikey"), kStandInAnonKey.toUtf8());
}

// Signing in changes only the authorization header, and apikey goes on carrying the anon key. A
// table read and a procedure call are both sent, since they start from different calls, from() and
// rpc(), and both must pick up the token.
void SupabaseRestTest::signedInRequestsCarryTheUserToken()
{
    HostedFixture hosted;
    hosted.signIn(QStringLiteral("user-access-1"));
    hosted.standIn.on(
        "GET", QStringLiteral("/rest/v1/notifications"), StandInReply::json(200, QJsonArray()));
    hosted.standIn.on(
        "POST", QStringLiteral("/rest/v1/rpc/my_sessions"), StandInReply::json(200, QJsonArray()));

    runTask(hosted.client->rest().from(QStringLiteral("notifications")).rows());
    runTask(hosted.client->rest().rpc(
        QStringLiteral("my_sessions"), { { QStringLiteral("p_status"), QJsonValue::Null } }));

    QCOMPARE(hosted.standIn.requests().size(), 2);
    // Both requests are held to the same headers, so a token applied to reads but not to
    // procedures would fail on the second pass.
    for (const StandInRequest &request : hosted.standIn.requests()) {
        QCOMPARE(request.header("authorization"), QByteArray("Bearer user-access-1"));
        QCOMPARE(request.header("apikey"), kStandInAnonKey.toUtf8());
    }
}

// The quotedValue column is the value inside double quotes, with a backslash put before each
// double quote and each backslash of its own. So say "hi" becomes "say \"hi\"", while a comma, a
// dot or a parenthesis needs nothing beyond the outer quotes.
void SupabaseRestTest::filterValuesSurviveEncoding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quotedValue");
    QTest::newRow("plus signs") << QStringLiteral("C++") << QStringLiteral("\"C++\"");
    QTest::newRow("zone offset") << QStringLiteral("2024-03-01T10:00:00+00:00")
                                 << QStringLiteral("\"2024-03-01T10:00:00+00:00\"");
    QTest::newRow("comma") << QStringLiteral("Smith, Jones") << QStringLiteral("\"Smith, Jones\"");
    QTest::newRow("parentheses and dots")
        << QStringLiteral("a.b (c):d") << QStringLiteral("\"a.b (c):d\"");
    QTest::newRow("double quote") << QStringLiteral("say \"hi\"")
                                  << QStringLiteral("\"say \\\"hi\\\"\"");
    QTest::newRow("backslash") << QStringLiteral("back\\slash")
                               << QStringLiteral("\"back\\\\slash\"");
    QTest::newRow("non-ASCII name")
        << QStringLiteral("Zoë Nkosi-Ngcobo ß") << QStringLiteral("\"Zoë Nkosi-Ngcobo ß\"");
    QTest::newRow("query syntax") << QStringLiteral("50% & x=y #1?")
                                  << QStringLiteral("\"50% & x=y #1?\"");
}

// Sends one awkward value through the three places that treat it differently. As the whole of an
// eq filter it goes unquoted, because nothing follows it in that parameter. Inside the in list and
// the or group it must be quoted, because commas and parentheses separate items there and the
// value "Smith, Jones" would otherwise split in two.
void SupabaseRestTest::filterValuesSurviveEncoding()
{
    QFETCH(QString, value);
    QFETCH(QString, quotedValue);
    HostedFixture hosted;
    hosted.standIn.on(
        "GET", QStringLiteral("/rest/v1/public_mentors"), StandInReply::json(200, QJsonArray()));

    runTask(hosted.client->rest()
                .from(QStringLiteral("public_mentors"))
                .eq(QStringLiteral("company"), value)
                .in(QStringLiteral("id"), { value, QStringLiteral("plain") })
                .anyOf({ PostgrestCondition::ilike(
                             QStringLiteral("name"), QLatin1Char('*') + value + QLatin1Char('*')),
                    PostgrestCondition::eq(QStringLiteral("bio"), value) })
                .rows());

    const StandInRequest &request = hosted.standIn.requests().first();
    // The lookup gives the decoded text, as this comparison with the plain value shows. It proves
    // that the value arrives intact, but not how it looked on the wire, which is why rawQuery is
    // examined further down.
    QCOMPARE(request.queryValue(QStringLiteral("company")), QStringLiteral("eq.") + value);
    // The list quotes its members whether they need it or not: "plain" holds no special character
    // and is still expected in quotes.
    QCOMPARE(request.queryValue(QStringLiteral("id")),
        QStringLiteral("in.(%1,\"plain\")").arg(quotedValue));
    // The outer quotes are taken off and the inner escapes kept, so that the stars can be put
    // inside the quotes. For C++ the quoted form "C++" gives C++ here and "*C++*" in the expected
    // text, since the client quotes the pattern as a whole.
    const QString starred = quotedValue.mid(1, quotedValue.size() - 2);
    // Passing both texts to a single arg() call replaces the two markers in one pass. With chained
    // calls, a percent sign and digit inside the first value could be taken for a marker by the
    // second call.
    QCOMPARE(request.queryValue(QStringLiteral("or")),
        QStringLiteral("(name.ilike.\"*%1*\",bio.eq.%2)").arg(starred, quotedValue));
    // Nothing that a server could read differently stays unencoded.
    QVERIFY(!request.rawQuery.contains('+'));
    // A bare blank would end the address within the request line, and a bare "#" would start a
    // fragment, so that the rest of the filters would be lost. The "query syntax" row holds both
    // of them.
    QVERIFY(!request.rawQuery.contains(' '));
    QVERIFY(!request.rawQuery.contains('"'));
    QVERIFY(!request.rawQuery.contains('#'));
}

// Covers how values of each type are written out: true as eq.true, 3 as eq.3, 4.5 as eq.4.5, and a
// text unchanged. Null has a filter of its own that uses the operator "is", because in SQL a
// comparison with null by equality matches no row.
void SupabaseRestTest::comparisonNullAndBooleanFilters()
{
    HostedFixture hosted;
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/availability_slots"),
        StandInReply::json(200, QJsonArray()));
    runTask(hosted.client->rest()
                .from(QStringLiteral("availability_slots"))
                .select(QStringLiteral("mentor_id"))
                .eq(QStringLiteral("is_recurring"), true)
                .isNull(QStringLiteral("blocked_date"))
                .gte(QStringLiteral("date"), QStringLiteral("2024-03-01"))
                .eq(QStringLiteral("day_of_week"), 3)
                .eq(QStringLiteral("rating"), 4.5)
                .gt(QStringLiteral("experience_years"), 2)
                .lt(QStringLiteral("scheduled_at"), QStringLiteral("2024-04-01T00:00:00+02:00"))
                .lte(QStringLiteral("max_active_mentees"), 5)
                .rows());
    const QueryList expected { { QStringLiteral("select"), QStringLiteral("mentor_id") },
        { QStringLiteral("is_recurring"), QStringLiteral("eq.true") },
        { QStringLiteral("blocked_date"), QStringLiteral("is.null") },
        { QStringLiteral("date"), QStringLiteral("gte.2024-03-01") },
        { QStringLiteral("day_of_week"), QStringLiteral("eq.3") },
        { QStringLiteral("rating"), QStringLiteral("eq.4.5") },
        { QStringLiteral("experience_years"), QStringLiteral("gt.2") },
        { QStringLiteral("scheduled_at"), QStringLiteral("lt.2024-04-01T00:00:00+02:00") },
        { QStringLiteral("max_active_mentees"), QStringLiteral("lte.5") } };
    // The filters must appear in the order of the calls above, for the same reason as in
    // selectSendsColumnsFiltersOrderAndPaging(): whole lists are compared.
    QCOMPARE(hosted.standIn.requests().first().query, expected);
    // The offset's "+" goes out encoded, so the server does not read it as a blank.
    QVERIFY(hosted.standIn.requests().first().rawQuery.contains(
        "scheduled_at=lt.2024-04-01T00%3A00%3A00%2B02%3A00"));
}

// Repeated order() calls add up to one parameter, with the keys joined by commas in call order, so
// the first call is the main sort key. Direction defaults to ascending and nulls to last. Stating
// the position matters most for descending keys, where PostgreSQL on its own puts nulls first:
// title is expected as title.desc.nullslast.
void SupabaseRestTest::orderNamesTheNullsPositionOfEveryKey()
{
    HostedFixture hosted;
    hosted.standIn.on(
        "GET", QStringLiteral("/rest/v1/cohort_outcomes"), StandInReply::json(200, QJsonArray()));
    runTask(hosted.client->rest()
                .from(QStringLiteral("cohort_outcomes"))
                .order(QStringLiteral("position"))
                .order(QStringLiteral("title"), PostgrestQuery::Direction::Descending)
                .order(QStringLiteral("created_at"), PostgrestQuery::Direction::Ascending,
                    PostgrestQuery::Nulls::First)
                .limit(50)
                .rows());
    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.queryValue(QStringLiteral("order")),
        QStringLiteral("position.asc.nullslast,title.desc.nullslast,created_at.asc.nullsfirst"));
    QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("50"));
    // limit() alone must not bring an offset with it, unlike range(), which sets both.
    QVERIFY(!request.hasQuery(QStringLiteral("offset")));
}

// In the partial page the reply holds 12 rows but names a total of 57, so a client that counted
// the rows it received would be caught. The last row has a star where the range would stand, with
// the total still given after the slash as 0.
void SupabaseRestTest::pageReadsTheTotalFromContentRange_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<qint64>("total");
    QTest::newRow("partial page") << 206 << 12 << QByteArray("12-23/57") << qint64(57);
    QTest::newRow("whole result") << 200 << 3 << QByteArray("0-2/3") << qint64(3);
    QTest::newRow("no rows") << 200 << 0 << QByteArray("*/0") << qint64(0);
}

void SupabaseRestTest::pageReadsTheTotalFromContentRange()
{
    QFETCH(int, status);
    QFETCH(int, rowCount);
    QFETCH(QByteArray, contentRange);
    QFETCH(qint64, total);
    HostedFixture hosted;
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/public_mentors"),
        StandInReply::json(status, rowsNamed(0, rowCount), { { "Content-Range", contentRange } }));

    const PostgrestPage page = runTask(hosted.client->rest()
                                           .from(QStringLiteral("public_mentors"))
                                           .order(QStringLiteral("name"))
                                           .range(12, 12)
                                           .page());

    QCOMPARE(page.rows.size(), rowCount);
    QCOMPARE(page.total, total);
    const StandInRequest &request = hosted.standIn.requests().first();
    // This header is what asks the server to put a total into Content-Range; without it the part
    // after the slash may be just a star.
    QCOMPARE(request.header("prefer"), QByteArray("count=exact"));
    QCOMPARE(request.queryValue(QStringLiteral("offset")), QStringLiteral("12"));
    QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("12"));
}

void SupabaseRestTest::pagePastTheEndIsEmptyWithTheKnownTotal()
{
    HostedFixture hosted;
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/public_mentors"),
        StandInReply::json(416,
            errorBody(QStringLiteral("PGRST103"), QStringLiteral("Requested range not satisfiable"),
                QStringLiteral("An offset of 24 was requested, but there are only 12 rows."),
                QJsonValue::Null),
            { { "Content-Range", "*/12" } }));

    const PostgrestPage page = runTask(
        hosted.client->rest().from(QStringLiteral("public_mentors")).range(24, 12).page());

    QVERIFY(page.rows.isEmpty());
    QCOMPARE(page.total, qint64(12));
    QCOMPARE(hosted.standIn.requests().size(), 1);
}

// The same 416 as in the test before, but without a Content-Range. The client then has to find the
// total by itself: it follows up with a HEAD request and reads 12 from that reply.
void SupabaseRestTest::pagePastTheEndWithoutTotalAsksForTheCount()
{
    HostedFixture hosted;
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/public_mentors"),
        StandInReply::json(416,
            errorBody(QStringLiteral("PGRST103"), QStringLiteral("Requested range not satisfiable"),
                QJsonValue::Null, QJsonValue::Null)));
    hosted.standIn.on("HEAD", QStringLiteral("/rest/v1/public_mentors"),
        StandInReply::empty(200, { { "Content-Range", "*/12" } }));

    const PostgrestPage page = runTask(hosted.client->rest()
                                           .from(QStringLiteral("public_mentors"))
                                           .eq(QStringLiteral("company"), QStringLiteral("C++ Ltd"))
                                           .range(24, 12)
                                           .page());

    QVERIFY(page.rows.isEmpty());
    QCOMPARE(page.total, qint64(12));
    QCOMPARE(hosted.standIn.requests().size(), 2);
    const StandInRequest &count = hosted.standIn.requests().at(1);
    QCOMPARE(count.method, QByteArray("HEAD"));
    // The count has to keep the filters of the page, or it would give the size of the whole table
    // instead of the number of matching rows.
    QCOMPARE(count.queryValue(QStringLiteral("company")), QStringLiteral("eq.C++ Ltd"));
    // The offset must be dropped, since asking again from row 24 of 12 would run past the end a
    // second time.
    QVERIFY(!count.hasQuery(QStringLiteral("offset")));
}

void SupabaseRestTest::countIsAHeadRequestWithoutRows()
{
    HostedFixture hosted;
    hosted.standIn.on("HEAD", QStringLiteral("/rest/v1/notifications"),
        StandInReply::empty(200, { { "Content-Range", "*/7" } }));

    const qint64 count = runTask(hosted.client->rest()
                                     .from(QStringLiteral("notifications"))
                                     .eq(QStringLiteral("user_id"), kSessionId)
                                     .eq(QStringLiteral("is_read"), false)
                                     .count());

    QCOMPARE(count, qint64(7));
    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.method, QByteArray("HEAD"));
    QCOMPARE(request.header("prefer"), QByteArray("count=exact"));
    QCOMPARE(request.queryValue(QStringLiteral("user_id")), QStringLiteral("eq.") + kSessionId);
    QCOMPARE(request.queryValue(QStringLiteral("is_read")), QStringLiteral("eq.false"));
    QVERIFY(!request.hasHeader("content-type"));
    QVERIFY(request.body.isEmpty());
}

// A reply to HEAD has no body, so there is no error object to read. The failure is then built from
// the status alone: the code is "401" as text, the message stays empty and the details hold the
// reason "Unauthorized".
void SupabaseRestTest::headErrorWithoutBodyGivesTheStatusCode()
{
    HostedFixture hosted;
    hosted.standIn.on("HEAD", QStringLiteral("/rest/v1/sessions"), StandInReply::empty(401));

    const auto error
        = failureOf<PostgrestError>(hosted.client->rest().from(QStringLiteral("sessions")).count());

    // This check has to come first. An empty result means that the call did not fail as expected,
    // and QVERIFY then leaves the test before the error is dereferenced.
    QVERIFY(error);
    QCOMPARE(error->httpStatus(), 401);
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("401")));
    QCOMPARE(error->message(), QString());
    QCOMPARE(error->details(), QJsonValue(QStringLiteral("Unauthorized")));
}

// insertSingle() wants the stored row back as one object. That takes two headers:
// return=representation so that the server sends the row at all, and the object form of accept so
// that it comes bare and not in a list of one. No columns were chosen, so select falls back to
// "*".
void SupabaseRestTest::singleRowAsksForAnObject()
{
    HostedFixture hosted;
    hosted.standIn.on("POST", QStringLiteral("/rest/v1/domains"),
        StandInReply::json(201,
            QJsonObject { { QStringLiteral("id"), QStringLiteral("d1") },
                { QStringLiteral("name"), QStringLiteral("C++ & Systems") } }));
    const QJsonObject row = runTask(
        hosted.client->rest()
            .from(QStringLiteral("domains"))
            .insertSingle({ { QStringLiteral("name"), QStringLiteral("C++ & Systems") } }));
    QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("C++ & Systems"));
    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.header("accept"), QByteArray("application/vnd.pgrst.object+json"));
    QCOMPARE(request.header("prefer"), QByteArray("return=representation"));
    QCOMPARE(request.queryValue(QStringLiteral("select")), QStringLiteral("*"));
}

// For single(), finding no row is a failure. It is the server that refuses, with 406 and PGRST116,
// and the client passes the parts of that error on unchanged. Compare maybeSingle() in the next
// test, where no row is an ordinary result.
void SupabaseRestTest::singleRowOfNoneIs406Pgrst116()
{
    HostedFixture hosted;
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/cohorts"),
        StandInReply::json(406,
            errorBody(QStringLiteral("PGRST116"),
                QStringLiteral("Cannot coerce the result to a single JSON object"),
                QStringLiteral("The result contains 0 rows"), QJsonValue::Null)));

    const auto error = failureOf<PostgrestError>(hosted.client->rest()
                                                     .from(QStringLiteral("cohorts"))
                                                     .eq(QStringLiteral("id"), kSessionId)
                                                     .single());

    QVERIFY(error);
    QCOMPARE(error->httpStatus(), 406);
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("PGRST116")));
    QCOMPARE(error->message(), QStringLiteral("Cannot coerce the result to a single JSON object"));
    QCOMPARE(error->details(), QJsonValue(QStringLiteral("The result contains 0 rows")));
    // The JSON null sent as the hint has to become an empty optional, not an empty text.
    QCOMPARE(error->hint(), std::nullopt);
    QCOMPARE(hosted.standIn.requests().first().header("accept"),
        QByteArray("application/vnd.pgrst.object+json"));
}

// The found and fails columns are separate because there are three outcomes: no row gives an empty
// result without a failure, one row gives the row, and two rows give an error.
void SupabaseRestTest::atMostOneRowIsCountedOnTheClient_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("fails");
    QTest::newRow("none") << 0 << false << false;
    QTest::newRow("one") << 1 << true << false;
    QTest::newRow("two") << 2 << false << true;
}

// maybeSingle() asks for an ordinary list and counts the rows itself. With the object form of
// accept, the server would answer 406 for no row, as in singleRowOfNoneIs406Pgrst116(). So for two
// rows the client raises PGRST116 on its own, even though the reply had status 200.
void SupabaseRestTest::atMostOneRowIsCountedOnTheClient()
{
    QFETCH(int, rowCount);
    QFETCH(bool, found);
    QFETCH(bool, fails);
    HostedFixture hosted;
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/profiles"),
        StandInReply::json(200, rowsNamed(1, rowCount)));

    // Each call of this lambda starts a new read. Only one of the branches below runs for a data
    // row, so a single request is sent.
    auto read = [&]() {
        return hosted.client->rest()
            .from(QStringLiteral("profiles"))
            .eq(QStringLiteral("id"), kSessionId)
            .maybeSingle();
    };
    if (fails) {
        const auto error = failureOf<PostgrestError>(read());
        QVERIFY(error);
        QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("PGRST116")));
        QCOMPARE(error->details(), QJsonValue(QStringLiteral("The result contains 2 rows")));
    } else {
        const std::optional<QJsonObject> row = runTask(read());
        QCOMPARE(row.has_value(), found);
        if (found) QCOMPARE(row->value(QStringLiteral("id")).toString(), QStringLiteral("id-1"));
    }
    // The accept header is the proof that the counting is left to the client: the plain JSON type
    // lets a list of any length through.
    QCOMPARE(hosted.standIn.requests().first().header("accept"), QByteArray("application/json"));
}

// The operation column picks the client method to call. An empty accept means that the header is
// not checked, and rowsBack is 0 for the methods whose result is not looked at. The filtered
// column is off for the inserts, where there is no existing row to select.
void SupabaseRestTest::writesSendPreferBodyAndFilters_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("prefer");
    QTest::addColumn<QByteArray>("accept");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<bool>("hasBody");
    QTest::addColumn<int>("rowsBack");
    QTest::newRow("insert") << "insert" << QByteArray("POST") << 201 << QByteArray("return=minimal")
                            << QByteArray() << false << true << 0;
    QTest::newRow("insert returning")
        << "insertReturning" << QByteArray("POST") << 201 << QByteArray("return=representation")
        << QByteArray("application/json") << false << true << 1;
    QTest::newRow("update") << "update" << QByteArray("PATCH") << 204
                            << QByteArray("return=minimal") << QByteArray() << true << true << 0;
    QTest::newRow("update returning")
        << "updateReturning" << QByteArray("PATCH") << 200 << QByteArray("return=representation")
        << QByteArray("application/json") << true << true << 2;
    QTest::newRow("update single")
        << "updateSingle" << QByteArray("PATCH") << 200 << QByteArray("return=representation")
        << QByteArray("application/vnd.pgrst.object+json") << true << true << 1;
    QTest::newRow("delete") << "remove" << QByteArray("DELETE") << 204
                            << QByteArray("return=minimal") << QByteArray() << true << false << 0;
    QTest::newRow("delete returning")
        << "removeReturning" << QByteArray("DELETE") << 200 << QByteArray("return=representation")
        << QByteArray("application/json") << true << false << 1;
}

// Runs one write for each data row and compares the method, path, headers, body and filters of the
// one request it should cause. The variants differ in whether rows are wanted back: the plain ones
// ask for return=minimal, the others for return=representation.
void SupabaseRestTest::writesSendPreferBodyAndFilters()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(QByteArray, prefer);
    QFETCH(QByteArray, accept);
    QFETCH(bool, filtered);
    QFETCH(bool, hasBody);
    QFETCH(int, rowsBack);
    HostedFixture hosted;
    StandInReply reply = StandInReply::empty(status);
    // A single update is answered with a bare object, while the other returning writes get a list
    // of rowsBack rows. The plain writes keep the empty reply set above.
    if (operation == QLatin1String("updateSingle"))
        reply = StandInReply::json(
            status, profileRow(QStringLiteral("p1"), QStringLiteral("Naledi")));
    else if (rowsBack > 0)
        reply = StandInReply::json(status, rowsNamed(1, rowsBack));
    hosted.standIn.on(method, QStringLiteral("/rest/v1/user_domains"), reply);

    const QJsonObject values { { QStringLiteral("user_id"), kSessionId },
        { QStringLiteral("domain_id"), QStringLiteral("C++ (2024)") } };
    PostgrestQuery query = hosted.client->rest().from(QStringLiteral("user_domains"));
    // The result of the chain is dropped, so this relies on eq() and in() changing the query
    // object itself and not just handing back an altered one.
    if (filtered)
        query.eq(QStringLiteral("user_id"), kSessionId)
            .in(QStringLiteral("domain_id"), { QStringLiteral("a+b"), QStringLiteral("c,d") });
    // Starting at -1, which no size can be, makes a returning write fail the comparison below if
    // none of the branches ran for its operation name.
    qsizetype returned = -1;
    if (operation == QLatin1String("insert")) runTask(query.insert(values));
    if (operation == QLatin1String("insertReturning"))
        returned = runTask(query.insertReturning(values)).size();
    if (operation == QLatin1String("update")) runTask(query.update(values));
    if (operation == QLatin1String("updateReturning"))
        returned = runTask(query.updateReturning(values)).size();
    // This method gives one object and not a list, so its result is turned into a count of 0 or 1
    // to fit the common comparison with rowsBack.
    if (operation == QLatin1String("updateSingle"))
        returned = runTask(query.updateSingle(values)).isEmpty() ? 0 : 1;
    if (operation == QLatin1String("remove")) runTask(query.remove());
    if (operation == QLatin1String("removeReturning"))
        returned = runTask(query.removeReturning()).size();

    if (rowsBack > 0) QCOMPARE(returned, qsizetype(rowsBack));
    QCOMPARE(hosted.standIn.requests().size(), 1);
    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, QStringLiteral("/rest/v1/user_domains"));
    // The content type is expected for DELETE as well, although those requests have no body, as
    // the check a few lines below confirms.
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    QCOMPARE(request.header("prefer"), prefer);
    if (!accept.isEmpty()) QCOMPARE(request.header("accept"), accept);
    if (hasBody)
        QCOMPARE(request.jsonObject(), values);
    else
        QVERIFY(request.body.isEmpty());
    if (filtered) {
        QCOMPARE(request.queryValue(QStringLiteral("user_id")), QStringLiteral("eq.") + kSessionId);
        // Both members hold a character with a meaning of its own, a plus sign in one and a comma
        // in the other. The quotes keep "c,d" a single member of the list.
        QCOMPARE(request.queryValue(QStringLiteral("domain_id")),
            QStringLiteral("in.(\"a+b\",\"c,d\")"));
    } else {
        QVERIFY(!request.hasQuery(QStringLiteral("user_id")));
    }
    // Rows are asked back only when they are wanted.
    QCOMPARE(request.hasQuery(QStringLiteral("select")), prefer == "return=representation");
}

// A list of rows goes out as one JSON array in the body, so that a single insert stores them
// together. The array must arrive in its order and with its values unchanged.
void SupabaseRestTest::insertTakesAListOfRows()
{
    HostedFixture hosted;
    hosted.standIn.on("POST", QStringLiteral("/rest/v1/user_domains"), StandInReply::empty(201));
    const QJsonArray rows { QJsonObject { { QStringLiteral("user_id"), QStringLiteral("u1") },
                                { QStringLiteral("domain_id"), QStringLiteral("d1") } },
        QJsonObject { { QStringLiteral("user_id"), QStringLiteral("u1") },
            { QStringLiteral("domain_id"), QStringLiteral("d2") } } };
    runTask(hosted.client->rest().from(QStringLiteral("user_domains")).insert(rows));
    QCOMPARE(hosted.standIn.requests().first().json, std::optional<QJsonValue>(rows));
}

// A procedure may answer with any JSON value, not just with rows. The last two rows arrive
// differently, one as the text null under 200 and the other as a 204 without a body, but both must
// decode to a JSON null, so a caller cannot tell them apart.
void SupabaseRestTest::procedureSendsNamedArgumentsAndDecodesAnyReply_data()
{
    QTest::addColumn<QJsonObject>("params");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("replyBody");
    QTest::addColumn<QJsonValue>("expected");
    const QJsonObject sessionParams { { QStringLiteral("p_session_id"), kSessionId } };
    QTest::newRow("object") << sessionParams << 200
                            << QByteArray(R"({"id":"s1","status":"confirmed"})")
                            << QJsonValue(
                                   QJsonObject { { QStringLiteral("id"), QStringLiteral("s1") },
                                       { QStringLiteral("status"), QStringLiteral("confirmed") } });
    QTest::newRow("list") << QJsonObject { { QStringLiteral("p_status"), QJsonValue::Null } } << 200
                          << QByteArray(R"([{"id":"s1"}])")
                          << QJsonValue(QJsonArray {
                                 QJsonObject { { QStringLiteral("id"), QStringLiteral("s1") } } });
    QTest::newRow("number") << QJsonObject() << 200 << QByteArray("42") << QJsonValue(42);
    QTest::newRow("null") << sessionParams << 200 << QByteArray("null")
                          << QJsonValue(QJsonValue::Null);
    QTest::newRow("no content") << sessionParams << 204 << QByteArray()
                                << QJsonValue(QJsonValue::Null);
}

// Calls the same procedure path for each data row and checks the decoded reply as well as the
// request. The arguments go in the body as an object keyed by parameter name.
void SupabaseRestTest::procedureSendsNamedArgumentsAndDecodesAnyReply()
{
    QFETCH(QJsonObject, params);
    QFETCH(int, status);
    QFETCH(QByteArray, replyBody);
    QFETCH(QJsonValue, expected);
    HostedFixture hosted;
    // The 204 case needs a reply without a body. The others are sent as raw bytes, so that the
    // client has to parse exactly the text in the table.
    hosted.standIn.on("POST", QStringLiteral("/rest/v1/rpc/session_log"),
        status == 204 ? StandInReply::empty(204)
                      : StandInReply::raw(status, "application/json", replyBody));

    const QJsonValue reply
        = runTask(hosted.client->rest().rpc(QStringLiteral("session_log"), params));

    QCOMPARE(reply, expected);
    const StandInRequest &request = hosted.standIn.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/rest/v1/rpc/session_log"));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    // Without arguments the body is still an object: {}.
    QCOMPARE(request.json, std::optional<QJsonValue>(params));
    // The arguments travel in the body alone, so the query string has to stay empty.
    QVERIFY(request.rawQuery.isEmpty());
}

// The server answers 404 with PGRST202 when no function fits the name and arguments. The hint must
// reach the caller, as it may name the function that was meant. Here rpc() is called without its
// second argument, and the body must still be an empty object.
void SupabaseRestTest::unknownProcedureIs404Pgrst202()
{
    HostedFixture hosted;
    hosted.standIn.on("POST", QStringLiteral("/rest/v1/rpc/admin_stats"),
        StandInReply::json(404,
            errorBody(QStringLiteral("PGRST202"),
                QStringLiteral("Could not find the function public.admin_stats without parameters "
                               "in the schema cache"),
                QStringLiteral("Searched for the function public.admin_stats without parameters"),
                QStringLiteral(
                    "Perhaps you meant to call the function public.admin_user_emails"))));
    const auto error
        = failureOf<PostgrestError>(hosted.client->rest().rpc(QStringLiteral("admin_stats")));
    QVERIFY(error);
    QCOMPARE(error->httpStatus(), 404);
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("PGRST202")));
    QCOMPARE(error->hint(),
        std::optional<QString>(
            QStringLiteral("Perhaps you meant to call the function public.admin_user_emails")));
    QCOMPARE(hosted.standIn.requests().first().json, std::optional<QJsonValue>(QJsonObject()));
}

// The body column is what the server sends, and the last four columns are what the client should
// make of it. The rows differ in which parts are null: details but no hint, a hint but no details,
// or neither of them.
void SupabaseRestTest::errorRepliesKeepCodeMessageDetailsAndHint_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QJsonValue>("details");
    QTest::addColumn<QString>("hint"); // empty for none
    QTest::newRow("unique violation")
        << 409
        << errorBody(QStringLiteral("23505"),
               QStringLiteral(
                   "duplicate key value violates unique constraint \"domains_name_key\""),
               QStringLiteral("Key (name)=(C++) already exists."), QJsonValue::Null)
        << QStringLiteral("23505")
        << QStringLiteral("duplicate key value violates unique constraint \"domains_name_key\"")
        << QJsonValue(QStringLiteral("Key (name)=(C++) already exists.")) << QString();
    // Refusals raised by the database's own functions come under the general code P0001, so here
    // it is the hint, slot_taken, that tells a caller which refusal it was.
    QTest::newRow("raised refusal with hint")
        << 400
        << errorBody(QStringLiteral("P0001"),
               QStringLiteral("slot_taken: That time slot was just booked."), QJsonValue::Null,
               QStringLiteral("slot_taken"))
        << QStringLiteral("P0001") << QStringLiteral("slot_taken: That time slot was just booked.")
        << QJsonValue(QJsonValue::Null) << QStringLiteral("slot_taken");
    QTest::newRow("check violation")
        << 400
        << errorBody(QStringLiteral("23514"),
               QStringLiteral("new row for relation \"messages\" violates check constraint "
                              "\"chk_messages_body_len\""),
               QStringLiteral("Failing row contains (…)."), QJsonValue::Null)
        << QStringLiteral("23514")
        << QStringLiteral("new row for relation \"messages\" violates check constraint "
                          "\"chk_messages_body_len\"")
        << QJsonValue(QStringLiteral("Failing row contains (…).")) << QString();
    QTest::newRow("row rule refusal")
        << 403
        << errorBody(QStringLiteral("42501"),
               QStringLiteral("new row violates row-level security policy for table \"feedback\""),
               QJsonValue::Null, QJsonValue::Null)
        << QStringLiteral("42501")
        << QStringLiteral("new row violates row-level security policy for table \"feedback\"")
        << QJsonValue(QJsonValue::Null) << QString();
    QTest::newRow("expired token")
        << 401
        << errorBody(QStringLiteral("PGRST301"), QStringLiteral("JWT expired"), QJsonValue::Null,
               QJsonValue::Null)
        << QStringLiteral("PGRST301") << QStringLiteral("JWT expired")
        << QJsonValue(QJsonValue::Null) << QString();
    // This body is built by hand because errorBody() writes each key. Absent details must read as
    // JSON null and an absent hint as none, the same as when the keys are there with null values.
    QTest::newRow("details absent")
        << 400
        << QJsonObject { { QStringLiteral("code"), QStringLiteral("22P02") },
               { QStringLiteral("message"),
                   QStringLiteral("invalid input syntax for type uuid: \"abc\"") } }
        << QStringLiteral("22P02") << QStringLiteral("invalid input syntax for type uuid: \"abc\"")
        << QJsonValue(QJsonValue::Null) << QString();
}

// Each error body is sent in answer to the same insert, since the reading of an error depends on
// the reply and not on the call that caused it. The single request at the end shows that a refused
// write is not tried again.
void SupabaseRestTest::errorRepliesKeepCodeMessageDetailsAndHint()
{
    QFETCH(int, status);
    QFETCH(QJsonObject, body);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QJsonValue, details);
    QFETCH(QString, hint);
    HostedFixture hosted;
    hosted.standIn.on(
        "POST", QStringLiteral("/rest/v1/messages"), StandInReply::json(status, body));

    const auto error = failureOf<PostgrestError>(
        hosted.client->rest()
            .from(QStringLiteral("messages"))
            .insertSingle({ { QStringLiteral("body"), QStringLiteral("hi") } }));

    QVERIFY(error);
    QCOMPARE(error->httpStatus(), status);
    QCOMPARE(error->code(), std::optional<QString>(code));
    QCOMPARE(error->message(), message);
    QCOMPARE(error->details(), details);
    // The table marks a missing hint with an empty text, while the error uses an empty optional,
    // so the one is translated into the other here.
    QCOMPARE(error->hint(), hint.isEmpty() ? std::nullopt : std::optional<QString>(hint));
    QCOMPARE(hosted.standIn.requests().size(), 1);
}

// The reason column is the text expected in the details of the error. It differs from row to row
// while the page served stays the same.
void SupabaseRestTest::gatewayPagesBecomeTheirStatusCode_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("502") << 502 << QStringLiteral("Bad Gateway");
    QTest::newRow("503") << 503 << QStringLiteral("Service Unavailable");
    QTest::newRow("504") << 504 << QStringLiteral("Gateway Timeout");
    QTest::newRow("522") << 522 << QStringLiteral("Connection Timed Out");
    QTest::newRow("524") << 524 << QStringLiteral("A Timeout Occurred");
}

// An error reply need not be JSON: a gateway in front of the service may send a web page. The
// client then falls back on what it has. The code becomes the status as text, the message the
// whole page, the details the reason, and the hint stays empty.
void SupabaseRestTest::gatewayPagesBecomeTheirStatusCode()
{
    QFETCH(int, status);
    QFETCH(QString, reason);
    HostedFixture hosted;
    hosted.standIn.on(
        "GET", QStringLiteral("/rest/v1/domains"), StandInReply::html(status, kGatewayPage));
    hosted.standIn.on("POST", QStringLiteral("/rest/v1/rpc/admin_stats"),
        StandInReply::html(status, kGatewayPage));

    // The first pass reads a table and the second calls a procedure, so that both kinds of call
    // are shown to treat such a page alike.
    for (int call = 0; call < 2; ++call) {
        const auto error = call == 0
            ? failureOf<PostgrestError>(
                hosted.client->rest().from(QStringLiteral("domains")).rows())
            : failureOf<PostgrestError>(hosted.client->rest().rpc(QStringLiteral("admin_stats")));
        QVERIFY(error);
        QCOMPARE(error->httpStatus(), status);
        QCOMPARE(error->code(), std::optional<QString>(QString::number(status)));
        QCOMPARE(error->message(), QString::fromUtf8(kGatewayPage));
        QCOMPARE(error->details(), QJsonValue(reason));
        QCOMPARE(error->hint(), std::nullopt);
    }
    // No second attempt of either call.
    QCOMPARE(hosted.standIn.requests().size(), 2);
}

// The client gives up after 400 ms on a reply that would come after 1500 ms, and must report a
// time-out. The request is a write, which the server may still carry out, so sending it a second
// time could approve the session twice.
void SupabaseRestTest::slowReplyIsATimeOutAndSentOnce()
{
    SupabaseTimings timings = HostedFixture::shortTimings();
    // Long enough for the stand-in to read the request on a loaded machine before the client
    // gives up on it.
    timings.requestTimeout = 400ms;
    HostedFixture hosted(timings);
    hosted.standIn.on("POST", QStringLiteral("/rest/v1/rpc/approve_session"),
        StandInReply::json(200, QJsonObject { { QStringLiteral("id"), kSessionId } })
            .delayedBy(1500ms));

    QElapsedTimer elapsed;
    elapsed.start();
    const auto error = failureOf<NetworkError>(hosted.client->rest().rpc(
        QStringLiteral("approve_session"), { { QStringLiteral("p_session_id"), kSessionId } }));

    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::Timeout);
    // The bound lies between the two times. It leaves 800 ms beyond the time-out for a slow
    // machine, but it is below the 1500 ms delay, so a client that had waited for the reply would
    // fail.
    QVERIFY(elapsed.elapsed() < 1200);
    // The request may be recorded a little after the client has given up, so the count is polled
    // while events are processed. The plain comparison after the wait then checks that it has not
    // grown.
    QTRY_COMPARE(hosted.standIn.requests().size(), 1);
    // Kept: nothing more may reach the stand-in meanwhile.
    QTest::qWait(100);
    QCOMPARE(hosted.standIn.requests().size(), 1);
}

namespace {

// Awaits a read and keeps what it ended with, so a test can look at a request under way.
QCoro::Task<> awaitRows(const PostgrestClient &rest, bool &done, std::exception_ptr &error)
{
    // The exception is kept in the caller's variable and does not leave the coroutine, so done is
    // set after a failure just as after a success. Both done and error are references to locals of
    // the test, which must outlive the read.
    try {
        // The query and its task are named locals, so they live in the coroutine's frame for as
        // long as it is suspended. The rest reference is used just here, before the co_await, and
        // not after it resumes.
        const auto query = rest.from(QStringLiteral("domains"));
        auto rows = query.rows();
        const auto result = co_await std::move(rows);
        Q_UNUSED(result);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

} // namespace

// Follows one read that is under way when the client closes its connections, and a second one that
// is started afterwards. Both have to end as the same connection failure with the same message, so
// that callers need to handle just one case.
void SupabaseRestTest::closingEndsRequestsUnderWayAndRefusesNewOnes()
{
    HostedFixture hosted;
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/domains"),
        StandInReply::json(200, QJsonArray {}).delayedBy(5000ms));
    bool done = false;
    std::exception_ptr error;
    auto pending = awaitRows(hosted.client->rest(), done, error);
    // Waiting until the request has arrived makes sure that closing hits a read in flight. Without
    // it, the connections could be closed before anything had been sent.
    QTRY_COMPARE(hosted.standIn.requests().size(), 1);
    QVERIFY(!done);

    // The request under way ends at once, in the caller's stack, as a lost connection.
    hosted.client->closeConnections();
    // This is a plain check and not a polling one on purpose: no events are processed in between,
    // so the coroutine must have been resumed inside closeConnections() itself. Code that closes
    // the connections must therefore expect waiting callers to run before the call returns.
    QVERIFY(done);
    QVERIFY(error);
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError &failure) {
        QCOMPARE(failure.kind(), NetworkError::Kind::Connection);
        QCOMPARE(
            failure.message(), QStringLiteral("The connection to the hosted service was closed."));
    } catch (...) {
        // The catch-all turns a failure of another type into a readable test failure, instead of
        // letting it escape from the test function.
        QFAIL("not a network failure");
    }

    // A later request fails the same way without reaching the service.
    const auto later
        = failureOf<NetworkError>(hosted.client->rest().from(QStringLiteral("domains")).rows());
    QVERIFY(later);
    QCOMPARE(later->kind(), NetworkError::Kind::Connection);
    QCOMPARE(later->message(), QStringLiteral("The connection to the hosted service was closed."));
    // Kept: nothing more may reach the stand-in meanwhile.
    QTest::qWait(50);
    QCOMPARE(hosted.standIn.requests().size(), 1);
}

// No server is listening here, so the failure comes before any HTTP exchange. The message has to
// contain the name of Qt's network error, which tells a refused connection apart from other
// failures of the same kind.
void SupabaseRestTest::refusedConnectionIsAConnectionError()
{
    HostedFixture hosted;
    hosted.standIn.refuseConnections();
    const auto error
        = failureOf<NetworkError>(hosted.client->rest().from(QStringLiteral("domains")).rows());
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::Connection);
    QVERIFY(error->message().contains(QLatin1String("ConnectionRefusedError")));
}

// The reads and writes share one table path, while the procedure has a path of its own. The path
// column serves both to script the reply and to decide which client call is made.
void SupabaseRestTest::droppedConnectionIsAConnectionErrorAndNotResent_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::newRow("read") << QByteArray("GET") << QStringLiteral("/rest/v1/messages");
    QTest::newRow("insert") << QByteArray("POST") << QStringLiteral("/rest/v1/messages");
    QTest::newRow("update") << QByteArray("PATCH") << QStringLiteral("/rest/v1/messages");
    QTest::newRow("delete") << QByteArray("DELETE") << QStringLiteral("/rest/v1/messages");
    QTest::newRow("procedure") << QByteArray("POST")
                               << QStringLiteral("/rest/v1/rpc/request_session");
}

// The server takes the request and then drops the connection without an answer. The client cannot
// know whether a write took effect, so it must report the failure and leave the decision to try
// again to its caller.
void SupabaseRestTest::droppedConnectionIsAConnectionErrorAndNotResent()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    HostedFixture hosted;
    hosted.standIn.on(method, path, StandInReply::dropped());
    const PostgrestQuery messages = hosted.client->rest()
                                        .from(QStringLiteral("messages"))
                                        .eq(QStringLiteral("id"), kSessionId);
    const QJsonObject body { { QStringLiteral("body"), QStringLiteral("hello") } };

    std::optional<NetworkError> error;
    // The path is tested before the method, because a procedure call is also a POST and would
    // otherwise be taken for an insert.
    if (path.contains(QLatin1String("/rpc/")))
        error = failureOf<NetworkError>(
            hosted.client->rest().rpc(QStringLiteral("request_session"), body));
    else if (method == "GET")
        error = failureOf<NetworkError>(messages.rows());

    else if (method == "POST")
        error = failureOf<NetworkError>(messages.insert(body));
    else if (method == "PATCH")
        error = failureOf<NetworkError>(messages.update(body));
    else
        error = failureOf<NetworkError>(messages.remove());

    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::Connection);
    // The server may have carried the request out before the connection dropped: the network
    // stack must not send it again on a new connection.
    QTest::qWait(50);
    QCOMPARE(hosted.standIn.requests().size(), 1);
}

// The connection ends before the announced body is complete, although the status was already 200.
// This must be reported as a connection failure, not as the unreadable JSON that a half-received
// list would also be, because the cause lies in the transfer and not in what the server wrote.
void SupabaseRestTest::truncatedReplyIsAConnectionError()
{
    HostedFixture hosted;
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/messages"),
        StandInReply::json(200, rowsNamed(0, 50)).truncated());
    const auto error
        = failureOf<NetworkError>(hosted.client->rest().from(QStringLiteral("messages")).rows());
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::Connection);
}

// These replies arrive completely and with status 200, but their content is wrong. That separates
// "rows cut off", where the text itself ends too early, from the cut transfer in
// truncatedReplyIsAConnectionError(). One wrong member, the 7 in the third row, is enough to fail
// the whole read.
void SupabaseRestTest::malformedRepliesAreFormatErrors_data()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("rows cut off") << "rows" << QByteArray(R"([{"id":"a"},{"id":)");
    QTest::newRow("rows not a list") << "rows" << QByteArray(R"({"id":"a"})");
    QTest::newRow("row not an object") << "rows" << QByteArray(R"([{"id":"a"},7])");
    QTest::newRow("single not an object") << "single" << QByteArray(R"([{"id":"a"}])");
    QTest::newRow("procedure reply not JSON") << "rpc" << QByteArray("<html>ok</html>");
}

// Each body is scripted for both the table and the procedure, and the read column picks the one
// call that is made. A list is valid for rows() but not for single(), so what counts as malformed
// depends on the call.
void SupabaseRestTest::malformedRepliesAreFormatErrors()
{
    QFETCH(QString, read);
    QFETCH(QByteArray, body);
    HostedFixture hosted;
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/sessions"),
        StandInReply::raw(200, "application/json", body));
    hosted.standIn.on("POST", QStringLiteral("/rest/v1/rpc/my_sessions"),
        StandInReply::raw(200, "application/json", body));

    std::exception_ptr error;
    if (read == QLatin1String("rows"))
        error = taskError(hosted.client->rest().from(QStringLiteral("sessions")).rows());
    if (read == QLatin1String("single"))
        error = taskError(hosted.client->rest().from(QStringLiteral("sessions")).single());
    if (read == QLatin1String("rpc"))
        error = taskError(hosted.client->rest().rpc(QStringLiteral("my_sessions")));

    QVERIFY(error);
    // The stored exception is thrown again so that its type can be tested: a FormatError ends the
    // test quietly, and anything else fails it.
    try {
        std::rethrow_exception(error);
    } catch (const FormatError &) {
    } catch (...) {
        QFAIL("expected a FormatError");
    }
}

// The client has an upper limit for the size of a reply and must stop reading beyond it. The
// failure has the same type as that for malformed replies, and the client must remain usable
// afterwards.
void SupabaseRestTest::replyOverTheSizeLimitIsCutOffAsUnreadable()
{
    HostedFixture hosted;
    // The limit of 65536 bytes has to be set before the read starts. The reply below is 262146
    // bytes long, about four times as much.
    hosted.client->transport().setMaxReplyBytes(64 * 1024);
    // Blanks between brackets are valid JSON for an empty list. Without the limit the read would
    // succeed with no rows, so the failure can come only from the size.
    const QByteArray endless = "[" + QByteArray(256 * 1024, ' ') + "]";
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/sessions"),
        StandInReply::raw(200, "application/json", endless));
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/messages"),
        StandInReply::raw(200, "application/json", QByteArray("[]")));

    const std::exception_ptr error
        = taskError(hosted.client->rest().from(QStringLiteral("sessions")).rows());
    QVERIFY(error);
    try {
        std::rethrow_exception(error);
    } catch (const FormatError &) {
    } catch (...) {
        QFAIL("expected a FormatError");
    }
    // The next request is read as usual.
    QCOMPARE(runTask(hosted.client->rest().from(QStringLiteral("messages")).rows()).size(), 0);
}

// Moves a large reply and then a large request through one client. The connection count at the end
// shows that neither of them made the client open a second connection.
void SupabaseRestTest::hugeReplyIsReadWholeOverOneConnection()
{
    HostedFixture hosted;
    const QJsonArray rows = rowsNamed(0, 40000); // about 3.5 MB of JSON
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/sessions"), StandInReply::json(200, rows));
    hosted.standIn.on("POST", QStringLiteral("/rest/v1/rpc/admin_stats"),
        StandInReply::json(200, QJsonObject { { QStringLiteral("total_users"), 3 } }));

    const QList<QJsonObject> read
        = runTask(hosted.client->rest().from(QStringLiteral("sessions")).rows());
    QCOMPARE(read.size(), 40000);
    // The last of rows 0 to 39999 is Mentor 39999, so finding it at the end shows that the tail of
    // the reply was read as well.
    QCOMPARE(read.last().value(QStringLiteral("name")).toString(), QStringLiteral("Mentor 39999"));

    // A huge request body is sent whole, on the same kept-alive connection.
    QJsonObject params;
    // The ids alone come to 720000 characters, 20000 times 36, so the body is far too large to go
    // out in one small write.
    params.insert(
        QStringLiteral("p_ids"), QJsonArray::fromStringList(QStringList(20000, kSessionId)));
    runTask(hosted.client->rest().rpc(QStringLiteral("admin_stats"), params));
    QCOMPARE(hosted.standIn.requests().at(1).json, std::optional<QJsonValue>(params));
    QCOMPARE(hosted.standIn.connectionCount(), 1);
}

// The trailing 0 in each row is the page that ends the read. With the sizes 3, 3, 1, 0 there are 7
// rows and four requests. The short page of 1 is no proof of the end, since a server that caps its
// replies sends short pages in the middle too, as in the last row.
void SupabaseRestTest::wholeTableReadWithoutATotalPagesUntilAnEmptyPage_data()
{
    // The rows of each reply, which names no total; the read goes on after a short page.
    QTest::addColumn<QList<int>>("pageSizes");
    QTest::newRow("last page short") << QList<int> { 3, 3, 1, 0 };
    QTest::newRow("exact multiple") << QList<int> { 3, 3, 0 };
    QTest::newRow("single short page") << QList<int> { 2, 0 };
    QTest::newRow("pages cut short by the server") << QList<int> { 2, 2, 1, 0 };
}

// Scripts one reply for each page at the offset where it should be asked for, then reads the table
// with allRows(3). The offsets must grow by the rows received and not by the page size: for the
// sizes 2, 2, 1, 0 they are 0, 2, 4 and 5.
void SupabaseRestTest::wholeTableReadWithoutATotalPagesUntilAnEmptyPage()
{
    QFETCH(QList<int>, pageSizes);
    HostedFixture hosted;
    // The start of the next page. After the loop it holds the number of rows in all pages, which
    // the result is compared with.
    int first = 0;
    QStringList offsets;
    for (const int size : std::as_const(pageSizes)) {
        // As a server that counts nothing names the range of a page.
        const QByteArray range = size == 0
            ? QByteArray("*/*")
            : QByteArray::number(first) + '-' + QByteArray::number(first + size - 1) + "/*";
        hosted.standIn
            .on("GET", QStringLiteral("/rest/v1/sessions"),
                StandInReply::json(200, rowsNamed(first, size), { { "Content-Range", range } }))
            .withQuery(QStringLiteral("offset"), QString::number(first))
            .times(1);
        offsets << QString::number(first);
        first += size;
    }

    const QList<QJsonObject> rows = runTask(hosted.client->rest()
                                                .from(QStringLiteral("sessions"))
                                                .select(QStringLiteral("mentor_id,mentee_id"))
                                                .order(QStringLiteral("id"))
                                                .allRows(3));

    QCOMPARE(rows.size(), first);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rows.at(i).value(QStringLiteral("id")).toString(), QStringLiteral("id-%1").arg(i));
    // The count includes the last, empty page, so the read must neither stop at a short page nor
    // go on after an empty one.
    QCOMPARE(hosted.standIn.requests().size(), pageSizes.size());
    for (int page = 0; page < pageSizes.size(); ++page) {
        const StandInRequest &request = hosted.standIn.requests().at(page);
        QCOMPARE(request.queryValue(QStringLiteral("offset")), offsets.at(page));
        QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("3"));
        // Order, limit and columns have to be repeated for each page. If the order were missing
        // from one of them, its rows could come from a different sequence and the pages would no
        // longer fit together.
        QCOMPARE(request.queryValue(QStringLiteral("order")), QStringLiteral("id.asc.nullslast"));
        QCOMPARE(
            request.queryValue(QStringLiteral("select")), QStringLiteral("mentor_id,mentee_id"));
    }
    QVERIFY(hosted.standIn.unmatched().isEmpty());
}

// The offsets follow the rows received. With 7 rows and a cap of 2, pages of 3 bring just 2 each,
// so the requests start at 0, 2, 4 and 6, and the last brings the one row that completes 7. With a
// cap of 10 the page size decides instead, giving 0, 3 and 6.
void SupabaseRestTest::wholeTableReadUnderARowCapGoesOnToTheTotal_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("rowCap");
    QTest::addColumn<QList<int>>("offsets");
    // Pages of 3 are asked for each time.
    QTest::newRow("cap below the page size") << 7 << 2 << QList<int> { 0, 2, 4, 6 };
    QTest::newRow("cap above the page size") << 7 << 10 << QList<int> { 0, 3, 6 };
    // Two full pages make up the 6 rows the server counted, so no third request may follow.
    // Without a total, an empty page would be needed to find the end.
    QTest::newRow("total reached by a full page") << 6 << 10 << QList<int> { 0, 3 };
    QTest::newRow("cap of one row") << 3 << 1 << QList<int> { 0, 1, 2 };
    QTest::newRow("no rows") << 0 << 2 << QList<int> { 0 };
}

// The replies are worked out from a table with a cap on the rows per reply, not scripted page by
// page. Since the server states the total, the read can stop as soon as it has that many rows.
void SupabaseRestTest::wholeTableReadUnderARowCapGoesOnToTheTotal()
{
    QFETCH(int, rowCount);
    QFETCH(int, rowCap);
    QFETCH(QList<int>, offsets);
    HostedFixture hosted;
    QList<QJsonObject> table;
    for (const QJsonValue &row : rowsNamed(0, rowCount))
        table.append(row.toObject());
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/sessions"))
        .replyWith(restTable(table, rowCap));

    const QList<QJsonObject> rows = runTask(hosted.client->rest()
                                                .from(QStringLiteral("sessions"))
                                                .order(QStringLiteral("id"))
                                                .allRows(3));

    // Comparing the complete lists finds rows that are missing, repeated or out of order, which a
    // comparison of sizes alone could overlook.
    QCOMPARE(rows, table);
    QList<int> sent;
    for (const StandInRequest &request : hosted.standIn.requests()) {
        sent.append(request.queryValue(QStringLiteral("offset")).toInt());
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("3"));
        // Each page asks for the total again and not just the first one, so the read can follow a
        // table that changes while it is being read.
        QCOMPARE(request.header("prefer"), QByteArray("count=exact"));
    }
    // The offsets in sending order show both how the read moved forward and that it sent no
    // request too many.
    QCOMPARE(sent, offsets);
}

// Without a total, the read has to go one request further than in the test before: 7 rows under a
// cap of 2 now give the offsets 0, 2, 4, 6 and 7, where the last request finds nothing. The
// counting column selects whether that request is answered with an empty page or with a 416.
void SupabaseRestTest::wholeTableReadUnderARowCapWithoutATotalGoesOnToTheEnd_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("rowCap");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<StandInCounting>("counting");
    QTest::addColumn<QList<int>>("offsets");
    // Each reply holds 500 rows although 1000 were asked for. Five replies bring the 2500 rows,
    // and the sixth request, at 2500, is the one that finds the end. A read that stopped at the
    // first short page would return 500 rows and look successful.
    QTest::newRow("replies of 500 under a cap, pages of 1000 asked")
        << 2500 << 500 << 1000 << StandInCounting::never
        << QList<int> { 0, 500, 1000, 1500, 2000, 2500 };
    QTest::newRow("ended by a 416 past the end")
        << 7 << 2 << 3 << StandInCounting::neverAnd416PastTheEnd << QList<int> { 0, 2, 4, 6, 7 };
    QTest::newRow("cap of one row")
        << 3 << 1 << 3 << StandInCounting::never << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("no rows") << 0 << 2 << 3 << StandInCounting::never << QList<int> { 0 };
}

// Reads the table with the page size of the data row and compares the rows as well as the offsets
// sent. A 416 past the end must finish the read normally and keep the rows gathered so far, not
// turn into an error.
void SupabaseRestTest::wholeTableReadUnderARowCapWithoutATotalGoesOnToTheEnd()
{
    QFETCH(int, rowCount);
    QFETCH(int, rowCap);
    QFETCH(int, pageSize);
    QFETCH(StandInCounting, counting);
    QFETCH(QList<int>, offsets);
    HostedFixture hosted;
    QList<QJsonObject> table;
    for (const QJsonValue &row : rowsNamed(0, rowCount))
        table.append(row.toObject());
    hosted.standIn.on("GET", QStringLiteral("/rest/v1/sessions"))
        .replyWith(restTable(table, rowCap, counting));

    const QList<QJsonObject> rows = runTask(hosted.client->rest()
                                                .from(QStringLiteral("sessions"))
                                                .order(QStringLiteral("id"))
                                                .allRows(pageSize));

    QCOMPARE(rows.size(), rowCount);
    QCOMPARE(rows, table);
    QList<int> sent;
    for (const StandInRequest &request : hosted.standIn.requests()) {
        sent.append(request.queryValue(QStringLiteral("offset")).toInt());
        // The size asked for stays the same even after shorter replies; just the offset adapts to
        // what the server sent.
        QCOMPARE(request.queryValue(QStringLiteral("limit")), QString::number(pageSize));
    }
    QCOMPARE(sent, offsets);
}

// The first reply promises 9 rows in total and brings 3, so the read has to go on at offset 3. By
// then the table has just 3 rows, and the server answers 416. The read must end there with the
// rows it has, without an error and without insisting on the earlier total.
void SupabaseRestTest::wholeTableReadEndsAtAPagePastTheEnd()
{
    HostedFixture hosted;
    // Rows went between the two pages: the second offset is past the end.
    hosted.standIn
        .on("GET", QStringLiteral("/rest/v1/sessions"),
            StandInReply::json(206, rowsNamed(0, 3), { { "Content-Range", "0-2/9" } }))
        .withQuery(QStringLiteral("offset"), QStringLiteral("0"));
    hosted.standIn
        .on("GET", QStringLiteral("/rest/v1/sessions"),
            StandInReply::json(416,
                errorBody(QStringLiteral("PGRST103"),
                    QStringLiteral("Requested range not satisfiable"), QJsonValue::Null,
                    QJsonValue::Null),
                { { "Content-Range", "*/3" } }))
        .withQuery(QStringLiteral("offset"), QStringLiteral("3"));

    const QList<QJsonObject> rows = runTask(hosted.client->rest()
                                                .from(QStringLiteral("sessions"))
                                                .order(QStringLiteral("id"))
                                                .allRows(3));

    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.last().value(QStringLiteral("id")).toString(), QStringLiteral("id-2"));
    // Two GET requests are expected and nothing else: no further page, and no HEAD request for the
    // count, since the 416 already names the total.
    QCOMPARE(hosted.standIn.requestLines(),
        QStringList({ "GET /rest/v1/sessions", "GET /rest/v1/sessions" }));
    QVERIFY(hosted.standIn.unmatched().isEmpty());
}

// Without an order the database may return rows in a different sequence for each page, so that
// some would be repeated and others missed. allRows() therefore throws std::logic_error, which
// marks a mistake in the calling code and not a failure of the service.
void SupabaseRestTest::wholeTableReadWithoutOrderIsRefused()
{
    HostedFixture hosted;
    // The call is not awaited or passed to runTask(), so the exception has to come out of
    // allRows() directly and not be stored in the task. The cast to void shows that the result is
    // dropped on purpose.
    QVERIFY_THROWS_EXCEPTION(
        std::logic_error, (void)hosted.client->rest().from(QStringLiteral("sessions")).allRows());
    QCOMPARE(hosted.standIn.requests().size(), 0);
}

// The accepted shape is hexadecimal digits in groups of 8, 4, 4, 4 and 12 with dashes between
// them, in either case. The misplaced dash keeps the length of 36 and the four dashes but has
// groups of 9 and 3 at the start, so checking the length and the number of dashes would not be
// enough.
void SupabaseRestTest::uuidShape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shaped");
    QTest::newRow("lower case") << QStringLiteral("5f0c9a3e-8b1d-4c7e-a2f4-9e6d3b1c0a85") << true;
    QTest::newRow("upper case") << QStringLiteral("5F0C9A3E-8B1D-4C7E-A2F4-9E6D3B1C0A85") << true;
    QTest::newRow("empty") << QString() << false;
    // QUuid reads a text in braces as valid, so a check that relied on its parser alone would let
    // this one through.
    QTest::newRow("braces") << QStringLiteral("{5f0c9a3e-8b1d-4c7e-a2f4-9e6d3b1c0a85}") << false;
    QTest::newRow("no dashes") << QStringLiteral("5f0c9a3e8b1d4c7ea2f49e6d3b1c0a85") << false;
    QTest::newRow("dash misplaced")
        << QStringLiteral("5f0c9a3e8-b1d-4c7e-a2f4-9e6d3b1c0a85") << false;
    QTest::newRow("not hexadecimal")
        << QStringLiteral("5f0c9a3e-8b1d-4c7e-a2f4-9e6d3b1c0a8g") << false;
    QTest::newRow("trailing blank")
        << QStringLiteral("5f0c9a3e-8b1d-4c7e-a2f4-9e6d3b1c0a85 ") << false;
    QTest::newRow("filter injection") << QStringLiteral("x,id.neq.0)&or=(id.not.is.null") << false;
}

// The check looks at the text alone, so no fixture is needed. It judges the shape and says nothing
// about whether a row with that id exists.
void SupabaseRestTest::uuidShape()
{
    QFETCH(QString, text);
    QFETCH(bool, shaped);
    QCOMPARE(isUuidShaped(text), shaped);
}

// The total is what stands after the slash. A star there, an absent header and a text without a
// slash all mean that no total is known. That is different from a total of 0, which is a real
// answer and must be kept apart from none.
void SupabaseRestTest::contentRangeTotal_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("total"); // -1 for none
    QTest::newRow("range with total") << QByteArray("0-11/57") << qint64(57);
    QTest::newRow("no rows") << QByteArray("*/0") << qint64(0);
    QTest::newRow("no count") << QByteArray("0-11/*") << qint64(-1);
    QTest::newRow("absent") << QByteArray() << qint64(-1);
    QTest::newRow("garbage") << QByteArray("bytes") << qint64(-1);
}

void SupabaseRestTest::contentRangeTotal()
{
    QFETCH(QByteArray, header);
    QFETCH(qint64, total);
    // The reading function is called directly here; the tests of page() and count() cover its use
    // on real replies. An unknown total is an empty optional, turned into -1 just to match the
    // table.
    const std::optional<qint64> read = postgrest::contentRangeTotal(header);
    QCOMPARE(read.value_or(-1), total);
}

// This main function sets up a QCoreApplication, so the tests have the event loop that networking
// needs but require no display. The .moc file has to be included after the class, because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SupabaseRestTest)
#include "tst_supabase_rest.moc"

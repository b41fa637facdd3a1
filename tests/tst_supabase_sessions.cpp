// The hosted session operations over the HTTP stand-in: the own list and one session with
// ratings and chat figures, requests and status changes, the join window and the call token,
// ratings, session records, one person's reports and the administrator's session view.
#include "support/failure_text.h"
#include "support/hosted_conformance_subject.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// The fixture's clock: Friday 1 March 2024, 10:00 UTC.
const QString kSession = QStringLiteral("5e550000-0000-4000-8000-000000000001");
const QString kOtherSession = QStringLiteral("5e550000-0000-4000-8000-000000000002");
const QString kNewSession = QStringLiteral("5e550000-0000-4000-8000-0000000000aa");
const QString kRoom = QStringLiteral("tandrel-3f9a1c77e2b04d15");
const QString kCallToken
    = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJyb29tIjoidGFuZHJlbCJ9.c2VjcmV0LWNhbGw");

const QString kUnreachable = QStringLiteral(
    "ConnectionFailure: We could not reach Tandrel. Check your connection and try again.");
const QString kUnexpected = QStringLiteral(
    "RepositoryException: Tandrel sent something we did not expect. Please try again.");
const QString kServerSide
    = QStringLiteral("RepositoryException: Something went wrong on our side. Please try again.");
const QString kSignIn = QStringLiteral("AuthFailure: You need to sign in.");
const QString kNotFound = QStringLiteral("RuleViolation: Session not found.");

QString menteeId()
{
    return HostedSubject::personaId(Persona::mentee);
}
QString mentorId()
{
    return HostedSubject::personaId(Persona::mentor);
}

QJsonObject person(const QString &id, const QString &name)
{
    return QJsonObject { { "id", id }, { "name", name }, { "photo_url", QJsonValue::Null },
        { "job_title", "Software engineer" }, { "company", "Quorvane (Pty) Ltd" },
        { "institution", QJsonValue::Null } };
}

// A "sessions" row as the procedures return it, with both people embedded.
QJsonObject sessionRow(const QString &id, const QString &status = QStringLiteral("confirmed"),
    const QJsonValue &scheduledAt = QStringLiteral("2024-03-04T08:00:00+00:00"),
    qint64 duration = 60, const QJsonValue &room = kRoom, bool hasFeedback = false)
{
    return QJsonObject { { "id", id }, { "mentor_id", mentorId() }, { "mentee_id", menteeId() },
        { "slot_id", QJsonValue::Null }, { "status", status }, { "jitsi_room_id", room },
        { "request_note", "Help with my C++ portfolio, please." }, { "scheduled_at", scheduledAt },
        { "ended_at", QJsonValue::Null }, { "decline_reason", QJsonValue::Null },
        { "duration_minutes", duration }, { "created_at", "2024-02-20T07:00:00+00:00" },
        { "updated_at", "2024-02-21T07:00:00+00:00" }, { "cohort_id", QJsonValue::Null },
        { "mentor", person(mentorId(), QStringLiteral("Sipho Nkosi")) },
        { "mentee", person(menteeId(), QStringLiteral("Zoë Dlamini-Nkosi")) },
        { "has_feedback", hasFeedback } };
}

QJsonObject feedbackRow(const QString &sessionId, int rating, const QJsonValue &comment)
{
    return QJsonObject { { "id", "fb000000-0000-4000-8000-000000000001" },
        { "session_id", sessionId }, { "reviewer_id", menteeId() }, { "rating", rating },
        { "comment", comment }, { "created_at", "2024-03-01T09:00:00+00:00" } };
}

QJsonObject chatSummary(const QString &sessionId, int unread, const QString &lastBody = {})
{
    QJsonObject row { { "session_id", sessionId }, { "unread_count", unread } };
    if (!lastBody.isEmpty()) {
        row.insert("last_message_body", lastBody);
        row.insert("last_message_sender_id", mentorId());
        row.insert("last_message_at", "2024-03-01T09:45:00.250000+00:00");
    }
    return row;
}

QJsonObject dbError(
    const QString &code, const QString &message, const QJsonValue &hint = QJsonValue::Null)
{
    return QJsonObject { { "code", code }, { "message", message }, { "details", QJsonValue::Null },
        { "hint", hint } };
}

QJsonObject sessionLogReply(const QJsonArray &outcomes)
{
    return QJsonObject { { "id", "10900000-0000-4000-8000-000000000001" },
        { "session_id", kSession }, { "cohort_id", "0a200000-0000-4000-8000-000000000001" },
        { "mentor_id", mentorId() }, { "mentee_id", menteeId() },
        { "summary", "We planned the first two C++ projects." },
        { "mentor_signed_at", "2024-03-01T09:30:00+00:00" },
        { "mentee_confirmed_at", QJsonValue::Null }, { "outcomes", outcomes } };
}

QJsonObject reportFixture(const char *name)
{
    const QString path = QFINDTESTDATA(QStringLiteral("fixtures/reports/") + QLatin1String(name));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) qFatal("Missing fixture %s", name);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The failure a task ended with, as "Kind: message".
const StandInRequest &requestTo(const HostedStandIn &standIn, const QString &path)
{
    for (const StandInRequest &r : standIn.requests())
        if (r.path == path) return r;
    qFatal("no request to %s", qPrintable(path));
}

QString rpc(const char *name)
{
    return QStringLiteral("POST /rest/v1/rpc/") + QLatin1String(name);
}

// A participant's session read: the detail and an empty chat summary.
void answerSessionRead(HostedStandIn &standIn, const QJsonObject &row)
{
    standIn.on("POST", "/rest/v1/rpc/session_detail", StandInReply::json(200, row));
    standIn.on("POST", "/rest/v1/rpc/my_chat_summary", StandInReply::json(200, QJsonArray {}));
}

// Everything Qt logs while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                                const QString &text) { s_lines.append(text); });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QString all() { return s_lines.join(QLatin1Char('\n')); }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(StandInReply)
Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Refusal)

class SupabaseSessionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mySessionsFiltersByStatus_data();
    void mySessionsFiltersByStatus();
    void mySessionsMergesOwnRatingsAndChatSummaries();
    void mySessionsOnAnEmptyListAsksForNothingElse();
    void mySessionsFailsWhenAnyStepFails_data();
    void mySessionsFailsWhenAnyStepFails();

    void getSessionReadsTheDetailWithOwnRatingAndChat_data();
    void getSessionReadsTheDetailWithOwnRatingAndChat();
    void getSessionKeepsTheSessionWhenTheChatSummaryFails_data();
    void getSessionKeepsTheSessionWhenTheChatSummaryFails();
    void getSessionPassesRefusalsOfTheChatSummary_data();
    void getSessionPassesRefusalsOfTheChatSummary();
    void sessionReadFailuresAreTranslated_data();
    void sessionReadFailuresAreTranslated();
    void unreachableBackendIsAConnectionFailure_data();
    void unreachableBackendIsAConnectionFailure();

    void requestSessionRefusesBeforeSending_data();
    void requestSessionRefusesBeforeSending();
    void requestSessionSendsTheSlotAndReadsTheNewSession_data();
    void requestSessionSendsTheSlotAndReadsTheNewSession();
    void requestSessionRefusalsComeFromTheProcedure_data();
    void requestSessionRefusalsComeFromTheProcedure();

    void statusChangesCallTheirProcedureThenReadAgain_data();
    void statusChangesCallTheirProcedureThenReadAgain();
    void declineSessionSendsTheTrimmedReasonOrNull_data();
    void declineSessionSendsTheTrimmedReasonOrNull();
    void statusChangeWhoseReReadFailsFails();
    void statusChangeReplyWithoutIdIsUnexpected();

    void joinInfoReportsTheWindowWithBothEndsIncluded_data();
    void joinInfoReportsTheWindowWithBothEndsIncluded();
    void joinInfoWithoutRoomIsRefused();

    void joinCallRecordsTheJoinThenFetchesTheToken();
    void joinCallTokenFailuresKeepTheJoinRecorded_data();
    void joinCallTokenFailuresKeepTheJoinRecorded();
    void joinCallRefusedByTheProcedureAsksForNoToken();

    void submitFeedbackChecksBeforeSending_data();
    void submitFeedbackChecksBeforeSending();
    void submitFeedbackSendsTheTrimmedComment_data();
    void submitFeedbackSendsTheTrimmedComment();
    void submitFeedbackRefusals_data();
    void submitFeedbackRefusals();

    void sessionLogReadsTheRecordOrNone();
    void sessionLogWritesReadTheRecordAgain_data();
    void sessionLogWritesReadTheRecordAgain();
    void sessionLogWriteFallsBackToItsOwnReply();
    void sessionLogRefusalsCarryTheirTexts();

    void myMenteeAnalyticsIsForMentors_data();
    void myMenteeAnalyticsIsForMentors();
    void myMenteeAnalyticsReadsTheReport();
    void menteeProgressSendsTheMentee();

    void administratorSeesTheSessionWithUnknownPeopleNamed();
    void administratorSessionOfOnePersonAsksForOneId();
    void administratorUnknownSessionIsNotFound_data();
    void administratorUnknownSessionIsNotFound();
};

// --- the own list ---------------------------------------------------------------------------

void SupabaseSessionsTest::mySessionsFiltersByStatus_data()
{
    QTest::addColumn<bool>("given");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QJsonValue>("sentStatus");
    QTest::addColumn<QStringList>("kept");

    const QString a = kSession, b = kOtherSession;
    const QString c = QStringLiteral("5e550000-0000-4000-8000-000000000003");
    const QString d = QStringLiteral("5e550000-0000-4000-8000-000000000004");
    QTest::newRow("none given: all, null")
        << false << QStringList() << QJsonValue(QJsonValue::Null) << QStringList { a, b, c, d };
    QTest::newRow("one status is sent and still filtered here")
        << true << QStringList { "pending" } << QJsonValue("pending") << QStringList { a };
    QTest::newRow("in progress is sent as its stored value")
        << true << QStringList { "in_progress" } << QJsonValue("in_progress") << QStringList { c };
    QTest::newRow("two statuses: null, filtered here")
        << true << QStringList { "confirmed", "in_progress" } << QJsonValue(QJsonValue::Null)
        << QStringList { b, c };
    QTest::newRow("empty set: all asked, none kept")
        << true << QStringList() << QJsonValue(QJsonValue::Null) << QStringList();
}

void SupabaseSessionsTest::mySessionsFiltersByStatus()
{
    QFETCH(bool, given);
    QFETCH(QStringList, statuses);
    QFETCH(QJsonValue, sentStatus);
    QFETCH(QStringList, kept);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    // The stand-in answers every status, so local filtering shows.
    const QJsonArray rows { sessionRow(kSession, "pending"), sessionRow(kOtherSession, "confirmed"),
        sessionRow("5e550000-0000-4000-8000-000000000003", "in_progress"),
        sessionRow("5e550000-0000-4000-8000-000000000004", "completed") };
    subject.standIn().on("POST", "/rest/v1/rpc/my_sessions", StandInReply::json(200, rows));
    subject.standIn().on(
        "POST", "/rest/v1/rpc/my_chat_summary", StandInReply::json(200, QJsonArray {}));

    std::optional<QSet<SessionStatus>> filter;
    if (given) {
        filter.emplace();
        for (const QString &name : statuses)
            filter->insert(parseEnum<SessionStatus>(name));
    }
    const QList<SessionView> views = runTask(subject.repo().mySessions(filter));

    QStringList ids;
    for (const SessionView &view : views)
        ids << view.session.id;
    QCOMPARE(ids, kept);
    const StandInRequest &sent = requestTo(subject.standIn(), "/rest/v1/rpc/my_sessions");
    QCOMPARE(sent.jsonObject(), (QJsonObject { { "p_status", sentStatus } }));
    QCOMPARE(subject.standIn().requests().size(), 2); // no ratings, so no feedback read
}

void SupabaseSessionsTest::mySessionsMergesOwnRatingsAndChatSummaries()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/rpc/my_sessions",
        StandInReply::json(200,
            QJsonArray {
                sessionRow(kSession, "completed", "2024-02-26T08:00:00+00:00", 60, kRoom, true),
                sessionRow(kOtherSession, "confirmed") }));
    in.on("GET", "/rest/v1/feedback",
        StandInReply::json(200,
            QJsonArray { feedbackRow(kSession, 5, "Clear, kind and practical."),
                feedbackRow("5e550000-0000-4000-8000-0000000000ff", 2, QJsonValue::Null) }));
    in.on("POST", "/rest/v1/rpc/my_chat_summary",
        StandInReply::json(200,
            QJsonArray { chatSummary(kSession, 3, "See you at 10 — bring your C++ notes"),
                QJsonObject {
                    { "session_id", kOtherSession }, { "unread_count", QJsonValue::Null } } }));

    const QList<SessionView> views = runTask(subject.repo().mySessions(std::nullopt));

    QCOMPARE(in.requestLines(),
        (QStringList { rpc("my_sessions"), "GET /rest/v1/feedback", rpc("my_chat_summary") }));
    const StandInRequest &feedback = requestTo(in, "/rest/v1/feedback");
    QCOMPARE(feedback.queryValue("reviewer_id"), "eq." + menteeId());
    QCOMPARE(feedback.queryValue("select"), QStringLiteral("*"));
    QCOMPARE(requestTo(in, "/rest/v1/rpc/my_chat_summary").jsonObject(), QJsonObject());
    QCOMPARE(feedback.header("Authorization"), "Bearer access-" + menteeId().toLatin1());

    QCOMPARE(views.size(), 2);
    const SessionView &rated = views.at(0);
    QCOMPARE(rated.session.status, SessionStatus::completed);
    QCOMPARE(rated.mentee.name, QStringLiteral("Zoë Dlamini-Nkosi"));
    QCOMPARE(rated.mentor.company, std::optional<QString>("Quorvane (Pty) Ltd"));
    QVERIFY(rated.myFeedback);
    QCOMPARE(rated.myFeedback->rating, 5);
    QCOMPARE(rated.myFeedback->comment, std::optional<QString>("Clear, kind and practical."));
    QCOMPARE(rated.unreadMessages, 3);
    QVERIFY(rated.lastMessage);
    QCOMPARE(rated.lastMessage->body, QStringLiteral("See you at 10 — bring your C++ notes"));
    QCOMPARE(rated.lastMessage->sentAt, Instant::parse("2024-03-01T09:45:00.250000Z"));

    const SessionView &open = views.at(1);
    QVERIFY(!open.myFeedback);
    QCOMPARE(open.unreadMessages, 0);
    QVERIFY(!open.lastMessage);
}

void SupabaseSessionsTest::mySessionsOnAnEmptyListAsksForNothingElse()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().on(
        "POST", "/rest/v1/rpc/my_sessions", StandInReply::json(200, QJsonArray {}));

    QVERIFY(runTask(subject.repo().mySessions(std::nullopt)).isEmpty());
    QCOMPARE(subject.standIn().requestLines(), QStringList { rpc("my_sessions") });
}

void SupabaseSessionsTest::mySessionsFailsWhenAnyStepFails_data()
{
    QTest::addColumn<QString>("failingPath");
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");

    const StandInReply gateway
        = StandInReply::html(503, "<html><body><h1>503 Service Unavailable</h1></body></html>");
    QTest::newRow("own ratings unreachable") << "/rest/v1/feedback" << gateway << kUnreachable;
    // Unlike the single session read, the list does not do without its chat figures.
    QTest::newRow("chat summary unreachable")
        << "/rest/v1/rpc/my_chat_summary" << gateway << kUnreachable;
    QTest::newRow("chat summary malformed")
        << "/rest/v1/rpc/my_chat_summary"
        << StandInReply::raw(200, "application/json", "[{\"session_id\":") << kUnexpected;
    QTest::newRow("chat summary row without its session")
        << "/rest/v1/rpc/my_chat_summary"
        << StandInReply::json(200, QJsonArray { QJsonObject { { "unread_count", 1 } } })
        << kUnexpected;
    QTest::newRow("a row without its mentor")
        << "/rest/v1/rpc/my_sessions" << StandInReply::json(200, QJsonArray { [] {
               QJsonObject row = sessionRow(
                   kSession, "confirmed", "2024-03-04T08:00:00+00:00", 60, kRoom, true);
               row.remove("mentor");
               return row;
           }() })
        << kUnexpected;
}

void SupabaseSessionsTest::mySessionsFailsWhenAnyStepFails()
{
    QFETCH(QString, failingPath);
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    const QByteArray method = failingPath.endsWith("feedback") ? "GET" : "POST";
    in.on(method, failingPath, reply);
    in.on("POST", "/rest/v1/rpc/my_sessions",
        StandInReply::json(200,
            QJsonArray {
                sessionRow(kSession, "completed", "2024-02-26T08:00:00+00:00", 60, kRoom, true) }));
    in.on("GET", "/rest/v1/feedback", StandInReply::json(200, QJsonArray {}));
    in.on("POST", "/rest/v1/rpc/my_chat_summary", StandInReply::json(200, QJsonArray {}));

    QCOMPARE(failureText(subject.repo().mySessions(std::nullopt)), expected);
}

// --- one session -----------------------------------------------------------------------------

void SupabaseSessionsTest::getSessionReadsTheDetailWithOwnRatingAndChat_data()
{
    QTest::addColumn<bool>("rated");
    QTest::newRow("rated: the own rating is read") << true;
    QTest::newRow("not rated: no rating is asked for") << false;
}

void SupabaseSessionsTest::getSessionReadsTheDetailWithOwnRatingAndChat()
{
    QFETCH(bool, rated);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/rpc/session_detail",
        StandInReply::json(
            200, sessionRow(kSession, "completed", "2024-02-26T08:00:00+00:00", 60, kRoom, rated)));
    in.on("GET", "/rest/v1/feedback",
        StandInReply::json(
            200, QJsonArray { feedbackRow(kSession, 4, "Sehr hilfreich (danke!)") }));
    in.on("POST", "/rest/v1/rpc/my_chat_summary",
        StandInReply::json(200,
            QJsonArray { chatSummary(kOtherSession, 9, "not this one"),
                chatSummary(kSession, 2, "Thanks \"again\"") }));

    const SessionView view = runTask(subject.repo().getSession(kSession));

    QCOMPARE(requestTo(in, "/rest/v1/rpc/session_detail").jsonObject(),
        (QJsonObject { { "p_session_id", kSession } }));
    if (rated) {
        QCOMPARE(in.requestLines(),
            (QStringList {
                rpc("session_detail"), "GET /rest/v1/feedback", rpc("my_chat_summary") }));
        const StandInRequest &feedback = requestTo(in, "/rest/v1/feedback");
        QCOMPARE(feedback.queryValue("session_id"), "eq." + kSession);
        QCOMPARE(feedback.queryValue("reviewer_id"), "eq." + menteeId());
        QVERIFY(view.myFeedback);
        QCOMPARE(view.myFeedback->comment, std::optional<QString>("Sehr hilfreich (danke!)"));
    } else {
        QCOMPARE(
            in.requestLines(), (QStringList { rpc("session_detail"), rpc("my_chat_summary") }));
        QVERIFY(!view.myFeedback);
    }
    QCOMPARE(view.session.id, kSession);
    QCOMPARE(view.unreadMessages, 2);
    QVERIFY(view.lastMessage);
    QCOMPARE(view.lastMessage->body, QStringLiteral("Thanks \"again\""));
}

void SupabaseSessionsTest::getSessionKeepsTheSessionWhenTheChatSummaryFails_data()
{
    QTest::addColumn<StandInReply>("summaryReply");
    QTest::newRow("503 gateway page") << StandInReply::html(503, "<html><h1>503</h1></html>");
    QTest::newRow("522 gateway page")
        << StandInReply::html(522, "<html>Connection timed out</html>");
    QTest::newRow("dropped connection") << StandInReply::dropped();
    QTest::newRow("malformed JSON")
        << StandInReply::raw(200, "application/json", "[{\"session_id\": \"5e55");
    QTest::newRow("server error") << StandInReply::json(
        500, dbError("XX000", "internal error in my_chat_summary"));
    QTest::newRow("unknown procedure") << StandInReply::json(
        404, dbError("PGRST202", "Could not find the function public.my_chat_summary"));
}

void SupabaseSessionsTest::getSessionKeepsTheSessionWhenTheChatSummaryFails()
{
    QFETCH(StandInReply, summaryReply);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().on(
        "POST", "/rest/v1/rpc/session_detail", StandInReply::json(200, sessionRow(kSession)));
    subject.standIn().on("POST", "/rest/v1/rpc/my_chat_summary", summaryReply);

    const SessionView view = runTask(subject.repo().getSession(kSession));
    QCOMPARE(view.session.id, kSession);
    QCOMPARE(view.mentor.name, QStringLiteral("Sipho Nkosi"));
    QCOMPARE(view.unreadMessages, 0);
    QVERIFY(!view.lastMessage);
}

void SupabaseSessionsTest::getSessionPassesRefusalsOfTheChatSummary_data()
{
    QTest::addColumn<QJsonObject>("error");
    QTest::addColumn<QString>("expected");
    QTest::newRow("signed out") << dbError("P0001", "not authenticated", "not_authenticated")
                                << kSignIn;
    QTest::newRow("suspended")
        << dbError("P0001", "account suspended", "account_suspended")
        << QStringLiteral("RuleViolation: This account is suspended. Contact Quorvane for help.");
}

void SupabaseSessionsTest::getSessionPassesRefusalsOfTheChatSummary()
{
    QFETCH(QJsonObject, error);
    QFETCH(QString, expected);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().on(
        "POST", "/rest/v1/rpc/session_detail", StandInReply::json(200, sessionRow(kSession)));
    subject.standIn().on("POST", "/rest/v1/rpc/my_chat_summary", StandInReply::json(400, error));

    QCOMPARE(failureText(subject.repo().getSession(kSession)), expected);
}

void SupabaseSessionsTest::sessionReadFailuresAreTranslated_data()
{
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");

    QTest::newRow("not found by code")
        << StandInReply::json(400, dbError("P0001", "session_not_found", "session_not_found"))
        << kNotFound;
    QTest::newRow("code ahead of the colon with its own text")
        << StandInReply::json(
               400, dbError("P0001", "session_not_found: No such session (id \"x\")."))
        << QStringLiteral("RuleViolation: No such session (id \"x\").");
    for (const int status : { 502, 503, 504, 522, 524 })
        QTest::addRow("%d gateway page", status)
            << StandInReply::html(status, "<!DOCTYPE html><html><title>Bad gateway</title></html>")
            << kUnreachable;
    QTest::newRow("401 expired token")
        << StandInReply::json(401, dbError("PGRST301", "JWT expired"))
        << QStringLiteral("AuthFailure: Your session has expired. Please sign in again.");
    QTest::newRow("403 access rule")
        << StandInReply::json(403, dbError("42501", "permission denied for table sessions"))
        << QStringLiteral("RuleViolation: You do not have permission to do that.");
    QTest::newRow("malformed JSON")
        << StandInReply::raw(200, "application/json", "{\"id\": \"5e55") << kUnexpected;
    QTest::newRow("a list instead of a row")
        << StandInReply::json(200, QJsonArray { sessionRow(kSession) }) << kUnexpected;
    QTest::newRow("a row without its mentee") << StandInReply::json(200, [] {
        QJsonObject row = sessionRow(kSession);
        row.remove("mentee");
        return row;
    }()) << kUnexpected;
    QTest::newRow("an unknown status")
        << StandInReply::json(200, sessionRow(kSession, "rescheduled")) << kUnexpected;
    QTest::newRow("a huge unexpected body") << StandInReply::raw(200, "application/json",
        QByteArray(3 * 1024 * 1024, 'x')) << kUnexpected;
}

void SupabaseSessionsTest::sessionReadFailuresAreTranslated()
{
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.fixture().renewWheneverAsked();
    subject.standIn().on("POST", "/rest/v1/rpc/session_detail", reply);
    subject.standIn().on(
        "POST", "/rest/v1/rpc/my_chat_summary", StandInReply::json(200, QJsonArray {}));

    QCOMPARE(failureText(subject.repo().getSession(kSession)), expected);
}

void SupabaseSessionsTest::unreachableBackendIsAConnectionFailure_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("refused connection") << "refused";
    QTest::newRow("dropped connection") << "dropped";
    QTest::newRow("no reply in time") << "slow";
}

void SupabaseSessionsTest::unreachableBackendIsAConnectionFailure()
{
    QFETCH(QString, fault);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    if (fault == "refused")
        subject.standIn().refuseConnections();
    else if (fault == "dropped")
        subject.standIn().on("POST", "/rest/v1/rpc/approve_session", StandInReply::dropped());
    else
        subject.standIn().on("POST", "/rest/v1/rpc/approve_session",
            StandInReply::json(200, QJsonObject { { "id", kSession } })
                .delayedBy(std::chrono::milliseconds(4000)));

    QCOMPARE(failureText(subject.repo().approveSession(kSession)), kUnreachable);
}

// --- requests --------------------------------------------------------------------------------

void SupabaseSessionsTest::requestSessionRefusesBeforeSending_data()
{
    QTest::addColumn<int>("persona"); // -1: nobody signed in
    QTest::addColumn<bool>("weekly");
    QTest::addColumn<bool>("extra");
    QTest::addColumn<QString>("expected");

    const QString menteesOnly = QStringLiteral("RuleViolation: Only mentees can request sessions.");
    const QString eitherOr
        = QStringLiteral("RuleViolation: Choose either a weekly time or a one-off time, not both.");
    QTest::newRow("signed out") << -1 << true << false << kSignIn;
    QTest::newRow("mentor") << int(Persona::mentor) << true << false << menteesOnly;
    QTest::newRow("administrator") << int(Persona::admin) << true << false << menteesOnly;
    QTest::newRow("both a weekly and a one-off time")
        << int(Persona::mentee) << true << true << eitherOr;
    QTest::newRow("neither") << int(Persona::mentee) << false << false << eitherOr;
}

void SupabaseSessionsTest::requestSessionRefusesBeforeSending()
{
    QFETCH(int, persona);
    QFETCH(bool, weekly);
    QFETCH(bool, extra);
    QFETCH(QString, expected);

    HostedSubject subject;
    if (persona >= 0) subject.signInAs(Persona(persona));
    OpenSlot slot;
    slot.mentorId = mentorId();
    slot.startsAt = Instant::fromUtc(2024, 3, 5, 8);
    slot.endsAt = slot.startsAt.addHours(1);
    if (weekly) slot.slotId = QStringLiteral("b1000000-0000-4000-8000-000000000001");
    if (extra) slot.overrideId = QStringLiteral("0e000000-0000-4000-8000-000000000001");

    QCOMPARE(failureText(subject.repo().requestSession(
                 QStringLiteral("Please help me with interviews."), slot)),
        expected);
    QVERIFY(subject.standIn().requests().isEmpty());
}

void SupabaseSessionsTest::requestSessionSendsTheSlotAndReadsTheNewSession_data()
{
    QTest::addColumn<Instant>("start");
    QTest::addColumn<bool>("extra");
    QTest::addColumn<QJsonObject>("slotParams");

    const QString weekly = QStringLiteral("b1000000-0000-4000-8000-000000000001");
    const QString extraId = QStringLiteral("0e000000-0000-4000-8000-000000000001");
    QTest::newRow("weekly at 23:30 UTC is booked on the next South African date")
        << Instant::fromUtc(2024, 3, 4, 23, 30) << false
        << QJsonObject { { "p_slot_id", weekly }, { "p_slot_date", "2024-03-05" } };
    QTest::newRow("weekly at 21:59 UTC stays on the same date") << Instant::fromUtc(2024, 3, 4, 21,
        59) << false << QJsonObject { { "p_slot_id", weekly }, { "p_slot_date", "2024-03-04" } };
    QTest::newRow("one-off time sends only its id") << Instant::fromUtc(2024, 3, 4, 23, 30) << true
                                                    << QJsonObject { { "p_override_id", extraId } };
}

void SupabaseSessionsTest::requestSessionSendsTheSlotAndReadsTheNewSession()
{
    QFETCH(Instant, start);
    QFETCH(bool, extra);
    QFETCH(QJsonObject, slotParams);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/rpc/request_session",
        StandInReply::json(200, QJsonObject { { "id", kNewSession }, { "status", "pending" } }));
    answerSessionRead(in, sessionRow(kNewSession, "pending", start.toIso()));

    OpenSlot slot;
    slot.mentorId = mentorId();
    slot.startsAt = start;
    slot.endsAt = start.addHours(1);
    slot.isExtra = extra;
    if (extra)
        slot.overrideId = QStringLiteral("0e000000-0000-4000-8000-000000000001");
    else
        slot.slotId = QStringLiteral("b1000000-0000-4000-8000-000000000001");
    // The note goes as written: the procedure judges it.
    const QString note
        = QStringLiteral("  Let's go over C++ \"move\" semantics, (part 2) + more \\ ok  ");
    const SessionView view = runTask(subject.repo().requestSession(note, slot));

    QJsonObject expected = slotParams;
    expected.insert("p_mentor_id", mentorId());
    expected.insert("p_note", note);
    QCOMPARE(requestTo(in, "/rest/v1/rpc/request_session").jsonObject(), expected);
    QCOMPARE(requestTo(in, "/rest/v1/rpc/session_detail").jsonObject(),
        (QJsonObject { { "p_session_id", kNewSession } }));
    QCOMPARE(in.requestLines(),
        (QStringList { rpc("request_session"), rpc("session_detail"), rpc("my_chat_summary") }));
    QCOMPARE(view.session.id, kNewSession);
    QCOMPARE(view.session.status, SessionStatus::pending);
}

void SupabaseSessionsTest::requestSessionRefusalsComeFromTheProcedure_data()
{
    QTest::addColumn<QJsonObject>("error");
    QTest::addColumn<QString>("expected");
    // The code the request page acts on: a taken time leaves the list.
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("slot taken, by hint")
        << dbError("P0001", "slot taken", "slot_taken")
        << QStringLiteral("RuleViolation: That time slot was just booked. Please choose another.")
        << Refusal::slotTaken;
    QTest::newRow("notice too short, ahead of the colon")
        << dbError("P0001", "notice_too_short:")
        << QStringLiteral("RuleViolation: Sessions must be requested at least 24 hours in advance.")
        << Refusal::noticeTooShort;
    QTest::newRow("note too short, by constraint")
        << dbError("23514",
               "new row for relation \"sessions\" violates check constraint "
               "\"chk_sessions_note_min\"")
        << QStringLiteral("RuleViolation: Please add a note of at least 10 characters.")
        << Refusal::valueNotAllowed;
}

void SupabaseSessionsTest::requestSessionRefusalsComeFromTheProcedure()
{
    QFETCH(QJsonObject, error);
    QFETCH(QString, expected);
    QFETCH(Refusal, refusal);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().on("POST", "/rest/v1/rpc/request_session", StandInReply::json(400, error));
    OpenSlot slot;
    slot.mentorId = mentorId();
    slot.startsAt = Instant::fromUtc(2024, 3, 5, 8);
    slot.endsAt = slot.startsAt.addHours(1);
    slot.slotId = QStringLiteral("b1000000-0000-4000-8000-000000000001");

    const std::exception_ptr failure = taskError(
        subject.repo().requestSession(QStringLiteral("Interview practice, please."), slot));
    QCOMPARE(describeFailure(failure), expected);
    QCOMPARE(refusalOf(failure), std::optional(refusal));
    QCOMPARE(subject.standIn().requestLines(), QStringList { rpc("request_session") });
}

// --- status changes --------------------------------------------------------------------------

void SupabaseSessionsTest::statusChangesCallTheirProcedureThenReadAgain_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("approve") << "approve_session";
    QTest::newRow("cancel") << "cancel_session";
    QTest::newRow("end") << "end_session";
}

void SupabaseSessionsTest::statusChangesCallTheirProcedureThenReadAgain()
{
    QFETCH(QString, operation);

    HostedSubject subject;
    subject.signInAs(Persona::mentor);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/rpc/" + operation,
        StandInReply::json(200, QJsonObject { { "id", kSession }, { "status", "stale" } }));
    answerSessionRead(in, sessionRow(kSession, "cancelled"));

    TandrelRepository &repo = subject.repo();
    const SessionView view = runTask(operation == "approve_session" ? repo.approveSession(kSession)
            : operation == "cancel_session"                         ? repo.cancelSession(kSession)
                                                                    : repo.endSession(kSession));

    QCOMPARE(in.requestLines(),
        (QStringList {
            "POST /rest/v1/rpc/" + operation, rpc("session_detail"), rpc("my_chat_summary") }));
    QCOMPARE(in.requests().first().jsonObject(), (QJsonObject { { "p_session_id", kSession } }));
    // The result is what the backend holds after the change, not the change's own reply.
    QCOMPARE(view.session.status, SessionStatus::cancelled);
}

void SupabaseSessionsTest::declineSessionSendsTheTrimmedReasonOrNull_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QJsonValue>("sent");
    QTest::newRow("trimmed") << "  Fully booked that week.\n "
                             << QJsonValue("Fully booked that week.");
    QTest::newRow("only blanks: null") << " \t  " << QJsonValue(QJsonValue::Null);
    QTest::newRow("empty: null") << "" << QJsonValue(QJsonValue::Null);
    QTest::newRow("kept as written inside")
        << "Need \"C++\" prep first, sorry (1+1=2) \\ Zoë"
        << QJsonValue("Need \"C++\" prep first, sorry (1+1=2) \\ Zoë");
}

void SupabaseSessionsTest::declineSessionSendsTheTrimmedReasonOrNull()
{
    QFETCH(QString, reason);
    QFETCH(QJsonValue, sent);

    HostedSubject subject;
    subject.signInAs(Persona::mentor);
    subject.standIn().on("POST", "/rest/v1/rpc/decline_session",
        StandInReply::json(200, QJsonObject { { "id", kSession } }));
    answerSessionRead(subject.standIn(), sessionRow(kSession, "cancelled"));

    runTask(subject.repo().declineSession(kSession, reason));
    QCOMPARE(requestTo(subject.standIn(), "/rest/v1/rpc/decline_session").jsonObject(),
        (QJsonObject { { "p_session_id", kSession }, { "p_reason", sent } }));
}

void SupabaseSessionsTest::statusChangeWhoseReReadFailsFails()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentor);
    subject.standIn().on("POST", "/rest/v1/rpc/approve_session",
        StandInReply::json(200, QJsonObject { { "id", kSession } }));
    subject.standIn().on("POST", "/rest/v1/rpc/session_detail",
        StandInReply::html(504, "<html>Gateway Timeout</html>"));

    QCOMPARE(failureText(subject.repo().approveSession(kSession)), kUnreachable);
    QCOMPARE(subject.standIn().requestLines(),
        (QStringList { rpc("approve_session"), rpc("session_detail") }));
}

void SupabaseSessionsTest::statusChangeReplyWithoutIdIsUnexpected()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().on("POST", "/rest/v1/rpc/cancel_session", StandInReply::empty(204));

    QCOMPARE(failureText(subject.repo().cancelSession(kSession)), kUnexpected);
    QCOMPARE(subject.standIn().requestLines(), QStringList { rpc("cancel_session") });
}

// --- joining ---------------------------------------------------------------------------------

void SupabaseSessionsTest::joinInfoReportsTheWindowWithBothEndsIncluded_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<qint64>("startFromNowMicros");
    QTest::addColumn<bool>("canJoin");

    constexpr qint64 minute = Instant::kMicrosPerMinute;
    constexpr qint64 duration = 45 * minute; // the rows below use 45 minutes
    QTest::newRow("at exactly the end") << "in_progress" << true << -duration << true;
    QTest::newRow("one microsecond after the end")
        << "in_progress" << true << -duration - 1 << false;
    QTest::newRow("at exactly 600 s before the start")
        << "confirmed" << true << 10 * minute << true;
    QTest::newRow("one microsecond before the window opens")
        << "confirmed" << true << 10 * minute + 1 << false;
    QTest::newRow("pending inside the window") << "pending" << true << -5 * minute << false;
    QTest::newRow("completed inside the window") << "completed" << true << -5 * minute << false;
    QTest::newRow("confirmed without a start") << "confirmed" << false << qint64(0) << true;
    QTest::newRow("cancelled without a start") << "cancelled" << false << qint64(0) << false;
}

void SupabaseSessionsTest::joinInfoReportsTheWindowWithBothEndsIncluded()
{
    QFETCH(QString, status);
    QFETCH(bool, scheduled);
    QFETCH(qint64, startFromNowMicros);
    QFETCH(bool, canJoin);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    const Instant start = subject.fixture().clock.now().addMicros(startFromNowMicros);
    answerSessionRead(subject.standIn(),
        sessionRow(kSession, status,
            scheduled ? QJsonValue(start.toIso()) : QJsonValue(QJsonValue::Null), 45));

    const JoinInfo info = runTask(subject.repo().joinInfo(kSession));
    QCOMPARE(info.roomId, kRoom);
    QCOMPARE(info.canJoin, canJoin);
    if (scheduled) {
        QCOMPARE(info.opensAt, std::optional<Instant>(start.addSecs(-600)));
        QCOMPARE(info.closesAt, std::optional<Instant>(start.addMinutes(45)));
    } else {
        QVERIFY(!info.opensAt);
        QVERIFY(!info.closesAt);
    }
}

void SupabaseSessionsTest::joinInfoWithoutRoomIsRefused()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    answerSessionRead(subject.standIn(),
        sessionRow(kSession, "confirmed", "2024-03-01T10:05:00+00:00", 60, QJsonValue::Null));

    QCOMPARE(failureText(subject.repo().joinInfo(kSession)),
        QStringLiteral("RuleViolation: This session has no call room yet."));
}

void SupabaseSessionsTest::joinCallRecordsTheJoinThenFetchesTheToken()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/rpc/mark_joined",
        StandInReply::json(200, QJsonObject { { "id", kSession } }));
    answerSessionRead(in, sessionRow(kSession, "in_progress", "2024-03-01T10:05:00+00:00"));
    in.on("POST", "/functions/v1/call-token",
        StandInReply::json(200,
            QJsonObject { { "domain", "meet.tandrel.example" }, { "room", kRoom },
                { "token", kCallToken } }));

    std::optional<CallCredentials> credentials;
    {
        LogCapture log;
        credentials = runTask(subject.repo().joinCall(kSession));
        QVERIFY2(!LogCapture::all().contains(kCallToken), "the call token was logged");
    }

    QCOMPARE(in.requestLines(),
        (QStringList { rpc("mark_joined"), rpc("session_detail"), rpc("my_chat_summary"),
            "POST /functions/v1/call-token" }));
    QCOMPARE(requestTo(in, "/rest/v1/rpc/mark_joined").jsonObject(),
        (QJsonObject { { "p_session_id", kSession } }));
    const StandInRequest &token = requestTo(in, "/functions/v1/call-token");
    QCOMPARE(token.jsonObject(), (QJsonObject { { "session_id", kSession } }));
    QCOMPARE(token.header("Authorization"), "Bearer access-" + menteeId().toLatin1());
    QCOMPARE(credentials->domain, QStringLiteral("meet.tandrel.example"));
    QCOMPARE(credentials->room, kRoom);
    QCOMPARE(credentials->token, kCallToken);
    QCOMPARE(credentials->session.session.status, SessionStatus::inProgress);
}

void SupabaseSessionsTest::joinCallTokenFailuresKeepTheJoinRecorded_data()
{
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no such function (404)")
        << StandInReply::json(404, QJsonObject { { "message", "Function not found" } })
        << QStringLiteral("RepositoryException: Video calls are not available yet.");
    QTest::newRow("refused with its own text (409)")
        << StandInReply::json(409, QJsonObject { { "error", "You are not part of this session." } })
        << QStringLiteral("RuleViolation: You are not part of this session.");
    QTest::newRow("refused without text (422)")
        << StandInReply::empty(422) << QStringLiteral("RuleViolation: That could not be done.");
    // Only a short plain text becomes the refusal's text.
    const QString notDone = QStringLiteral("RuleViolation: That could not be done.");
    QTest::newRow("refused with a gateway's page (403)") << StandInReply::html(403,
        "<!DOCTYPE html><html><head><title>403 Forbidden</title></head>"
        "<body><h1>Forbidden</h1></body></html>") << notDone;
    QTest::newRow("refused with markup as text (400)")
        << StandInReply::raw(400, "text/plain", "Denied <b>now</b>") << notDone;
    QTest::newRow("refused with JSON without a message (409)")
        << StandInReply::json(409, QJsonObject { { "code", "conflict" }, { "details", "x" } })
        << notDone;
    QTest::newRow("refused with a JSON list (422)")
        << StandInReply::json(422, QJsonArray { "Not allowed." }) << notDone;
    QTest::newRow("refused with 301 characters (400)")
        << StandInReply::raw(400, "text/plain", QByteArray(301, 'a')) << notDone;
    QTest::newRow("refused with an error of 301 characters (409)")
        << StandInReply::json(409, QJsonObject { { "error", QString(301, QLatin1Char('e')) } })
        << notDone;
    QTest::newRow("refused with 300 characters of plain text (400)")
        << StandInReply::raw(400, "text/plain", QByteArray(300, 'a'))
        << QStringLiteral("RuleViolation: ") + QString(300, QLatin1Char('a'));
    QTest::newRow("refused with a short plain text (422)") << StandInReply::raw(422, "text/plain",
        "The session has ended.\n") << QStringLiteral("RuleViolation: The session has ended.");
    QTest::newRow("refused with a comparison in its text (409)")
        << StandInReply::json(409, QJsonObject { { "message", "Only sessions < 2 hours." } })
        << QStringLiteral("RuleViolation: Only sessions < 2 hours.");
    QTest::newRow("sign-in refused (401)")
        << StandInReply::json(401, QJsonObject { { "message", "Invalid JWT" } }) << kSignIn;
    QTest::newRow("function crashed (500)")
        << StandInReply::raw(500, "text/plain", "boom") << kServerSide;
    QTest::newRow("relay failure") << StandInReply::json(502,
        QJsonObject {
            { "message", "relay" } }).withHeader("x-relay-error", "true")
                                   << kServerSide;
    QTest::newRow("dropped connection") << StandInReply::dropped() << kUnreachable;
    QTest::newRow("reply without a domain")
        << StandInReply::json(200, QJsonObject { { "room", kRoom }, { "token", kCallToken } })
        << kUnexpected;
    QTest::newRow("reply that is no JSON object")
        << StandInReply::raw(200, "text/plain", kCallToken.toLatin1()) << kUnexpected;
}

void SupabaseSessionsTest::joinCallTokenFailuresKeepTheJoinRecorded()
{
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/rpc/mark_joined",
        StandInReply::json(200, QJsonObject { { "id", kSession } }));
    answerSessionRead(in, sessionRow(kSession, "in_progress"));
    in.on("POST", "/functions/v1/call-token", reply);

    const QString failure = failureText(subject.repo().joinCall(kSession));
    QCOMPARE(failure, expected);
    QVERIFY(!failure.contains(kCallToken));
    QCOMPARE(in.requestLines().first(), rpc("mark_joined"));
    QCOMPARE(in.requestLines().last(), QStringLiteral("POST /functions/v1/call-token"));
}

void SupabaseSessionsTest::joinCallRefusedByTheProcedureAsksForNoToken()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().on("POST", "/rest/v1/rpc/mark_joined",
        StandInReply::json(400, dbError("P0001", "join_too_early", "join_too_early")));

    QCOMPARE(failureText(subject.repo().joinCall(kSession)),
        QStringLiteral(
            "RuleViolation: It is too early to join. You can join 10 minutes before the start."));
    QCOMPARE(subject.standIn().requestLines(), QStringList { rpc("mark_joined") });
}

// --- ratings ---------------------------------------------------------------------------------

void SupabaseSessionsTest::submitFeedbackChecksBeforeSending_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("rating");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("expected");

    const QString stars = QStringLiteral("RuleViolation: Choose between 1 and 5 stars.");
    QTest::newRow("signed out") << false << 5 << "" << kSignIn;
    QTest::newRow("rating 0") << true << 0 << "" << stars;
    QTest::newRow("rating 6") << true << 6 << "" << stars;
    QTest::newRow("rating -1") << true << -1 << "" << stars;
    QTest::newRow("comment of 501 characters")
        << true << 4 << QString(501, QLatin1Char('a'))
        << QStringLiteral("RuleViolation: Keep your comment to 500 characters or fewer.");
}

void SupabaseSessionsTest::submitFeedbackChecksBeforeSending()
{
    QFETCH(bool, signedIn);
    QFETCH(int, rating);
    QFETCH(QString, comment);
    QFETCH(QString, expected);

    HostedSubject subject;
    if (signedIn) subject.signInAs(Persona::mentee);
    FeedbackInput input { .sessionId = kSession, .rating = rating, .comment = comment };
    QCOMPARE(failureText(subject.repo().submitFeedback(input)), expected);
    QVERIFY(subject.standIn().requests().isEmpty());
}

void SupabaseSessionsTest::submitFeedbackSendsTheTrimmedComment_data()
{
    QTest::addColumn<int>("rating");
    QTest::addColumn<std::optional<QString>>("comment");
    QTest::addColumn<QJsonValue>("sent");

    const QString fiveHundred = QString(499, QLatin1Char('x')) + QStringLiteral("é");
    QTest::newRow("trimmed") << 5 << std::optional<QString>("  Great session, thanks! 👍\n")
                             << QJsonValue("Great session, thanks! 👍");
    QTest::newRow("500 characters inside blanks")
        << 1 << std::optional<QString>("   " + fiveHundred + " \t") << QJsonValue(fiveHundred);
    QTest::newRow("only blanks: null")
        << 3 << std::optional<QString>("   ") << QJsonValue(QJsonValue::Null);
    QTest::newRow("none: null") << 4 << std::optional<QString>() << QJsonValue(QJsonValue::Null);
}

void SupabaseSessionsTest::submitFeedbackSendsTheTrimmedComment()
{
    QFETCH(int, rating);
    QFETCH(std::optional<QString>, comment);
    QFETCH(QJsonValue, sent);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().on(
        "POST", "/rest/v1/feedback", StandInReply::json(201, feedbackRow(kSession, rating, sent)));

    const Feedback feedback = runTask(subject.repo().submitFeedback(
        { .sessionId = kSession, .rating = rating, .comment = comment }));

    const StandInRequest &insert = requestTo(subject.standIn(), "/rest/v1/feedback");
    QCOMPARE(insert.method, QByteArray("POST"));
    QCOMPARE(insert.jsonObject(),
        (QJsonObject { { "session_id", kSession }, { "reviewer_id", menteeId() },
            { "rating", rating }, { "comment", sent } }));
    QVERIFY(insert.header("Prefer").contains("return=representation"));
    QCOMPARE(insert.header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
    QCOMPARE(feedback.rating, rating);
    QCOMPARE(feedback.sessionId, kSession);
    QCOMPARE(
        feedback.comment, sent.isNull() ? std::nullopt : std::optional<QString>(sent.toString()));
}

void SupabaseSessionsTest::submitFeedbackRefusals_data()
{
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");
    QTest::newRow("access rule: not completed")
        << StandInReply::json(403,
               dbError(
                   "42501", "new row violates row-level security policy for table \"feedback\""))
        << QStringLiteral("RuleViolation: Feedback opens once the session is completed.");
    QTest::newRow("second rating")
        << StandInReply::json(409,
               dbError("23505",
                   "duplicate key value violates unique constraint "
                   "\"feedback_session_id_reviewer_id_key\""))
        << QStringLiteral("RuleViolation: You have already left feedback for this session.");
    QTest::newRow("gateway") << StandInReply::html(502, "<html>Bad Gateway</html>") << kUnreachable;
}

void SupabaseSessionsTest::submitFeedbackRefusals()
{
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);

    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().on("POST", "/rest/v1/feedback", reply);
    QCOMPARE(failureText(subject.repo().submitFeedback(
                 { .sessionId = kSession, .rating = 4, .comment = std::nullopt })),
        expected);
}

// --- session records -------------------------------------------------------------------------

void SupabaseSessionsTest::sessionLogReadsTheRecordOrNone()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/rpc/session_log", StandInReply::json(200, QJsonValue::Null)).times(1);
    in.on("POST", "/rest/v1/rpc/session_log",
        StandInReply::json(200,
            sessionLogReply(
                QJsonArray { QJsonObject { { "id", "0c000000-0000-4000-8000-000000000001" },
                    { "title", "Portfolio, v1" }, { "position", 1 } } })));

    QVERIFY(!runTask(subject.repo().sessionLog(kSession)));
    const std::optional<SessionLog> log = runTask(subject.repo().sessionLog(kSession));
    QVERIFY(log);
    QCOMPARE(log->summary, QStringLiteral("We planned the first two C++ projects."));
    QCOMPARE(log->outcomes.size(), 1);
    QCOMPARE(log->outcomes.first().title, QStringLiteral("Portfolio, v1"));
    QCOMPARE(in.requests().first().jsonObject(), (QJsonObject { { "p_session_id", kSession } }));
}

void SupabaseSessionsTest::sessionLogWritesReadTheRecordAgain_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("record") << "record_session_log";
    QTest::newRow("confirm") << "confirm_session_log";
}

void SupabaseSessionsTest::sessionLogWritesReadTheRecordAgain()
{
    QFETCH(QString, operation);

    HostedSubject subject;
    subject.signInAs(operation == "record_session_log" ? Persona::mentor : Persona::mentee);
    HostedStandIn &in = subject.standIn();
    // The write answers without outcomes; the record read again carries them.
    in.on("POST", "/rest/v1/rpc/" + operation,
        StandInReply::json(200, sessionLogReply(QJsonArray {})));
    in.on("POST", "/rest/v1/rpc/session_log",
        StandInReply::json(200,
            sessionLogReply(
                QJsonArray { QJsonObject { { "id", "0c000000-0000-4000-8000-000000000001" },
                    { "title", "CV \"done\"" }, { "position", 0 } } })));

    const QString summary = QStringLiteral("  Reviewed the CV; next: C++ (templates) + tests.  ");
    const QStringList outcomes { "0c000000-0000-4000-8000-000000000001",
        "0c000000-0000-4000-8000-000000000002" };
    const SessionLog log
        = runTask(operation == "record_session_log" ? subject.repo().recordSessionLog(
                      { .sessionId = kSession, .summary = summary, .outcomeIds = outcomes })
                                                    : subject.repo().confirmSessionLog(kSession));

    QCOMPARE(
        in.requestLines(), (QStringList { "POST /rest/v1/rpc/" + operation, rpc("session_log") }));
    const QJsonObject sent = in.requests().first().jsonObject();
    if (operation == "record_session_log")
        QCOMPARE(sent,
            (QJsonObject { { "p_session_id", kSession }, { "p_summary", summary },
                { "p_outcome_ids", QJsonArray::fromStringList(outcomes) } }));
    else
        QCOMPARE(sent, (QJsonObject { { "p_session_id", kSession } }));
    QCOMPARE(log.outcomes.size(), 1);
    QCOMPARE(log.outcomes.first().title, QStringLiteral("CV \"done\""));
}

void SupabaseSessionsTest::sessionLogWriteFallsBackToItsOwnReply()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentor);
    subject.standIn().on("POST", "/rest/v1/rpc/record_session_log",
        StandInReply::json(200, sessionLogReply(QJsonArray {})));
    subject.standIn().on(
        "POST", "/rest/v1/rpc/session_log", StandInReply::json(200, QJsonValue::Null));

    const SessionLog log = runTask(subject.repo().recordSessionLog({ .sessionId = kSession,
        .summary = QStringLiteral("Ten or more characters."),
        .outcomeIds = {} }));
    QCOMPARE(log.id, QStringLiteral("10900000-0000-4000-8000-000000000001"));
    QVERIFY(log.outcomes.isEmpty());
    QCOMPARE(requestTo(subject.standIn(), "/rest/v1/rpc/record_session_log")
                 .jsonObject()
                 .value("p_outcome_ids"),
        QJsonValue(QJsonArray()));
}

void SupabaseSessionsTest::sessionLogRefusalsCarryTheirTexts()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentor);
    subject.standIn().on("POST", "/rest/v1/rpc/record_session_log",
        StandInReply::json(400, dbError("P0001", "log_confirmed", "log_confirmed")));

    QCOMPARE(failureText(subject.repo().recordSessionLog({ .sessionId = kSession,
                 .summary = QStringLiteral("Ten or more characters."),
                 .outcomeIds = {} })),
        QStringLiteral("RuleViolation: The mentee has confirmed this record, so it can no longer "
                       "be changed."));
    QCOMPARE(subject.standIn().requestLines(), QStringList { rpc("record_session_log") });
}

// --- reports ---------------------------------------------------------------------------------

void SupabaseSessionsTest::myMenteeAnalyticsIsForMentors_data()
{
    QTest::addColumn<int>("persona");
    QTest::addColumn<QString>("expected");
    QTest::newRow("signed out") << -1 << kSignIn;
    QTest::newRow("mentee") << int(Persona::mentee)
                            << QStringLiteral(
                                   "RuleViolation: Only mentors can see their own analytics.");
    QTest::newRow("administrator")
        << int(Persona::admin)
        << QStringLiteral("RuleViolation: Only mentors can see their own analytics.");
}

void SupabaseSessionsTest::myMenteeAnalyticsIsForMentors()
{
    QFETCH(int, persona);
    QFETCH(QString, expected);

    HostedSubject subject;
    if (persona >= 0) subject.signInAs(Persona(persona));
    QCOMPARE(failureText(subject.repo().myMenteeAnalytics()), expected);
    QVERIFY(subject.standIn().requests().isEmpty());
}

void SupabaseSessionsTest::myMenteeAnalyticsReadsTheReport()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentor);
    subject.standIn().on("POST", "/rest/v1/rpc/mentor_analytics",
        StandInReply::json(200, reportFixture("mentor_analytics.json")));

    const MentorAnalytics analytics = runTask(subject.repo().myMenteeAnalytics());
    QCOMPARE(analytics.summary.mentees, 3);
    QCOMPARE(analytics.summary.northStarTarget, 3);
    QCOMPARE(subject.standIn().requests().first().jsonObject(), QJsonObject());
}

void SupabaseSessionsTest::menteeProgressSendsTheMentee()
{
    HostedSubject subject;
    subject.signInAs(Persona::mentor);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/rpc/mentee_progress",
          StandInReply::json(200, reportFixture("mentee_progress.json")))
        .times(1);
    in.on("POST", "/rest/v1/rpc/mentee_progress",
        StandInReply::json(400,
            dbError("P0001", "forbidden_role: You can only see mentees you have sessions with.")));

    const MenteeProgress progress = runTask(subject.repo().menteeProgress(menteeId()));
    QVERIFY(!progress.mentee.id.isEmpty());
    QCOMPARE(in.requests().first().jsonObject(), (QJsonObject { { "p_mentee_id", menteeId() } }));
    QCOMPARE(failureText(subject.repo().menteeProgress(menteeId())),
        QStringLiteral("RuleViolation: You can only see mentees you have sessions with."));
}

// --- the administrator's view ----------------------------------------------------------------

void SupabaseSessionsTest::administratorSeesTheSessionWithUnknownPeopleNamed()
{
    HostedSubject subject;
    subject.signInAs(Persona::admin);
    HostedStandIn &in = subject.standIn();
    QJsonObject row = sessionRow(kSession, "completed");
    for (const char *embedded : { "mentor", "mentee", "has_feedback" })
        row.remove(embedded);
    in.on("GET", "/rest/v1/sessions", StandInReply::json(200, QJsonArray { row }));
    in.on("GET", "/rest/v1/profiles",
        StandInReply::json(200, QJsonArray { person(mentorId(), QStringLiteral("Sipho Nkosi")) }));

    const SessionView view = runTask(subject.repo().getSession(kSession));

    QCOMPARE(in.requestLines(), (QStringList { "GET /rest/v1/sessions", "GET /rest/v1/profiles" }));
    const StandInRequest &session = in.requests().at(0);
    QCOMPARE(session.queryValue("id"), "eq." + kSession);
    QCOMPARE(session.queryValue("select"), QStringLiteral("*"));
    const StandInRequest &people = in.requests().at(1);
    QCOMPARE(people.queryValue("select"),
        QStringLiteral("id,name,photo_url,job_title,company,institution"));
    QCOMPARE(
        people.queryValue("id"), QStringLiteral("in.(\"%1\",\"%2\")").arg(menteeId(), mentorId()));

    QCOMPARE(view.session.status, SessionStatus::completed);
    QCOMPARE(view.mentor.name, QStringLiteral("Sipho Nkosi"));
    QCOMPARE(view.mentor.company, std::optional<QString>("Quorvane (Pty) Ltd"));
    QCOMPARE(view.mentee.id, menteeId());
    QCOMPARE(view.mentee.name, QStringLiteral("Unknown person"));
    QVERIFY(!view.mentee.company && !view.mentee.jobTitle && !view.mentee.photoUrl
        && !view.mentee.institution);
    QCOMPARE(view.unreadMessages, 0);
    QVERIFY(!view.myFeedback);
    QVERIFY(!view.lastMessage);
}

void SupabaseSessionsTest::administratorSessionOfOnePersonAsksForOneId()
{
    HostedSubject subject;
    subject.signInAs(Persona::admin);
    QJsonObject row = sessionRow(kSession, "cancelled");
    row.insert("mentee_id", mentorId());
    subject.standIn().on("GET", "/rest/v1/sessions", StandInReply::json(200, QJsonArray { row }));
    subject.standIn().on("GET", "/rest/v1/profiles",
        StandInReply::json(200, QJsonArray { person(mentorId(), QStringLiteral("Sipho Nkosi")) }));

    const SessionView view = runTask(subject.repo().getSession(kSession));
    QCOMPARE(requestTo(subject.standIn(), "/rest/v1/profiles").queryValue("id"),
        QStringLiteral("in.(\"%1\")").arg(mentorId()));
    QCOMPARE(view.mentor.name, QStringLiteral("Sipho Nkosi"));
    QCOMPARE(view.mentee.name, QStringLiteral("Sipho Nkosi"));
}

void SupabaseSessionsTest::administratorUnknownSessionIsNotFound_data()
{
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<int>("requests");
    QTest::newRow("no row") << kSession << 1;
    QTest::newRow("an id that is no UUID asks nothing") << "5e55,id.neq.x" << 0;
    QTest::newRow("an id with a path asks nothing") << "../profiles" << 0;
}

void SupabaseSessionsTest::administratorUnknownSessionIsNotFound()
{
    QFETCH(QString, sessionId);
    QFETCH(int, requests);

    HostedSubject subject;
    subject.signInAs(Persona::admin);
    subject.standIn().on("GET", "/rest/v1/sessions", StandInReply::json(200, QJsonArray {}));

    QCOMPARE(failureText(subject.repo().getSession(sessionId)), kNotFound);
    QCOMPARE(subject.standIn().requests().size(), requests);
}

QTEST_GUILESS_MAIN(SupabaseSessionsTest)
#include "tst_supabase_sessions.moc"

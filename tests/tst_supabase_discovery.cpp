// The hosted discovery and availability operations over the HTTP stand-in: mentor lists with
// their filters, search and open-slot counts, the mentor page, calendar windows, and a
// mentor's weekly slots and date exceptions.
#include "support/failure_text.h"
#include "support/hosted_conformance_subject.h"

#include <QJsonArray>
#include <QTest>

namespace {

// The fixture's clock: Friday 1 March 2024, 10:00 UTC (12:00 in South Africa).
const QString kMentorA = QStringLiteral("a2000000-0000-4000-8000-00000000000a");
// Listed by the domain lookup together with A, and by the weekly slot lookup together with C, so B
// stays in when both filters apply.
const QString kMentorB = QStringLiteral("a2000000-0000-4000-8000-00000000000b");
// Appears only among the weekly slots and never with the domain, so a list restricted by both
// filters has to leave this mentor out.
const QString kMentorC = QStringLiteral("a2000000-0000-4000-8000-00000000000c");
// Expected both for a dropped connection and for an HTML reply with status 522, so the two must
// end in the same text.
const QString kUnreachable = QStringLiteral(
    "ConnectionFailure: We could not reach Tandrel. Check your connection and try again.");
// One text serves a well-formed id that finds no row and a text that is no id at all; the tests
// tell the two apart by the number of requests.
const QString kMentorGone
    = QStringLiteral("RuleViolation: This mentor is not currently available.");

// Builds on the shared profile row and adds the fields that a mentor list row carries beyond a
// profile: domains and rating figures. The values are fixed, so tests can expect 4.5 and 2 for any
// mentor built here.
QJsonObject mentorRow(const QString &id, const QString &name)
{
    QJsonObject row = HostedSubject::profileRow(id, "MENTOR", "active", name);
    row.insert("domains",
        QJsonArray { QJsonObject {
            { "id", "d1000000-0000-4000-8000-000000000001" }, { "name", "Software" } } });
    // Sent as text, not as a JSON number, while the tests expect the double 4.5. Reading this
    // field must therefore accept a decimal string.
    row.insert("average_rating", "4.50");
    row.insert("rating_count", 2);
    return row;
}

// One bookable time as the calendar procedure returns it. Date and times are South African wall
// clock without an offset: "2024-03-02" with "09:00" has to come out as 07:00 UTC. The row names
// no mentor, so the same reply can serve several mentors and the result takes its mentor id from
// the question.
QJsonObject calendarRow(
    const char *date, const char *start, const char *end, const char *kind = "weekly")
{
    return QJsonObject { { "slot_date", date }, { "kind", kind },
        { "slot_id", "b1000000-0000-4000-8000-000000000001" }, { "override_id", QJsonValue::Null },
        { "start_time", start }, { "end_time", end } };
}

// A weekly slot of the signed-in mentor persona. Times are passed through as given, and callers
// use both "09:00" and "09:00:00", so both forms must be readable.
QJsonObject slotRow(const char *id, int day, const char *start, const char *end)
{
    return QJsonObject { { "id", id }, { "mentor_id", HostedSubject::personaId(Persona::mentor) },
        { "day_of_week", day }, { "start_time", start }, { "end_time", end },
        { "is_recurring", true }, { "blocked_date", QJsonValue::Null },
        { "created_at", "2024-01-05T08:00:00+00:00" } };
}

// A date exception with fixed times of 18:00 to 19:30; only id, date and the cancelled flag vary.
// The test of addOverride relies on that 19:30 end.
QJsonObject overrideRow(const char *id, const char *date, bool cancelled)
{
    return QJsonObject { { "id", id }, { "mentor_id", HostedSubject::personaId(Persona::mentor) },
        { "date", date }, { "start_time", "18:00:00" }, { "end_time", "19:30:00" },
        { "is_cancelled", cancelled }, { "created_at", "2024-02-01T08:00:00+00:00" } };
}

// An error body in the shape PostgREST sends. A rule's code can travel in two ways, and both are
// used below: in the hint, or in front of a colon in the message with the hint left null.
QJsonObject dbError(
    const char *code, const QString &message, const QJsonValue &hint = QJsonValue::Null)
{
    return QJsonObject { { "code", code }, { "message", message }, { "details", QJsonValue::Null },
        { "hint", hint } };
}

// Copies the matching requests in the order they arrived and returns an empty list if there were
// none. Callers that take value(0) then get a default request, whose comparisons fail in the
// ordinary way, instead of an index out of range.
QList<StandInRequest> requestsTo(const HostedStandIn &standIn, const QString &path)
{
    QList<StandInRequest> out;
    for (const StandInRequest &r : standIn.requests())
        if (r.path == path) out << r;
    return out;
}

StandInReply pageOf(const QJsonArray &rows, const QByteArray &range)
{
    return StandInReply::json(rows.isEmpty() ? 200 : 206, rows, { { "Content-Range", range } });
}

// The text filter expected for a cleaned term. One arg call fills all four places, because
// QString::arg replaces each occurrence of the lowest numbered marker. The quotes keep blanks and
// dots of the term inside the value, and the asterisks are PostgREST's wildcards for ilike.
QString searchFilter(const QString &term)
{
    return QStringLiteral(
        "(name.ilike.\"*%1*\",bio.ilike.\"*%1*\",job_title.ilike.\"*%1*\",company.ilike.\"*%1*\")")
        .arg(term);
}

} // namespace

// Each test builds its own HostedSubject, registers replies before it runs the operation, and then
// checks both the result and the recorded requests. Qt Test pairs a slot with the one of the same
// name ending in _data and runs it once for each row, so the two must be renamed together.
class SupabaseDiscoveryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listDomainsReadsByName();

    void listMentorsReadsOnePageWithCountsOfTheNextWeek();
    void listMentorsSearchTermIsMadeSafe_data();
    void listMentorsSearchTermIsMadeSafe();
    void listMentorsRestrictsToCandidatesOfBothFilters();
    void listMentorsWithoutCandidatesAsksNoMentors_data();
    void listMentorsWithoutCandidatesAsksNoMentors();
    void refusedCalendarCountsNoSlots();
    void unreachableCalendarFailsTheList();

    void getMentorRefusesUnknownMentorsFirst_data();
    void getMentorRefusesUnknownMentorsFirst();
    void getMentorAsksItsFourPartsTogether();
    void getMentorListsDateExceptionsFromTheSouthAfricanToday();
    void getMentorFailsWhenAnyPartFails();

    void openSlotsAsksInWindowsOfTwentyNineDates();
    void openSlotsStartsFromTheSouthAfricanDate();
    void openSlotsKeepsFutureStartsUpToTheEnd();
    void openSlotsFailsWhenAWindowFails();

    void ownAvailabilityNeedsASession_data();
    void ownAvailabilityNeedsASession();
    void myAvailabilityAndOverridesReadTheOwnRows();
    void addRecurringSlotIsForMentors();
    void addRecurringSlotSendsDatabaseTimes();
    void addRecurringSlotRefusalsCarryConstraintTexts_data();
    void addRecurringSlotRefusalsCarryConstraintTexts();
    void removalsDeleteOnlyTheOwnRow_data();
    void removalsDeleteOnlyTheOwnRow();
    void addOverrideCallsTheProcedure();
    void addOverrideRefusalsCarryTheirTexts_data();
    void addOverrideRefusalsCarryTheirTexts();
};

// The second domain has a null creation time and must still be listed, with an empty optional in
// place of a date.
void SupabaseDiscoveryTest::listDomainsReadsByName()
{
    HostedSubject s;
    s.standIn().on("GET", "/rest/v1/domains",
        StandInReply::json(200,
            QJsonArray { QJsonObject { { "id", "d1" }, { "name", "C++ & Systems" },
                             { "created_at", "2024-01-01T00:00:00+00:00" } },
                QJsonObject { { "id", "d2" }, { "name", "Öffentliche Verwaltung" },
                    { "created_at", QJsonValue::Null } } }));
    const QList<Domain> domains = runTask(s.hosted().listDomains());
    const StandInRequest &request = s.standIn().requests()[0];
    QCOMPARE(request.queryValue("select"), QStringLiteral("*"));
    // The order is requested from the database; the suffix puts rows without a name at the end.
    QCOMPARE(request.queryValue("order"), QStringLiteral("name.asc.nullslast"));
    QCOMPARE(domains.size(), 2);
    QCOMPARE(domains[0].name, QStringLiteral("C++ & Systems"));
    QCOMPARE(domains[0].createdAt, std::optional<Instant>(Instant::fromUtc(2024, 1, 1)));
    QVERIFY(!domains[1].createdAt);
}

// Page 2 at 12 mentors a page starts at offset (2 - 1) * 12 = 12. The reply then holds two rows,
// and each of them costs one calendar request for its count, which makes three requests in all.
void SupabaseDiscoveryTest::listMentorsReadsOnePageWithCountsOfTheNextWeek()
{
    HostedSubject s;
    s.standIn().on("GET", "/rest/v1/public_mentors",
        pageOf({ mentorRow(kMentorA, "Aisha"), mentorRow(kMentorB, "Bongani") }, "12-13/14"));
    // Earlier today (already begun) and within the week.
    s.standIn().on("POST", "/rest/v1/rpc/mentor_calendar",
        StandInReply::json(200,
            QJsonArray { calendarRow("2024-03-01", "11:00", "12:00"),
                calendarRow("2024-03-04", "09:00", "10:00"),
                calendarRow("2024-03-07", "18:00", "19:00", "extra") }));

    const Page<MentorSummary> page = runTask(s.hosted().listMentors({}, false, 2, std::nullopt));

    const QList<StandInRequest> mentors = requestsTo(s.standIn(), "/rest/v1/public_mentors");
    QCOMPARE(mentors.size(), 1);
    QCOMPARE(mentors[0].queryValue("select"), QStringLiteral("*"));
    QCOMPARE(mentors[0].queryValue("order"), QStringLiteral("name.asc.nullslast"));
    QCOMPARE(mentors[0].queryValue("offset"), QStringLiteral("12"));
    QCOMPARE(mentors[0].queryValue("limit"), QStringLiteral("12"));
    // This preference makes PostgREST put the exact total into Content-Range, and the page total
    // of 14 is read from there, not from the two rows received.
    QVERIFY(mentors[0].header("prefer").contains("count=exact"));
    // Without filters neither restriction may be sent, not even an empty one.
    QVERIFY(!mentors[0].hasQuery("id"));
    QVERIFY(!mentors[0].hasQuery("or"));

    const QList<StandInRequest> calendars = requestsTo(s.standIn(), "/rest/v1/rpc/mentor_calendar");
    QCOMPARE(calendars.size(), 2);
    // Collected as a set, so the test does not depend on which mentor's calendar is asked first.
    QSet<QString> asked;
    for (const StandInRequest &r : calendars) {
        asked << r.jsonObject().value("p_mentor_id").toString();
        QCOMPARE(r.jsonObject().value("p_from").toString(), QStringLiteral("2024-03-01"));
        // The window runs from today to the date seven days on, with both dates included.
        QCOMPARE(r.jsonObject().value("p_to").toString(), QStringLiteral("2024-03-08"));
    }
    // The extra parentheses are needed: QCOMPARE is a macro, and the preprocessor would take the
    // commas inside the braces as separators of its own arguments.
    QCOMPARE(asked, (QSet<QString> { kMentorA, kMentorB }));
    QCOMPARE(s.standIn().requests().size(), 3);

    QCOMPARE(page.page, 2);
    QCOMPARE(page.pageSize, 12);
    QCOMPARE(page.total, 14);
    QCOMPARE(page.items.size(), 2);
    QCOMPARE(page.items[0].profile.name, QStringLiteral("Aisha"));
    QCOMPARE(page.items[1].profile.name, QStringLiteral("Bongani"));
    // Three rows were returned but two count. 11:00 on 1 March is 09:00 UTC, an hour before the
    // fixture's clock, so that slot has begun; the weekly one on 4 March and the extra one on 7
    // March remain.
    QCOMPARE(page.items[0].openSlotsThisWeek, 2);
    QCOMPARE(page.items[1].openSlotsThisWeek, 2);
    QCOMPARE(*page.items[0].averageRating, 4.5);
    QCOMPARE(page.items[0].ratingCount, 2);
    QCOMPARE(page.items[0].domains.size(), 1);
}

// Each row pairs what was typed with the term that should reach the filter. Cleaning turns each
// delimiter into a blank, joins runs of white space into one blank and trims the ends.
void SupabaseDiscoveryTest::listMentorsSearchTermIsMadeSafe_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("term"); // empty: no text filter
    // Brackets, comma, quotes, backslash, percent and asterisk all become blanks here, while the
    // plus signs stay: the five pieces between them close up to "C++ Cape Town 100".
    QTest::newRow("filter delimiters become blanks") << QStringLiteral(
        "  C++ (Cape, \"Town\")\\ 100%*  ") << QStringLiteral("C++ Cape Town 100");
    QTest::newRow("only delimiters and blanks") << QStringLiteral(" %*,()\"\\ \t ") << QString();
    QTest::newRow("runs of white space")
        << QStringLiteral("Zoë \t\n O'Brien") << QStringLiteral("Zoë O'Brien");
    // A plus sign in a query string is often decoded as a blank, so this row shows that it arrives
    // as a plus. Dots separate the parts of a PostgREST filter, but inside the quoted value they
    // can stay.
    QTest::newRow("offsets and dots stay")
        << QStringLiteral("+00:00 a.b") << QStringLiteral("+00:00 a.b");
}

void SupabaseDiscoveryTest::listMentorsSearchTermIsMadeSafe()
{
    QFETCH(QString, search);
    QFETCH(QString, term);
    HostedSubject s;
    // An empty page has no mentors to count slots for, so no calendar reply needs to be
    // registered.
    s.standIn().on("GET", "/rest/v1/public_mentors", pageOf({}, "*/0"));
    const Page<MentorSummary> page = runTask(s.hosted().listMentors({}, false, 1, search));
    QCOMPARE(page.total, 0);
    const StandInRequest &request = s.standIn().requests()[0];
    // A term that is empty after cleaning must drop the filter altogether; a filter of bare
    // wildcards would leave out nobody it could match and still be sent.
    if (term.isEmpty())
        QVERIFY(!request.hasQuery("or"));
    else
        QCOMPARE(request.queryValue("or"), searchFilter(term));
}

// With both filters set, the mentor list may only be asked for ids found in both lookups. The
// domain rows give A, B, A and the slot rows C, B, A; without the repeat and without C, that
// leaves A and B.
void SupabaseDiscoveryTest::listMentorsRestrictsToCandidatesOfBothFilters()
{
    HostedSubject s;
    s.standIn().on("GET", "/rest/v1/user_domains",
        StandInReply::json(200,
            QJsonArray { QJsonObject { { "user_id", kMentorA } },
                QJsonObject { { "user_id", kMentorB } },
                QJsonObject { { "user_id", kMentorA } } }));
    // The order differs from the domain reply on purpose: the ids sent later are expected as A, B
    // and not as B, A.
    s.standIn().on("GET", "/rest/v1/availability_slots",
        StandInReply::json(200,
            QJsonArray { QJsonObject { { "mentor_id", kMentorC } },
                QJsonObject { { "mentor_id", kMentorB } },
                QJsonObject { { "mentor_id", kMentorA } } }));
    s.standIn().on("GET", "/rest/v1/public_mentors", pageOf({}, "*/0"));

    // The second domain id contains a comma, a blank and brackets. Unless it is quoted in the
    // in-list, PostgREST would split it at the comma.
    runTask(s.hosted().listMentors(
        { "d1000000-0000-4000-8000-000000000001", "Data, (AI)" }, true, 1, QStringLiteral("Ada")));

    // The whole log is compared in order. The two lookups have to be complete before the mentors
    // are asked, since their common ids form that request's filter.
    QCOMPARE(s.standIn().requestLines(),
        (QStringList { "GET /rest/v1/user_domains", "GET /rest/v1/availability_slots",
            "GET /rest/v1/public_mentors" }));
    const auto &requests = s.standIn().requests();
    QCOMPARE(requests[0].queryValue("select"), QStringLiteral("user_id"));
    QCOMPARE(requests[0].queryValue("domain_id"),
        QStringLiteral("in.(\"d1000000-0000-4000-8000-000000000001\",\"Data, (AI)\")"));
    // Read whole, page by page: a capped reply would drop mentors.
    QCOMPARE(requests[0].queryValue("offset"), QStringLiteral("0"));
    // Three rows are fewer than the limit of 1000, so the reading ends after one request for each
    // table.
    QCOMPARE(requests[0].queryValue("limit"), QStringLiteral("1000"));
    QCOMPARE(requests[1].queryValue("select"), QStringLiteral("mentor_id"));
    // Only weekly slots without a blocked date make a mentor a candidate, and the database does
    // this filtering.
    QCOMPARE(requests[1].queryValue("is_recurring"), QStringLiteral("eq.true"));
    QCOMPARE(requests[1].queryValue("blocked_date"), QStringLiteral("is.null"));
    QCOMPARE(requests[1].queryValue("limit"), QStringLiteral("1000"));
    QCOMPARE(
        requests[2].queryValue("id"), QStringLiteral("in.(\"%1\",\"%2\")").arg(kMentorA, kMentorB));
    // The search is added beside the id filter, so a mentor has to satisfy both.
    QCOMPARE(requests[2].queryValue("or"), searchFilter(QStringLiteral("Ada")));
}

// Two ways to end up without candidates: the domain lookup finds nobody, or it finds A while the
// slot lookup finds B, so that no id is in both.
void SupabaseDiscoveryTest::listMentorsWithoutCandidatesAsksNoMentors_data()
{
    QTest::addColumn<bool>("onlyOpen");
    QTest::addColumn<QStringList>("expectedPaths");
    QTest::newRow("no mentor has the domain")
        << false << QStringList { "GET /rest/v1/user_domains" };
    QTest::newRow("nobody with the domain has a weekly slot")
        << true << QStringList { "GET /rest/v1/user_domains", "GET /rest/v1/availability_slots" };
}

// An empty candidate list has to end the work with an empty page. Sending the mentor request
// without its id filter would list everyone instead.
void SupabaseDiscoveryTest::listMentorsWithoutCandidatesAsksNoMentors()
{
    QFETCH(bool, onlyOpen);
    QFETCH(QStringList, expectedPaths);
    HostedSubject s;
    s.standIn().on("GET", "/rest/v1/user_domains",
        StandInReply::json(200,
            onlyOpen ? QJsonArray { QJsonObject { { "user_id", kMentorA } } } : QJsonArray {}));
    // Registered for both rows, although the first row must not use it; the compared request lines
    // show whether it was asked.
    s.standIn().on("GET", "/rest/v1/availability_slots",
        StandInReply::json(200, QJsonArray { QJsonObject { { "mentor_id", kMentorB } } }));
    const Page<MentorSummary> page
        = runTask(s.hosted().listMentors({ "d1" }, onlyOpen, 3, std::nullopt));
    QCOMPARE(s.standIn().requestLines(), expectedPaths);
    // The empty page repeats the page number that was asked for, 3, even though nothing exists
    // there.
    QCOMPARE(page.page, 3);
    QCOMPARE(page.pageSize, 12);
    QCOMPARE(page.total, 0);
    QVERIFY(page.items.isEmpty());
}

// A calendar the database refuses costs the mentor only the count: the mentor stays in the list
// with zero open slots. Compare the next test, where the database is not reached and the whole
// list fails.
void SupabaseDiscoveryTest::refusedCalendarCountsNoSlots()
{
    HostedSubject s;
    s.standIn().on(
        "GET", "/rest/v1/public_mentors", pageOf({ mentorRow(kMentorA, "Aisha") }, "0-0/1"));
    // P0001 is PostgreSQL's code for an exception raised by a procedure, so this is an answer from
    // the database and not a lost connection.
    s.standIn().on("POST", "/rest/v1/rpc/mentor_calendar",
        StandInReply::json(400, dbError("P0001", "range_too_large", "range_too_large")));
    const Page<MentorSummary> page = runTask(s.hosted().listMentors({}, false, 1, std::nullopt));
    QCOMPARE(page.items.size(), 1);
    QCOMPARE(page.items[0].openSlotsThisWeek, 0);
}

// A count of zero would be a false statement when nobody could be asked, so here the failure is
// passed on even though the mentor row had already arrived.
void SupabaseDiscoveryTest::unreachableCalendarFailsTheList()
{
    HostedSubject s;
    s.standIn().on(
        "GET", "/rest/v1/public_mentors", pageOf({ mentorRow(kMentorA, "Aisha") }, "0-0/1"));
    // The body is HTML from something in front of the database. It must become the connection text
    // and not an error about unreadable JSON.
    s.standIn().on("POST", "/rest/v1/rpc/mentor_calendar",
        StandInReply::html(522, "<html>Connection timed out</html>"));
    QCOMPARE(failureText(s.hosted().listMentors({}, false, 1, std::nullopt)), kUnreachable);
}

// The second column is the number of requests expected before the refusal: one for the lookup of a
// proper id, none for a text that is no id.
void SupabaseDiscoveryTest::getMentorRefusesUnknownMentorsFirst_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("requests");
    QTest::newRow("not an active mentor") << kMentorA << 1;
    // An id from the address bar that is no id names nobody; nothing is asked.
    QTest::newRow("not an id") << QStringLiteral("a2000000,id.neq.0") << 0;
}

void SupabaseDiscoveryTest::getMentorRefusesUnknownMentorsFirst()
{
    QFETCH(QString, id);
    QFETCH(int, requests);
    HostedSubject s;
    s.standIn().on("GET", "/rest/v1/public_mentors", StandInReply::json(200, QJsonArray {}));
    QCOMPARE(failureText(s.hosted().getMentor(id)), kMentorGone);
    QCOMPARE(s.standIn().requests().size(), requests);
    // Guards the index as well: the log is empty in the row that expects no request.
    if (requests) QCOMPARE(s.standIn().requests()[0].queryValue("id"), QStringLiteral("eq.") + id);
}

// The mentor row is read first, because it decides whether the mentor can be shown at all. After
// it come weekly slots, date exceptions, calendar and reviews, five requests together. The order
// among the last four is not fixed, so they are looked up by path.
void SupabaseDiscoveryTest::getMentorAsksItsFourPartsTogether()
{
    HostedSubject s;
    // The persona's id is used instead of kMentorA because slotRow and overrideRow carry it as
    // their mentor.
    const QString mentor = HostedSubject::personaId(Persona::mentor);
    s.standIn().on("GET", "/rest/v1/public_mentors",
        StandInReply::json(200, QJsonArray { mentorRow(mentor, "Sipho Nkosi") }));
    s.standIn().on("GET", "/rest/v1/availability_slots",
        StandInReply::json(200,
            QJsonArray { slotRow("s1", 1, "09:00:00", "10:00:00"),
                slotRow("s2", 3, "17:30:00", "18:30:00") }));
    s.standIn().on("GET", "/rest/v1/availability_overrides",
        StandInReply::json(200, QJsonArray { overrideRow("o1", "2024-03-09", false) }));
    s.standIn().on("POST", "/rest/v1/rpc/mentor_calendar",
        StandInReply::json(200, QJsonArray { calendarRow("2024-03-04", "09:00", "10:00") }));
    // The figures 1.0 and 99 differ from the mentor row's 4.5 and 2 so that the result shows which
    // source was used.
    s.standIn().on("POST", "/rest/v1/rpc/mentor_reviews",
        StandInReply::json(200,
            QJsonObject { { "average_rating", 1.0 }, { "rating_count", 99 },
                { "comments",
                    QJsonArray { QJsonObject { { "rating", 5 }, { "comment", "Sehr hilfreich" },
                        { "reviewer_first_name", "Zoë" },
                        { "created_at", "2024-02-20T12:00:00+00:00" } } } } }));

    const MentorDetail detail = runTask(s.hosted().getMentor(mentor));

    QCOMPARE(s.standIn().requests().size(), 5);
    QCOMPARE(s.standIn().requests()[0].path, QStringLiteral("/rest/v1/public_mentors"));
    // A variable can be called slots only while Qt's keyword macros are off, since Qt otherwise
    // defines that word as nothing. This is also why the class declares its tests with Q_SLOTS.
    const StandInRequest slots = requestsTo(s.standIn(), "/rest/v1/availability_slots").value(0);
    QCOMPARE(slots.queryValue("mentor_id"), QStringLiteral("eq.") + mentor);
    QCOMPARE(slots.queryValue("order"),
        QStringLiteral("day_of_week.asc.nullslast,start_time.asc.nullslast"));
    const StandInRequest overrides
        = requestsTo(s.standIn(), "/rest/v1/availability_overrides").value(0);
    QCOMPARE(overrides.queryValue("mentor_id"), QStringLiteral("eq.") + mentor);
    // Exceptions before today are left out of the public page; myOverrides, by contrast, sends no
    // date filter.
    QCOMPARE(overrides.queryValue("date"), QStringLiteral("gte.2024-03-01"));
    QCOMPARE(overrides.queryValue("order"), QStringLiteral("date.asc.nullslast"));
    QCOMPARE(requestsTo(s.standIn(), "/rest/v1/rpc/mentor_reviews").value(0).jsonObject(),
        (QJsonObject { { "p_mentor_id", mentor } }));
    QCOMPARE(requestsTo(s.standIn(), "/rest/v1/rpc/mentor_calendar").size(), 1);

    // The rating figures are the view row's; the reply's own are not used.
    QCOMPARE(*detail.summary.averageRating, 4.5);
    QCOMPARE(detail.summary.ratingCount, 2);
    // The count comes from the single calendar row on 4 March, not from the two weekly slots
    // listed beside it.
    QCOMPARE(detail.summary.openSlotsThisWeek, 1);
    QCOMPARE(detail.slots.size(), 2);
    QCOMPARE(detail.slots[1].startTime, LocalTime(17, 30));
    QCOMPARE(detail.overrides.size(), 1);
    QCOMPARE(detail.overrides[0].date, QDate(2024, 3, 9));
    QCOMPARE(detail.overrides[0].isCancelled, false);
    QCOMPARE(detail.recentFeedback,
        (QList<FeedbackView> { { 5, QStringLiteral("Sehr hilfreich"), QStringLiteral("Zoë"),
            Instant::fromUtc(2024, 2, 20, 12) } }));
}

// Near midnight the UTC date and the local date differ. Both dates that the mentor page sends must
// be the local one, or the page would still ask for a day that has ended for the mentor.
void SupabaseDiscoveryTest::getMentorListsDateExceptionsFromTheSouthAfricanToday()
{
    HostedSubject s;
    // 22:30 UTC on 1 March is already 2 March in South Africa (and still 1 March in New York).
    s.fixture().clock.set(Instant::fromUtc(2024, 3, 1, 22, 30));
    s.standIn().on("GET", "/rest/v1/public_mentors",
        StandInReply::json(200, QJsonArray { mentorRow(kMentorA, "Aisha") }));
    s.standIn().on("GET", "/rest/v1/availability_slots", StandInReply::json(200, QJsonArray {}));
    s.standIn().on(
        "GET", "/rest/v1/availability_overrides", StandInReply::json(200, QJsonArray {}));
    s.standIn().on("POST", "/rest/v1/rpc/mentor_calendar", StandInReply::json(200, QJsonArray {}));
    // An object without comments or figures is accepted as a mentor who has no feedback.
    s.standIn().on("POST", "/rest/v1/rpc/mentor_reviews", StandInReply::json(200, QJsonObject {}));
    runTask(s.hosted().getMentor(kMentorA));
    QCOMPARE(requestsTo(s.standIn(), "/rest/v1/availability_overrides").value(0).queryValue("date"),
        QStringLiteral("gte.2024-03-02"));
    // The calendar has to start on the same date as the exceptions, so that both parts of the page
    // agree on what today is.
    QCOMPARE(requestsTo(s.standIn(), "/rest/v1/rpc/mentor_calendar")
                 .value(0)
                 .jsonObject()
                 .value("p_from")
                 .toString(),
        QStringLiteral("2024-03-02"));
}

// Four of the five replies are good and one fails: the page is then refused as a whole and not
// shown with a gap.
void SupabaseDiscoveryTest::getMentorFailsWhenAnyPartFails()
{
    HostedSubject s;
    s.standIn().on("GET", "/rest/v1/public_mentors",
        StandInReply::json(200, QJsonArray { mentorRow(kMentorA, "Aisha") }));
    s.standIn().on("GET", "/rest/v1/availability_slots", StandInReply::json(200, QJsonArray {}));
    s.standIn().on(
        "GET", "/rest/v1/availability_overrides", StandInReply::json(200, QJsonArray {}));
    s.standIn().on("POST", "/rest/v1/rpc/mentor_calendar", StandInReply::json(200, QJsonArray {}));
    // PGRST202 is PostgREST's code for a function it cannot find. That is no rule a user has
    // broken, so the technical message must give way to the general text.
    s.standIn().on("POST", "/rest/v1/rpc/mentor_reviews",
        StandInReply::json(404,
            dbError("PGRST202", "Could not find the function public.mentor_reviews(p_mentor_id)")));
    QCOMPARE(failureText(s.hosted().getMentor(kMentorA)),
        QStringLiteral("RepositoryException: Something went wrong on our side. Please try again."));
    // Every part was asked before the failure was reported.
    QCOMPARE(s.standIn().requests().size(), 5);
}

// From 2 March 10:00 UTC, 60 days lead to 1 May, which is 61 dates with both ends counted: 29 + 29
// + 3. Each window starts on the day after the previous one ended; a shared date would bring its
// slots twice and a gap would lose them.
void SupabaseDiscoveryTest::openSlotsAsksInWindowsOfTwentyNineDates()
{
    HostedSubject s;
    s.standIn().on("POST", "/rest/v1/rpc/mentor_calendar", StandInReply::json(200, QJsonArray {}));
    const Instant from = Instant::fromUtc(2024, 3, 2, 10);
    runTask(s.hosted().openSlots(kMentorA, from, from.addDays(60)));
    QList<std::pair<QString, QString>> windows;
    for (const StandInRequest &r : s.standIn().requests()) {
        QCOMPARE(r.jsonObject().value("p_mentor_id").toString(), kMentorA);
        windows.append(
            { r.jsonObject().value("p_from").toString(), r.jsonObject().value("p_to").toString() });
    }
    // 2 March to 1 May: dates 1-29, 30-58 and 59-61 of the range.
    const QList<std::pair<QString, QString>> expected { { "2024-03-02", "2024-03-30" },
        { "2024-03-31", "2024-04-28" }, { "2024-04-29", "2024-05-01" } };
    QCOMPARE(windows, expected);
}

// 23:00 UTC on 1 March is 01:00 on 2 March in South Africa, so the window starts on the 2nd. The
// end, 21:59 UTC on 3 March, is 23:59 there; one minute later it would already take in 4 March.
void SupabaseDiscoveryTest::openSlotsStartsFromTheSouthAfricanDate()
{
    HostedSubject s;
    s.standIn().on("POST", "/rest/v1/rpc/mentor_calendar", StandInReply::json(200, QJsonArray {}));
    runTask(s.hosted().openSlots(
        kMentorA, Instant::fromUtc(2024, 3, 1, 23), Instant::fromUtc(2024, 3, 3, 21, 59)));
    QCOMPARE(s.standIn().requests().size(), 1);
    QCOMPARE(s.standIn().requests()[0].jsonObject().value("p_from").toString(),
        QStringLiteral("2024-03-02"));
    QCOMPARE(s.standIn().requests()[0].jsonObject().value("p_to").toString(),
        QStringLiteral("2024-03-03"));
}

// The rows are given latest first to show that the result is sorted by start. The end is 12:00 UTC
// on 3 March, or 14:00 local: a start at exactly that time is kept and 14:30 is dropped.
void SupabaseDiscoveryTest::openSlotsKeepsFutureStartsUpToTheEnd()
{
    HostedSubject s;
    s.standIn().on("POST", "/rest/v1/rpc/mentor_calendar",
        StandInReply::json(200,
            QJsonArray { calendarRow("2024-03-03", "14:30", "15:30"), // after the end
                calendarRow("2024-03-03", "14:00", "15:00"), // exactly the end
                calendarRow("2024-03-02", "09:00", "10:00", "extra"),
                calendarRow("2024-03-01", "12:00", "13:00"), // exactly now
                calendarRow("2024-03-01", "12:01", "13:01") })); // before from, after now
    const QList<OpenSlot> slots = runTask(s.hosted().openSlots(
        kMentorA, Instant::fromUtc(2024, 3, 1, 11), Instant::fromUtc(2024, 3, 3, 12)));
    QList<Instant> starts;
    for (const OpenSlot &slot : slots) {
        starts << slot.startsAt;
        QCOMPARE(slot.mentorId, kMentorA);
    }
    // The lower limit is the clock and not the requested beginning. 12:01 local is 10:01 UTC,
    // before the 11:00 asked for, yet it is kept because it lies after now; 12:00 local equals now
    // and is dropped. The beginning only decides the first date asked.
    QCOMPARE(starts,
        (QList<Instant> { Instant::fromUtc(2024, 3, 1, 10, 1), Instant::fromUtc(2024, 3, 2, 7),
            Instant::fromUtc(2024, 3, 3, 12) }));
    // The flag comes from the row's kind, which is "extra" for the slot on 2 March.
    QVERIFY(slots[1].isExtra);
}

// 2 March to 30 April is 60 dates and would take three windows. The second one fails, so the third
// is not asked and the slots of the first are not returned as if they were complete.
void SupabaseDiscoveryTest::openSlotsFailsWhenAWindowFails()
{
    HostedSubject s;
    // This reply is used up after one request, and the next request then falls to the dropped
    // connection registered after it. The order of the two registrations matters.
    s.standIn()
        .on("POST", "/rest/v1/rpc/mentor_calendar",
            StandInReply::json(200, QJsonArray { calendarRow("2024-03-04", "09:00", "10:00") }))
        .times(1);
    s.standIn().on("POST", "/rest/v1/rpc/mentor_calendar", StandInReply::dropped());
    QCOMPARE(failureText(s.hosted().openSlots(
                 kMentorA, Instant::fromUtc(2024, 3, 2), Instant::fromUtc(2024, 4, 30))),
        kUnreachable);
    QCOMPARE(s.standIn().requests().size(), 2);
}

// The names are matched against those of the shared contract calls, so they have to be spelled
// exactly as they are there.
void SupabaseDiscoveryTest::ownAvailabilityNeedsASession_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *name : { "myAvailability", "addRecurringSlot", "removeRecurringSlot",
             "myOverrides", "removeOverride" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Without a session each of these operations is refused before anything is sent, which the empty
// log confirms.
void SupabaseDiscoveryTest::ownAvailabilityNeedsASession()
{
    QFETCH(QString, operation);
    HostedSubject s;
    // The call list supplies the arguments for each operation, so this test needs only the name.
    for (const ContractCall &call : ContractConformance::allCalls()) {
        if (call.name != operation) continue;
        QCOMPARE(failureText(call.invoke(s.repo(), s)),
            QStringLiteral("AuthFailure: You need to sign in."));
    }
    QVERIFY(s.standIn().requests().isEmpty());
}

// Both reads are limited to the session's own mentor id. Index 0 and index 1 of the log follow the
// order of the two calls below.
void SupabaseDiscoveryTest::myAvailabilityAndOverridesReadTheOwnRows()
{
    HostedSubject s;
    // Signing in leaves nothing in the request log, so the first entry is the first read.
    s.signInAs(Persona::mentor);
    const QString mentor = HostedSubject::personaId(Persona::mentor);
    s.standIn().on("GET", "/rest/v1/availability_slots",
        StandInReply::json(200, QJsonArray { slotRow("s1", 0, "09:00", "10:00") }));
    s.standIn().on("GET", "/rest/v1/availability_overrides",
        StandInReply::json(200,
            QJsonArray {
                overrideRow("o1", "2023-12-24", true), overrideRow("o2", "2024-03-09", false) }));

    const QList<AvailabilitySlot> slots = runTask(s.hosted().myAvailability());
    const QList<AvailabilityOverride> overrides = runTask(s.hosted().myOverrides());

    const auto &requests = s.standIn().requests();
    QCOMPARE(requests[0].queryValue("mentor_id"), QStringLiteral("eq.") + mentor);
    QCOMPARE(requests[0].queryValue("order"),
        QStringLiteral("day_of_week.asc.nullslast,start_time.asc.nullslast"));
    QCOMPARE(requests[1].queryValue("mentor_id"), QStringLiteral("eq.") + mentor);
    QCOMPARE(requests[1].queryValue("order"), QStringLiteral("date.asc.nullslast"));
    QVERIFY(!requests[1].hasQuery("date")); // past exceptions included
    QCOMPARE(slots.size(), 1);
    // Zero is a real day and must not be taken for a missing value.
    QCOMPARE(slots[0].dayOfWeek, 0);
    QCOMPARE(overrides.size(), 2);
    QCOMPARE(overrides[0].date, QDate(2023, 12, 24));
}

// The role is checked before sending, so a mentee gets the refusal without any request. For
// addOverride it is the procedure that refuses, as the last test shows.
void SupabaseDiscoveryTest::addRecurringSlotIsForMentors()
{
    HostedSubject s;
    s.signInAs(Persona::mentee);
    QCOMPARE(failureText(s.hosted().addRecurringSlot({ 2, LocalTime(9, 30), LocalTime(10, 0) })),
        QStringLiteral("RuleViolation: Only mentors can change their availability."));
    QVERIFY(s.standIn().requests().isEmpty());
}

// Times go out with seconds, 9:30 as "09:30:00". The mentor id is taken from the session, as the
// draft holds only day, start and end.
void SupabaseDiscoveryTest::addRecurringSlotSendsDatabaseTimes()
{
    HostedSubject s;
    s.signInAs(Persona::mentor);
    s.standIn().on("POST", "/rest/v1/availability_slots",
        StandInReply::json(201, slotRow("s9", 2, "09:30:00", "10:00:00")));
    const AvailabilitySlot slot
        = runTask(s.hosted().addRecurringSlot({ 2, LocalTime(9, 30), LocalTime(10, 0) }));
    const StandInRequest &request = s.standIn().requests()[0];
    // Asks PostgREST to send the stored row back; the new slot's id, "s9", can only come from
    // there.
    QVERIFY(request.header("prefer").contains("return=representation"));
    // The whole body is compared, so a field added to the request makes this fail.
    QCOMPARE(request.jsonObject(),
        (QJsonObject { { "mentor_id", HostedSubject::personaId(Persona::mentor) },
            { "day_of_week", 2 }, { "start_time", "09:30:00" }, { "end_time", "10:00:00" } }));
    QCOMPARE(slot.id, QStringLiteral("s9"));
    QCOMPARE(slot.startTime, LocalTime(9, 30));
}

// PostgreSQL reports a broken unique constraint as 23505 and a broken check constraint as 23514,
// and its message names the constraint. The user is to see a sentence about the slot in place of
// that message.
void SupabaseDiscoveryTest::addRecurringSlotRefusalsCarryConstraintTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("error");
    QTest::addColumn<QString>("expected");
    QTest::newRow("second slot at the same start")
        << 409
        << dbError("23505", "duplicate key value violates unique constraint \"uq_recurring_slot\"")
        << "RuleViolation: You already have a slot that starts at that time on that day.";
    QTest::newRow("end before start")
        << 400
        << dbError("23514",
               "new row for relation \"availability_slots\" violates check constraint "
               "\"chk_slots_time_order\"")
        << "RuleViolation: The end time must be after the start time.";
}

// Both rows send the same slot, from 10:00 to 9:00; which text appears depends on the reply alone.
void SupabaseDiscoveryTest::addRecurringSlotRefusalsCarryConstraintTexts()
{
    QFETCH(int, status);
    QFETCH(QJsonObject, error);
    QFETCH(QString, expected);
    HostedSubject s;
    s.signInAs(Persona::mentor);
    s.standIn().on("POST", "/rest/v1/availability_slots", StandInReply::json(status, error));
    // The times are not compared here: the database decides.
    QCOMPARE(failureText(s.hosted().addRecurringSlot({ 2, LocalTime(10, 0), LocalTime(9, 0) })),
        expected);
    // One request shows two things: the reversed times were sent, and the refusal was not tried
    // again.
    QCOMPARE(s.standIn().requests().size(), 1);
}

void SupabaseDiscoveryTest::removalsDeleteOnlyTheOwnRow_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("weekly slot") << "availability_slots";
    QTest::newRow("date exception") << "availability_overrides";
}

// Both kinds of removal follow the same rule, so the table name picks the operation as well as the
// expected path.
void SupabaseDiscoveryTest::removalsDeleteOnlyTheOwnRow()
{
    QFETCH(QString, table);
    HostedSubject s;
    s.signInAs(Persona::mentor);
    const bool slot = table == QStringLiteral("availability_slots");
    const QString id = QStringLiteral("b1000000-0000-4000-8000-0000000000ff");
    s.standIn().on("DELETE", QStringLiteral("/rest/v1/") + table, StandInReply::empty(204));
    runTask(slot ? s.hosted().removeRecurringSlot(id) : s.hosted().removeOverride(id));
    QCOMPARE(
        s.standIn().requestLines(), QStringList { QStringLiteral("DELETE /rest/v1/") + table });
    QCOMPARE(s.standIn().requests()[0].queryValue("id"), QStringLiteral("eq.") + id);
    // The mentor id is sent beside the row id, so the id of another mentor's row matches nothing.
    QCOMPARE(s.standIn().requests()[0].queryValue("mentor_id"),
        QStringLiteral("eq.") + HostedSubject::personaId(Persona::mentor));

    // An id that is no id names no row: nothing to delete, nothing asked.
    s.standIn().clearLog();
    // The log was cleared first because it still held the successful removal. As a bare filter
    // value neither text would name a single row, so both must be stopped before a DELETE is
    // built.
    runTask(slot ? s.hosted().removeRecurringSlot(QStringLiteral("*"))
                 : s.hosted().removeOverride(QStringLiteral("1 or 1=1")));
    QVERIFY(s.standIn().requests().isEmpty());
}

// Exceptions go through a procedure and not through an insert into the table. The body carries no
// mentor id, unlike the one for a weekly slot.
void SupabaseDiscoveryTest::addOverrideCallsTheProcedure()
{
    HostedSubject s;
    s.signInAs(Persona::mentor);
    s.standIn().on("POST", "/rest/v1/rpc/set_date_exception",
        StandInReply::json(200, overrideRow("o7", "2024-03-09", false)));
    const AvailabilityOverride stored = runTask(
        s.hosted().addOverride({ QDate(2024, 3, 9), LocalTime(18, 0), LocalTime(19, 30), false }));
    QCOMPARE(s.standIn().requests()[0].jsonObject(),
        (QJsonObject { { "p_date", "2024-03-09" }, { "p_start_time", "18:00:00" },
            { "p_end_time", "19:30:00" }, { "p_is_cancelled", false } }));
    QCOMPARE(stored.id, QStringLiteral("o7"));
    // The returned exception is read from the reply's row, whose end is "19:30:00".
    QCOMPARE(stored.endTime, LocalTime(19, 30));
    QVERIFY(!stored.isCancelled);
}

// Two forms of refusal. With the code in the hint, the message is only the code again and the text
// has to be supplied on this side. With the code in front of a colon, the code is cut off and the
// rest of the message is shown.
void SupabaseDiscoveryTest::addOverrideRefusalsCarryTheirTexts_data()
{
    QTest::addColumn<QJsonObject>("error");
    QTest::addColumn<QString>("expected");
    QTest::newRow("confirmed session in the blocked time")
        << dbError("P0001", "session_conflict", "session_conflict")
        << "RuleViolation: You have a confirmed session at this time. Cancel the session first.";
    QTest::newRow("code ahead of the message's colon")
        << dbError("P0001", "invalid_time_range: Start time must be before end time.")
        << "RuleViolation: Start time must be before end time.";
    QTest::newRow("a mentee asking")
        << dbError("P0001", "forbidden_role: Only mentors can change their availability.")
        << "RuleViolation: Only mentors can change their availability.";
}

void SupabaseDiscoveryTest::addOverrideRefusalsCarryTheirTexts()
{
    QFETCH(QJsonObject, error);
    QFETCH(QString, expected);
    HostedSubject s;
    // A mentee is signed in for every row, and the request still goes out: here the role is left
    // to the procedure to judge.
    s.signInAs(Persona::mentee);
    s.standIn().on("POST", "/rest/v1/rpc/set_date_exception", StandInReply::json(400, error));
    // The start at 19:00 lies after the end at 18:00, and this too is sent for the database to
    // decide.
    QCOMPARE(failureText(s.hosted().addOverride(
                 { QDate(2024, 3, 9), LocalTime(19, 0), LocalTime(18, 0), true })),
        expected);
}

// Runs the tests with a QCoreApplication, which gives them an event loop without needing a
// display. The moc file has to be included below because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(SupabaseDiscoveryTest)
#include "tst_supabase_discovery.moc"

// The hosted backend's row and reply mappers and the South African calendar-date helpers.
#include "supabase/mappers.h"

#include "failures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace mappers;

namespace {

// Checks the mappers as plain functions from JSON to typed values, with no server involved. A test
// writes JSON as text, parses it with one of two small helpers, passes it to a mapper and compares
// the result or expects a FormatError. The sample rows are parsed anew for each use, so a test may
// alter its copy. Times with an offset are compared as UTC instants; calendar rows hold South
// African wall time, two hours ahead of UTC. This helper gives an empty object for text that is no
// JSON object, so a broken sample looks like missing keys.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The text 4.5 becomes [4.5], and the first element is taken out again. Text that does not parse
// gives an undefined value, not an error.
QJsonValue val(const char *json)
{
    // Wrapped so that scalars parse too.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

// One session with both people embedded, the form that sessionViewFromJson needs. Several columns
// are null, so the row also shows that those may be empty.
const char *kSessionRow = R"({
  "id": "c1000000-0000-4000-8000-000000000001",
  "mentor_id": "a1000000-0000-4000-8000-000000000002",
  "mentee_id": "a1000000-0000-4000-8000-000000000001",
  "slot_id": null, "status": "confirmed", "jitsi_room_id": "tandrel-room-1",
  "scheduled_at": "2024-03-05T14:00:00+00:00", "duration_minutes": 45,
  "has_feedback": true,
  "mentor": {"id": "a1000000-0000-4000-8000-000000000002", "name": "Sipho Nkosi", "photo_url": null,
             "job_title": "Engineer", "company": "C++ Works (Pty) Ltd", "institution": null},
  "mentee": {"id": "a1000000-0000-4000-8000-000000000001", "name": "Lerato Dlamini", "photo_url": null,
             "job_title": null, "company": null, "institution": "Université de Genève"}
})";

// Role and status contradict the values the mapper must return, which proves that they are not
// taken from the row. The rating is a text, and the second domain has no created_at, so both of
// these forms are covered as well.
const char *kPublicMentor = R"({
  "id": "a1000000-0000-4000-8000-000000000002", "role": "MENTEE", "status": "pending",
  "name": "Sipho Nkosi", "bio": "Backend, C++ and coffee", "company": "Acme, Inc.",
  "domains": [
    {"id": "d1", "name": "Software", "created_at": "2024-01-01T00:00:00Z"},
    {"id": "d2", "name": "Finance"}
  ],
  "average_rating": "4.67", "rating_count": 3
})";

// The mapper leaves the preview empty and the unread count at 0, so both are set here by hand.
// withChatSummary then has something that it can visibly keep or replace.
SessionView someView()
{
    SessionView view = sessionViewFromJson(obj(kSessionRow), std::nullopt);
    view.lastMessage = ChatPreview { QStringLiteral("Earlier"), QStringLiteral("a1"),
        Instant::fromUtc(2024, 3, 1, 8) };
    view.unreadMessages = 7;
    return view;
}

} // namespace

// The slots share no changing state: each parses its own input, so any of them can run alone.
class SupabaseMappersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsMustBeObjects();
    void decimalReadsNumbersAndNumericTexts_data();
    void decimalReadsNumbersAndNumericTexts();
    void decimalRefusesATextThatIsNoNumber();

    void formatDatePadsEveryField_data();
    void formatDatePadsEveryField();

    void chatSummaryHasAPreviewOnlyWithAllThreeFields_data();
    void chatSummaryHasAPreviewOnlyWithAllThreeFields();
    void chatSummaryRefusesMalformedRows_data();
    void chatSummaryRefusesMalformedRows();
    void chatSummariesAreKeyedBySessionLaterRowsWinning();
    void withChatSummaryKeepsThePreviewWhenTheSummaryHasNone();

    void sessionViewReadsTheEmbeddedPeople();
    void sessionViewNeedsBothPeople();
    void hasFeedbackDefaultsToFalse_data();
    void hasFeedbackDefaultsToFalse();

    void publicMentorIsAnActiveMentorWhateverTheRowSays();
    void mentorSummaryReadsRatingAndDomains_data();
    void mentorSummaryReadsRatingAndDomains();
    void mentorReviewsReadEachComment();

    void calendarRowsBecomeOpenSlots_data();
    void calendarRowsBecomeOpenSlots();
    void calendarRowNeedsDateAndTimes_data();
    void calendarRowNeedsDateAndTimes();

    void broadcastPayloadMayBeWrappedOrBare();
    void broadcastNeedsEveryKey();
    void callTokenNeedsEveryText();

    void embeddedDomainsSkipLinksWithoutADomain();
    void profileWithEmailReplacesTheEmail();
    void adminLookupSkipsUsersWithoutEmail();
    void adminStatsCountsNeedEveryNumber();
};

// One row and a list of rows treat null differently: asRow refuses it, while asRows takes it as an
// empty list.
void SupabaseMappersTest::rowsMustBeObjects()
{
    QCOMPARE(asRow(val(R"({"a": 1})")).value("a").toInt(), 1);
    QVERIFY_THROWS_EXCEPTION(FormatError, asRow(val("[]")));
    QVERIFY_THROWS_EXCEPTION(FormatError, asRow(val("null")));
    QCOMPARE(asRows(val("null")).size(), 0);
    // Undefined is what QJsonObject returns for a key that is not there, so an absent list also
    // counts as empty.
    QCOMPARE(asRows(QJsonValue(QJsonValue::Undefined)).size(), 0);
    QCOMPARE(asRows(val(R"([{"a": 1}, {"a": 2}])")).size(), 2);
    // One element that is no object refuses the whole list; it is not skipped.
    QVERIFY_THROWS_EXCEPTION(FormatError, asRows(val(R"([{"a": 1}, 2])")));
    // A single object is not taken as a list of one.
    QVERIFY_THROWS_EXCEPTION(FormatError, asRows(val(R"({"a": 1})")));
}

// The first column is JSON source, so a text needs its own quotes inside the C++ string. Where
// present is false, the 0.0 is a filler that the test does not compare.
void SupabaseMappersTest::decimalReadsNumbersAndNumericTexts_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("expected");
    QTest::newRow("number") << "4.5" << true << 4.5;
    QTest::newRow("whole number") << "4" << true << 4.0;
    QTest::newRow("decimal text") << "\"4.67\"" << true << 4.67;
    QTest::newRow("null") << "null" << false << 0.0;
    // A value of another type counts as absent, in contrast to a text that is no number, which
    // throws.
    QTest::newRow("boolean") << "true" << false << 0.0;
    QTest::newRow("object") << "{}" << false << 0.0;
}

void SupabaseMappersTest::decimalReadsNumbersAndNumericTexts()
{
    QFETCH(QString, json);
    QFETCH(bool, present);
    QFETCH(double, expected);
    // The bytes made by toUtf8() live until the end of the statement, long enough for val to parse
    // them. The pointer must not be kept beyond that.
    const auto result = decimal(val(json.toUtf8().constData()));
    QCOMPARE(result.has_value(), present);
    // An empty result must not be dereferenced, so the number is compared just for rows that have
    // one.
    if (present) QCOMPARE(*result, expected);
    // Undefined cannot be written as JSON text and so has no row in the table; it is checked here
    // instead.
    QVERIFY(!decimal(QJsonValue(QJsonValue::Undefined)));
}

// A text has to be a number as a whole. Reading "4,5" up to the comma would give 4 and hide the
// mistake, so the mapper throws.
void SupabaseMappersTest::decimalRefusesATextThatIsNoNumber()
{
    // A decimal comma (as a German locale writes it) is not a number here.
    QVERIFY_THROWS_EXCEPTION(FormatError, decimal(QJsonValue(QStringLiteral("4,5"))));
    QVERIFY_THROWS_EXCEPTION(FormatError, decimal(QJsonValue(QStringLiteral("four"))));
}

// Year, month and day have fixed widths of 4, 2 and 2 digits, so 987-3-5 becomes 0987-03-05.
// Without the padding, dates would not sort correctly as text.
void SupabaseMappersTest::formatDatePadsEveryField_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("year 987") << QDate(987, 3, 5) << "0987-03-05";
    QTest::newRow("ordinary") << QDate(2024, 12, 1) << "2024-12-01";
}

void SupabaseMappersTest::formatDatePadsEveryField()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(formatDate(date), expected);
}

// A preview needs body, sender and time together. If one is absent or null there is no preview,
// yet the unread count is still read, as in the row without a sender, which keeps its 2.
void SupabaseMappersTest::chatSummaryHasAPreviewOnlyWithAllThreeFields_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<qint64>("unread");
    QTest::addColumn<bool>("hasPreview");
    QTest::newRow("all three")
        << R"({"session_id": "s1", "unread_count": 3, "last_message_body": "See you, soon",
        "last_message_sender_id": "a1", "last_message_at": "2024-03-01T09:15:30.5+02:00"})"
        << qint64(3) << true;
    QTest::newRow("no sender")
        << R"({"session_id": "s1", "unread_count": 2, "last_message_body": "Hi",
        "last_message_at": "2024-03-01T09:15:30Z"})"
        << qint64(2) << false;
    QTest::newRow("null time")
        << R"({"session_id": "s1", "unread_count": 1, "last_message_body": "Hi",
        "last_message_sender_id": "a1", "last_message_at": null})"
        << qint64(1) << false;
    // A missing count and a null count both read as 0; just the session id is required.
    QTest::newRow("no unread count") << R"({"session_id": "s1"})" << qint64(0) << false;
    QTest::newRow("null unread count")
        << R"({"session_id": "s1", "unread_count": null})" << qint64(0) << false;
}

void SupabaseMappersTest::chatSummaryHasAPreviewOnlyWithAllThreeFields()
{
    QFETCH(QString, row);
    QFETCH(qint64, unread);
    QFETCH(bool, hasPreview);
    const ChatSummary summary = ChatSummary::fromRow(obj(row.toUtf8().constData()));
    QCOMPARE(summary.unreadCount, unread);
    QCOMPARE(summary.lastMessage.has_value(), hasPreview);
    // Rows without a preview stop here, since there is nothing to dereference.
    if (hasPreview) {
        QCOMPARE(summary.lastMessage->body, QStringLiteral("See you, soon"));
        QCOMPARE(summary.lastMessage->senderId, QStringLiteral("a1"));
        // 09:15:30.5 at +02:00 is 07:15:30.5 in UTC, and the half second is given as 500000
        // microseconds.
        QCOMPARE(summary.lastMessage->sentAt, Instant::fromUtc(2024, 3, 1, 7, 15, 30, 500000));
    }
}

// Leaving a field out is allowed for the count and the preview, but a value that is present must
// have the right form. The text "1" is not converted to a count, and a bad time is an error
// instead of a missing preview.
void SupabaseMappersTest::chatSummaryRefusesMalformedRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::newRow("no session id") << R"({"unread_count": 1})";
    QTest::newRow("numeric session id") << R"({"session_id": 7})";
    QTest::newRow("unread count as text") << R"({"session_id": "s1", "unread_count": "1"})";
    QTest::newRow("malformed time") << R"({"session_id": "s1", "last_message_body": "Hi",
        "last_message_sender_id": "a1", "last_message_at": "yesterday"})";
}

void SupabaseMappersTest::chatSummaryRefusesMalformedRows()
{
    QFETCH(QString, row);
    QVERIFY_THROWS_EXCEPTION(FormatError, ChatSummary::fromRow(obj(row.toUtf8().constData())));
}

// The second row for s1 replaces the first: the count becomes 9, not the sum of 10, and the map
// holds two entries for three rows.
void SupabaseMappersTest::chatSummariesAreKeyedBySessionLaterRowsWinning()
{
    const auto map = chatSummariesFromJson(val(R"([
        {"session_id": "s1", "unread_count": 1},
        {"session_id": "s2", "unread_count": 5},
        {"session_id": "s1", "unread_count": 9}])"));
    QCOMPARE(map.size(), 2);
    QCOMPARE(map.value("s1").unreadCount, 9);
    QCOMPARE(map.value("s2").unreadCount, 5);
    // A null reply means that there are no summaries and is not an error.
    QVERIFY(chatSummariesFromJson(val("null")).isEmpty());
}

// Count and preview follow different rules: a summary's count replaces the old one, while its
// preview does so only if it has one.
void SupabaseMappersTest::withChatSummaryKeepsThePreviewWhenTheSummaryHasNone()
{
    const SessionView view = someView();

    // Without a summary the view keeps both its 7 unread messages and its preview.
    const SessionView unchanged = withChatSummary(view, std::nullopt);
    QCOMPARE(unchanged.unreadMessages, 7);
    QCOMPARE(unchanged.lastMessage, view.lastMessage);

    // A count of 0 is a real value and must replace the 7; treating it as missing would leave read
    // messages marked as unread.
    const SessionView countOnly = withChatSummary(view, ChatSummary { 0, std::nullopt });
    QCOMPARE(countOnly.unreadMessages, 0);
    QCOMPARE(countOnly.lastMessage, view.lastMessage);

    const ChatPreview newer { QStringLiteral("Later"), QStringLiteral("a2"),
        Instant::fromUtc(2024, 3, 1, 9) };
    // With both parts given, the count goes from 7 to 2 and the later message takes the place of
    // the earlier one.
    const SessionView replaced = withChatSummary(view, ChatSummary { 2, newer });
    QCOMPARE(replaced.unreadMessages, 2);
    QCOMPARE(replaced.lastMessage, std::optional<ChatPreview>(newer));
}

// The feedback is handed in by the caller and passed through, not read from the row. Preview and
// unread count start out empty, to be filled in by withChatSummary.
void SupabaseMappersTest::sessionViewReadsTheEmbeddedPeople()
{
    const Feedback mine { QStringLiteral("f1"),
        QStringLiteral("c1000000-0000-4000-8000-000000000001"),
        QStringLiteral("a1000000-0000-4000-8000-000000000001"), 5, std::nullopt, std::nullopt };
    const SessionView view = sessionViewFromJson(obj(kSessionRow), mine);
    QCOMPARE(view.session.id, QStringLiteral("c1000000-0000-4000-8000-000000000001"));
    QCOMPARE(view.session.status, SessionStatus::confirmed);
    QCOMPARE(view.session.durationMinutes, 45);
    QCOMPARE(view.session.jitsiRoomId, std::optional<QString>(QStringLiteral("tandrel-room-1")));
    QCOMPARE(view.mentor.name, QStringLiteral("Sipho Nkosi"));
    QCOMPARE(view.mentor.company, std::optional<QString>(QStringLiteral("C++ Works (Pty) Ltd")));
    QCOMPARE(
        view.mentee.institution, std::optional<QString>(QStringLiteral("Université de Genève")));
    QCOMPARE(view.myFeedback, std::optional<Feedback>(mine));
    QVERIFY(!view.lastMessage);
    QCOMPARE(view.unreadMessages, 0);
}

// An absent person and a null person are both refused, so code that receives a SessionView can
// rely on having mentor and mentee.
void SupabaseMappersTest::sessionViewNeedsBothPeople()
{
    QJsonObject row = obj(kSessionRow);
    row.remove(QStringLiteral("mentee"));
    QVERIFY_THROWS_EXCEPTION(FormatError, sessionViewFromJson(row, std::nullopt));
    // Parsed again so that the second case has a single fault. With mentee still missing, the
    // mapper would throw whether or not it checked for a null mentor.
    row = obj(kSessionRow);
    row.insert(QStringLiteral("mentor"), QJsonValue::Null);
    QVERIFY_THROWS_EXCEPTION(FormatError, sessionViewFromJson(row, std::nullopt));
}

// The rows hold at most the one key, so the function must not depend on other columns of a
// session. Null and absent both mean no feedback.
void SupabaseMappersTest::hasFeedbackDefaultsToFalse_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << R"({"has_feedback": true})" << true;
    QTest::newRow("false") << R"({"has_feedback": false})" << false;
    QTest::newRow("null") << R"({"has_feedback": null})" << false;
    QTest::newRow("absent") << R"({})" << false;
}

void SupabaseMappersTest::hasFeedbackDefaultsToFalse()
{
    QFETCH(QString, row);
    QFETCH(bool, expected);
    QCOMPARE(sessionJsonHasFeedback(obj(row.toUtf8().constData())), expected);
}

// The mapper sets role and status itself: the sample says MENTEE and pending, and the profile must
// still be an active mentor.
void SupabaseMappersTest::publicMentorIsAnActiveMentorWhateverTheRowSays()
{
    const Profile profile = profileFromPublicMentor(obj(kPublicMentor));
    QCOMPARE(profile.role, UserRole::mentor);
    QCOMPARE(profile.status, ProfileStatus::active);
    QCOMPARE(profile.name, QStringLiteral("Sipho Nkosi"));
    QCOMPARE(profile.bio, std::optional<QString>(QStringLiteral("Backend, C++ and coffee")));
    // Without role and status columns at all the row still reads.
    QJsonObject bare = obj(kPublicMentor);
    bare.remove(QStringLiteral("role"));
    bare.remove(QStringLiteral("status"));
    QCOMPARE(profileFromPublicMentor(bare).role, UserRole::mentor);
}

// The rating follows the rules of decimal: number and numeric text are read, null and boolean mean
// no rating. A count that is null or absent becomes 0.
void SupabaseMappersTest::mentorSummaryReadsRatingAndDomains_data()
{
    QTest::addColumn<QJsonValue>("rating");
    QTest::addColumn<QJsonValue>("count");
    QTest::addColumn<bool>("hasRating");
    QTest::addColumn<double>("expectedRating");
    QTest::addColumn<qint64>("expectedCount");
    QTest::newRow("decimal text") << QJsonValue("4.67") << QJsonValue(3) << true << 4.67
                                  << qint64(3);
    QTest::newRow("number") << QJsonValue(4.5) << QJsonValue(2) << true << 4.5 << qint64(2);
    QTest::newRow("null rating, null count")
        << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null) << false << 0.0
        << qint64(0);
    QTest::newRow("boolean rating, absent count")
        << QJsonValue(true) << QJsonValue(QJsonValue::Undefined) << false << 0.0 << qint64(0);
}

// Starts from the sample row and overwrites its rating and count, so the domains stay the same in
// all rows and can be checked each time.
void SupabaseMappersTest::mentorSummaryReadsRatingAndDomains()
{
    QFETCH(QJsonValue, rating);
    QFETCH(QJsonValue, count);
    QFETCH(bool, hasRating);
    QFETCH(double, expectedRating);
    QFETCH(qint64, expectedCount);
    QJsonObject row = obj(kPublicMentor);
    row.insert(QStringLiteral("average_rating"), rating);
    // An undefined count stands for an absent column, so the key is taken out. A null count is
    // written into the row and tests the other case.
    if (count.isUndefined())
        row.remove(QStringLiteral("rating_count"));
    else
        row.insert(QStringLiteral("rating_count"), count);

    // The number of open slots is not part of the row; the caller supplies it. The 4 differs from
    // all the rating counts used, so a mix-up would show.
    const MentorSummary summary = mentorSummaryFromPublicMentor(row, 4);
    QCOMPARE(summary.averageRating.has_value(), hasRating);
    if (hasRating) QCOMPARE(*summary.averageRating, expectedRating);
    QCOMPARE(summary.ratingCount, expectedCount);
    QCOMPARE(summary.openSlotsThisWeek, 4);
    QCOMPARE(summary.domains.size(), 2);
    QCOMPARE(summary.domains[0].name, QStringLiteral("Software"));
    QCOMPARE(summary.domains[0].createdAt, std::optional<Instant>(Instant::fromUtc(2024, 1, 1)));
    QCOMPARE(summary.domains[1].name, QStringLiteral("Finance"));
    // The sample's second domain has no created_at, and that leaves the field empty instead of
    // refusing the row.
    QVERIFY(!summary.domains[1].createdAt);

    // A null list of domains reads as an empty one.
    row.insert(QStringLiteral("domains"), QJsonValue::Null);
    QVERIFY(domainsFromPublicMentor(row).isEmpty());
}

// In a comment the rating is required, while text, first name and time may be missing. The average
// comes as a text here and follows the same rules as in the mentor summary.
void SupabaseMappersTest::mentorReviewsReadEachComment()
{
    const MentorReviews reviews = mentorReviewsFromJson(val(R"({
        "average_rating": "4.5", "rating_count": 2,
        "comments": [
          {"rating": 5, "comment": "Très utile", "reviewer_first_name": "Zoë", "created_at": "2024-02-01T10:00:00Z"},
          {"rating": 4.0, "comment": null}
        ]})"));
    QCOMPARE(*reviews.averageRating, 4.5);
    QCOMPARE(reviews.ratingCount, 2);
    QCOMPARE(reviews.reviews.size(), 2);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // the commas inside would split the value into several macro arguments.
    QCOMPARE(reviews.reviews[0],
        (FeedbackView { 5, QStringLiteral("Très utile"), QStringLiteral("Zoë"),
            Instant::fromUtc(2024, 2, 1, 10) }));
    // The rating 4.0 reads as the whole number 4. A null comment becomes an empty optional, but an
    // absent first name becomes an empty QString.
    QCOMPARE(reviews.reviews[1], (FeedbackView { 4, std::nullopt, QString(), std::nullopt }));

    // An empty object is a valid reply: no average, a count of 0 and no reviews.
    const MentorReviews empty = mentorReviewsFromJson(val("{}"));
    QVERIFY(!empty.averageRating);
    QCOMPARE(empty.ratingCount, 0);
    QVERIFY(empty.reviews.isEmpty());
    // A comment without a rating refuses the whole reply, although the comment itself has a text.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, mentorReviewsFromJson(val(R"({"comments": [{"comment": "no rating"}]})")));
}

// Date and wall time are joined and moved back two hours to UTC: 09:00 to 10:30 on 5 March becomes
// 07:00 to 08:30.
void SupabaseMappersTest::calendarRowsBecomeOpenSlots_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<OpenSlot>("expected");
    const QString mentor = QStringLiteral("a1000000-0000-4000-8000-000000000002");
    // The row carries both ids, but a weekly slot keeps just slot_id. The override id must come
    // out empty.
    QTest::newRow("weekly slot")
        << R"({"slot_date": "2024-03-05", "kind": "weekly", "slot_id": "s9", "override_id": "o1",
                   "start_time": "09:00:00", "end_time": "10:30:00"})"
        << OpenSlot { mentor, Instant::fromUtc(2024, 3, 5, 7), Instant::fromUtc(2024, 3, 5, 8, 30),
               QStringLiteral("s9"), std::nullopt, false };
    // The same two ids with the opposite result: an extra time keeps override_id and drops
    // slot_id. The times have no seconds here, a form that is accepted too.
    QTest::newRow("extra time")
        << R"({"slot_date": "2024-03-05", "kind": "extra", "slot_id": "s9", "override_id": "o1",
                   "start_time": "18:00", "end_time": "19:00"})"
        << OpenSlot { mentor, Instant::fromUtc(2024, 3, 5, 16), Instant::fromUtc(2024, 3, 5, 17),
               std::nullopt, QStringLiteral("o1"), true };
    QTest::newRow("extra time without override id")
        << R"({"slot_date": "2024-03-05", "kind": "extra", "start_time": "18:00", "end_time": "19:00"})"
        << OpenSlot { mentor, Instant::fromUtc(2024, 3, 5, 16), Instant::fromUtc(2024, 3, 5, 17),
               std::nullopt, std::nullopt, true };
    // 00:30 on 1 March minus two hours is 22:30 on 29 February, since 2024 is a leap year, so the
    // date has to move along with the time. A null kind is read as not extra.
    QTest::newRow("after SAST midnight is the UTC day before")
        << R"({"slot_date": "2024-03-01", "kind": null, "slot_id": null, "start_time": "00:30:00", "end_time": "01:30:00"})"
        << OpenSlot { mentor, Instant::fromUtc(2024, 2, 29, 22, 30),
               Instant::fromUtc(2024, 2, 29, 23, 30), std::nullopt, std::nullopt, false };
}

// The rows do not name the mentor, so the id is passed in separately, taken from the expected
// slot.
void SupabaseMappersTest::calendarRowsBecomeOpenSlots()
{
    QFETCH(QString, row);
    QFETCH(OpenSlot, expected);
    QCOMPARE(openSlotFromCalendarRow(obj(row.toUtf8().constData()), expected.mentorId), expected);
}

// A row with a missing or misshapen date or start time is refused, not guessed at. The hour "9" is
// not completed to 09:00, and 05/03/2024 is not reordered into a date.
void SupabaseMappersTest::calendarRowNeedsDateAndTimes_data()
{
    QTest::addColumn<QString>("row");
    QTest::newRow("no date") << R"({"start_time": "09:00", "end_time": "10:00"})";
    QTest::newRow("no start") << R"({"slot_date": "2024-03-05", "end_time": "10:00"})";
    QTest::newRow("time without minutes")
        << R"({"slot_date": "2024-03-05", "start_time": "9", "end_time": "10:00"})";
    QTest::newRow("malformed date")
        << R"({"slot_date": "05/03/2024", "start_time": "09:00", "end_time": "10:00"})";
}

void SupabaseMappersTest::calendarRowNeedsDateAndTimes()
{
    QFETCH(QString, row);
    QVERIFY_THROWS_EXCEPTION(
        FormatError, openSlotFromCalendarRow(obj(row.toUtf8().constData()), QStringLiteral("m")));
}

// A broadcast may arrive as the message itself or inside an object under payload. Both must give
// an equal Message, so a caller need not know which form it has.
void SupabaseMappersTest::broadcastPayloadMayBeWrappedOrBare()
{
    QJsonObject message = obj(R"({"id": "m1", "sessionId": "s1", "senderId": "a1",
        "sentAt": "2024-03-01T12:00:00+02:00"})");
    // Inserted as a C++ string, so the quotes and the backslash need no second layer of JSON
    // escapes; the actual text holds one backslash.
    message.insert(QStringLiteral("body"), QStringLiteral("Ça va? \\o/ \"quoted\""));
    const Message bare = messageFromBroadcast(message);
    const Message wrapped
        = messageFromBroadcast(QJsonObject { { "event", "new_message" }, { "payload", message } });
    QCOMPARE(bare, wrapped);
    QCOMPARE(bare.body, QStringLiteral("Ça va? \\o/ \"quoted\""));
    // 12:00 at +02:00 is 10:00 in UTC.
    QCOMPARE(bare.sentAt, Instant::fromUtc(2024, 3, 1, 10));
    QCOMPARE(bare.sessionId, QStringLiteral("s1"));
}

void SupabaseMappersTest::broadcastNeedsEveryKey()
{
    // The row form's snake-case keys are not the broadcast's.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, messageFromBroadcast(obj(R"({"id": "m1", "session_id": "s1",
        "sender_id": "a1", "body": "Hi", "sent_at": "2024-03-01T12:00:00Z"})")));
    // The wrapped form is held to the same rule: a payload with nothing but an id is refused.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, messageFromBroadcast(obj(R"({"payload": {"id": "m1"}})")));
}

// Domain, room and token come as one object. A reply without the token is refused as a whole, so
// no half-filled CallToken results.
void SupabaseMappersTest::callTokenNeedsEveryText()
{
    const CallToken token = callTokenFromJson(
        val(R"({"domain": "meet.example.org", "room": "tandrel-1", "token": "t.k.n"})"));
    QCOMPARE(token.domain, QStringLiteral("meet.example.org"));
    QCOMPARE(token.room, QStringLiteral("tandrel-1"));
    QCOMPARE(token.token, QStringLiteral("t.k.n"));
    QVERIFY_THROWS_EXCEPTION(FormatError,
        callTokenFromJson(val(R"({"domain": "meet.example.org", "room": "tandrel-1"})")));
    // The token alone, sent as a bare JSON text, is not enough.
    QVERIFY_THROWS_EXCEPTION(FormatError, callTokenFromJson(val(R"("t.k.n")")));
}

// A link whose domain is null or absent is skipped, so four links give two domains. They keep the
// order of the reply: Zoology stays ahead of Art.
void SupabaseMappersTest::embeddedDomainsSkipLinksWithoutADomain()
{
    const QList<Domain> domains = embeddedDomains(obj(R"({"id": "p1", "user_domains": [
        {"domains": {"id": "d2", "name": "Zoology"}},
        {"domains": null},
        {},
        {"domains": {"id": "d1", "name": "Art", "created_at": "2024-01-01T00:00:00Z"}}]})"));
    QCOMPARE(domains.size(), 2);
    QCOMPARE(domains[0].name, QStringLiteral("Zoology"));
    QCOMPARE(domains[1].name, QStringLiteral("Art"));
    // A null list and a missing list both give no domains.
    QVERIFY(embeddedDomains(obj(R"({"user_domains": null})")).isEmpty());
    QVERIFY(embeddedDomains(obj("{}")).isEmpty());
    // Skipping is meant for links without a domain. A domain that is there but has no name is an
    // error.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, embeddedDomains(obj(R"({"user_domains": [{"domains": {"id": "d1"}}]})")));
}

// The address passed in wins over the one in the row, plus sign included, while the other fields
// still come from the row, such as the role MENTEE.
void SupabaseMappersTest::profileWithEmailReplacesTheEmail()
{
    const QJsonObject row
        = obj(R"({"id": "p1", "role": "MENTEE", "status": "active", "name": "Lerato",
        "email": "old@example.org"})");
    const Profile profile = profileWithEmail(row, QStringLiteral("lerato+new@example.org"));
    QCOMPARE(profile.email, std::optional<QString>(QStringLiteral("lerato+new@example.org")));
    QCOMPARE(profile.role, UserRole::mentee);
}

// Users with a null or absent address are left out, so three rows give one entry. Looking up p2 or
// p3 in the map therefore finds nothing.
void SupabaseMappersTest::adminLookupSkipsUsersWithoutEmail()
{
    const auto emails = emailsFromAdminLookup(val(R"([
        {"id": "p1", "email": "a@example.org"},
        {"id": "p2", "email": null},
        {"id": "p3"}])"));
    QCOMPARE(emails.size(), 1);
    QCOMPARE(emails.value("p1"), QStringLiteral("a@example.org"));
    // The id is the key of the map, so a row without one is refused, even though its address is
    // present.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, emailsFromAdminLookup(val(R"([{"email": "a@example.org"}])")));
}

// Counts are stricter than decimal: a number written 77.0 is accepted as 77, but a numeric text is
// not.
void SupabaseMappersTest::adminStatsCountsNeedEveryNumber()
{
    QJsonObject reply = obj(R"({"total_users": 120, "total_mentors": 30, "total_mentees": 85,
        "pending_mentors": 4, "total_sessions": 410, "active_users": 77.0, "completed_sessions": 300})");
    const AdminStatsCounts counts = AdminStatsCounts::fromJson(reply);
    QCOMPARE(counts.totalUsers, 120);
    QCOMPARE(counts.totalMentors, 30);
    QCOMPARE(counts.totalMentees, 85);
    QCOMPARE(counts.pendingMentors, 4);
    QCOMPARE(counts.totalSessions, 410);
    QCOMPARE(counts.activeUsers, 77);
    QCOMPARE(counts.completedSessions, 300);
    // The same digit that passed as a number above must fail as a text.
    reply.insert(QStringLiteral("pending_mentors"), QStringLiteral("4"));
    QVERIFY_THROWS_EXCEPTION(FormatError, AdminStatsCounts::fromJson(reply));
    // Removes the key that was just changed, so the second case tests a missing count and not the
    // wrong type again.
    reply.remove(QStringLiteral("pending_mentors"));
    QVERIFY_THROWS_EXCEPTION(FormatError, AdminStatsCounts::fromJson(reply));
}

// The guiless form starts a core application, so the tests run without a display.
QTEST_GUILESS_MAIN(SupabaseMappersTest)
#include "tst_supabase_mappers.moc"

// People, sessions, chat, feedback, notifications and interest areas; the instant and date
// rules and the enumerations they rely on.
#include "enums.h"
#include "failures.h"
#include "instant.h"
#include "models_core.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

// Stops the whole run on malformed JSON. Otherwise a typing error would give an empty object, and
// a test expecting a refusal would pass for the wrong reason. Valid JSON that is not an object
// still yields an empty one.
QJsonObject rowFrom(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError) qFatal("bad fixture: %s", json);
    return document.object();
}

// Gives absent instants a printable form, so they can be compared as text and appear in failure
// messages.
QString isoOf(const std::optional<Instant> &instant)
{
    return instant ? instant->toIso() : QStringLiteral("none");
}

QString textOf(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("none"));
}

// The callers pass texts ending in "Z", so these instants do not shift with the local zone, unlike
// the texts without a zone that some tests use on purpose.
Instant utc(const char *text)
{
    return Instant::parse(QString::fromLatin1(text));
}

// Every key a profile row can carry, with values in the form the writers use.
QJsonObject fullProfileRow()
{
    // The values are chosen to stand out from defaults: right_to_delete is true, the status is
    // suspended, and updated_at has microseconds. A reader that skipped one of these keys would be
    // caught. Times are in the writer's form so that texts can be compared directly.
    return QJsonObject {
        { "id", "11111111-0000-4000-8000-000000000001" },
        { "role", "MENTOR" },
        { "status", "suspended" },
        { "name", "Thandi Mokoena" },
        { "email", "thandi@example.org" },
        { "bio", "Data engineer who likes teaching." },
        { "photo_url", "https://example.org/thandi.png" },
        { "institution", "University of Cape Town" },
        { "linkedin_url", "https://www.linkedin.com/in/thandi" },
        { "company", "Acme Analytics" },
        { "job_title", "Senior Data Engineer" },
        { "experience_years", 9 },
        { "province", "Western Cape" },
        { "right_to_delete", true },
        { "created_at", "2025-03-01T08:00:00.000Z" },
        { "updated_at", "2025-03-02T09:15:30.123456Z" },
        { "rejection_reason", "Please add your work history." },
        { "reviewed_by", "11111111-0000-4000-8000-0000000000aa" },
        { "reviewed_at", "2025-03-03T10:00:00.000Z" },
        { "max_active_mentees", 4 },
        { "popia_consent_at", "2025-03-01T08:05:00.000Z" },
    };
}

// The order is the order in which Profile::toRow() writes, and the comparison is sensitive to it.
// The email is absent because the writer leaves it out. The first four keys must stay the required
// ones, since profileWithOnlyRequiredKeysWritesNulls() skips them by position.
const QStringList kProfileKeys {
    "id",
    "role",
    "status",
    "name",
    "bio",
    "photo_url",
    "institution",
    "linkedin_url",
    "company",
    "job_title",
    "experience_years",
    "province",
    "right_to_delete",
    "created_at",
    "updated_at",
    "rejection_reason",
    "reviewed_by",
    "reviewed_at",
    "max_active_mentees",
    "popia_consent_at",
};

// Every key a session row can carry; its "ends_at" disagrees with its start and duration.
QJsonObject fullSessionRow()
{
    // With a start at 16:00 and 90 minutes the true end is 17:30, so the 1999 value would show up
    // at once if it were ever read. The duration is not 60, because that is what a missing one
    // gives.
    return QJsonObject {
        { "id", "22222222-0000-4000-8000-000000000001" },
        { "mentor_id", "11111111-0000-4000-8000-000000000001" },
        { "mentee_id", "11111111-0000-4000-8000-000000000002" },
        { "slot_id", "33333333-0000-4000-8000-000000000001" },
        { "status", "in_progress" },
        { "jitsi_room_id", "tandrel-5f2a" },
        { "request_note", "Help with my CV" },
        { "scheduled_at", "2026-01-06T16:00:00.000Z" },
        { "ends_at", "1999-01-01T00:00:00.000Z" },
        { "ended_at", "2026-01-06T17:20:00.000Z" },
        { "decline_reason", QJsonValue::Null },
        { "duration_minutes", 90 },
        { "created_at", "2026-01-01T08:00:00.000Z" },
        { "updated_at", "2026-01-06T16:01:00.000001Z" },
        { "reminder_sent_at", "2026-01-05T16:00:00.000Z" },
        { "feedback_prompt_sent_at", "2026-01-06T18:00:00.000Z" },
        { "cohort_id", "44444444-0000-4000-8000-000000000001" },
        { "mentor_joined_at", "2026-01-06T15:55:00.000Z" },
        { "mentee_joined_at", "2026-01-06T16:02:00.000Z" },
    };
}

// Includes "ends_at", which the writer computes although the reader passes over it. Tests that
// compare with the fixture have to leave that key out.
const QStringList kSessionKeys {
    "id",
    "mentor_id",
    "mentee_id",
    "slot_id",
    "status",
    "jitsi_room_id",
    "request_note",
    "scheduled_at",
    "ends_at",
    "ended_at",
    "decline_reason",
    "duration_minutes",
    "created_at",
    "updated_at",
    "reminder_sent_at",
    "feedback_prompt_sent_at",
    "cohort_id",
    "mentor_joined_at",
    "mentee_joined_at",
};

Session sampleSession()
{
    return Session::fromRow(fullSessionRow());
}

// The summaries carry short ids of their own that do not match the ids inside the session. The
// counterpart test relies on this: a lookup against the session's mentor id would not recognise
// "mentor-1".
SessionView sampleView()
{
    SessionView view;
    view.session = sampleSession();
    view.mentor = PersonSummary { "mentor-1", "Thandi Mokoena", {}, {}, {}, {} };
    view.mentee = PersonSummary { "mentee-1", "Sipho Dlamini", {}, {}, {}, {} };
    view.lastMessage = ChatPreview { "See you then", "mentor-1", utc("2026-01-05T10:00:00Z") };
    view.unreadMessages = 2;
    return view;
}

} // namespace

// Tests named with "_data" fill tables that the slot of the same name runs through row by row. The
// expected values for texts without a zone hold only when the process runs with New York as its
// local zone, so a change of zone breaks those rows without any change in the code under test.
class ModelsCoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Instants and dates
    void instantReadingFollowsIsoRule_data();
    void instantReadingFollowsIsoRule();
    void textWithoutZoneIsLocalTime_data();
    void textWithoutZoneIsLocalTime();
    void isoWritingUsesMillisOrMicros_data();
    void isoWritingUsesMillisOrMicros();
    void tsReadsNullAsNoneAndRefusesNonTexts();
    void dateUtcKeepsCalendarDateOfOwnZone_data();
    void dateUtcKeepsCalendarDateOfOwnZone();
    void dateIsoPadsYearMonthAndDay_data();
    void dateIsoPadsYearMonthAndDay();

    // Enumerations
    void enumerationsParseOnlyTheirStoredTexts_data();
    void enumerationsParseOnlyTheirStoredTexts();
    void storedTextsFollowDeclarationOrder();
    void enumTextIsTypeDotName();
    void positionsCountFromZero();

    // Names
    void namesGiveFirstNameAndInitials_data();
    void namesGiveFirstNameAndInitials();

    // Profile
    void profileRowRoundTripsEveryKeyButEmail();
    void profileWithOnlyRequiredKeysWritesNulls();
    void profileReaderRefusesBadRows_data();
    void profileReaderRefusesBadRows();
    void profileCopyTakesGivenValuesAndKeepsTheRest();
    void profileCopyClearReviewWinsOverNewReview();
    void publicMentorKeepsOnlyPublicFields();

    // PersonSummary
    void personSummaryRowsAndProfiles();
    void personSummariesAreEqualByIdOnly();

    // Session
    void sessionRowRoundTripsWithComputedEnd();
    void sessionWithoutDurationLastsAnHour();
    void sessionWithoutStartHasNoEnd();
    void absurdDurationStillGivesAnEnd();
    void sessionReaderRefusesBadRows_data();
    void sessionReaderRefusesBadRows();
    void sessionCopyTakesGivenValuesAndKeepsTheRest();

    // Feedback, messages, previews, notifications, domains
    void feedbackRowRoundTrips();
    void feedbackReaderRefusesBadRows_data();
    void feedbackReaderRefusesBadRows();
    void messageRowNeedsSentTime_data();
    void messageRowNeedsSentTime();
    void messageRowRoundTrips();
    void chatPreviewCutsLongBodies_data();
    void chatPreviewCutsLongBodies();
    void chatPreviewRowRoundTrips();
    void sessionViewCopyReplacesCountAndOptionallyPreview();
    void counterpartIsTheOtherParticipant_data();
    void counterpartIsTheOtherParticipant();
    void notificationReadsDefaultsAndRefusesBadRows();
    void domainRowsAndIdentity();
};

// ---------------------------------------------------------------- Instants and dates

void ModelsCoreTest::instantReadingFollowsIsoRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: not readable

    // New York is five hours behind UTC in January.
    QTest::newRow("date only is local midnight") << "2026-01-06"
                                                 << "2026-01-06T05:00:00.000Z";
    // The dashes are optional, and a date alone still means local midnight: 00:00 in New York is
    // 05:00 UTC.
    QTest::newRow("date without dashes") << "20260106"
                                         << "2026-01-06T05:00:00.000Z";
    QTest::newRow("T separator") << "2026-01-06T12:30:45Z"
                                 << "2026-01-06T12:30:45.000Z";
    QTest::newRow("blank separator") << "2026-01-06 12:30:45Z"
                                     << "2026-01-06T12:30:45.000Z";
    QTest::newRow("lower-case z") << "2026-01-06T12:30:45z"
                                  << "2026-01-06T12:30:45.000Z";
    QTest::newRow("dashes and colons left out") << "20260106T123045Z"
                                                << "2026-01-06T12:30:45.000Z";
    QTest::newRow("hour only") << "2026-01-06T12Z"
                               << "2026-01-06T12:00:00.000Z";
    QTest::newRow("hour and minute") << "2026-01-06T12:30Z"
                                     << "2026-01-06T12:30:00.000Z";
    QTest::newRow("fraction after point") << "2026-01-06T12:30:45.5Z"
                                          << "2026-01-06T12:30:45.500Z";
    // A comma is accepted as the decimal mark as well as a point. Three digits are 123
    // milliseconds, not 123 microseconds.
    QTest::newRow("fraction after comma") << "2026-01-06T12:30:45,123Z"
                                          << "2026-01-06T12:30:45.123Z";
    QTest::newRow("six fraction digits") << "2026-01-06T12:30:45.123456Z"
                                         << "2026-01-06T12:30:45.123456Z";
    // Rounding would give .123457. Cutting keeps an instant from moving forward past the one that
    // was written.
    QTest::newRow("seventh digit ignored, not rounded") << "2026-01-06T12:30:45.1234569Z"
                                                        << "2026-01-06T12:30:45.123456Z";
    // Here the dropped digits leave nothing, so the fraction is zero and the writer falls back to
    // three digits.
    QTest::newRow("digits past the sixth all ignored") << "2026-01-06T12:30:45.000000999Z"
                                                       << "2026-01-06T12:30:45.000Z";
    QTest::newRow("offset +HH") << "2026-01-06T12:00:00+02"
                                << "2026-01-06T10:00:00.000Z";
    // The offset is subtracted to reach UTC: 12:00 less 2:30 is 09:30. A negative offset is added,
    // so 12:00 at -05:30 becomes 17:30.
    QTest::newRow("offset +HHMM") << "2026-01-06T12:00:00+0230"
                                  << "2026-01-06T09:30:00.000Z";
    QTest::newRow("offset +HH:MM") << "2026-01-06T12:00:00+02:30"
                                   << "2026-01-06T09:30:00.000Z";
    QTest::newRow("offset -HH:MM") << "2026-01-06T12:00:00-05:30"
                                   << "2026-01-06T17:30:00.000Z";
    QTest::newRow("blank before offset") << "2026-01-06T12:00:00 +02:00"
                                         << "2026-01-06T10:00:00.000Z";
    QTest::newRow("blank before Z") << "2026-01-06T12:00:00 Z"
                                    << "2026-01-06T12:00:00.000Z";
    // Taking three hours from 01:00 on 1 January has to carry through day, month and year.
    QTest::newRow("offset crosses the year") << "2026-01-01T01:00:00+03:00"
                                             << "2025-12-31T22:00:00.000Z";
    QTest::newRow("leap day") << "2024-02-29T00:00:00Z"
                              << "2024-02-29T00:00:00.000Z";

    // Fields out of range are refused and never carried over: month 13 does not become January of
    // the next year.
    QTest::newRow("month 13") << "2026-13-01"
                              << "";
    QTest::newRow("hour 25") << "2026-01-01T25:00"
                             << "";
    // Midnight at the end of a day cannot be written as 24:00; it has to be 00:00 of the next day.
    QTest::newRow("hour 24") << "2026-01-01T24:00Z"
                             << "";
    QTest::newRow("minute 60") << "2026-01-01T12:60Z"
                               << "";
    // Leap seconds are refused as well, so seconds run from 0 to 59.
    QTest::newRow("second 60") << "2026-01-01T12:00:60Z"
                               << "";
    QTest::newRow("day 32") << "2026-01-32"
                            << "";
    // The day is checked against its month and year: 29 February passes for 2024 above and fails
    // for 2025.
    QTest::newRow("29 February of a common year") << "2025-02-29"
                                                  << "";
    QTest::newRow("offset minutes 60") << "2026-01-06T12:00:00+02:60"
                                       << "";
    // An offset hour needs two digits, just as month and day do.
    QTest::newRow("one-digit offset") << "2026-01-06T12:00:00+2"
                                      << "";
    QTest::newRow("one-digit month") << "2026-1-06"
                                     << "";
    QTest::newRow("point without digits") << "2026-01-06T12:30:45.Z"
                                          << "";
    // The whole text has to match; blanks around it are not trimmed away.
    QTest::newRow("leading blank") << " 2026-01-06T12:00:00Z"
                                   << "";
    // A regular expression that ends in a plain dollar sign would accept this, since that also
    // matches just before a final newline.
    QTest::newRow("trailing newline") << "2026-01-06T12:00:00Z\n"
                                      << "";
    QTest::newRow("word") << "hello"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
}

void ModelsCoreTest::instantReadingFollowsIsoRule()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto parsed = Instant::tryParse(text);
    if (expected.isEmpty()) {
        // On failure the message shows which instant the bad text was read as.
        QVERIFY2(!parsed, qPrintable(isoOf(parsed)));
        QVERIFY_THROWS_EXCEPTION(FormatError, Instant::parse(text));
        // The steps below dereference the optional, which is empty for a refused text.
        return;
    }
    QVERIFY(parsed);
    QCOMPARE(parsed->toIso(), expected);
    // Both readers must agree: tryParse() gives an empty optional where parse() throws, and the
    // same instant otherwise.
    QCOMPARE(Instant::parse(text), *parsed);
}

void ModelsCoreTest::textWithoutZoneIsLocalTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Whether the reading remembers UTC matters beyond the instant itself, because dateUtc() takes
    // the calendar date in the reading's own zone.
    QTest::addColumn<bool>("utc");
    QTest::newRow("winter, five hours behind") << "2026-01-06T12:00:00"
                                               << "2026-01-06T17:00:00.000Z" << false;
    // The local offset has to be looked up for the date in question. In July daylight saving makes
    // it four hours, so noon is 16:00 UTC, where January gives 17:00.
    QTest::newRow("summer, four hours behind") << "2026-07-06T12:00:00"
                                               << "2026-07-06T16:00:00.000Z" << false;
    QTest::newRow("local with fraction") << "2026-01-06T12:00:00.250"
                                         << "2026-01-06T17:00:00.250Z" << false;
    QTest::newRow("with Z") << "2026-01-06T12:00:00Z"
                            << "2026-01-06T12:00:00.000Z" << true;
    // An explicit offset of zero counts as UTC just as "Z" does.
    QTest::newRow("with offset") << "2026-01-06T12:00:00+00:00"
                                 << "2026-01-06T12:00:00.000Z" << true;
}

void ModelsCoreTest::textWithoutZoneIsLocalTime()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // This local flag hides the helper function of the same name for the rest of the body, so the
    // helper cannot be called here.
    QFETCH(bool, utc);
    const Instant instant = Instant::parse(text);
    QCOMPARE(instant.toIso(), expected);
    QCOMPARE(instant.isUtc(), utc);
}

void ModelsCoreTest::isoWritingUsesMillisOrMicros_data()
{
    QTest::addColumn<qint64>("micros");
    QTest::addColumn<QString>("expected");
    QTest::newRow("epoch") << 0LL << "1970-01-01T00:00:00.000Z";
    QTest::newRow("whole milliseconds") << 123'000LL << "1970-01-01T00:00:00.123Z";
    // Six digits are used as soon as the value is not a whole millisecond: 1500 microseconds give
    // .001500, while 123000 above give .123.
    QTest::newRow("microseconds") << 1'500LL << "1970-01-01T00:00:00.001500Z";
    QTest::newRow("one microsecond") << 1LL << "1970-01-01T00:00:00.000001Z";
    // One microsecond before the epoch belongs to the last second of 1969. Splitting seconds and
    // fraction by plain division would cut toward zero and give a negative fraction instead of
    // .999999.
    QTest::newRow("before the epoch") << -1LL << "1969-12-31T23:59:59.999999Z";
    // Goes from calendar fields to microseconds and back to text, so the two directions are
    // checked against each other.
    QTest::newRow("a day in 2026")
        << Instant::fromUtc(2026, 1, 6, 16, 30, 5).micros() << "2026-01-06T16:30:05.000Z";
}

void ModelsCoreTest::isoWritingUsesMillisOrMicros()
{
    QFETCH(qint64, micros);
    QFETCH(QString, expected);
    QCOMPARE(Instant::fromMicros(micros).toIso(), expected);
    // A local reading is written in UTC just the same.
    QCOMPARE(Instant::fromMicros(micros, false).toIso(), expected);
    // isoValue() wraps the same text in a JSON value, so rows and plain texts cannot drift apart.
    QCOMPARE(iso::isoValue(Instant::fromMicros(micros)), QJsonValue(expected));
}

void ModelsCoreTest::tsReadsNullAsNoneAndRefusesNonTexts()
{
    QVERIFY(!iso::ts(QJsonValue(QJsonValue::Null)));
    // An undefined value is what a missing key yields, so a missing key and a stored null are read
    // alike.
    QVERIFY(!iso::ts(QJsonValue(QJsonValue::Undefined)));
    QCOMPARE(isoOf(iso::ts(QJsonValue("2026-01-06T12:00:00Z"))), "2026-01-06T12:00:00.000Z");
    // Numbers are refused and not taken as seconds since the epoch. A text that is no time is an
    // error too; it does not fall back to "none".
    QVERIFY_THROWS_EXCEPTION(FormatError, iso::ts(QJsonValue(1767700800)));
    QVERIFY_THROWS_EXCEPTION(FormatError, iso::ts(QJsonValue(true)));
    QVERIFY_THROWS_EXCEPTION(FormatError, iso::ts(QJsonValue("yesterday")));
    QCOMPARE(iso::isoValue(std::nullopt), QJsonValue(QJsonValue::Null));
}

void ModelsCoreTest::dateUtcKeepsCalendarDateOfOwnZone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    // A bare date is local midnight, which is 05:00 UTC in New York on the same day.
    QTest::newRow("date only") << "2026-03-10" << QDate(2026, 3, 10);
    // Late evening in New York is already the next day in UTC; the local date stands.
    QTest::newRow("local late evening") << "2026-01-06T23:30:00" << QDate(2026, 1, 6);
    QTest::newRow("UTC text") << "2026-01-06T23:30:00Z" << QDate(2026, 1, 6);
    // With an offset the instant is held in UTC: 23:30 plus five hours is 04:30 on the 7th, and
    // that date is taken.
    QTest::newRow("offset moves into the next UTC day")
        << "2026-01-06T23:30:00-05:00" << QDate(2026, 1, 7);
    // The same rule the other way round: 01:00 less three hours is 22:00 on the 5th.
    QTest::newRow("offset moves into the previous UTC day")
        << "2026-01-06T01:00:00+03:00" << QDate(2026, 1, 5);
}

void ModelsCoreTest::dateUtcKeepsCalendarDateOfOwnZone()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // The expected date is wrapped in an optional because both sides of the comparison need the
    // same type; an empty result then fails and is not dereferenced.
    QCOMPARE(iso::dateUtc(QJsonValue(text)), std::optional<QDate>(expected));
}

void ModelsCoreTest::dateIsoPadsYearMonthAndDay_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ordinary") << QDate(2026, 1, 6) << "2026-01-06";
    QTest::newRow("two-digit month and day") << QDate(2026, 11, 23) << "2026-11-23";
    // Years are filled up to four digits, which keeps the text in a form the reader accepts, as it
    // wants fixed-width fields.
    QTest::newRow("three-digit year") << QDate(999, 3, 7) << "0999-03-07";
    QTest::newRow("one-digit year") << QDate(7, 12, 1) << "0007-12-01";
    // Four digits are a minimum and not a limit. QDate's own ISO text would be empty beyond the
    // year 9999.
    QTest::newRow("five-digit year") << QDate(12345, 1, 1) << "12345-01-01";
}

void ModelsCoreTest::dateIsoPadsYearMonthAndDay()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(iso::dateIso(date), expected);
    QCOMPARE(iso::dateIsoValue(date), QJsonValue(expected));
    QCOMPARE(iso::dateIsoValue(std::nullopt), QJsonValue(QJsonValue::Null));
}

// ---------------------------------------------------------------- Enumerations

void ModelsCoreTest::enumerationsParseOnlyTheirStoredTexts_data()
{
    // A table column has a single type, so the enumeration is chosen by number and the template
    // call is picked in the test body.
    QTest::addColumn<int>(
        "kind"); // 0 UserRole, 1 ProfileStatus, 2 SessionStatus, 3 NotificationType
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // position, or -1 when the text is refused

    QTest::newRow("role stored text") << 0 << "MENTOR" << 0;
    // Each value has two spellings, the name in the code and the text in the database. Only the
    // latter is read, so "mentor" is refused where "MENTOR" is accepted. Case counts too, as the
    // row with "Active" shows.
    QTest::newRow("role declared name is not stored text") << 0 << "mentor" << -1;
    QTest::newRow("admin") << 0 << "ADMIN" << 2;
    QTest::newRow("status") << 1 << "suspended" << 3;
    QTest::newRow("status in capitals") << 1 << "Active" << -1;
    QTest::newRow("in progress") << 2 << "in_progress" << 2;
    QTest::newRow("session declared name") << 2 << "inProgress" << -1;
    QTest::newRow("no show") << 2 << "no_show" << 5;
    // Blanks are not trimmed, so a padded database value is an error and not a match.
    QTest::newRow("no trimming") << 2 << " pending" << -1;
    QTest::newRow("empty") << 2 << "" << -1;
    QTest::newRow("notification") << 3 << "session_log_recorded" << 7;
    QTest::newRow("unknown notification") << 3 << "session_reminder" << -1;
}

void ModelsCoreTest::enumerationsParseOnlyTheirStoredTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, expected);
    // Generic in both arguments, as each enumeration gives its own optional type. The strict
    // reader comes as a callable so that its exception is raised inside the macro and not while
    // the arguments are evaluated. A failing check returns only from the lambda, which is enough
    // because nothing follows the switch.
    auto check = [&](auto parsed, auto parseStrictly) {
        if (expected < 0) {
            QVERIFY(!parsed);
            QVERIFY_THROWS_EXCEPTION(FormatError, parseStrictly());
        } else {
            QVERIFY(parsed);
            QCOMPARE(enumPosition(*parsed), expected);
            QCOMPARE(parseStrictly(), *parsed);
        }
    };
    switch (kind) {
    case 0:
        check(tryParseEnum<UserRole>(text), [&] { return parseEnum<UserRole>(text); });
        break;
    case 1:
        check(tryParseEnum<ProfileStatus>(text), [&] { return parseEnum<ProfileStatus>(text); });
        break;
    case 2:
        check(tryParseEnum<SessionStatus>(text), [&] { return parseEnum<SessionStatus>(text); });
        break;
    default:
        check(tryParseEnum<NotificationType>(text),
            [&] { return parseEnum<NotificationType>(text); });
    }
}

namespace {
// Gathers the database texts in the order of enumValues(), so that one list comparison covers
// texts, order and completeness.
template<typename E> QStringList storedTexts()
{
    QStringList out;
    for (E value : enumValues<E>())
        out.append(dbValue(value));
    return out;
}
} // namespace

void ModelsCoreTest::storedTextsFollowDeclarationOrder()
{
    // Adding, removing or moving a value makes one of these lists differ. The order matters
    // because enumPosition() numbers the values by it.
    QCOMPARE(storedTexts<UserRole>(), QStringList({ "MENTOR", "MENTEE", "ADMIN" }));
    QCOMPARE(storedTexts<ProfileStatus>(),
        QStringList({ "pending", "verified", "active", "suspended" }));
    QCOMPARE(storedTexts<SessionStatus>(),
        QStringList(
            { "pending", "confirmed", "in_progress", "completed", "cancelled", "no_show" }));
    QCOMPARE(storedTexts<NotificationType>(),
        QStringList({ "session_request", "session_confirmed", "session_declined",
            "session_cancelled", "account_approved", "account_rejected", "session_expired",
            "session_log_recorded" }));
}

void ModelsCoreTest::enumTextIsTypeDotName()
{
    // Three spellings are kept apart: the qualified text for display, the bare declared name, and
    // the stored text. For noShow the last two are "noShow" and "no_show", and only the stored one
    // can be parsed.
    QCOMPARE(enumText(SessionStatus::inProgress), "SessionStatus.inProgress");
    QCOMPARE(enumText(UserRole::admin), "UserRole.admin");
    QCOMPARE(enumText(NotificationType::sessionLogRecorded), "NotificationType.sessionLogRecorded");
    QCOMPARE(enumName(SessionStatus::noShow), "noShow");
    QCOMPARE(dbValue(SessionStatus::noShow), "no_show");
}

void ModelsCoreTest::positionsCountFromZero()
{
    // Pins the first position of each enumeration, and the last of two of them, so a value put in
    // front or in between is noticed.
    QCOMPARE(enumPosition(UserRole::mentor), 0);
    QCOMPARE(enumPosition(UserRole::admin), 2);
    QCOMPARE(enumPosition(ProfileStatus::pending), 0);
    QCOMPARE(enumPosition(SessionStatus::pending), 0);
    QCOMPARE(enumPosition(SessionStatus::noShow), 5);
    QCOMPARE(enumPosition(NotificationType::sessionRequest), 0);
}

// ---------------------------------------------------------------- Names

void ModelsCoreTest::namesGiveFirstNameAndInitials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("initials");
    // The initial is turned into a capital, but the first name keeps the case in which it was
    // typed.
    QTest::newRow("one word") << "thandi"
                              << "thandi"
                              << "T";
    QTest::newRow("two words") << "Thandi Mokoena"
                               << "Thandi"
                               << "TM";
    // Runs of blanks count as one separator. Splitting at each single blank would give empty words
    // and an empty first name.
    QTest::newRow("leading blanks and double blank") << "   thandi  mokoena"
                                                     << "thandi"
                                                     << "TM";
    // Middle names are passed over, so there are at most two initials however long the name is.
    QTest::newRow("three words use first and last") << "Anna Maria Botha"
                                                    << "Anna"
                                                    << "AB";
    QTest::newRow("tabs and newlines") << "\tLerato\n Khumalo "
                                       << "Lerato"
                                       << "LK";
    // The first letter takes two UTF-16 code units. Using only the first unit would leave half a
    // character, so the initial has to take the pair. In the literals the letter after \x80 must
    // not be a hexadecimal digit, or it would become part of the escape.
    QTest::newRow("character outside the basic plane")
        << QString::fromUtf8("\xF0\x9D\x90\x80lex Ndlovu")
        << QString::fromUtf8("\xF0\x9D\x90\x80lex") << QString::fromUtf8("\xF0\x9D\x90\x80N");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // A name of blanks alone has no words, so both results are empty and no first word is
    // accessed.
    QTest::newRow("blank") << "   "
                           << ""
                           << "";
}

void ModelsCoreTest::namesGiveFirstNameAndInitials()
{
    QFETCH(QString, name);
    QFETCH(QString, firstName);
    QFETCH(QString, initials);
    const PersonSummary person { "p-1", name, {}, {}, {}, {} };
    QCOMPARE(person.firstName(), firstName);
    QCOMPARE(person.initials(), initials);
    // The profile has a firstName() of its own, and it has to follow the same rule as the
    // summary's.
    Profile profile;
    profile.name = name;
    QCOMPARE(profile.firstName(), firstName);
}

// ---------------------------------------------------------------- Profile

void ModelsCoreTest::profileRowRoundTripsEveryKeyButEmail()
{
    const QJsonObject fixture = fullProfileRow();
    const Profile profile = Profile::fromRow(fixture);

    QCOMPARE(profile.role, UserRole::mentor);
    QCOMPARE(profile.status, ProfileStatus::suspended);
    // The email is read from a row although it is never written back.
    QCOMPARE(textOf(profile.email), "thandi@example.org");
    QCOMPARE(profile.experienceYears, std::optional<qint64>(9));
    QCOMPARE(profile.maxActiveMentees, std::optional<qint64>(4));
    QVERIFY(profile.rightToDelete);
    // The microseconds survive reading; cutting to milliseconds would lose .000456.
    QCOMPARE(isoOf(profile.updatedAt), "2025-03-02T09:15:30.123456Z");
    QCOMPARE(profile.firstName(), "Thandi");

    const OrderedJsonObject row = profile.toRow();
    // Compared as an ordered list, so both a missing key and a changed order fail.
    QCOMPARE(row.keys(), kProfileKeys);
    QVERIFY(!row.contains("email"));
    // The texts match without conversion because the fixture already uses the writer's forms, such
    // as three fraction digits for whole milliseconds.
    for (const QString &key : kProfileKeys)
        QCOMPARE(row.value(key), fixture.value(key));

    // The cache reads its rows back through the same reader.
    Profile reread = Profile::fromRow(row.toObject());
    QVERIFY(!reread.email);
    // The written row cannot carry the email, so it is put back by hand before comparing. The
    // equality then covers the other fields.
    reread.email = profile.email;
    QCOMPARE(reread, profile);
}

void ModelsCoreTest::profileWithOnlyRequiredKeysWritesNulls()
{
    // These four keys are the least a profile row may hold; the remaining ones may be missing.
    const Profile profile = Profile::fromRow(
        rowFrom(R"({"id":"p-1","role":"MENTEE","status":"active","name":"Sipho Dlamini"})"));
    QCOMPARE(profile.role, UserRole::mentee);
    QVERIFY(!profile.rightToDelete);
    QVERIFY(!profile.popiaConsentAt);

    const OrderedJsonObject row = profile.toRow();
    QCOMPARE(row.keys(), kProfileKeys);
    QCOMPARE(row.value("role"), QJsonValue("MENTEE"));
    QCOMPARE(row.value("right_to_delete"), QJsonValue(false));
    // mid(4) skips id, role, status and name. The remaining keys must still be present with null
    // values; the check on keys() just above matters here, as a null value alone does not prove
    // that a key was written.
    for (const QString &key : kProfileKeys.mid(4)) {
        // This flag is a plain bool and not an optional, so its absence is written as false.
        if (key == "right_to_delete") continue;
        QVERIFY2(row.value(key).isNull(), qPrintable(key));
    }
}

void ModelsCoreTest::profileReaderRefusesBadRows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // Undefined removes the key

    QTest::newRow("id missing") << "id" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("name null") << "name" << QJsonValue(QJsonValue::Null);
    QTest::newRow("name a number") << "name" << QJsonValue(5);
    // The stored text is "MENTOR"; the name used in the code is not accepted as a substitute.
    QTest::newRow("role declared name") << "role" << QJsonValue("mentor");
    QTest::newRow("role missing") << "role" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("status in capitals") << "status" << QJsonValue("Active");
    QTest::newRow("email a number") << "email" << QJsonValue(5);
    // A fraction is refused instead of being cut, and the next row shows that a number inside a
    // text is refused as well.
    QTest::newRow("experience years with fraction") << "experience_years" << QJsonValue(2.5);
    QTest::newRow("experience years as text") << "experience_years" << QJsonValue("3");
    // Booleans are not counted as 1 or 0.
    QTest::newRow("mentee limit as boolean") << "max_active_mentees" << QJsonValue(true);
    QTest::newRow("right to delete as text") << "right_to_delete" << QJsonValue("yes");
    QTest::newRow("created at not a time") << "created_at" << QJsonValue("yesterday");
    QTest::newRow("consent time a number") << "popia_consent_at" << QJsonValue(1767700800);
}

void ModelsCoreTest::profileReaderRefusesBadRows()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // Starting from a complete row means that only the one changed key can cause the refusal. An
    // undefined value stands for a missing key, null for a stored null.
    QJsonObject row = fullProfileRow();
    if (value.isUndefined())
        row.remove(key);
    else
        row.insert(key, value);
    QVERIFY_THROWS_EXCEPTION(FormatError, Profile::fromRow(row));
}

void ModelsCoreTest::profileCopyTakesGivenValuesAndKeepsTheRest()
{
    const Profile before = Profile::fromRow(fullProfileRow());
    const Instant later = utc("2026-02-01T12:00:00Z");

    // The patch is written with designated initialisers, which have to follow the order in which
    // its members are declared. Members left out stay empty, and an empty member means "keep", so
    // null cannot be used to erase a value.
    const Profile after = before.copyWith({
        .name = "Thandi M. Mokoena",
        .bio = std::nullopt, // null keeps the old bio
        .company = "Beta Data",
        .experienceYears = 10,
        .status = ProfileStatus::active,
        .popiaConsentAt = later,
        .updatedAt = later,
    });
    QCOMPARE(after.name, "Thandi M. Mokoena");
    QCOMPARE(after.bio, before.bio);
    QCOMPARE(textOf(after.company), "Beta Data");
    QCOMPARE(after.experienceYears, std::optional<qint64>(10));
    QCOMPARE(after.status, ProfileStatus::active);
    QCOMPARE(isoOf(after.popiaConsentAt), later.toIso());
    QCOMPARE(isoOf(after.updatedAt), later.toIso());
    // Not given: kept, review fields included.
    QCOMPARE(after.jobTitle, before.jobTitle);
    // Making the profile active does not touch the review on its own. A caller that wants it gone
    // has to ask for that with clearReview.
    QCOMPARE(after.rejectionReason, before.rejectionReason);
    QCOMPARE(after.reviewedBy, before.reviewedBy);
    // Never changed by a copy.
    QCOMPARE(after.id, before.id);
    QCOMPARE(after.role, before.role);
    QCOMPARE(after.email, before.email);
    QCOMPARE(after.photoUrl, before.photoUrl);
    QCOMPARE(after.rightToDelete, before.rightToDelete);
    QCOMPARE(after.createdAt, before.createdAt);
    QCOMPARE(after.maxActiveMentees, before.maxActiveMentees);

    // An empty patch gives an equal profile.
    QCOMPARE(before.copyWith({}), before);
}

void ModelsCoreTest::profileCopyClearReviewWinsOverNewReview()
{
    const Profile rejected = Profile::fromRow(fullProfileRow());
    // All three must be set beforehand, or their absence after the copy would prove nothing.
    QVERIFY(rejected.rejectionReason && rejected.reviewedBy && rejected.reviewedAt);

    // The flag beats the new review values given in the same patch, so they are dropped and not
    // stored after clearing. Other members, such as the status, still take effect.
    const Profile cleared = rejected.copyWith({
        .status = ProfileStatus::pending,
        .rejectionReason = "A new reason",
        .reviewedBy = "admin-2",
        .reviewedAt = utc("2026-02-01T12:00:00Z"),
        .clearReview = true,
    });
    QVERIFY(!cleared.rejectionReason);
    QVERIFY(!cleared.reviewedBy);
    QVERIFY(!cleared.reviewedAt);
    QCOMPARE(cleared.status, ProfileStatus::pending);

    // Without the flag the same members are stored again, so the clearing belongs to that one copy
    // and leaves no lasting mark.
    const Profile reviewedAgain
        = cleared.copyWith({ .rejectionReason = "Second look", .reviewedBy = "admin-3" });
    QCOMPARE(textOf(reviewedAgain.rejectionReason), "Second look");
    QCOMPARE(textOf(reviewedAgain.reviewedBy), "admin-3");
}

void ModelsCoreTest::publicMentorKeepsOnlyPublicFields()
{
    const Profile full = Profile::fromRow(fullProfileRow());
    const Profile pub = full.asPublicMentor();

    // These fields are copied as they are. A field added to Profile needs a decision on which of
    // the two groups here it belongs to.
    QCOMPARE(pub.id, full.id);
    QCOMPARE(pub.name, full.name);
    QCOMPARE(pub.bio, full.bio);
    QCOMPARE(pub.photoUrl, full.photoUrl);
    QCOMPARE(pub.institution, full.institution);
    QCOMPARE(pub.linkedinUrl, full.linkedinUrl);
    QCOMPARE(pub.company, full.company);
    QCOMPARE(pub.jobTitle, full.jobTitle);
    QCOMPARE(pub.experienceYears, full.experienceYears);
    QCOMPARE(pub.province, full.province);
    QCOMPARE(pub.createdAt, full.createdAt);

    QCOMPARE(pub.role, UserRole::mentor);
    // The source is suspended, so active is a fixed value and not a copy. The public form
    // therefore says nothing about the real status.
    QCOMPARE(pub.status, ProfileStatus::active);
    // The source has true here, so false shows that the deletion request is withheld.
    QVERIFY(!pub.rightToDelete);
    // What is left blank is contact data, review details, the mentee limit and the consent time.
    // The fixture fills each of them, so an empty result means it was removed.
    QVERIFY(!pub.email);
    QVERIFY(!pub.updatedAt);
    QVERIFY(!pub.rejectionReason);
    QVERIFY(!pub.reviewedBy);
    QVERIFY(!pub.reviewedAt);
    QVERIFY(!pub.maxActiveMentees);
    QVERIFY(!pub.popiaConsentAt);
}

// ---------------------------------------------------------------- PersonSummary

void ModelsCoreTest::personSummaryRowsAndProfiles()
{
    // Adjacent literals join into one JSON text. The "extra" key has no field to go to: it is
    // ignored in reading and must not turn up in the written row.
    const QJsonObject fixture = rowFrom(R"({"id":"p-1","name":"Thandi Mokoena","photo_url":null,)"
                                        R"("job_title":"Engineer","company":"Acme",)"
                                        R"("institution":null,"extra":1})");
    const PersonSummary person = PersonSummary::fromRow(fixture);
    const OrderedJsonObject row = person.toRow();
    QCOMPARE(row.keys(),
        QStringList({ "id", "name", "photo_url", "job_title", "company", "institution" }));
    for (const QString &key : row.keys())
        QCOMPARE(row.value(key), fixture.value(key));

    // The name is required, while the other details may be null. If present they still have to be
    // texts, which is why a company of 3 is refused.
    QVERIFY_THROWS_EXCEPTION(FormatError, PersonSummary::fromRow(rowFrom(R"({"id":"p-1"})")));
    QVERIFY_THROWS_EXCEPTION(
        FormatError, PersonSummary::fromRow(rowFrom(R"({"id":"p-1","name":"A","company":3})")));

    const Profile profile = Profile::fromRow(fullProfileRow());
    // Building from a profile has to give the same six fields that a row can carry.
    const PersonSummary fromProfile = PersonSummary::fromProfile(profile);
    QCOMPARE(fromProfile.id, profile.id);
    QCOMPARE(fromProfile.name, profile.name);
    QCOMPARE(fromProfile.photoUrl, profile.photoUrl);
    QCOMPARE(fromProfile.jobTitle, profile.jobTitle);
    QCOMPARE(fromProfile.company, profile.company);
    QCOMPARE(fromProfile.institution, profile.institution);
}

void ModelsCoreTest::personSummariesAreEqualByIdOnly()
{
    const PersonSummary a { "p-1", "Thandi", {}, {}, {}, {} };
    const PersonSummary renamed { "p-1", "Thandi Mokoena", "https://x/p.png", {}, "Acme", {} };
    const PersonSummary other { "p-2", "Thandi", {}, {}, {}, {} };
    // Only the id decides, so a summary loaded before a change of name still matches the later
    // one. Tests that care about the other fields have to compare them one by one.
    QVERIFY(a == renamed);
    QVERIFY(a != other);
    // The hash may depend on the id alone. If the name went into it, equal people could land in
    // separate places of a set.
    QCOMPARE(qHash(a), qHash(renamed));
    const QSet<PersonSummary> people { a, renamed, other };
    // Three values go in and two stay, since the renamed person counts as the same one.
    QCOMPARE(people.size(), 2);
}

// ---------------------------------------------------------------- Session

void ModelsCoreTest::sessionRowRoundTripsWithComputedEnd()
{
    const QJsonObject fixture = fullSessionRow();
    const Session session = Session::fromRow(fixture);
    QCOMPARE(session.status, SessionStatus::inProgress);
    // The value 90 comes from the row, as a missing duration would give 60.
    QCOMPARE(session.durationMinutes, 90);
    QVERIFY(!session.declineReason);
    // The row's own "ends_at" is not read: the end comes from the start and the duration.
    QCOMPARE(isoOf(session.endsAt()), "2026-01-06T17:30:00.000Z");

    const OrderedJsonObject row = session.toRow();
    QCOMPARE(row.keys(), kSessionKeys);
    // 16:00 plus 90 minutes. The stored end is derived on each write, so it follows a changed
    // start or duration.
    QCOMPARE(row.value("ends_at"), QJsonValue("2026-01-06T17:30:00.000Z"));
    QCOMPARE(row.value("status"), QJsonValue("in_progress"));
    for (const QString &key : kSessionKeys) {
        // The end is left out because the fixture's 1999 value is replaced when writing.
        if (key != "ends_at") QCOMPARE(row.value(key), fixture.value(key));
    }
    // The computed end in the written row is ignored again on reading, so the two sessions are
    // equal.
    QCOMPARE(Session::fromRow(row.toObject()), session);
}

void ModelsCoreTest::sessionWithoutDurationLastsAnHour()
{
    QJsonObject fixture = fullSessionRow();
    fixture.remove("duration_minutes");
    const Session session = Session::fromRow(fixture);
    // One hour is assumed when the key is missing, and the end follows from it: 16:00 plus 60
    // minutes is 17:00.
    QCOMPARE(session.durationMinutes, 60);
    QCOMPARE(isoOf(session.endsAt()), "2026-01-06T17:00:00.000Z");

    // A stored null gives the same hour as a missing key.
    fixture.insert("duration_minutes", QJsonValue::Null);
    QCOMPARE(Session::fromRow(fixture).durationMinutes, 60);
}

void ModelsCoreTest::sessionWithoutStartHasNoEnd()
{
    const Session session = Session::fromRow(
        rowFrom(R"({"id":"s-1","mentor_id":"m-1","mentee_id":"e-1","status":"pending"})"));
    // A request may exist before a time is agreed, so a session without a start is valid.
    QVERIFY(!session.scheduledAt);
    QVERIFY(!session.endsAt());
    const OrderedJsonObject row = session.toRow();
    QCOMPARE(row.keys(), kSessionKeys);
    // The key stays in the row with a null value, which keeps the set of columns the same for each
    // session.
    QVERIFY(row.value("ends_at").isNull());
    // The assumed duration is written out as a number and not as null.
    QCOMPARE(row.value("duration_minutes"), QJsonValue(60));
}

void ModelsCoreTest::absurdDurationStillGivesAnEnd()
{
    // A duration far beyond any instant must not overflow when the end is worked out.
    QJsonObject fixture = fullSessionRow();
    // In microseconds this is 1e17 times 60,000,000, or 6e24, while a signed 64-bit integer ends
    // near 9.2e18. The number itself is exact as a double, so it can be compared after the round
    // trip.
    fixture.insert("duration_minutes", 1e17);
    const Session session = Session::fromRow(fixture);
    QCOMPARE(session.durationMinutes, qint64(1e17));
    // An empty optional sorts below any value, so this fails for a missing end as well as for one
    // that wrapped round into the past.
    QVERIFY(session.endsAt() > session.scheduledAt);
    QVERIFY(session.toRow().value("ends_at").isString());
    // The duration is kept as given; any limiting applies to the computed end only.
    QCOMPARE(session.toRow().value("duration_minutes"), QJsonValue(1e17));
}

void ModelsCoreTest::sessionReaderRefusesBadRows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
    QTest::newRow("mentor missing") << "mentor_id" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("mentee null") << "mentee_id" << QJsonValue(QJsonValue::Null);
    QTest::newRow("status declared name") << "status" << QJsonValue("inProgress");
    QTest::newRow("status missing") << "status" << QJsonValue(QJsonValue::Undefined);
    // A text is refused even though it holds the default value, so a wrong type is never covered
    // up by the default.
    QTest::newRow("duration as text") << "duration_minutes" << QJsonValue("60");
    QTest::newRow("duration with fraction") << "duration_minutes" << QJsonValue(60.5);
    QTest::newRow("room a number") << "jitsi_room_id" << QJsonValue(7);
    QTest::newRow("start not a time") << "scheduled_at" << QJsonValue("soon");
    // The key may be missing or null, but false is neither and is not read as "has not joined".
    QTest::newRow("join time a boolean") << "mentee_joined_at" << QJsonValue(false);
}

void ModelsCoreTest::sessionReaderRefusesBadRows()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QJsonObject row = fullSessionRow();
    if (value.isUndefined())
        row.remove(key);
    else
        row.insert(key, value);
    QVERIFY_THROWS_EXCEPTION(FormatError, Session::fromRow(row));
}

void ModelsCoreTest::sessionCopyTakesGivenValuesAndKeepsTheRest()
{
    const Session before = sampleSession();
    const Instant now = utc("2026-01-06T17:25:00Z");
    // As with profiles, an empty member keeps the old value, so ending a session needs only the
    // members that change.
    const Session after = before.copyWith({ .status = SessionStatus::completed,
        .declineReason = std::nullopt,
        .endedAt = now,
        .updatedAt = now });
    QCOMPARE(after.status, SessionStatus::completed);
    QCOMPARE(isoOf(after.endedAt), now.toIso());
    QCOMPARE(isoOf(after.updatedAt), now.toIso());
    QCOMPARE(after.mentorJoinedAt, before.mentorJoinedAt);
    QCOMPARE(after.menteeJoinedAt, before.menteeJoinedAt);
    QCOMPARE(after.declineReason, before.declineReason);

    // The expected session is built by hand from the old one and compared as a whole, so a copy
    // that disturbed some other field is caught without listing the fields.
    Session expected = before;
    expected.status = SessionStatus::completed;
    expected.endedAt = now;
    expected.updatedAt = now;
    QCOMPARE(after, expected);

    // The join times can be set without a status, and recording them does not change the status by
    // itself.
    const Session joined = before.copyWith({ .mentorJoinedAt = now, .menteeJoinedAt = now });
    QCOMPARE(isoOf(joined.mentorJoinedAt), now.toIso());
    QCOMPARE(isoOf(joined.menteeJoinedAt), now.toIso());
    QCOMPARE(joined.status, before.status);
    QCOMPARE(before.copyWith({ .declineReason = "Not this week" }).declineReason,
        std::optional<QString>("Not this week"));
}

// ---------------------------------------------------------------- Feedback, chat, notifications

void ModelsCoreTest::feedbackRowRoundTrips()
{
    const QJsonObject fixture
        = rowFrom(R"({"id":"f-1","session_id":"s-1","reviewer_id":"e-1","rating":5,)"
                  R"("comment":"Very helpful",)"
                  R"("created_at":"2026-01-07T09:00:00.000Z"})");
    const Feedback feedback = Feedback::fromRow(fixture);
    QCOMPARE(feedback.rating, 5);
    const OrderedJsonObject row = feedback.toRow();
    QCOMPARE(row.keys(),
        QStringList({ "id", "session_id", "reviewer_id", "rating", "comment", "created_at" }));
    for (const QString &key : row.keys())
        QCOMPARE(row.value(key), fixture.value(key));

    // The comment and the creation time may be missing. The rating may not, as the table of bad
    // rows shows.
    const Feedback bare = Feedback::fromRow(
        rowFrom(R"({"id":"f-2","session_id":"s-1","reviewer_id":"m-1","rating":3})"));
    QVERIFY(!bare.comment);
    QVERIFY(!bare.createdAt);
    QVERIFY(bare.toRow().value("comment").isNull());
}

void ModelsCoreTest::feedbackReaderRefusesBadRows_data()
{
    // Whole JSON texts are used here, each with a single defect. rowFrom() aborts on broken
    // syntax, so a FormatError can only come from the reader.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("rating missing")
        << QByteArray(R"({"id":"f","session_id":"s","reviewer_id":"r"})");
    // A rating is a whole number, so 4.5 is refused and not rounded either way.
    QTest::newRow("rating with fraction")
        << QByteArray(R"({"id":"f","session_id":"s","reviewer_id":"r","rating":4.5})");
    QTest::newRow("rating as text")
        << QByteArray(R"({"id":"f","session_id":"s","reviewer_id":"r","rating":"4"})");
    QTest::newRow("reviewer missing") << QByteArray(R"({"id":"f","session_id":"s","rating":4})");
    QTest::newRow("comment a number")
        << QByteArray(R"({"id":"f","session_id":"s","reviewer_id":"r","rating":4,"comment":1})");
}

void ModelsCoreTest::feedbackReaderRefusesBadRows()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatError, Feedback::fromRow(rowFrom(json.constData())));
}

void ModelsCoreTest::messageRowNeedsSentTime_data()
{
    QTest::addColumn<QByteArray>("json");
    // A message cannot exist without its sent time, unlike a feedback row, whose creation time may
    // be absent.
    QTest::newRow("sent time missing")
        << QByteArray(R"({"id":"x","session_id":"s","sender_id":"m","body":"Hi"})");
    QTest::newRow("sent time null")
        << QByteArray(R"({"id":"x","session_id":"s","sender_id":"m","body":"Hi","sent_at":null})");
    // "now" has no special meaning; the time has to be a readable ISO text.
    QTest::newRow("sent time not a time")
        << QByteArray(R"({"id":"x","session_id":"s","sender_id":"m","body":"Hi","sent_at":"now"})");
    QTest::newRow("body missing") << QByteArray(
        R"({"id":"x","session_id":"s","sender_id":"m","sent_at":"2026-01-06T12:00:00Z"})");
}

void ModelsCoreTest::messageRowNeedsSentTime()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatError, Message::fromRow(rowFrom(json.constData())));
}

void ModelsCoreTest::messageRowRoundTrips()
{
    const QJsonObject fixture = rowFrom(R"({"id":"x-1","session_id":"s-1","sender_id":"m-1",)"
                                        R"("body":"See you at six",)"
                                        R"("sent_at":"2026-01-06T12:00:00.000123Z"})");
    const Message message = Message::fromRow(fixture);
    // The 123 microseconds past the whole millisecond have to survive, or two messages sent close
    // together could end up with the same time.
    QCOMPARE(message.sentAt.micros() % 1000, 123);
    const OrderedJsonObject row = message.toRow();
    QCOMPARE(row.keys(), QStringList({ "id", "session_id", "sender_id", "body", "sent_at" }));
    for (const QString &key : row.keys())
        QCOMPARE(row.value(key), fixture.value(key));
}

void ModelsCoreTest::chatPreviewCutsLongBodies_data()
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one emoji, two code units
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << "Hello"
                           << "Hello";
    QTest::newRow("empty") << ""
                           << "";
    // The limit counts UTF-16 code units, and a body of exactly 100 is not cut.
    QTest::newRow("exactly 100 kept whole") << QString(100, 'a') << QString(100, 'a');
    QTest::newRow("101 loses its last") << QString(100, 'a') + "b" << QString(100, 'a');
    // 98 letters and the two units of the emoji make 100, so the cut falls right behind the pair
    // and it stays whole.
    QTest::newRow("pair ending at 100 kept")
        << QString(98, 'a') + pair + "tail" << QString(98, 'a') + pair;
    // The pair takes units 100 and 101, so a cut at 100 would leave half a character. The preview
    // gives up the whole pair and ends at 99 units.
    QTest::newRow("pair across the cut dropped whole")
        << QString(99, 'a') + pair + "tail" << QString(99, 'a');
    // With nothing to cut, the check for a split pair must not take away the last character.
    QTest::newRow("exactly 100 ending in a pair")
        << QString(98, 'a') + pair << QString(98, 'a') + pair;
}

void ModelsCoreTest::chatPreviewCutsLongBodies()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    const Message message { "x-1", "s-1", "m-1", body, utc("2026-01-06T12:00:00Z") };
    const ChatPreview preview = ChatPreview::fromMessage(message);
    QCOMPARE(preview.body, expected);
    // Sender and time are carried over unchanged; only the body is shortened.
    QCOMPARE(preview.senderId, "m-1");
    QCOMPARE(preview.sentAt, message.sentAt);
}

void ModelsCoreTest::chatPreviewRowRoundTrips()
{
    const QJsonObject fixture
        = rowFrom(R"({"body":"Hi","sender_id":"m-1","sent_at":"2026-01-06T12:00:00.000Z"})");
    const ChatPreview preview = ChatPreview::fromRow(fixture);
    const OrderedJsonObject row = preview.toRow();
    QCOMPARE(row.keys(), QStringList({ "body", "sender_id", "sent_at" }));
    for (const QString &key : row.keys())
        QCOMPARE(row.value(key), fixture.value(key));
    // A preview needs its sent time just as a message does.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, ChatPreview::fromRow(rowFrom(R"({"body":"Hi","sender_id":"m-1"})")));
    // A local reading is written back in UTC.
    QCOMPARE(ChatPreview::fromRow(
                 rowFrom(R"({"body":"Hi","sender_id":"m","sent_at":"2026-01-06T12:00:00"})"))
                 .toRow()
                 .value("sent_at"),
        QJsonValue("2026-01-06T17:00:00.000Z"));
}

void ModelsCoreTest::sessionViewCopyReplacesCountAndOptionallyPreview()
{
    const SessionView view = sampleView();

    // Zero is a real count, as when a chat has been read, and must not be taken as "not given".
    // The preview is optional: when left out, the old one stays.
    const SessionView counted = view.copyWith(0);
    QCOMPARE(counted.unreadMessages, 0);
    QCOMPARE(counted.lastMessage, view.lastMessage);
    QCOMPARE(counted.session, view.session);
    // Ids are enough here, because summaries are equal by id anyway.
    QCOMPARE(counted.mentor.id, view.mentor.id);
    QCOMPARE(counted.mentee.id, view.mentee.id);

    const ChatPreview newer { "On my way", "mentee-1", utc("2026-01-06T15:58:00Z") };
    // With both arguments given, count and preview are replaced in one copy, so they cannot be
    // seen out of step.
    const SessionView withPreview = view.copyWith(3, newer);
    QCOMPARE(withPreview.unreadMessages, 3);
    QCOMPARE(withPreview.lastMessage, std::optional<ChatPreview>(newer));
    QCOMPARE(view.unreadMessages, 2); // the original is unchanged
}

void ModelsCoreTest::counterpartIsTheOtherParticipant_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mentor sees the mentee") << "mentor-1"
                                            << "mentee-1";
    QTest::newRow("mentee sees the mentor") << "mentee-1"
                                            << "mentor-1";
    // Someone who is neither participant gets the mentor. The mentee is therefore the answer for
    // the mentor alone, and the mentor for everybody else.
    QTest::newRow("outsider sees the mentor") << "admin-1"
                                              << "mentor-1";
}

void ModelsCoreTest::counterpartIsTheOtherParticipant()
{
    QFETCH(QString, userId);
    QFETCH(QString, expected);
    // The ids are matched against the summaries in the view, as the session inside it holds
    // different ones.
    QCOMPARE(sampleView().counterpart(userId).id, expected);
}

void ModelsCoreTest::notificationReadsDefaultsAndRefusesBadRows()
{
    // The read flag is left out on purpose, so the first reading shows its default.
    const QJsonObject fixture { { "id", "n-1" }, { "user_id", "u-1" },
        { "type", "session_confirmed" }, { "message", "Your session is confirmed." },
        { "created_at", "2026-01-06T12:00:00Z" } };
    const AppNotification note = AppNotification::fromRow(fixture);
    QCOMPARE(note.type, NotificationType::sessionConfirmed);
    QCOMPARE(note.message, "Your session is confirmed.");
    // A notification counts as unread until its row says otherwise; null is treated the same way
    // below.
    QVERIFY(!note.isRead);
    QCOMPARE(note.createdAt.toIso(), "2026-01-06T12:00:00.000Z");

    // Copies the fixture for each call, so the changes of one check do not carry over into the
    // next.
    auto with = [&](const QString &key, const QJsonValue &value) {
        QJsonObject row = fixture;
        if (value.isUndefined())
            row.remove(key);
        else
            row.insert(key, value);
        return row;
    };
    QVERIFY(AppNotification::fromRow(with("is_read", true)).isRead);
    QVERIFY(!AppNotification::fromRow(with("is_read", QJsonValue::Null)).isRead);
    QVERIFY_THROWS_EXCEPTION(
        FormatError, AppNotification::fromRow(with("created_at", QJsonValue::Undefined)));
    // An unknown type is refused and not mapped to some general one. New types therefore have to
    // be in the enumeration before rows can carry them.
    QVERIFY_THROWS_EXCEPTION(FormatError, AppNotification::fromRow(with("type", "reminder")));
    // Missing and null are allowed for this flag, but a text is not, whatever it says.
    QVERIFY_THROWS_EXCEPTION(FormatError, AppNotification::fromRow(with("is_read", "no")));
    QVERIFY_THROWS_EXCEPTION(
        FormatError, AppNotification::fromRow(with("message", QJsonValue::Null)));
}

void ModelsCoreTest::domainRowsAndIdentity()
{
    // The ampersand has to come through unescaped, and the null creation time is written back as
    // null.
    const QJsonObject fixture
        = rowFrom(R"({"id":"d-1","name":"Machine Learning & AI","created_at":null})");
    const Domain domain = Domain::fromRow(fixture);
    const OrderedJsonObject row = domain.toRow();
    QCOMPARE(row.keys(), QStringList({ "id", "name", "created_at" }));
    for (const QString &key : row.keys())
        QCOMPARE(row.value(key), fixture.value(key));
    QVERIFY_THROWS_EXCEPTION(FormatError, Domain::fromRow(rowFrom(R"({"id":"d-1"})")));

    const Domain renamed { "d-1", "ML", utc("2026-01-01T00:00:00Z") };
    const Domain other { "d-2", "Machine Learning & AI", {} };
    // Identity goes by id alone: the same id under a new name is equal, while the same name under
    // a new id is not.
    QVERIFY(domain == renamed);
    QVERIFY(domain != other);
    QCOMPARE(qHash(domain), qHash(renamed));
    // The renamed entry falls together with the first, leaving two. This works only while the hash
    // ignores name and creation time.
    QCOMPARE((QSet<Domain> { domain, renamed, other }).size(), 2);
}

// Generates main() around a core application without a GUI. The include below it is needed for the
// class above, whose Q_OBJECT code is generated from this source file.
QTEST_GUILESS_MAIN(ModelsCoreTest)
#include "tst_models_core.moc"

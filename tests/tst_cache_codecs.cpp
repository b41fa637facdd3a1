// The payloads the offline cache saves: what each encoder writes, that every kind reads back
// as it was written, and that damaged payloads fail to read instead of being repaired.
#include "cache/cache_codecs.h"
#include "failures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <functional>

namespace {

// Both ids recur in the builders below, so a profile, its slots, its sessions and their ratings
// point at one another as they would in real data.
const QString kMentor = QStringLiteral("a1000000-0000-4000-8000-000000000002");
const QString kMentee = QStringLiteral("a1000000-0000-4000-8000-000000000001");
const QString kSession = QStringLiteral("5e550000-0000-4000-8000-000000000001");

// Some optional fields are filled and others keep their default, so one profile carries both kinds
// through the codec. The quotes in the bio have to be escaped in JSON and unescaped again.
Profile mentorProfile()
{
    Profile p;
    p.id = kMentor;
    p.role = UserRole::mentor;
    p.status = ProfileStatus::active;
    p.name = QStringLiteral("Sipho Nkosi");
    p.email = QStringLiteral("sipho.mentor@example.org");
    p.bio = QStringLiteral("C++, Qt \"and\" embedded; 10+ years");
    p.company = QStringLiteral("Quorvane (Pty) Ltd");
    p.experienceYears = 12;
    // The fraction is finer than a millisecond. profileKeepsItsEmail() compares whole profiles,
    // where a time cut to .123 would no longer equal .123456.
    p.createdAt = Instant::fromUtc(2024, 1, 10, 9, 0, 0, 123456);
    p.popiaConsentAt = Instant::fromUtc(2024, 1, 10, 9, 5);
    return p;
}

// The creation time is fixed, so two calls with the same arguments give equal areas.
Domain domain(const QString &id, const QString &name)
{
    return Domain { id, name, Instant::fromUtc(2023, 12, 1) };
}

// The rating is a parameter so that one page can hold a rated and an unrated mentor. 4.5 has an
// exact binary form, so no rounding can creep in between writing and reading.
MentorSummary summary(std::optional<double> rating = 4.5)
{
    MentorSummary s;
    s.profile = mentorProfile();
    s.domains = { domain("d1", "C++"), domain("d2", "Zoë's área") };
    s.averageRating = rating;
    s.ratingCount = 7;
    s.openSlotsThisWeek = 3;
    return s;
}

// Fills each of the four parts of the detail payload, so that no list in it goes through the codec
// empty.
MentorDetail detail()
{
    MentorDetail d;
    d.summary = summary();
    AvailabilitySlot slot;
    slot.id = QStringLiteral("b1000000-0000-4000-8000-000000001001");
    slot.mentorId = kMentor;
    slot.dayOfWeek = 2;
    slot.startTime = LocalTime(9, 30);
    slot.endTime = LocalTime(10, 30);
    d.slots = { slot };
    AvailabilityOverride override;
    override.id = QStringLiteral("0e000000-0000-4000-8000-000000000001");
    override.mentorId = kMentor;
    override.date = QDate(2024, 3, 5);
    override.startTime = LocalTime(14, 0);
    override.endTime = LocalTime(15, 0);
    override.isCancelled = false;
    d.overrides = { override };
    // The first rating has all four values. The second lacks both the comment and the time, so a
    // list that mixes full and partial entries is covered.
    d.recentFeedback = { FeedbackView { 5, QStringLiteral("Clear, kind (and fast)."),
                             QStringLiteral("Zoë"), Instant::fromUtc(2024, 2, 2) },
        FeedbackView { 3, std::nullopt, QStringLiteral("Lerato"), std::nullopt } };
    return d;
}

// Exactly one of the two ids is set: the override's for an extra slot, the weekly slot's
// otherwise. The end is derived from the start, so a start of 08:00:00.654321 ends at
// 09:00:00.654321.
OpenSlot openSlot(Instant start, bool extra)
{
    OpenSlot s;
    s.mentorId = kMentor;
    s.startsAt = start;
    s.endsAt = start.addHours(1);
    if (extra)
        s.overrideId = QStringLiteral("0e000000-0000-4000-8000-000000000001");
    else
        s.slotId = QStringLiteral("b1000000-0000-4000-8000-000000001001");
    s.isExtra = extra;
    return s;
}

// Fills both optional parts, the own rating and the last message; tests that need them absent
// reset them on a copy. The unread count is a parameter because several tests turn on its exact
// value.
SessionView sessionView(qint64 unread = 2)
{
    SessionView v;
    v.session.id = kSession;
    v.session.mentorId = kMentor;
    v.session.menteeId = kMentee;
    v.session.status = SessionStatus::confirmed;
    v.session.scheduledAt = Instant::fromUtc(2024, 3, 4, 8);
    v.session.requestNote = QStringLiteral("Help with my C++ portfolio, please.");
    // The two people leave different optional fields empty, so a codec that mixed up mentor and
    // mentee, or two neighbouring fields, would change the text.
    v.mentor = PersonSummary { kMentor, QStringLiteral("Sipho Nkosi"), std::nullopt,
        QStringLiteral("Engineer"), std::nullopt, std::nullopt };
    v.mentee = PersonSummary { kMentee, QStringLiteral("Zoë Dlamini-Nkosi"), std::nullopt,
        std::nullopt, std::nullopt, QStringLiteral("Wits") };
    Feedback f;
    f.id = QStringLiteral("fb000000-0000-4000-8000-000000000001");
    f.sessionId = kSession;
    f.reviewerId = kMentee;
    f.rating = 4;
    f.createdAt = Instant::fromUtc(2024, 3, 1, 9);
    v.myFeedback = f;
    v.lastMessage = ChatPreview { QStringLiteral("See you then"), kMentor,
        Instant::fromUtc(2024, 3, 1, 9, 45, 0, 250000) };
    v.unreadMessages = unread;
    return v;
}

// The body holds quotes, a backslash and letters outside ASCII, the characters that JSON escaping
// and UTF-8 conversion could spoil on the way out or back.
Message message(const QString &id, Instant at)
{
    return Message { id, kSession, kMentee, QStringLiteral("Hello, \"mentor\" \\ ünïcode"), at };
}

// Only the mentor has signed, so the log carries one signature time and leaves the mentee's unset.
SessionLog sessionLog()
{
    SessionLog l;
    l.id = QStringLiteral("10900000-0000-4000-8000-000000000001");
    l.sessionId = kSession;
    l.mentorId = kMentor;
    l.menteeId = kMentee;
    l.summary = QStringLiteral("We planned the first two C++ projects.");
    l.mentorSignedAt = Instant::fromUtc(2024, 3, 1, 9, 30);
    // Ids run o2, o1 and the third values 1, 0. A codec that sorted by either would swap the two,
    // which sessionLogNoneIsKeptAndOutcomesKeepTheirOrder() would notice.
    l.outcomes
        = { LoggedOutcome { "o2", "Second", 1, true }, LoggedOutcome { "o1", "First", 0, false } };
    return l;
}

// The title comes from the id, so "b" becomes "Outcome b". The position is given apart from it,
// which lets a test put ids and positions in any order.
CohortOutcome outcome(const QString &id, qint64 position)
{
    CohortOutcome o;
    o.id = id;
    o.cohortId = QStringLiteral("0a200000-0000-4000-8000-000000000001");
    o.title = QStringLiteral("Outcome ") + id;
    o.position = position;
    o.createdAt = Instant::fromUtc(2024, 1, 1);
    return o;
}

// These bytes keep the payload's own key order, so comparing two of them compares order as well as
// content.
QByteArray text(const OrderedJsonObject &payload)
{
    return payload.toJson();
}

// Reads a payload back after it went through a plain JSON object, as the store keeps it.
QJsonValue stored(const OrderedJsonObject &payload)
{
    // QJsonObject sorts its keys, so the written order is lost here, and a decoder that relied on
    // it would fail in the tests that read through this helper.
    return QJsonValue(QJsonDocument::fromJson(payload.toJson()).object());
}

using RoundTrip = std::function<std::pair<QByteArray, QByteArray>()>;

// Encodes, stores, decodes and encodes again, and returns both encoded texts. Comparing texts
// means T needs no equality operator. It also means that a value dropped by the encoder goes
// unnoticed here, since both texts would lack it; the tests on single fields cover that side.
template<typename T, typename Encode, typename Decode>
RoundTrip roundTrip(T value, Encode encode, Decode decode)
{
    // Captured by value because the trip runs in the test function, after the _data function and
    // its local page and views are gone.
    return [=] {
        const OrderedJsonObject first = encode(value);
        return std::make_pair(text(first), text(encode(decode(stored(first)))));
    };
}

// Works on its own copy, so the caller's payload stays whole for the next row. An undefined value
// removes the key, while QJsonValue::Null keeps the key and sets it to null; the decoders are
// tested with both.
QJsonObject withKey(QJsonObject object, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

// Reads a payload of one kind, its result dropped.
using Read = std::function<void(const QJsonValue &)>;

} // namespace

// Table columns need their types known to Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(RoundTrip)
Q_DECLARE_METATYPE(Read)

class CacheCodecsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as tests. One whose name ends in _data is not a test itself:
    // it fills the table for the slot of the same name without the ending, so the two names must
    // change together.
    void everyKindReadsBackAsWritten_data();
    void everyKindReadsBackAsWritten();
    void payloadKeysComeInTheirOrder_data();
    void payloadKeysComeInTheirOrder();
    void profileKeepsItsEmail();
    void sessionViewWithoutUnreadCountReadsZero_data();
    void sessionViewWithoutUnreadCountReadsZero();
    void sessionLogNoneIsKeptAndOutcomesKeepTheirOrder();
    void averageRatingReadsAsRealOrNone();
    void openSlotsKeepTheirInstantsAndIgnoreTheRange();
    void listsKeepTheirOrder();
    void damagedPayloadsFailToRead_data();
    void damagedPayloadsFailToRead();
};

// Open slots have no row here, because their encoder also takes the range and does not fit
// roundTrip(); openSlotsKeepTheirInstantsAndIgnoreTheRange() covers them.
void CacheCodecsTest::everyKindReadsBackAsWritten_data()
{
    QTest::addColumn<RoundTrip>("trip");
    QTest::newRow("profile") << roundTrip(mentorProfile(), encodeProfile, decodeProfile);
    QTest::newRow("domains") << roundTrip(
        QList<Domain> { domain("d1", "C++"), domain("d2", "Ünï") }, encodeDomains, decodeDomains);
    // The numbers agree with each other: of 14 mentors at 12 to a page, page 2 holds the remaining
    // 2.
    Page<MentorSummary> page;
    page.items = { summary(), summary(std::nullopt) };
    page.page = 2;
    page.pageSize = 12;
    page.total = 14;
    QTest::newRow("mentor page") << roundTrip(page, encodeMentorPage, decodeMentorPage);
    QTest::newRow("mentor summary")
        << roundTrip(summary(), encodeMentorSummary, decodeMentorSummary);
    QTest::newRow("mentor detail") << roundTrip(detail(), encodeMentorDetail, decodeMentorDetail);
    QTest::newRow("session view") << roundTrip(sessionView(), encodeSessionView, decodeSessionView);
    // A view with nothing optional left and a count of 0, to show that absent parts survive the
    // trip as absent. It serves alone and then beside a full view in one list.
    SessionView bare = sessionView(0);
    bare.myFeedback.reset();
    bare.lastMessage.reset();
    QTest::newRow("session view without rating and chat")
        << roundTrip(bare, encodeSessionView, decodeSessionView);
    QTest::newRow("session views") << roundTrip(
        QList<SessionView> { sessionView(), bare }, encodeSessionViews, decodeSessionViews);
    // The first time is a single microsecond past the minute, the smallest fraction an Instant is
    // given in these tests.
    QTest::newRow("messages") << roundTrip(
        QList<Message> { message("m1", Instant::fromUtc(2024, 3, 1, 9, 0, 0, 1)),
            message("m2", Instant::fromUtc(2024, 3, 1, 9, 1)) },
        encodeMessages, decodeMessages);
    // The optional is spelled out so that roundTrip() deduces the type the codec takes. The row
    // without a log needs it even more, as a bare std::nullopt would be deduced as its own type.
    QTest::newRow("session log") << roundTrip(
        std::optional<SessionLog>(sessionLog()), encodeSessionLog, decodeSessionLog);
    QTest::newRow("no session log")
        << roundTrip(std::optional<SessionLog>(), encodeSessionLog, decodeSessionLog);
    QTest::newRow("cohort outcomes")
        << roundTrip(QList<CohortOutcome> { outcome("b", 1), outcome("a", 0) },
               encodeCohortOutcomes, decodeCohortOutcomes);
}

// The trip runs here, so an exception from a decoder fails the row it belongs to and not the
// building of the table.
void CacheCodecsTest::everyKindReadsBackAsWritten()
{
    QFETCH(RoundTrip, trip);
    const auto [first, again] = trip();
    QCOMPARE(again, first);
}

// The keys are taken from the payload before it passes through a QJsonObject, which would sort
// them. The expected lists are spelled out, so a renamed, added or moved key fails its row.
void CacheCodecsTest::payloadKeysComeInTheirOrder_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("profile") << encodeProfile(mentorProfile()).keys()
                             << QStringList { "id", "role", "status", "name", "bio", "photo_url",
                                    "institution", "linkedin_url", "company", "job_title",
                                    "experience_years", "province", "right_to_delete", "created_at",
                                    "updated_at", "rejection_reason", "reviewed_by", "reviewed_at",
                                    "max_active_mentees", "popia_consent_at", "email" };
    // A default page is enough: its keys are written even with no items. The open slots, message
    // and empty log rows rest on the same rule.
    Page<MentorSummary> page;
    QTest::newRow("mentor page") << encodeMentorPage(page).keys()
                                 << QStringList { "items", "page", "page_size", "total" };
    QTest::newRow("mentor summary") << encodeMentorSummary(summary()).keys()
                                    << QStringList { "profile", "domains", "average_rating",
                                           "rating_count", "open_slots_this_week" };
    QTest::newRow("mentor detail")
        << encodeMentorDetail(detail()).keys()
        << QStringList { "summary", "slots", "overrides", "recent_feedback" };
    QTest::newRow("open slots") << encodeOpenSlots({}, Instant(), Instant()).keys()
                                << QStringList { "from", "to", "items" };
    QTest::newRow("session view") << encodeSessionView(sessionView()).keys()
                                  << QStringList { "session", "mentor", "mentee", "my_feedback",
                                         "last_message", "unread_messages" };
    QTest::newRow("session log") << encodeSessionLog(std::nullopt).keys() << QStringList { "log" };
    QTest::newRow("messages") << encodeMessages({}).keys() << QStringList { "items" };
}

void CacheCodecsTest::payloadKeysComeInTheirOrder()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, expected);
    QCOMPARE(keys, expected);
}

// Checks the address on its own as well as the whole profile: in the payload, after reading, and
// when there is none.
void CacheCodecsTest::profileKeepsItsEmail()
{
    const OrderedJsonObject payload = encodeProfile(mentorProfile());
    QCOMPARE(payload.value("email").toString(), QStringLiteral("sipho.mentor@example.org"));
    const Profile read = decodeProfile(stored(payload));
    QCOMPARE(read, mentorProfile());
    QCOMPARE(read.email, std::optional<QString>(QStringLiteral("sipho.mentor@example.org")));

    // A missing address is written as null and reads back as none, not as an empty text.
    Profile withoutEmail = mentorProfile();
    withoutEmail.email.reset();
    QVERIFY(encodeProfile(withoutEmail).value("email").isNull());
    QCOMPARE(decodeProfile(stored(encodeProfile(withoutEmail))).email, std::nullopt);
}

void CacheCodecsTest::sessionViewWithoutUnreadCountReadsZero_data()
{
    QTest::addColumn<QJsonValue>("unread");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0);
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0);
    QTest::newRow("whole") << QJsonValue(5) << qint64(5);
    QTest::newRow("real, cut") << QJsonValue(3.9) << qint64(3);
}

// The payload starts with 7 unread, a number that no row expects, so a replacement that did not
// take effect could not pass by accident.
void CacheCodecsTest::sessionViewWithoutUnreadCountReadsZero()
{
    QFETCH(QJsonValue, unread);
    QFETCH(qint64, expected);
    const QJsonObject payload
        = withKey(stored(encodeSessionView(sessionView(7))).toObject(), "unread_messages", unread);
    QCOMPARE(decodeSessionView(payload).unreadMessages, expected);
}

void CacheCodecsTest::sessionLogNoneIsKeptAndOutcomesKeepTheirOrder()
{
    // A null under "log" is a valid answer meaning that there is no log. A payload without the key
    // fails instead, as the "log key missing" row shows.
    QCOMPARE(decodeSessionLog(QJsonObject { { "log", QJsonValue::Null } }), std::nullopt);
    const std::optional<SessionLog> read = decodeSessionLog(stored(encodeSessionLog(sessionLog())));
    // Must come before the dereferences below; on failure it leaves the test.
    QVERIFY(read);
    QCOMPARE(read->outcomes.size(), 2);
    QCOMPARE(read->outcomes[0].id, QStringLiteral("o2"));
    QCOMPARE(read->outcomes[1].id, QStringLiteral("o1"));
    QCOMPARE(read->outcomes[1].isActive, false);
    QCOMPARE(read->mentorSignedAt, Instant::fromUtc(2024, 3, 1, 9, 30));
}

// JSON does not tell 4 from 4.0, so a whole number has to read as a real one. A missing key and a
// null both mean unrated, whereas a rating given as text is refused in the damaged table.
void CacheCodecsTest::averageRatingReadsAsRealOrNone()
{
    QJsonObject payload = stored(encodeMentorSummary(summary())).toObject();
    payload.insert("average_rating", 4);
    QCOMPARE(decodeMentorSummary(payload).averageRating, std::optional<double>(4.0));
    payload.remove("average_rating");
    QCOMPARE(decodeMentorSummary(payload).averageRating, std::nullopt);
    payload.insert("average_rating", QJsonValue::Null);
    QCOMPARE(decodeMentorSummary(payload).averageRating, std::nullopt);
}

void CacheCodecsTest::openSlotsKeepTheirInstantsAndIgnoreTheRange()
{
    // One weekly and one extra slot, so both id fields are covered. The first start has
    // microseconds that must survive.
    const QList<OpenSlot> slots { openSlot(Instant::fromUtc(2024, 3, 4, 8, 0, 0, 654321), false),
        openSlot(Instant::fromUtc(2024, 3, 5, 13), true) };
    const OrderedJsonObject payload
        = encodeOpenSlots(slots, Instant::fromUtc(2024, 3, 1, 10), Instant::fromUtc(2024, 3, 8));
    // Whole seconds are written with three decimals. The start time below needs six, so the number
    // of decimals depends on the value.
    QCOMPARE(payload.value("from").toString(), QStringLiteral("2024-03-01T10:00:00.000Z"));
    QCOMPARE(payload.value("to").toString(), QStringLiteral("2024-03-08T00:00:00.000Z"));
    QCOMPARE(payload.value("items").toArray()[0].toObject().value("starts_at").toString(),
        QStringLiteral("2024-03-04T08:00:00.654321Z"));
    // Only the slots come back from the decoder. The range is in the payload but not in the
    // result.
    QCOMPARE(decodeOpenSlots(stored(payload)), slots);

    // The range plays no part in reading: a damaged one does not matter.
    QJsonObject damaged = stored(payload).toObject();
    damaged.insert("from", 17);
    damaged.remove("to");
    QCOMPARE(decodeOpenSlots(damaged), slots);
}

// The input is out of order on purpose: m2 at 09:01 stands before m1 at 09:00. Sorting by id or by
// time would swap them.
void CacheCodecsTest::listsKeepTheirOrder()
{
    const QList<Message> messages { message("m2", Instant::fromUtc(2024, 3, 1, 9, 1)),
        message("m1", Instant::fromUtc(2024, 3, 1, 9)) };
    QCOMPARE(decodeMessages(stored(encodeMessages(messages))), messages);
    // Position 1 comes before position 0 here, so a decoder that sorted by position would put "a"
    // first.
    const QList<CohortOutcome> outcomes
        = decodeCohortOutcomes(stored(encodeCohortOutcomes({ outcome("b", 1), outcome("a", 0) })));
    QCOMPARE(outcomes[0].id, QStringLiteral("b"));
    QCOMPARE(outcomes[1].id, QStringLiteral("a"));
}

// Apart from the few rows that build a wrong shape from nothing, each row takes a payload that its
// encoder wrote and spoils one value in it, so the failure can come from that value alone.
void CacheCodecsTest::damagedPayloadsFailToRead_data()
{
    QTest::addColumn<Read>("read");
    QTest::addColumn<QJsonValue>("payload");

    const Read messages = [](const QJsonValue &v) { decodeMessages(v); };
    const QJsonObject oneMessage
        = stored(encodeMessages({ message("m1", Instant::fromUtc(2024, 3, 1)) })).toObject();
    const QJsonObject firstMessage = oneMessage.value("items").toArray()[0].toObject();
    // Wraps one spoiled message in an otherwise whole payload, so that the decoder gets as far as
    // the item.
    const auto messagesWith = [&](const QJsonObject &item) {
        return QJsonValue(QJsonObject { { "items", QJsonArray { item } } });
    };
    QTest::newRow("message without sent_at")
        << messages << messagesWith(withKey(firstMessage, "sent_at", QJsonValue::Undefined));
    QTest::newRow("message with an unreadable time")
        << messages << messagesWith(withKey(firstMessage, "sent_at", "yesterday"));
    QTest::newRow("message with a numeric body")
        << messages << messagesWith(withKey(firstMessage, "body", 7));
    QTest::newRow("payload not an object") << messages << QJsonValue(QJsonArray {});
    QTest::newRow("items missing") << messages << QJsonValue(QJsonObject {});
    QTest::newRow("items not a list") << messages << QJsonValue(QJsonObject { { "items", "m1" } });
    QTest::newRow("item not an object")
        << messages << QJsonValue(QJsonObject { { "items", QJsonArray { 1 } } });

    const Read profile = [](const QJsonValue &v) { decodeProfile(v); };
    const QJsonObject profilePayload = stored(encodeProfile(mentorProfile())).toObject();
    // An unknown role is an error and does not fall back to a default one.
    QTest::newRow("profile with an unknown role")
        << profile << QJsonValue(withKey(profilePayload, "role", "WIZARD"));
    QTest::newRow("profile without id")
        << profile << QJsonValue(withKey(profilePayload, "id", QJsonValue::Undefined));
    // The address may be null, but a number is neither text nor null and fails.
    QTest::newRow("profile with a numeric email")
        << profile << QJsonValue(withKey(profilePayload, "email", 3));

    const Read mentor = [](const QJsonValue &v) { decodeMentorSummary(v); };
    const QJsonObject summaryPayload = stored(encodeMentorSummary(summary())).toObject();
    QTest::newRow("summary without domains")
        << mentor << QJsonValue(withKey(summaryPayload, "domains", QJsonValue::Undefined));
    // The text holds a readable number and is still refused: decoders do not convert between JSON
    // types.
    QTest::newRow("summary with a text rating")
        << mentor << QJsonValue(withKey(summaryPayload, "average_rating", "4.5"));
    QTest::newRow("summary without rating count")
        << mentor << QJsonValue(withKey(summaryPayload, "rating_count", QJsonValue::Undefined));

    // A default page encodes with all its keys, so removing "total" is the one fault.
    const Read page = [](const QJsonValue &v) { decodeMentorPage(v); };
    QTest::newRow("page without total")
        << page
        << QJsonValue(
               withKey(stored(encodeMentorPage({})).toObject(), "total", QJsonValue::Undefined));

    const Read detailRead = [](const QJsonValue &v) { decodeMentorDetail(v); };
    const QJsonObject detailPayload = stored(encodeMentorDetail(detail())).toObject();
    // toArray() gives a copy, so the changed entry has to be put back with withKey() below. The
    // reviewer's name is required, unlike the comment and the time of a rating.
    QJsonArray feedback = detailPayload.value("recent_feedback").toArray();
    feedback[0] = withKey(feedback[0].toObject(), "reviewer_name", QJsonValue::Null);
    QTest::newRow("rating without reviewer name")
        << detailRead << QJsonValue(withKey(detailPayload, "recent_feedback", feedback));
    QTest::newRow("detail without overrides")
        << detailRead << QJsonValue(withKey(detailPayload, "overrides", QJsonValue::Undefined));

    const Read slots = [](const QJsonValue &v) { decodeOpenSlots(v); };
    // The default range is harmless, since decodeOpenSlots() does not read it.
    const QJsonObject slotPayload = stored(
        encodeOpenSlots({ openSlot(Instant::fromUtc(2024, 3, 4), false) }, Instant(), Instant()))
                                        .toObject();
    const QJsonObject firstSlot = slotPayload.value("items").toArray()[0].toObject();
    QTest::newRow("slot without is_extra")
        << slots
        << QJsonValue(QJsonObject {
               { "items", QJsonArray { withKey(firstSlot, "is_extra", QJsonValue::Undefined) } } });
    // A required time fails when it is null, just as "is_extra" above fails when its key is gone.
    QTest::newRow("slot without end")
        << slots
        << QJsonValue(QJsonObject {
               { "items", QJsonArray { withKey(firstSlot, "ends_at", QJsonValue::Null) } } });

    const Read view = [](const QJsonValue &v) { decodeSessionView(v); };
    const QJsonObject viewPayload = stored(encodeSessionView(sessionView())).toObject();
    QTest::newRow("view without mentee")
        << view << QJsonValue(withKey(viewPayload, "mentee", QJsonValue::Undefined));
    // An absent count, a null and a real number are accepted, but a text is not, even when it
    // spells a number.
    QTest::newRow("view with a text unread count")
        << view << QJsonValue(withKey(viewPayload, "unread_messages", "2"));
    // The inner withKey() spoils the nested session and the outer one puts it back into the view,
    // so the fault lies one level down.
    QTest::newRow("view with a bad session status")
        << view
        << QJsonValue(withKey(viewPayload, "session",
               withKey(viewPayload.value("session").toObject(), "status", "lost")));

    const Read log = [](const QJsonValue &v) { decodeSessionLog(v); };
    QTest::newRow("log key missing") << log << QJsonValue(QJsonObject {});
    QTest::newRow("log not an object") << log << QJsonValue(QJsonObject { { "log", "none" } });

    // The item is built from the outcome's own toRow() and not through the list encoder, then
    // loses its title.
    const Read outcomes = [](const QJsonValue &v) { decodeCohortOutcomes(v); };
    QTest::newRow("outcome without title")
        << outcomes
        << QJsonValue(QJsonObject { { "items",
               QJsonArray { withKey(stored(outcome("a", 0).toRow()).toObject(), "title",
                   QJsonValue::Undefined) } } });
}

// The type is part of the check: a decoder that returns normally, or that throws something other
// than a FormatError, fails the row.
void CacheCodecsTest::damagedPayloadsFailToRead()
{
    QFETCH(Read, read);
    QFETCH(QJsonValue, payload);
    QVERIFY_THROWS_EXCEPTION(FormatError, read(payload));
}

// Starts a QCoreApplication, so the tests run without a display. The .moc include below is needed
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(CacheCodecsTest)
#include "tst_cache_codecs.moc"

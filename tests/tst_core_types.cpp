/*
 * Checks the basic types that the rest of the program builds on: page counting, message order, the
 * failure classes, waiting for several tasks, subscriptions, JSON reading and writing, and the
 * clock. Table-driven tests pair a _data slot, which lists the rows, with a slot that fetches and
 * checks one row at a time. The asynchronous tests use small coroutines that note in a shared list
 * when they finish, so the order of completion can be compared with the order of the results. Many
 * rows sit at the edges, such as the ends of the 64-bit range, null values and empty input.
 */
#include "clock.h"
#include "failures.h"
#include "json_read.h"
#include "models_core.h"
#include "ordered_json.h"
#include "page.h"
#include "subscription.h"
#include "support/run_task.h"
#include "wait_all.h"

#include <QCoro/QCoroTimer>
#include <QJsonDocument>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <limits>

using namespace std::chrono_literals;

namespace {

// Notes its value at the moment it finishes, which lets a test see the real order of completion.
// The list is used after the wait, so it must outlive the task.
QCoro::Task<int> valueAfter(int value, std::chrono::milliseconds delay, QList<int> *finished)
{
    co_await QCoro::sleepFor(delay);
    finished->append(value);
    co_return value;
}

// Leaves its mark before throwing, so a failed task also counts as finished. The message is taken
// by value because the coroutine reads it after a suspension, when a reference to the caller's
// temporary could be dangling.
QCoro::Task<int> failAfter(
    QString message, std::chrono::milliseconds delay, QList<int> *finished, int mark)
{
    co_await QCoro::sleepFor(delay);
    finished->append(mark);
    throw RuleViolation(Refusal::invalidStatus, message);
}

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Text that does not parse gives an empty object and no error, so a typing mistake here shows up
// as missing keys.
QJsonObject parseObject(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

class CoreTypesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hasNextCountsPages_data();
    void hasNextCountsPages();
    void messagesGoInByTheirSendingTime_data();
    void messagesGoInByTheirSendingTime();
    void failuresFormOneHierarchy();
    void friendlyErrorShowsOnlyFailureMessages_data();
    void friendlyErrorShowsOnlyFailureMessages();
    void waitAllReturnsResultsInArgumentOrder();
    void waitAllRethrowsFirstFailureOnlyAfterAllFinished();
    void waitAllVectorWaitsForEveryTask();
    void subscriptionStartsOnListenAndStopsOnCancel();
    void subscriptionDeliversNothingAfterCancel();
    void destroyingSubscriptionStopsWork();
    void orderedObjectKeepsInsertionOrder();
    void strictReadersRefuseWrongKinds_data();
    void strictReadersRefuseWrongKinds();
    void numbersAreCutTowardZero();
    void fixedClockMovesOnlyWhenTold();
};

void CoreTypesTest::hasNextCountsPages_data()
{
    // QTest wants each streamed value to have exactly the column's type, hence the LL suffix on
    // the literals below; a plain int would not match qint64.
    QTest::addColumn<qint64>("page");
    QTest::addColumn<qint64>("pageSize");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("pageCount");
    QTest::addColumn<bool>("hasNext");
    QTest::newRow("empty result") << 1LL << 12LL << 0LL << 1LL << false;
    // The count is the total divided by the page size, rounded up, and at least 1: 13 items at 12
    // make one full page and one with a single item, so 2. There is a next page while the page
    // number is below that count.
    QTest::newRow("page 1 of 13 at 12") << 1LL << 12LL << 13LL << 2LL << true;
    QTest::newRow("page 2 of 13 at 12") << 2LL << 12LL << 13LL << 2LL << false;
    QTest::newRow("page 2 of 24 at 12") << 2LL << 12LL << 24LL << 2LL << false;
    QTest::newRow("page 1 of exactly 12") << 1LL << 12LL << 12LL << 1LL << false;
    // A page size of zero or less cannot be divided by in any useful way, so the result is one
    // page whatever the total. The same floor of 1 applies to an empty or negative total.
    QTest::newRow("zero page size counts one page") << 1LL << 0LL << 40LL << 1LL << false;
    QTest::newRow("negative page size counts one page") << 1LL << -3LL << 40LL << 1LL << false;
    QTest::newRow("lowest page size counts one page") << 1LL << kMin << 40LL << 1LL << false;
    QTest::newRow("negative total counts one page") << 1LL << 12LL << -5LL << 1LL << false;
    QTest::newRow("lowest total counts one page") << 1LL << 12LL << kMin << 1LL << false;
    // Totals near the top of the range, which only a broken or hostile server sends.
    QTest::newRow("page size 1, largest total") << kMax - 1 << 1LL << kMax << kMax << true;
    // Here the page number is itself the largest value, so working out page + 1 or page times size
    // plus one more would overflow.
    QTest::newRow("page size 1, last page of the largest total")
        << kMax << 1LL << kMax << kMax << false;
    // Rounding up by adding 11 before dividing would go past the range, as just 5 is left above
    // this total. The expected count has to come from a division and a check of the remainder.
    QTest::newRow("total 5 under the largest, at 12")
        << 1LL << 12LL << kMax - 5 << kMax / 12 + 1 << true;
    QTest::newRow("page before the last of the largest total, at 12")
        << kMax / 12 << 12LL << kMax << kMax / 12 + 1 << true;
    // The largest value leaves 7 when divided by 12, so one part-filled page follows the kMax / 12
    // full ones.
    QTest::newRow("last page of the largest total, at 12")
        << kMax / 12 + 1 << 12LL << kMax << kMax / 12 + 1 << false;
    QTest::newRow("largest page size, largest total") << 1LL << kMax << kMax << 1LL << false;
    QTest::newRow("largest page size, one item") << 1LL << kMax << 1LL << 1LL << false;
    QTest::newRow("page size one over the total") << 1LL << kMax << kMax - 1 << 1LL << false;
    // One item does not fit on the first page, so a second page exists. Adding the page size to
    // the total would overflow in this row as well.
    QTest::newRow("page size one under the total") << 1LL << kMax - 1 << kMax << 2LL << true;
}

void CoreTypesTest::hasNextCountsPages()
{
    QFETCH(qint64, page);
    QFETCH(qint64, pageSize);
    QFETCH(qint64, total);
    QFETCH(qint64, pageCount);
    QFETCH(bool, hasNext);
    Page<int> p;
    p.page = page;
    p.pageSize = pageSize;
    p.total = total;
    QCOMPARE(p.pageCount(), pageCount);
    QCOMPARE(p.hasNext(), hasNext);
}

namespace {

// Messages by id, each sent at the minute after 10:00 its digit gives ("a3" at 10:03).
QList<Message> chatOf(const QStringList &ids)
{
    QList<Message> messages;
    for (const QString &id : ids)
        messages.append(Message { id, QStringLiteral("s1"), QStringLiteral("u1"),
            QStringLiteral("Body of ") + id,
            Instant::fromUtc(2024, 3, 1, 10, id.right(1).toInt()) });
    return messages;
}

QStringList idsOf(const QList<Message> &messages)
{
    QStringList ids;
    for (const Message &message : messages)
        ids.append(message.id);
    return ids;
}

} // namespace

// The index column is the position that the insertion reports. In the row with b2 and c2 already
// held, x2 shares their minute and goes behind both but before d4, which gives index 3.
void CoreTypesTest::messagesGoInByTheirSendingTime_data()
{
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QString>("arriving");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<qsizetype>("index");
    QTest::newRow("into an empty chat") << QStringList {} << "a1" << QStringList { "a1" } << 0LL;
    QTest::newRow("the newest") << QStringList { "a1", "b2" } << "c3"
                                << QStringList { "a1", "b2", "c3" } << 2LL;
    QTest::newRow("older than all")
        << QStringList { "b2", "c3" } << "a1" << QStringList { "a1", "b2", "c3" } << 0LL;
    QTest::newRow("out of order, in the middle") << QStringList { "a1", "c3", "d4" } << "b2"
                                                 << QStringList { "a1", "b2", "c3", "d4" } << 1LL;
    QTest::newRow("after those of its time") << QStringList { "a1", "b2", "c2", "d4" } << "x2"
                                             << QStringList { "a1", "b2", "c2", "x2", "d4" } << 3LL;
    QTest::newRow("of the newest one's time")
        << QStringList { "a1", "b2" } << "x2" << QStringList { "a1", "b2", "x2" } << 2LL;
    // The insertion does not look for an equal id. The second b2 is kept and lands right behind
    // the first, at index 2, so dropping duplicates is left to the caller.
    QTest::newRow("a duplicate stays after its twin")
        << QStringList { "a1", "b2", "c3" } << "b2" << QStringList { "a1", "b2", "b2", "c3" }
        << 2LL;
}

// A message goes where sorting the chat with it appended would put it, whatever the chat holds.
void CoreTypesTest::messagesGoInByTheirSendingTime()
{
    QFETCH(QStringList, held);
    QFETCH(QString, arriving);
    QFETCH(QStringList, expected);
    QFETCH(qsizetype, index);
    QList<Message> chat = chatOf(held);
    const Message message = chatOf({ arriving }).constFirst();
    QCOMPARE(insertBySentTime(chat, message), index);
    QCOMPARE(idsOf(chat), expected);

    // Builds the same chat the slow way, by appending and sorting, and compares whole messages and
    // not just ids. The two functions must agree, or a chat would change its order depending on
    // how it was filled.
    QList<Message> sorted = chatOf(held) << message;
    sortBySentTime(sorted);
    QCOMPARE(sorted, chat);
    // Out of order, messages of one time keep the order they came in.
    QList<Message> reversed = chatOf({ "c2", "d4", "b2", "a1" });
    sortBySentTime(reversed);
    QCOMPARE(idsOf(reversed), QStringList({ "a1", "c2", "b2", "d4" }));
}

void CoreTypesTest::failuresFormOneHierarchy()
{
    // A handler for RepositoryException catches the connection failures, never the others.
    auto caughtAsRepository = [](auto failure) {
        try {
            throw failure;
        } catch (const RepositoryException &) {
            return true;
        } catch (const Failure &) {
            return false;
        }
    };
    QVERIFY(caughtAsRepository(ConnectionFailure()));
    QVERIFY(caughtAsRepository(NeedsConnection(NeedsConnection::actionMessage())));
    QVERIFY(!caughtAsRepository(AuthFailure(QStringLiteral("x"))));
    QVERIFY(!caughtAsRepository(RuleViolation(Refusal::invalidStatus, QStringLiteral("x"))));
    QCOMPARE(ConnectionFailure().message(),
        QStringLiteral("We could not reach Tandrel. Check your connection and try again."));
    // what() hands out bytes, so a text with letters outside ASCII checks that they are UTF-8 and
    // come back unharmed.
    QCOMPARE(
        QString::fromUtf8(RuleViolation(Refusal::invalidStatus, QStringLiteral("Füße")).what()),
        QStringLiteral("Füße"));
}

// The kind number selects a case in the test's switch, because an exception cannot be put in a
// column directly.
void CoreTypesTest::friendlyErrorShowsOnlyFailureMessages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rule violation")
        << 0 << "That time slot was just booked. Please choose another.";
    QTest::newRow("needs connection")
        << 1 << "This needs a connection. Connect to the internet and try again.";
    QTest::newRow("format error") << 2 << "Something unexpected happened. Please try again.";
    QTest::newRow("programming error") << 3 << "Something unexpected happened. Please try again.";
    QTest::newRow("no error at all") << 4 << "Something unexpected happened. Please try again.";
}

void CoreTypesTest::friendlyErrorShowsOnlyFailureMessages()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    std::exception_ptr error;
    switch (kind) {
    case 0:
        error = std::make_exception_ptr(RuleViolation(Refusal::slotTaken,
            QStringLiteral("That time slot was just booked. Please choose another.")));
        break;
    case 1:
        error = std::make_exception_ptr(NeedsConnection(NeedsConnection::actionMessage()));
        break;
    case 2:
        // This message names a JSON key and is meant for developers, so the expected text is the
        // general one, as for a standard exception.
        error = std::make_exception_ptr(FormatError(QStringLiteral("Key \"id\": expected a text")));
        break;
    case 3:
        error = std::make_exception_ptr(std::out_of_range("index"));
        break;
    // Leaves the pointer null. friendlyError must cope with that and give the general text, since
    // rethrowing a null exception_ptr is undefined.
    default:
        break;
    }
    QCOMPARE(friendlyError(error), expected);
}

void CoreTypesTest::waitAllReturnsResultsInArgumentOrder()
{
    QList<int> finished;
    // The first argument takes longer, 30 ms against 5 ms. If results were stored as they came in,
    // a and b would be swapped.
    auto [a, b] = runTask(waitAll(valueAfter(1, 30ms, &finished), valueAfter(2, 5ms, &finished)));
    QCOMPARE(a, 1);
    QCOMPARE(b, 2);
    // Both ran at once: the shorter one finished first.
    QCOMPARE(finished, (QList<int> { 2, 1 }));
}

// "First" means first among the arguments, not first in time. The failure called second happens
// after 1 ms and the one called first after 5 ms, yet the latter is the one rethrown. All three
// marks are present by then, so the 40 ms task was waited for as well; returning sooner would
// leave it writing to a list that is gone.
void CoreTypesTest::waitAllRethrowsFirstFailureOnlyAfterAllFinished()
{
    QList<int> finished;
    try {
        runTask(waitAll(failAfter(QStringLiteral("first"), 5ms, &finished, 10),
            valueAfter(2, 40ms, &finished),
            failAfter(QStringLiteral("second"), 1ms, &finished, 30)));
        QFAIL("waitAll should have failed");
    } catch (const RuleViolation &failure) {
        QCOMPARE(failure.message(), QStringLiteral("first"));
    }
    QCOMPARE(finished.size(), 3);
}

void CoreTypesTest::waitAllVectorWaitsForEveryTask()
{
    QList<int> finished;
    std::vector<QCoro::Task<>> tasks;
    // The closure is kept in a variable because a coroutine lambda reads its captures from the
    // closure object, not from its own frame. Called on a temporary, it would use a destroyed
    // object after the first wait.
    auto voidAfter = [&finished](int mark, std::chrono::milliseconds delay) -> QCoro::Task<> {
        co_await QCoro::sleepFor(delay);
        finished.append(mark);
        if (mark == 2) throw AuthFailure(QStringLiteral("You need to sign in."));
    };
    tasks.push_back(voidAfter(1, 20ms));
    tasks.push_back(voidAfter(2, 1ms));
    tasks.push_back(voidAfter(3, 10ms));
    // The task with mark 2 fails after 1 ms, but the list below shows 3 and 1 finishing
    // afterwards, at 10 and 20 ms. The error is held back until the last task is done.
    const auto error = taskError(waitAll(std::move(tasks)));
    QCOMPARE(friendlyError(error), QStringLiteral("You need to sign in."));
    QCOMPARE(finished, (QList<int> { 2, 3, 1 }));
}

void CoreTypesTest::subscriptionStartsOnListenAndStopsOnCancel()
{
    int starts = 0, stops = 0;
    CountSubscription stream;
    // The hook delivers a value while listen() is still running. The subscription must therefore
    // count as listened to before it calls the hook, or this 3 would be dropped.
    stream.setStartHook([&] {
        ++starts;
        stream.deliver(3);
    });
    stream.setStopHook([&] { ++stops; });
    QList<int> seen;
    connect(&stream, &CountSubscription::valueChanged, this, [&](int v) { seen.append(v); });
    QCOMPARE(starts, 0); // nothing happens before a listener
    stream.listen();
    stream.listen(); // a second listen does not start the work again
    QCOMPARE(starts, 1);
    QCOMPARE(seen, QList<int> { 3 });
    stream.cancel();
    // Cancelling twice is allowed; the stop hook runs for the first call alone.
    stream.cancel();
    QCOMPARE(stops, 1);
}

// Of the three values only the 2 arrives: the 1 comes before listening and the 3 after cancelling.
// The late error is dropped in the same way, so a receiver need not guard against news that
// arrives after it has cancelled.
void CoreTypesTest::subscriptionDeliversNothingAfterCancel()
{
    CountSubscription stream;
    int values = 0, errors = 0;
    connect(&stream, &CountSubscription::valueChanged, this, [&] { ++values; });
    connect(&stream, &Subscription::errorOccurred, this, [&] { ++errors; });
    stream.deliver(1); // not listened to yet
    stream.listen();
    stream.deliver(2);
    stream.cancel();
    stream.deliver(3);
    stream.deliverError(std::make_exception_ptr(ConnectionFailure()));
    QCOMPARE(values, 1);
    QCOMPARE(errors, 0);
}

// Destruction acts like a cancel when the work was started. The second block was never listened
// to, so there is nothing to stop and the count stays at 1. The counter lives outside both blocks
// because the hook still writes to it from the destructor.
void CoreTypesTest::destroyingSubscriptionStopsWork()
{
    int stops = 0;
    {
        CountSubscription stream;
        stream.setStopHook([&] { ++stops; });
        stream.listen();
    }
    QCOMPARE(stops, 1);
    {
        CountSubscription neverListened;
        neverListened.setStopHook([&] { ++stops; });
    }
    QCOMPARE(stops, 1);
}

void CoreTypesTest::orderedObjectKeepsInsertionOrder()
{
    // The keys go in as z, then a. A QJsonObject would sort them, so this order in the output
    // shows that the insertion order was kept, in nested objects and lists too.
    OrderedJsonObject inner;
    inner.insert(QStringLiteral("z"), 1).insert(QStringLiteral("a"), QJsonValue(QJsonValue::Null));
    OrderedJsonObject outer;
    outer.insert(QStringLiteral("title"), QStringLiteral("Quote \" and \\ and é"))
        .insert(QStringLiteral("inner"), inner)
        .insert(QStringLiteral("list"), OrderedJsonList { inner, inner })
        .insert(QStringLiteral("b"), true);
    QCOMPARE(outer.keys(), (QStringList { "title", "inner", "list", "b" }));
    QCOMPARE(outer.toJson(),
        QByteArray("{\"title\":\"Quote \\\" and \\\\ and é\",\"inner\":{\"z\":1,\"a\":null},"
                   "\"list\":[{\"z\":1,\"a\":null},{\"z\":1,\"a\":null}],\"b\":true}"));
    // The plain form reads back to the same values.
    QCOMPARE(QJsonDocument::fromJson(outer.toJson()).object(), outer.toObject());
}

// The reader number selects the function in the test's switch, and each row gives it a value under
// the key k that it must refuse.
void CoreTypesTest::strictReadersRefuseWrongKinds_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("reader");
    QTest::newRow("required text missing") << QByteArray("{}") << 0;
    QTest::newRow("required text null") << QByteArray(R"({"k":null})") << 0;
    QTest::newRow("required text as number") << QByteArray(R"({"k":5})") << 0;
    QTest::newRow("optional text as boolean") << QByteArray(R"({"k":true})") << 1;
    // The integer reader refuses a fraction, while json::number cuts it off; the two are not
    // interchangeable.
    QTest::newRow("integer with a fraction") << QByteArray(R"({"k":7.5})") << 2;
    QTest::newRow("integer as text") << QByteArray(R"({"k":"7"})") << 2;
    QTest::newRow("boolean as text") << QByteArray(R"({"k":"true"})") << 3;
    QTest::newRow("instant not ISO") << QByteArray(R"({"k":"yesterday"})") << 4;
    QTest::newRow("instant as number") << QByteArray(R"({"k":1700000000})") << 4;
    QTest::newRow("object as list") << QByteArray(R"({"k":[]})") << 5;
    // The first element is fine and the second is not, so the reader has to check the whole list
    // and not just its start.
    QTest::newRow("list element not an object") << QByteArray(R"({"k":[{},1]})") << 6;
    QTest::newRow("list element not a text") << QByteArray(R"({"k":["a",null]})") << 7;
    QTest::newRow("number as text") << QByteArray(R"({"k":"4"})") << 8;
}

void CoreTypesTest::strictReadersRefuseWrongKinds()
{
    QFETCH(QByteArray, row);
    QFETCH(int, reader);
    const QJsonObject object = QJsonDocument::fromJson(row).object();
    const QString k = QStringLiteral("k");
    try {
        switch (reader) {
        case 0:
            json::text(object, k);
            break;
        case 1:
            json::optText(object, k);
            break;
        case 2:
            json::optInteger(object, k);
            break;
        case 3:
            json::optBoolean(object, k, false);
            break;
        case 4:
            json::optInstant(object, k);
            break;
        case 5:
            json::object(object, k);
            break;
        case 6:
            json::objects(object, k);
            break;
        case 7:
            json::texts(object, k);
            break;
        case 8:
            json::number(object, k);
            break;
        }
        // Reached when the reader returned normally. An exception of another type is not caught
        // here and fails the test as well.
        QFAIL("the reader accepted a value of the wrong kind");
    } catch (const FormatError &) {
    }
}

// Cutting toward zero makes -2.9 into -2, where rounding down would give -3. A null reads as 0 and
// a missing key as the fallback given, here 7. 1e300 does not fit an integer, so it is refused and
// not clamped, and requiredNumber refuses the null that number accepts.
void CoreTypesTest::numbersAreCutTowardZero()
{
    const QJsonObject row = parseObject(R"({"a":4.8,"b":-2.9,"c":null,"d":1e300})");
    QCOMPARE(json::number(row, QStringLiteral("a")), 4);
    QCOMPARE(json::number(row, QStringLiteral("b")), -2);
    QCOMPARE(json::number(row, QStringLiteral("c")), 0);
    QCOMPARE(json::number(row, QStringLiteral("missing"), 7), 7);
    QVERIFY_THROWS_EXCEPTION(FormatError, json::number(row, QStringLiteral("d")));
    QVERIFY_THROWS_EXCEPTION(FormatError, json::requiredNumber(row, QStringLiteral("c")));
}

void CoreTypesTest::fixedClockMovesOnlyWhenTold()
{
    FixedClock clock(Instant::fromUtc(2026, 1, 6, 7));
    QCOMPARE(clock.now().toIso(), QStringLiteral("2026-01-06T07:00:00.000Z"));
    // A single microsecond must survive. The text then has six digits after the seconds, while a
    // whole number of milliseconds is written with three.
    clock.advanceMicros(1);
    QCOMPARE(clock.now().toIso(), QStringLiteral("2026-01-06T07:00:00.000001Z"));
    // The system clock has no fixed value to compare with, so a date well in the past serves as a
    // lower bound.
    QVERIFY(Clock::system().now() > Instant::fromUtc(2020, 1, 1));
}

// Timers and tasks need an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(CoreTypesTest)
#include "tst_core_types.moc"

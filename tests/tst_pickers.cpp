// The rules under the message list, the slot picker and the domain picker: day markers by
// SAST day (not UTC day), own bubbles and sender names, bubble widths, open times grouped by
// SAST day with their headers, selection by start, the wide switch, and a domain picker
// that follows the set its parent gives.
#include "features/domain_model.h"
#include "features/domain_picker.h"
#include "features/message_list.h"
#include "features/message_model.h"
#include "features/open_slot_model.h"
#include "features/slot_day_model.h"
#include "features/slot_picker.h"
#include "support/model_roles.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// Test times are written in UTC while expected texts are in SAST, two hours ahead. utc(2025, 3, 6,
// 22) is therefore midnight at the start of 7 March in SAST. Left-out hours and minutes mean 00:00
// UTC.
Instant utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return Instant::fromUtc(y, mo, d, h, mi);
}

// Friday 7 March 2025, 12:00 SAST.
const FixedClock kNow(utc(2025, 3, 7, 10));

// The body is made from the id ("Body a") and the second field is the same throughout, so two
// messages differ only by what a test passes in.
Message message(const QString &id, const QString &sender, const Instant &sentAt)
{
    return Message { id, QStringLiteral("s1"), sender, QStringLiteral("Body ") + id, sentAt };
}

// The items as a caller reads them, newest first: "B<index>" for a bubble and
// "D<index>: <text>" for a day marker.
QStringList describe(const QList<MessageListItem> &items)
{
    // The index counts in the list handed to messageListItems(), oldest first, while the items run
    // newest first. Two messages of one day thus read B1, B0, D0: the marker comes after the day's
    // bubbles and carries the index of its oldest message.
    QStringList out;
    for (const MessageListItem &item : items) {
        out.append(item.kind == MessageListItem::Kind::bubble
                ? QStringLiteral("B%1").arg(item.messageIndex)
                : QStringLiteral("D%1: %2").arg(item.messageIndex).arg(item.text));
    }
    return out;
}

// The rows of a transcript model in the same form, by message id: "B<id>", "D<id>: <text>".
QStringList describe(const MessageModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        // Takes everything after the first colon: "message:b" gives "b", and an id with a colon of
        // its own stays whole.
        const QString id = at.data(MessageModel::KeyRole).toString().section(u':', 1);
        out.append(at.data(MessageModel::KindRole).toString() == u"bubble"
                ? QStringLiteral("B") + id
                : QStringLiteral("D%1: %2").arg(id, at.data(MessageModel::DayTextRole).toString()));
    }
    return out;
}

// What a view of the model is told, one entry per signal: "insert 0-1", "remove 2-2",
// "change 1" and "reset".
QStringList recordChanges(MessageModel &model, const std::function<void()> &change)
{
    QStringList seen;
    // Context object for the connections below, whose lambdas refer to the local list. Being
    // declared after the list, it is destroyed first, so no connection outlives what it writes to.
    QObject guard;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &guard,
        [&](const QModelIndex &, int first, int last) {
            seen.append(QStringLiteral("insert %1-%2").arg(first).arg(last));
        });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &guard,
        [&](const QModelIndex &, int first, int last) {
            seen.append(QStringLiteral("remove %1-%2").arg(first).arg(last));
        });
    // A range is spelled out row by row, so rows 0 to 2 give three entries. A model may report
    // neighbouring rows together or one at a time without changing the result.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &guard,
        [&](const QModelIndex &first, const QModelIndex &last) {
            for (int row = first.row(); row <= last.row(); ++row)
                seen.append(QStringLiteral("change %1").arg(row));
        });
    QObject::connect(&model, &QAbstractItemModel::modelReset, &guard,
        [&] { seen.append(QStringLiteral("reset")); });
    // No data row expects a move or a layout change. They are recorded all the same, so that a
    // model using one fails the comparison instead of passing unnoticed.
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, &guard,
        [&] { seen.append(QStringLiteral("move")); });
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, &guard,
        [&] { seen.append(QStringLiteral("layout")); });
    // The connections are direct within one thread, so the list is complete when this returns; a
    // signal sent later would be missed.
    change();
    return seen;
}

// Fills either overrideId or slotId, never both, in step with isExtra. The end is worked out from
// the length: a start at 21:30 UTC with 45 minutes ends at 22:15 UTC.
OpenSlot slot(const Instant &start, int minutes = 60, bool extra = false)
{
    OpenSlot openSlot;
    openSlot.mentorId = QStringLiteral("m1");
    openSlot.startsAt = start;
    openSlot.endsAt = start.addMinutes(minutes);
    if (extra)
        openSlot.overrideId = QStringLiteral("x1");
    else
        openSlot.slotId = QStringLiteral("w1");
    openSlot.isExtra = extra;
    return openSlot;
}

// One role of every row, in order.
QVariantList column(const QAbstractListModel &model, int role)
{
    QVariantList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row), role));
    return values;
}

// Hands out the pointer the day model itself holds, not a copy. Tests compare these pointers to
// see whether a day kept its chips across an update.
OpenSlotModel *chipsOfRow(const SlotDayModel &days, int row)
{
    return days.data(days.index(row), SlotDayModel::ChipsRole).value<OpenSlotModel *>();
}

} // namespace

// Covers three areas in turn: transcript, open times and domains. The rules are checked on plain
// functions given a fixed clock, then again through the models, by reading roles and counting
// signals. A slot ending in _data fills the table for the test of the same name, which runs once
// per row. Each test builds its own models and shares only constants with the others, so the order
// of the tests does not matter.
class PickersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void messagesGetADayMarkerAboveEachSastDay_data();
    void messagesGetADayMarkerAboveEachSastDay();
    void dayMarkerNamesTheNearDaysAndSpellsOutOthers_data();
    void dayMarkerNamesTheNearDaysAndSpellsOutOthers();
    void bubblesOfTheOwnUserAreOwn();
    void namesComeFromTheLookupOnlyWhenShown();
    void modelCallsTheLookupOnlyWhenNamesAreShown();
    void transcriptChangesRowByRow_data();
    void transcriptChangesRowByRow();
    void bubbleWidthIsCappedByTheWindow_data();
    void bubbleWidthIsCappedByTheWindow();

    void openTimesAreGroupedBySastDay();
    void dayHeaderNamesTheNearDays_data();
    void dayHeaderNamesTheNearDays();
    void chipShowsTheSastTimesAndExtraTime();
    void selectionMatchesByStartOnly();
    void pickerIsWideFrom440_data();
    void pickerIsWideFrom440();
    void pickerDaysHandBackTheStartsAndChangeRowByRow();
    void noOpenTimesGiveNoDays();

    void toggleHandsOnACopyAndChipsFollowTheParent();
    void toggleOffRemovesTheId();
    void validationRunsOnTheParentsSet();
    void firstGivenSetIsTheInitialValue();
};

void PickersTest::messagesGetADayMarkerAboveEachSastDay_data()
{
    QTest::addColumn<QList<Instant>>("sent");
    QTest::addColumn<QStringList>("items");
    // 08:00 UTC is 10:00 SAST on the day of kNow. Even a single message gets its marker.
    QTest::newRow("one message") << QList<Instant> { utc(2025, 3, 7, 8) }
                                 << QStringList { "B0", "D0: Today, Fri 7 Mar" };
    // 23:50 and 00:10 SAST, on one UTC day.
    QTest::newRow("across the SAST midnight")
        << QList<Instant> { utc(2025, 3, 6, 21, 50), utc(2025, 3, 6, 22, 10) }
        << QStringList { "B1", "D1: Today, Fri 7 Mar", "B0", "D0: Yesterday, Thu 6 Mar" };
    // 00:30 and 01:50 SAST, one SAST day across two UTC days' wall clocks.
    QTest::newRow("one SAST day over the UTC evening") << QList<Instant> { utc(2025, 3, 5, 22, 30),
        utc(2025, 3, 5, 23, 50) } << QStringList { "B1", "B0", "D0: Yesterday, Thu 6 Mar" };
    // Messages 0 and 1 are from Monday, 2 and 3 from Friday. Read from the newest, B3 and B2 come
    // first, D2 closes Friday, and only then do Monday's bubbles start.
    QTest::newRow("days closed in order") << QList<Instant> {
        utc(2025, 3, 3, 9), utc(2025, 3, 3, 10), utc(2025, 3, 7, 8), utc(2025, 3, 7, 9)
    } << QStringList { "B3", "B2", "D2: Today, Fri 7 Mar", "B1", "B0", "D0: Monday 3 March" };
    // An empty list gives no items at all, so there is no marker without a bubble.
    QTest::newRow("no messages") << QList<Instant> {} << QStringList {};
}

void PickersTest::messagesGetADayMarkerAboveEachSastDay()
{
    QFETCH(QList<Instant>, sent);
    // The ids count up from 0, because size() is read before the message is added; id and index
    // are therefore the same number.
    QList<Message> messages;
    for (const Instant &at : sent)
        messages.append(message(QString::number(messages.size()), QStringLiteral("u1"), at));
    // Names are off and the lookup is empty, which is a valid pair: without names there is nothing
    // to look up.
    QTEST(describe(messageListItems(messages, QStringLiteral("u1"), false, {}, kNow)), "items");
}

void PickersTest::dayMarkerNamesTheNearDaysAndSpellsOutOthers_data()
{
    QTest::addColumn<Instant>("sentAt");
    QTest::addColumn<QString>("text");
    QTest::newRow("today") << utc(2025, 3, 7, 6) << "Today, Fri 7 Mar";
    // 22:30 UTC on the 6th is 00:30 SAST on the 7th, so the comparison with "today" has to be made
    // on SAST dates.
    QTest::newRow("today by SAST date, yesterday by UTC")
        << utc(2025, 3, 6, 22, 30) << "Today, Fri 7 Mar";
    QTest::newRow("yesterday") << utc(2025, 3, 6, 12) << "Yesterday, Thu 6 Mar";
    QTest::newRow("tomorrow") << utc(2025, 3, 8, 12) << "Tomorrow, Sat 8 Mar";
    // Outside the three near days the weekday and month are written in full. The slot picker's
    // header, tested further down, keeps the short form for such days.
    QTest::newRow("earlier") << utc(2025, 3, 3, 12) << "Monday 3 March";
    // The text carries no year, even for a date in another one.
    QTest::newRow("last year") << utc(2024, 12, 31, 12) << "Tuesday 31 December";
}

void PickersTest::dayMarkerNamesTheNearDaysAndSpellsOutOthers()
{
    QFETCH(Instant, sentAt);
    QTEST(dayMarkerText(sentAt, kNow), "text");
}

void PickersTest::bubblesOfTheOwnUserAreOwn()
{
    const QList<Message> messages { message("a", "me", utc(2025, 3, 7, 8)),
        message("b", "other", utc(2025, 3, 7, 9)) };
    // The input is oldest first and the result newest first, so item 0 points back to message 1,
    // the one from "other".
    const auto items = messageListItems(messages, QStringLiteral("me"), false, {}, kNow);
    QCOMPARE(items.at(0).messageIndex, 1);
    QVERIFY(!items.at(0).own);
    QCOMPARE(items.at(1).messageIndex, 0);
    QVERIFY(items.at(1).own);
}

void PickersTest::namesComeFromTheLookupOnlyWhenShown()
{
    // The last two messages share a time. Their order in the list decides, so "gone" counts as the
    // newest.
    const QList<Message> messages { message("a", "me", utc(2025, 3, 7, 8)),
        message("b", "mentor", utc(2025, 3, 7, 9)), message("c", "gone", utc(2025, 3, 7, 9)) };
    QStringList asked;
    const SenderNameLookup lookup = [&asked](const QString &id) -> std::optional<QString> {
        asked.append(id);
        if (id == u"gone") return std::nullopt;
        return id == u"me" ? QStringLiteral("Thandi") : QStringLiteral("Sipho");
    };

    // The lookup is passed in but names are off, so it must not be called even once.
    const auto hidden = messageListItems(messages, QStringLiteral("me"), false, lookup, kNow);
    QVERIFY(asked.isEmpty());
    for (const MessageListItem &item : hidden)
        QVERIFY(!item.senderName);

    const auto shown = messageListItems(messages, QStringLiteral("me"), true, lookup, kNow);
    // One call per message, newest first, own message included. The day marker causes none.
    QCOMPARE(asked, QStringList({ "gone", "mentor", "me" }));
    // A sender the lookup does not know stays without a name; no replacement text is put in.
    QCOMPARE(shown.at(0).senderName, std::nullopt);
    QCOMPARE(shown.at(1).senderName, std::optional<QString>(QStringLiteral("Sipho")));
    // Own bubbles carry their name too.
    QVERIFY(shown.at(2).own);
    QCOMPARE(shown.at(2).senderName, std::optional<QString>(QStringLiteral("Thandi")));
    QCOMPARE(shown.at(3).kind, MessageListItem::Kind::dayMarker);
    QVERIFY(!shown.at(3).senderName);
}

void PickersTest::modelCallsTheLookupOnlyWhenNamesAreShown()
{
    QJSEngine engine;
    // The counter is a global of the script, which lets the test read it back through
    // globalObject().
    engine.evaluate(QStringLiteral("var calls = 0;"));
    // The outer parentheses make this an expression, so evaluate() returns the function itself and
    // not undefined, as it would for a declaration.
    const QJSValue lookup = engine.evaluate(
        QStringLiteral("(function (id) { calls++; return id === 'me' ? 'Thandi' : null })"));
    QVERIFY(lookup.isCallable());
    // The model is given the clock by address; kNow has static lifetime and outlives it.
    MessageModel model(&kNow);
    model.setOwnUserId(QStringLiteral("me"));
    model.setSenderName(lookup);
    model.setMessages({
        Message { QStringLiteral("a"), QStringLiteral("s1"), QStringLiteral("me"),
            QStringLiteral("<b>Hi</b>"), utc(2025, 3, 7, 8) },
        Message { QStringLiteral("b"), QStringLiteral("s1"), QStringLiteral("mentor"),
            QStringLiteral("Hello"), utc(2025, 3, 7, 9, 5) },
    });
    // Both the lookup and the messages are set by now, yet nothing has been asked because names
    // are still off.
    QCOMPARE(engine.globalObject().property("calls").toInt(), 0);
    // Two bubbles and the one marker for their shared day.
    QCOMPARE(model.rowCount(), 3);

    model.setShowNames(true);
    // Turning names on asks once for each of the two messages. The count is taken before any role
    // is read below.
    QCOMPARE(engine.globalObject().property("calls").toInt(), 2);
    const QModelIndex newest = model.index(0);
    QCOMPARE(newest.data(MessageModel::KindRole).toString(), QStringLiteral("bubble"));
    QCOMPARE(newest.data(MessageModel::KeyRole).toString(), QStringLiteral("message:b"));
    QCOMPARE(newest.data(MessageModel::OwnRole).toBool(), false);
    // The script returned null for "mentor". That comes out as an invalid variant, which a view
    // can tell from an empty name.
    QVERIFY(!newest.data(MessageModel::NameRole).isValid());
    QCOMPARE(newest.data(MessageModel::TimeRole).toString(), QStringLiteral("11:05"));
    const QModelIndex own = model.index(1);
    QCOMPARE(own.data(MessageModel::OwnRole).toBool(), true);
    QCOMPARE(own.data(MessageModel::NameRole).toString(), QStringLiteral("Thandi"));
    // The markup comes back character for character: the model neither escapes nor interprets a
    // body.
    QCOMPARE(own.data(MessageModel::BodyRole).toString(), QStringLiteral("<b>Hi</b>"));
    QCOMPARE(own.data(MessageModel::TimeRole).toString(), QStringLiteral("10:00"));
    const QModelIndex marker = model.index(2);
    QCOMPARE(marker.data(MessageModel::KindRole).toString(), QStringLiteral("day"));
    QCOMPARE(marker.data(MessageModel::DayTextRole).toString(), QStringLiteral("Today, Fri 7 Mar"));
}

void PickersTest::transcriptChangesRowByRow_data()
{
    QTest::addColumn<QList<Message>>("before");
    QTest::addColumn<QList<Message>>("after");
    QTest::addColumn<QStringList>("changes");
    // The first three messages are an hour apart on 6 March, one SAST day, so they share a single
    // marker; nextDay is the one that needs a second marker.
    const Message a = message("a", "me", utc(2025, 3, 6, 8));
    const Message b = message("b", "other", utc(2025, 3, 6, 9));
    const Message c = message("c", "me", utc(2025, 3, 6, 10));
    const Message nextDay = message("n", "other", utc(2025, 3, 7, 8));
    // A copy that differs in the body alone. Id, sender and time stay equal, so the row must be
    // kept and reported as changed, not replaced.
    Message edited = b;
    edited.body = QStringLiteral("Edited");

    // Rows newest first: [B b, B a, D a] before most changes.
    QTest::newRow("the first list")
        << QList<Message> {} << QList<Message> { a, b } << QStringList { "insert 0-2" };
    // The new bubble goes in at row 0. The marker belongs to a, still the oldest of the day, and
    // stays untouched.
    QTest::newRow("a message of the same day")
        << QList<Message> { a, b } << QList<Message> { a, b, c } << QStringList { "insert 0-0" };
    // Bubble and marker of the new day arrive together as rows 0 and 1, in one signal.
    QTest::newRow("a message opening a day")
        << QList<Message> { a, b } << QList<Message> { a, b, nextDay }
        << QStringList { "insert 0-1" };
    QTest::newRow("two messages at once")
        << QList<Message> { a } << QList<Message> { a, b, c } << QStringList { "insert 0-1" };
    QTest::newRow("the same list again")
        << QList<Message> { a, b } << QList<Message> { a, b } << QStringList {};
    QTest::newRow("a changed message")
        << QList<Message> { a, b } << QList<Message> { a, edited } << QStringList { "change 0" };
    // The rows [B c, B a, D a] take B b between the two bubbles, at row 1.
    QTest::newRow("a message placed before the newest")
        << QList<Message> { a, c } << QList<Message> { a, b, c } << QStringList { "insert 1-1" };
    // The marker is tied to the day's oldest message, which changes from b to a. [B c, B b, D b]
    // first takes B a and D a at rows 2 and 3, and then the old marker, pushed down to row 4,
    // goes.
    QTest::newRow("a message placed before the first") << QList<Message> { b,
        c } << QList<Message> { a, b, c } << QStringList { "insert 2-3", "remove 4-4" };
    Message sameTime = message("t", "other", b.sentAt);
    // With equal times the given order holds: t comes after b in the list and so becomes the
    // newest row.
    QTest::newRow("a message of the newest one's time") << QList<Message> { a,
        b } << QList<Message> { a, b, sameTime } << QStringList { "insert 0-0" };
    QTest::newRow("a message of an older one's time") << QList<Message> { a, b,
        c } << QList<Message> { a, b, sameTime, c } << QStringList { "insert 1-1" };
    // A repeated id is not merged: the second b gets a row of its own.
    QTest::newRow("the same message twice")
        << QList<Message> { a, b } << QList<Message> { a, b, b } << QStringList { "insert 0-0" };
    QTest::newRow("the newest message gone")
        << QList<Message> { a, b } << QList<Message> { a } << QStringList { "remove 0-0" };
    // The rows are [B n, D n, B a, D a], and the last two leave in a single signal, so no marker
    // is left behind without a bubble.
    QTest::newRow("a day gone with its marker") << QList<Message> { a,
        nextDay } << QList<Message> { nextDay } << QStringList { "remove 2-3" };
    // The oldest message leaves, so b takes over the marker. D b goes in at row 1, making [B b, D
    // b, B a, D a], and rows 2 and 3 are then removed. Insertion comes before removal here too.
    QTest::newRow("the first message of a day gone") << QList<Message> { a,
        b } << QList<Message> { b } << QStringList { "insert 1-1", "remove 2-3" };
}

// Whatever the change, the rows end as a fresh list would show them, and a view is told only
// of the rows that changed, never to start over.
void PickersTest::transcriptChangesRowByRow()
{
    QFETCH(QList<Message>, before);
    QFETCH(QList<Message>, after);
    MessageModel model(&kNow);
    model.setOwnUserId(QStringLiteral("me"));
    model.setMessages(before);
    // Recording starts after the first list is in place, so only the step from before to after is
    // seen.
    QTEST(recordChanges(model, [&] { model.setMessages(after); }), "changes");

    MessageModel fresh(&kNow);
    fresh.setOwnUserId(QStringLiteral("me"));
    fresh.setMessages(after);
    // A model built from the final list alone is the yardstick: updating step by step must end in
    // the same rows.
    QCOMPARE(describe(model), describe(fresh));
    // describe() leaves out the own flag, so it is compared on its own, row by row.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.index(row).data(MessageModel::OwnRole),
            fresh.index(row).data(MessageModel::OwnRole));
}

void PickersTest::bubbleWidthIsCappedByTheWindow_data()
{
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("maxWidth");
    // The bubble takes 78 percent of the window until the limit of 520: 500 gives 390, while 1000
    // would give 780 and is cut to 520.
    QTest::newRow("500 px window") << 500.0 << 390.0;
    QTest::newRow("1000 px window") << 1000.0 << 520.0;
    // 666 times 0.78 is 519.48, still below the limit; 667 would give 520.26 and be capped.
    QTest::newRow("just under the cap") << 666.0 << 519.48;
    // A width that is not a number falls back to the limit, so NaN never reaches the layout.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 520.0;
}

void PickersTest::bubbleWidthIsCappedByTheWindow()
{
    QFETCH(double, window);
    QFETCH(double, maxWidth);
    // QCOMPARE allows a tiny relative difference between doubles, which a product such as 666
    // times 0.78 needs.
    QCOMPARE(bubbleMaxWidth(window), maxWidth);
}

void PickersTest::openTimesAreGroupedBySastDay()
{
    // Fri 09:00, Sat 00:30 (Fri 22:30 UTC), Fri 23:30 (Fri 21:30 UTC), Sat 10:00, Fri 14:00.
    const QList<OpenSlot> openSlots { slot(utc(2025, 3, 7, 7)), slot(utc(2025, 3, 7, 22, 30)),
        slot(utc(2025, 3, 7, 21, 30)), slot(utc(2025, 3, 8, 8)), slot(utc(2025, 3, 7, 12)) };
    const QList<SlotDay> days = slotDays(openSlots, kNow);
    QCOMPARE(days.size(), 2);
    QCOMPARE(days.at(0).sastDay, QStringLiteral("Fri 7 Mar"));
    QCOMPARE(days.at(0).header, QStringLiteral("Today, Fri 7 Mar"));
    // The numbers are positions in the given list and keep its order; they are not sorted by time.
    // Slot 2 at 23:30 therefore stands before slot 4 at 14:00.
    QCOMPARE(days.at(0).slotIndexes, QList<qsizetype>({ 0, 2, 4 }));
    QCOMPARE(days.at(1).sastDay, QStringLiteral("Sat 8 Mar"));
    QCOMPARE(days.at(1).header, QStringLiteral("Tomorrow, Sat 8 Mar"));
    QCOMPARE(days.at(1).slotIndexes, QList<qsizetype>({ 1, 3 }));
}

void PickersTest::dayHeaderNamesTheNearDays_data()
{
    QTest::addColumn<Instant>("start");
    QTest::addColumn<QString>("header");
    QTest::newRow("today") << utc(2025, 3, 7, 12) << "Today, Fri 7 Mar";
    QTest::newRow("tomorrow") << utc(2025, 3, 8, 7) << "Tomorrow, Sat 8 Mar";
    // 22:00 UTC is exactly 00:00 SAST on Saturday: the first instant of a day already belongs to
    // it.
    QTest::newRow("tomorrow by SAST date") << utc(2025, 3, 7, 22) << "Tomorrow, Sat 8 Mar";
    QTest::newRow("yesterday") << utc(2025, 3, 6, 7) << "Yesterday, Thu 6 Mar";
    // Three days ahead has no special word, so the header is the short date alone.
    QTest::newRow("later") << utc(2025, 3, 10, 7) << "Mon 10 Mar";
}

void PickersTest::dayHeaderNamesTheNearDays()
{
    QFETCH(Instant, start);
    QTEST(slotDayHeader(start, kNow), "header");
}

void PickersTest::chipShowsTheSastTimesAndExtraTime()
{
    const OpenSlot weekly = slot(utc(2025, 3, 7, 7));
    QCOMPARE(slotChipLabel(weekly), QStringLiteral("09:00\u201310:00"));
    // 45 minutes from 23:30 end at 00:15 on the next day. The label shows the bare time, with no
    // hint of the change of date.
    QCOMPARE(slotChipLabel(slot(utc(2025, 3, 7, 21, 30), 45)), QStringLiteral("23:30\u201300:15"));
    QCOMPARE(
        slotChipAccessibleLabel(slotChipLabel(weekly), false), QStringLiteral("09:00\u201310:00"));
    // The flag is passed separately from the label, so a weekly slot's label can serve for both
    // wordings.
    QCOMPARE(slotChipAccessibleLabel(slotChipLabel(weekly), true),
        QStringLiteral("09:00\u201310:00, extra time"));
}

void PickersTest::selectionMatchesByStartOnly()
{
    // The first two slots share the 09:00 start but differ in length and in kind; the third starts
    // at 09:30. Only the start may decide the match.
    const OpenSlot weekly = slot(utc(2025, 3, 7, 7));
    const OpenSlot extra = slot(utc(2025, 3, 7, 7), 30, true);
    const OpenSlot later = slot(utc(2025, 3, 7, 7, 30), 30);
    QVERIFY(slotChipSelected(weekly, weekly));
    QVERIFY(slotChipSelected(extra, weekly));
    QVERIFY(!slotChipSelected(later, weekly));
    // With nothing selected, no chip matches.
    QVERIFY(!slotChipSelected(weekly, std::nullopt));

    // The same through the picker's model: both chips of the shared start are selected.
    SlotDayModel days(nullptr, &kNow);
    days.setOpenSlots({ weekly, extra, later });
    days.setSelected(extra);
    QCOMPARE(days.rowCount(), 1);
    const OpenSlotModel *chips = chipsOfRow(days, 0);
    QCOMPARE(chips->rowCount(), 3);
    // The weekly chip lights up although the extra slot was the one selected, while the extra flag
    // below stays with its own chip.
    QCOMPARE(column(*chips, OpenSlotModel::IsSelectedRole), QVariantList({ true, true, false }));
    QCOMPARE(column(*chips, OpenSlotModel::IsExtraRole), QVariantList({ false, true, false }));
    QCOMPARE(column(*chips, OpenSlotModel::AccessibleLabelRole).at(1).toString(),
        QStringLiteral("09:00\u201309:30, extra time"));
    // Clearing the selection has to reach the chips model fetched earlier, since the same pointer
    // is read again.
    days.setSelected(std::nullopt);
    QCOMPARE(column(*chips, OpenSlotModel::IsSelectedRole), QVariantList({ false, false, false }));
}

void PickersTest::pickerIsWideFrom440_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("439") << 439.0 << false;
    // The width is compared as it is: 439.9 is not rounded up to 440, and 440 itself already
    // counts as wide.
    QTest::newRow("439.9") << 439.9 << false;
    QTest::newRow("440") << 440.0 << true;
    QTest::newRow("1000") << 1000.0 << true;
    // Comparisons with NaN are false, so an unusable width keeps the narrow layout.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
}

void PickersTest::pickerIsWideFrom440()
{
    QFETCH(double, width);
    QTEST(slotPickerWide(width), "wide");
}

void PickersTest::pickerDaysHandBackTheStartsAndChangeRowByRow()
{
    SlotDayModel days(nullptr, &kNow);
    const OpenSlot saturday = slot(utc(2025, 3, 8, 7));
    const OpenSlot friday = slot(utc(2025, 3, 7, 7));
    const OpenSlot fridayLater = slot(utc(2025, 3, 7, 12));
    // Saturday is given first and so gets row 0. Days follow their first appearance in the list,
    // not the calendar, which means the caller's order counts.
    days.setOpenSlots({ saturday, friday, fridayLater });
    QCOMPARE(column(days, SlotDayModel::HeaderRole),
        QVariantList({ "Tomorrow, Sat 8 Mar", "Today, Fri 7 Mar" }));
    OpenSlotModel *fridayChips = chipsOfRow(days, 1);
    // The start comes out as ISO text, equal to toIso() of the slot that was put in, so a choice
    // can be traced back to its slot.
    QCOMPARE(column(*fridayChips, OpenSlotModel::StartsAtRole),
        QVariantList({ friday.startsAt.toIso(), fridayLater.startsAt.toIso() }));
    QCOMPARE(column(*fridayChips, OpenSlotModel::TimeTextRole),
        QVariantList({ "09:00\u201310:00", "14:00\u201315:00" }));

    // Saturday's time was taken, Friday's later one too: the day that stays keeps its row and
    // its chips' model, which loses one row; nothing is reset.
    QSignalSpy resets(&days, &QAbstractItemModel::modelReset);
    // The spies are attached after the first list was set, so their counts belong to the second
    // setOpenSlots() alone.
    QSignalSpy dayRemovals(&days, &QAbstractItemModel::rowsRemoved);
    QSignalSpy chipRemovals(fridayChips, &QAbstractItemModel::rowsRemoved);
    days.setOpenSlots({ friday });
    QCOMPARE(days.rowCount(), 1);
    QCOMPARE(dayRemovals.size(), 1);
    QCOMPARE(resets.size(), 0);
    // Friday has moved up from row 1 to row 0 but still has the same chips model. A new one would
    // make a view build its chips again.
    QCOMPARE(chipsOfRow(days, 0), fridayChips);
    QCOMPARE(chipsOfRow(days, 0)->rowCount(), 1);
    QCOMPARE(chipRemovals.size(), 1);
    // A day that has left the list no longer has a chips model, and asking for it gives null.
    QCOMPARE(days.chipsOf(QStringLiteral("Sat 8 Mar")), nullptr);
}

void PickersTest::noOpenTimesGiveNoDays()
{
    QVERIFY(slotDays({}, kNow).isEmpty());
    SlotDayModel days(nullptr, &kNow);
    // An empty list makes no placeholder row; the caption checked below is static and does not
    // depend on slots.
    days.setOpenSlots({});
    QCOMPARE(days.rowCount(), 0);
    QCOMPARE(SlotPickerLayout::caption(),
        QStringLiteral("All times are South African Standard Time (SAST)."));
}

namespace {

const QList<Domain> kDomains {
    Domain { "d1", "Data science", std::nullopt },
    Domain { "d2", "Design", std::nullopt },
    Domain { "d3", "Finance", std::nullopt },
};

// The areas as the parent hands them to the picker.
struct Areas
{
    // The model is declared below but is still ready here, because members are constructed before
    // the constructor's body runs.
    Areas() { model.setRows(kDomains); }
    DomainModel model;
};

// The selected flags of the chips, in order.
QList<bool> selectedFlags(const DomainPickerState &state)
{
    // The flags are read by role name from the chips model, in chip order, so the position in the
    // result is the position of the area.
    QList<bool> flags;
    for (const QVariant &flag : roleValues(*state.chips(), "isSelected"))
        flags.append(flag.toBool());
    return flags;
}

} // namespace

void PickersTest::toggleHandsOnACopyAndChipsFollowTheParent()
{
    // Declared before the state that is given a pointer to its model, so it is destroyed after it.
    Areas areas;
    DomainPickerState state;
    state.setDomains(&areas.model);
    state.setSelectedIds({ "d3" });
    // Both spies start after the parent's first set, so they count the toggle alone.
    QSignalSpy changed(&state, &DomainPickerState::changed);
    QSignalSpy value(&state, &DomainPickerState::valueChanged);

    state.toggle(QStringLiteral("d1"), true);
    QCOMPARE(changed.size(), 1);
    // The new id goes to the end, after the one already there; the list is in the order of
    // choosing, not in the order of the areas.
    QCOMPARE(changed.at(0).at(0).toStringList(), QStringList({ "d3", "d1" }));
    QCOMPARE(value.size(), 1);
    QCOMPARE(state.value(), QStringList({ "d3", "d1" }));
    // The parent has not passed the new set back: the chips still show the old one.
    QCOMPARE(state.selectedIds(), QStringList({ "d3" }));
    QCOMPARE(selectedFlags(state), QList<bool>({ false, false, true }));

    state.setSelectedIds({ "d3", "d1" });
    // Now that the parent has passed the set back, d1 shows as selected. The chips keep the order
    // of the areas, though the set lists d3 first.
    QCOMPARE(selectedFlags(state), QList<bool>({ true, false, true }));
    QCOMPARE(roleTexts(*state.chips(), "domainId").first(), QStringLiteral("d1"));
    QCOMPARE(roleTexts(*state.chips(), "name").first(), QStringLiteral("Data science"));

    // Areas the parent loads again keep the chips that stay (and so their focus).
    QSignalSpy resets(state.chips(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(state.chips(), &QAbstractItemModel::rowsRemoved);
    // Leaves out d2, which is not selected. One chip goes, d1 and d3 stay selected, and the model
    // must report a removal and not a reset.
    areas.model.setRows({ kDomains.at(0), kDomains.at(2) });
    QCOMPARE(roleTexts(*state.chips(), "name"), QStringList({ "Data science", "Finance" }));
    QCOMPARE(selectedFlags(state), QList<bool>({ true, true }));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(resets.size(), 0);
}

void PickersTest::toggleOffRemovesTheId()
{
    // The ids that remain keep their order, and removing the last one leaves an empty list.
    QCOMPARE(toggledDomainIds({ "d1", "d2" }, QStringLiteral("d1"), false), QStringList({ "d2" }));
    QCOMPARE(toggledDomainIds({ "d2" }, QStringLiteral("d2"), false), QStringList());
    // Turning on an id that is there already keeps one of it.
    QCOMPARE(toggledDomainIds({ "d2" }, QStringLiteral("d2"), true), QStringList({ "d2" }));
}

void PickersTest::validationRunsOnTheParentsSet()
{
    QJSEngine engine;
    DomainPickerState state;
    // The state lives on the stack and has no parent. Without this call newQObject() would hand it
    // to the engine, whose garbage collector could then delete it, so the ownership has to be set
    // first.
    QJSEngine::setObjectOwnership(&state, QJSEngine::CppOwnership);
    engine.newQObject(&state);
    engine.evaluate(QStringLiteral("var seen = [];"));
    // The script notes each set it is asked about and answers with an error text, or with null
    // when the set is accepted.
    state.setValidator(engine.evaluate(
        QStringLiteral("(function (ids) { seen.push(ids.join(',')); "
                       "return ids.length === 0 ? 'Choose at least one.' : null })")));
    Areas areas;
    state.setDomains(&areas.model);
    state.setSelectedIds({});

    QVERIFY(!state.validate());
    QCOMPARE(state.errorText(), QStringLiteral("Choose at least one."));
    // A parent that ignores the change keeps validating the set it gives.
    state.toggle(QStringLiteral("d2"), true);
    // The toggle only asked for d2. As setSelectedIds() was not called, the set is still empty and
    // fails again.
    QVERIFY(!state.validate());
    QCOMPARE(state.errorText(), QStringLiteral("Choose at least one."));

    state.setSelectedIds({ "d2" });
    QVERIFY(state.validate());
    // A successful run also clears the text left by the earlier failure.
    QCOMPARE(state.errorText(), QString());
    // Three entries for three validate() calls: neither the toggle nor setting the ids runs the
    // validator by itself. The middle entry is empty because the parent had not taken over d2.
    QCOMPARE(engine.globalObject().property("seen").toVariant().toStringList(),
        QStringList({ "", "", "d2" }));
}

void PickersTest::firstGivenSetIsTheInitialValue()
{
    DomainPickerState state;
    QSignalSpy value(&state, &DomainPickerState::valueChanged);
    state.setSelectedIds({ "d1" });
    // The first set from the parent also becomes the field's value, which accounts for the one
    // valueChanged counted below.
    QCOMPARE(state.value(), QStringList({ "d1" }));
    // Later sets from the parent are what the chips show, not a change of the field.
    state.setSelectedIds({ "d1", "d2" });
    // The second set reaches the selected ids but leaves the value alone. After the first set, it
    // is a toggle that moves the value, as tested above.
    QCOMPARE(state.value(), QStringList({ "d1" }));
    QCOMPARE(value.size(), 1);
    // Without a validator any set is accepted.
    QVERIFY(state.validate());
}

// Functions and item models need no window, so a core application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(PickersTest)
#include "tst_pickers.moc"

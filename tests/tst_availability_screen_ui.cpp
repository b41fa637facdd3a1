// The availability page as a mentor meets it on the offscreen platform, over the demo backend
// and the window's own dialogs and sheet: the weekday rows and the warning without weekly
// times, the weekly-time dialog (its overlap check, switching the day, Escape, no closing
// and no change by the wheel while it saves), the block-a-date sheet with its picker (and no
// closing while it saves), removing an exception at once and a weekly time after asking, and
// the compact labels.
#include "mock/mock_tandrel_repository.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "support/wheel_scroll.h"
#include "theme/theme.h"

#include <QCoro/QCoroSignal>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Brings the statically linked QML module's plugin into the test program, so that the engine can
// find the page and dialog types by name.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Tuesday 6 January 2026, 11:30 in South Africa.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

} // namespace

// Holds the next change until the test opens the gate, so a save can be seen running.
class Gate : public QObject
{
    Q_OBJECT
public:
    // Open by default, so changes pass straight through unless a test closes the gate. The flag is
    // read once, when a change starts; closing it later does not stop a change already under way.
    bool closed = false;
    // The flag is cleared before the signal goes out, so a change started by whatever the signal
    // wakes passes straight through. The signal is not remembered: opening the gate with nobody
    // waiting has no later effect beyond the cleared flag.
    void open()
    {
        closed = false;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();
};

// The demo backend with a gate in front of its two adding calls. A held call has not yet reached
// the base class, so the stored data stays unchanged until the gate opens. Loading and removing
// are not gated.
class GatedRepository : public MockTandrelRepository
{
public:
    using MockTandrelRepository::MockTandrelRepository;
    Gate gate;

    // The input is taken by value, so the coroutine keeps its own copy while it is suspended at
    // the gate.
    QCoro::Task<AvailabilitySlot> addRecurringSlot(RecurringSlotInput input) override
    {
        if (gate.closed) co_await qCoro(&gate, &Gate::opened);
        // The call names the base class, so it does not come back to this override.
        auto task = MockTandrelRepository::addRecurringSlot(input);
        co_return co_await std::move(task);
    }
    QCoro::Task<AvailabilityOverride> addOverride(OverrideInput input) override
    {
        // The same wait as for weekly times, again before anything is stored. With the gate open
        // the coroutine goes straight on to the base call.
        if (gate.closed) co_await qCoro(&gate, &Gate::opened);
        auto task = MockTandrelRepository::addOverride(input);
        co_return co_await std::move(task);
    }
};

// One window, one QML harness and one repository serve all the tests here. A test calls show() to
// replace the demo data and load a new page, works it through clicks and keys, and checks what is
// on screen, the recorded messages and the stored data. init() resets the size, messages and gate,
// which show() leaves alone, and cleanup() takes the page down.
class AvailabilityScreenUiTest : public QObject
{
    Q_OBJECT
    ScreenScope m_screen;
    // Not owned here: the scope creates the repository in initTestCase() and keeps it. The pointer
    // is null before that.
    GatedRepository *m_repository = nullptr;
    // Declared after the scope and so destroyed before it, while the repository behind the page
    // still exists.
    QmlHarness m_qml;

    // The data is replaced as a whole and the mentor signed in before the page loads, since the
    // page reads the repository when it opens. Whatever an earlier test added is gone with the old
    // data. The dialog layer goes in before the page, so dialogs have a place to open. Returns
    // null when either fails to load, so callers check the result.
    QQuickItem *show(const QList<AvailabilitySlot> &slots)
    {
        FixtureSet data = MockFixtures::people();
        data.slots = slots;
        m_repository->data() = data;
        m_repository->signInAs(MockFixtures::mentorId());
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        QQuickItem *screen = m_qml.load(QStringLiteral("AvailabilityScreen { }"));
        if (screen) screen->setHeight(m_qml.window().height());
        return screen;
    }
    // The stock data holds one weekly time, Tuesday 10:00–12:00. The tests that call this rely on
    // that day, those hours and the count of 1.
    QQuickItem *show() { return show(MockFixtures::people().slots); }
    bool waitUntilGone(const QString &text)
    {
        return QmlHarness::waitUntil([&] { return m_qml.findByText(text) == nullptr; });
    }
    // The row of a weekday by its full name.
    QQuickItem *row(const QString &dayName)
    {
        // A day's name can also stand in a dialog, so each match is followed up through its
        // parents until a "dayRow" is found, and matches outside a row are passed over. It needs
        // the full name on screen: the compact page shows "Sun", where this gives null.
        for (QQuickItem *label : m_qml.findAllByText(dayName))
            for (QQuickItem *item = label; item; item = item->parentItem())
                if (item->objectName() == QStringLiteral("dayRow")) return item;
        return nullptr;
    }
    QObject *popup(const char *name) { return m_qml.findObject(QString::fromLatin1(name)); }
    // "opened" is true once a popup has finished opening and turns false as soon as it starts to
    // close. A popup that does not exist counts as closed too, so waiting for "not open" also
    // works when the object is gone.
    bool isOpen(const char *name)
    {
        QObject *p = popup(name);
        return p && p->property("opened").toBool();
    }
    // Focus goes to the drop-down inside the named field, with the reason a real Tab press would
    // give. Each press then acts on the closed box: one Down moves the choice one entry on.
    void focusAndPress(const char *fieldName, Qt::Key key, int times)
    {
        QQuickItem *field = m_qml.findByName(QString::fromLatin1(fieldName));
        QQuickItem *box = m_qml.findByName(QStringLiteral("dropDownBox"), field);
        box->forceActiveFocus(Qt::TabFocusReason);
        for (int i = 0; i < times; ++i)
            m_qml.pressKey(key);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The time is set before the repository is made, and the scope is started before the QML
        // harness, so the page finds its surroundings ready.
        m_screen.at(kNow);
        m_repository = &m_screen.own<GatedRepository>(
            MockScenario::normal, MockFixtures::people(), m_screen.mockOptions());
        // Just the messages and the clock are faked. The dialogs and the sheet are the window's
        // own, which is why these tests have to click through them.
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::clock)
            .signedIn(MockFixtures::mentorId())
            .on(QStringLiteral("/availability"))
            .start();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    // A test that fails midway returns at once and can leave the gate closed or the window small.
    // Without this reset the next test that adds something would wait at the gate.
    void init()
    {
        m_qml.resizeWindow(QSize(1280, 800));
        m_screen.messages.shown.clear();
        m_repository->gate.closed = false;
    }
    void cleanup()
    {
        m_qml.clear();
        // Checked after the page is cleared, so QML warnings raised while it is torn down fail the
        // test as well.
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void withoutWeeklyTimesEveryDaySaysNoTimes()
    {
        QVERIFY(show({}));
        QVERIFY(m_qml.waitForText(QStringLiteral("You have no weekly times yet")));
        QVERIFY(m_qml.findByText(QStringLiteral(
            "Mentees cannot book you until you add at least one. Use Add on any day below.")));
        // One label for each weekday, so a row that lost its text or was missing would change the
        // count.
        QCOMPARE(m_qml.findAllByText(QStringLiteral("No times")).size(), 7);
        QVERIFY(m_qml.findByText(
            QStringLiteral("No upcoming exceptions. Your weekly times apply as usual.")));
        // Monday first, Sunday last.
        QVERIFY(row("Monday")->mapToScene(QPointF(0, 0)).y()
            < row("Sunday")->mapToScene(QPointF(0, 0)).y());
    }

    void weeklyDialogChecksTheChosenDayThenAdds()
    {
        // The seeded time is the one the dialog proposes by itself, 18:00 to 19:00. Pressing "Add
        // time" without changing anything on Monday therefore meets the overlap check.
        QVERIFY(show({ MockFixtures::weeklySlot(
            "mon", MockFixtures::mentorId(), 1, LocalTime(18, 0), LocalTime(19, 0)) }));
        QVERIFY(m_qml.waitForText(QStringLiteral("18:00–19:00")));
        QVERIFY(!m_qml.findByText(QStringLiteral("You have no weekly times yet")));
        // Each row has an "addWeekly" button, so the search is limited to Monday's row. The dialog
        // then starts on that day.
        QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("addWeekly"), row("Monday"))));
        QVERIFY(QmlHarness::waitUntil([&] { return isOpen("weeklySlotDialog"); }));
        QVERIFY(m_qml.findByText(QStringLiteral("Add a weekly time")));
        QVERIFY(m_qml.findByText(QStringLiteral("Repeats every week. Times are in SAST.")));

        // 18:00 to 19:00 on Monday overlaps; the dialog stays with what was chosen.
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Add time"))));
        QVERIFY(
            m_qml.waitForText(QStringLiteral("This overlaps a time you already have on Monday.")));
        QVERIFY(isOpen("weeklySlotDialog"));

        // Tuesday instead, from the keyboard.
        focusAndPress("dayField", Qt::Key_Down, 1);
        QVERIFY(m_qml.findByText(
            QStringLiteral("Tuesday"), m_qml.findByName(QStringLiteral("dayField"))));
        // The gate is closed after the refused try and before the accepted one, so the save stops
        // at the repository and the dialog can be examined while busy.
        m_repository->gate.closed = true;
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Add time"))));
        // The click starts the save through the event loop, so the test waits for the editor to
        // report busy before it tries to close or change anything.
        QVERIFY(QmlHarness::waitUntil([&] {
            QObject *editor = m_qml.findObject(QStringLiteral("weeklySlotEditor"));
            return editor->property("actions").value<QObject *>()->property("busy").toBool();
        }));
        // No closing while it saves: neither Escape nor "Cancel".
        m_qml.pressKey(Qt::Key_Escape);
        QVERIFY(!m_qml.findByName(QStringLiteral("cancelButton"))->isEnabled());
        // Nor do the wheel and the touchpad over the held fields change or open them.
        for (const char *name : { "dayField", "startField", "endField" }) {
            QQuickItem *box = m_qml.findByName(
                QStringLiteral("dropDownBox"), m_qml.findByName(QString::fromLatin1(name)));
            QVERIFY(!box->isEnabled());
            // The wheel events go to the window at a point in scene coordinates, as from a real
            // pointer, so the middle of the box is mapped there first.
            const QPointF middle = box->mapToScene(QPointF(box->width() / 2, box->height() / 2));
            wheel_scroll::notch(&m_qml.window(), middle, -1);
            wheel_scroll::notch(&m_qml.window(), middle, 1);
            wheel_scroll::stroke(&m_qml.window(), middle, -40);
        }
        // Kept: the dialog must stay open, and staying open sends no event to wait for.
        QTest::qWait(50);
        QVERIFY(isOpen("weeklySlotDialog"));
        // Tuesday was chosen from the keyboard and the two times are still the proposed ones.
        // Collecting all three texts before comparing shows every changed field in one failure.
        const QStringList shown { "Tuesday", "18:00", "19:00" };
        QStringList showing;
        for (const char *name : { "dayField", "startField", "endField" }) {
            QQuickItem *box = m_qml.findByName(
                QStringLiteral("dropDownBox"), m_qml.findByName(QString::fromLatin1(name)));
            showing << box->property("displayText").toString();
            QVERIFY(!box->property("popup").value<QObject *>()->property("visible").toBool());
        }
        QCOMPARE(showing, shown);
        m_repository->gate.open();

        // The waits follow the save: the dialog closes, the message appears, and the reloaded page
        // shows the new time. The last search is limited to Tuesday's row, because Monday shows
        // the same hours.
        QVERIFY(QmlHarness::waitUntil([&] { return !isOpen("weeklySlotDialog"); }));
        QVERIFY(QmlHarness::waitUntil(
            [&] { return m_screen.messages.shown == QStringList { "Weekly time added." }; }));
        QVERIFY(QmlHarness::waitUntil([&] {
            return m_qml.findByText(QStringLiteral("18:00–19:00"), row("Tuesday")) != nullptr;
        }));
        // The seeded Monday time and the new Tuesday one. The refused try added nothing.
        QCOMPARE(m_repository->data().slots.size(), 2);
    }

    void keyboardWalksTheWeeklyDialog()
    {
        QVERIFY(show({ MockFixtures::weeklySlot(
            "mon", MockFixtures::mentorId(), 1, LocalTime(18, 0), LocalTime(19, 0)) }));
        QVERIFY(m_qml.waitForText(QStringLiteral("18:00–19:00")));
        QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("addWeekly"), row("Monday"))));
        QVERIFY(QmlHarness::waitUntil([&] { return isOpen("weeklySlotDialog"); }));
        // Focus may rest on an item deep inside a field, so the named control is looked for among
        // the focused item and its parents. With no focused item the answer is false, and the
        // caller goes on waiting.
        const auto focusedIn = [&](const char *name) {
            QQuickItem *focused = m_qml.window().activeFocusItem();
            for (QQuickItem *item = focused; item; item = item->parentItem())
                if (item->objectName() == QLatin1String(name)) return true;
            return false;
        };
        // Day, Start, End, "Cancel", "Add time".
        QVERIFY(QmlHarness::waitUntil([&] { return focusedIn("dayField"); }));
        // Each stop is awaited before the next Tab, so a key is not sent while focus is still
        // moving. The name passed to QVERIFY2 tells which stop failed.
        for (const char *next : { "startField", "endField", "cancelButton", "addTimeButton" }) {
            m_qml.pressKey(Qt::Key_Tab);
            QVERIFY2(QmlHarness::waitUntil([&] { return focusedIn(next); }), next);
        }
        // The focused button shows its ring, and Enter presses it.
        QQuickItem *add = m_qml.findByName(QStringLiteral("addTimeButton"));
        QVERIFY(m_qml.findByName(QStringLiteral("focusRing"), add)->isVisible());
        // Enter submits the untouched proposal, Monday 18:00–19:00, which equals the seeded time.
        // The overlap message proves that the button was really pressed.
        m_qml.pressKey(Qt::Key_Return);
        QVERIFY(
            m_qml.waitForText(QStringLiteral("This overlaps a time you already have on Monday.")));
        m_qml.pressKey(Qt::Key_Escape);
        QVERIFY(QmlHarness::waitUntil([&] { return !isOpen("weeklySlotDialog"); }));
        // Still the one seeded time: neither the refused try nor Escape stored anything.
        QCOMPARE(m_repository->data().slots.size(), 1);
    }

    void escapeClosesTheWeeklyDialogWithoutAdding()
    {
        QVERIFY(show());
        QVERIFY(m_qml.waitForText(QStringLiteral("10:00–12:00")));
        QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("addWeekly"), row("Friday"))));
        QVERIFY(QmlHarness::waitUntil([&] { return isOpen("weeklySlotDialog"); }));
        // The search is limited to the dialog's field, because "Friday" also stands on the page
        // behind it.
        QVERIFY(m_qml.findByText(
            QStringLiteral("Friday"), m_qml.findByName(QStringLiteral("dayField"))));
        m_qml.pressKey(Qt::Key_Escape);
        QVERIFY(QmlHarness::waitUntil([&] { return !isOpen("weeklySlotDialog"); }));
        // No message and an unchanged count together show that Escape is treated as a cancel and
        // not as a save.
        QVERIFY(m_screen.messages.shown.isEmpty());
        QCOMPARE(m_repository->data().slots.size(), 1);
    }

    void blockingADateThroughTheSheet()
    {
        QVERIFY(show());
        QVERIFY(m_qml.waitForText(QStringLiteral("10:00–12:00")));
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Block a date"))));
        QVERIFY(QmlHarness::waitUntil([&] { return isOpen("adaptiveSheet"); }));
        QVERIFY(m_qml.waitForText(
            QStringLiteral("Mentees will not be able to book this time on the date "
                           "you choose. Your other weeks stay the same.")));
        QVERIFY(m_qml.findByText(QStringLiteral("Choose a date first.")));

        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Choose a date"))));
        QVERIFY(QmlHarness::waitUntil([&] { return isOpen("datePicker"); }));
        QVERIFY(m_qml.findByText(QStringLiteral("Date to block")));
        // The picker opens on the month of the faked date, 6 January 2026. That keeps days 13 and
        // 14 in view whatever the real date is.
        QVERIFY(m_qml.findByText(QStringLiteral("January 2026")));
        // Only Tuesdays have a weekly time.
        QQuickItem *tuesday = nullptr;
        // The text "13" alone could match something else on screen, so just the item named
        // "pickerDay" is taken. With the 6th a Tuesday, the 13th is one too and can be chosen,
        // while Wednesday the 14th has no weekly time to block.
        for (QQuickItem *day : m_qml.findAllByText(QStringLiteral("13"))) {
            if (day->objectName() == QStringLiteral("pickerDay")) tuesday = day;
        }
        QQuickItem *wednesday = nullptr;
        for (QQuickItem *day : m_qml.findAllByText(QStringLiteral("14")))
            if (day->objectName() == QStringLiteral("pickerDay")) wednesday = day;
        QVERIFY(tuesday && wednesday);
        QVERIFY(tuesday->isEnabled());
        QVERIFY(!wednesday->isEnabled());
        QVERIFY(m_qml.click(tuesday));
        QVERIFY(QmlHarness::waitUntil([&] { return !isOpen("datePicker"); }));
        QVERIFY(m_qml.waitForText(QStringLiteral("Tue 13 Jan")));

        QQuickItem *sheetContent = m_qml.findByName(QStringLiteral("sheetContent"));
        // The page behind the sheet shows the same hours in Tuesday's row, so the chip is looked
        // for inside the sheet.
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("10:00–12:00"), sheetContent)));
        // Closed just before saving, so the new exception waits at the gate and the sheet can be
        // checked while it is busy.
        m_repository->gate.closed = true;
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Block this time"))));
        QVERIFY(QmlHarness::waitUntil([&] {
            QObject *editor = m_qml.findObject(QStringLiteral("dateExceptionEditor"));
            return editor->property("actions").value<QObject *>()->property("busy").toBool();
        }));
        // The sheet holds open while it saves.
        QVERIFY(!m_qml.findByName(QStringLiteral("sheetCloseButton"))->isEnabled());
        m_qml.pressKey(Qt::Key_Escape);
        // Kept: the dialog must stay open, and staying open sends no event to wait for.
        QTest::qWait(50);
        QVERIFY(isOpen("adaptiveSheet"));
        m_repository->gate.open();

        QVERIFY(QmlHarness::waitUntil([&] { return !isOpen("adaptiveSheet"); }));
        QVERIFY(QmlHarness::waitUntil(
            [&] { return m_screen.messages.shown == QStringList { "Date blocked." }; }));
        // The page shows the new exception without being loaded again by the test, so this also
        // covers the reload after saving.
        QVERIFY(m_qml.waitForText(QStringLiteral("Tue 13 Jan, 10:00–12:00")));
        QVERIFY(m_qml.findByText(QStringLiteral("Blocked")));
        // Blocking a date stores one exception marked as cancelled on the chosen day. The weekly
        // time itself is not touched.
        QCOMPARE(m_repository->data().overrides.size(), 1);
        QCOMPARE(m_repository->data().overrides.first().date, QDate(2026, 1, 13));
        QVERIFY(m_repository->data().overrides.first().isCancelled);
    }

    // A refused save hands the keyboard to the first control with a message: the date, then
    // the time to block.
    void refusedExceptionFocusesTheFirstControlWithAMessage()
    {
        QVERIFY(show());
        QVERIFY(m_qml.waitForText(QStringLiteral("10:00–12:00")));
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Block a date"))));
        QVERIFY(QmlHarness::waitUntil([&] { return isOpen("adaptiveSheet"); }));
        QQuickItem *save = m_qml.findByName(QStringLiteral("saveExceptionButton"));
        QVERIFY(save);
        // The button is focused as if by Tab and pressed with Enter, so the whole refusal happens
        // from the keyboard and the focus ring is expected on the control that gets focus next.
        save->forceActiveFocus(Qt::TabFocusReason);
        m_qml.pressKey(Qt::Key_Return);
        QVERIFY(m_qml.waitForText(QStringLiteral("Choose a date.")));
        QQuickItem *dateButton = m_qml.findByName(QStringLiteral("dateButton"));
        QVERIFY(QmlHarness::waitUntil([&] { return dateButton->hasActiveFocus(); }));
        QVERIFY(m_qml.findByName(QStringLiteral("focusRing"), dateButton)->isVisible());

        QVERIFY(m_qml.click(dateButton));
        QVERIFY(QmlHarness::waitUntil([&] { return isOpen("datePicker"); }));
        QQuickItem *tuesday = nullptr;
        for (QQuickItem *day : m_qml.findAllByText(QStringLiteral("13")))
            if (day->objectName() == QStringLiteral("pickerDay")) tuesday = day;
        QVERIFY(tuesday);
        QVERIFY(m_qml.click(tuesday));
        QVERIFY(QmlHarness::waitUntil([&] { return !isOpen("datePicker"); }));
        // Second try, now with a date but no time chosen. The date has no message any more, so
        // focus must land on the first time chip instead of the date button.
        save->forceActiveFocus(Qt::TabFocusReason);
        m_qml.pressKey(Qt::Key_Return);
        QVERIFY(m_qml.waitForText(QStringLiteral("Choose the time to block.")));
        QQuickItem *chip = m_qml.findByName(QStringLiteral("slotChoice"));
        QVERIFY(chip);
        QVERIFY(QmlHarness::waitUntil([&] { return chip->hasActiveFocus(); }));
        // Two refused saves must leave the repository without any exception.
        QVERIFY(m_repository->data().overrides.isEmpty());
    }

    // Both openers lead to the same sheet, so the one test runs once for each.
    void exceptionSheetOpenedByKeyboardStartsAtItsDate_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("blocking") << QStringLiteral("Block a date");
        QTest::newRow("adding a one-off time") << QStringLiteral("Add a one-off time");
    }

    void exceptionSheetOpenedByKeyboardStartsAtItsDate()
    {
        QFETCH(QString, opener);
        QVERIFY(show());
        QVERIFY(m_qml.waitForText(opener));
        QQuickItem *button = m_qml.findByText(opener);
        // Focus is given as if by Tab and the button pressed with Space, so the sheet counts as
        // opened from the keyboard. A ring on the date button is expected for that reason.
        button->forceActiveFocus(Qt::TabFocusReason);
        m_qml.pressKey(Qt::Key_Space);
        QVERIFY(QmlHarness::waitUntil([&] { return isOpen("adaptiveSheet"); }));
        QQuickItem *dateButton = m_qml.findByName(QStringLiteral("dateButton"));
        QVERIFY(dateButton);
        QVERIFY(QmlHarness::waitUntil([&] { return dateButton->hasActiveFocus(); }));
        QVERIFY(m_qml.findByName(QStringLiteral("focusRing"), dateButton)->isVisible());
    }

    void closingTheSheetChangesNothing()
    {
        QVERIFY(show());
        QVERIFY(m_qml.waitForText(QStringLiteral("10:00–12:00")));
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Add a one-off time"))));
        QVERIFY(QmlHarness::waitUntil([&] { return isOpen("adaptiveSheet"); }));
        QVERIFY(m_qml.waitForText(QStringLiteral(
            "Offer an extra time on one date only, in addition to your weekly times.")));
        // Nothing is being saved here, so the close button works, unlike during a held save.
        // Closing counts as a cancel: no message and no stored exception.
        QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("sheetCloseButton"))));
        QVERIFY(QmlHarness::waitUntil([&] { return !isOpen("adaptiveSheet"); }));
        QVERIFY(m_screen.messages.shown.isEmpty());
        QVERIFY(m_repository->data().overrides.isEmpty());
    }

    void removalsOfExceptionsAndWeeklyTimes()
    {
        FixtureSet data = MockFixtures::people();
        QVERIFY(show());
        // The exception is put in after show(), because show() replaces all the data. The page on
        // screen was loaded without it, so it is cleared and loaded again below.
        m_repository->data().overrides
            = { MockFixtures::dateException("x1", MockFixtures::mentorId(), QDate(2026, 1, 20),
                LocalTime(9, 0), LocalTime(10, 0), false) };
        m_qml.clear();
        // Clearing removed the dialog layer along with the page. It has to come back first, or the
        // question about the weekly time would have nowhere to open.
        QVERIFY(m_qml.loadComponent(QStringLiteral("DialogLayer")));
        QQuickItem *screen = m_qml.load(QStringLiteral("AvailabilityScreen { }"));
        QVERIFY(screen);
        screen->setHeight(m_qml.window().height());
        QVERIFY(m_qml.waitForText(QStringLiteral("Tue 20 Jan, 09:00–10:00")));
        QVERIFY(m_qml.findByText(QStringLiteral("Extra time")));

        // An exception goes at once.
        QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("removeException"))));
        // No question comes in between: the line disappears after the one click.
        QVERIFY(waitUntilGone(QStringLiteral("Tue 20 Jan, 09:00–10:00")));
        QCOMPARE(m_screen.messages.shown, QStringList { "Exception removed." });

        // A weekly time after asking; "Keep it" keeps it.
        QQuickItem *cross = m_qml.findByName(QStringLiteral("chipRemove"), row("Tuesday"));
        QVERIFY(cross);
        QVERIFY(m_qml.click(cross));
        QVERIFY(m_qml.waitForText(QStringLiteral("Remove this weekly time?")));
        QVERIFY(m_qml.findByText(QStringLiteral("Tuesday 10:00–12:00 will no longer be offered. "
                                                "Sessions already booked are not affected.")));
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Keep it"))));
        QVERIFY(waitUntilGone(QStringLiteral("Remove this weekly time?")));
        // "Keep it" leaves the stored time in place, so the same chip can be clicked again for the
        // second round.
        QCOMPARE(m_repository->data().slots.size(), 1);

        QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("chipRemove"), row("Tuesday"))));
        QVERIFY(m_qml.waitForText(QStringLiteral("Remove this weekly time?")));
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Remove"))));
        // The stock data has a single weekly time, so removing it empties the week and brings up
        // the warning.
        QVERIFY(m_qml.waitForText(QStringLiteral("You have no weekly times yet")));
        // The messages of the whole test in order. The question answered with "Keep it" added
        // none.
        QCOMPARE(m_screen.messages.shown,
            (QStringList { "Exception removed.", "Weekly time removed." }));
    }

    void compactRowsUseShortNames()
    {
        // Set before the page loads, so it is laid out in its compact form from the start.
        m_qml.resizeWindow(QSize(390, 844));
        QVERIFY(show({ MockFixtures::weeklySlot(
            "sun", MockFixtures::mentorId(), 0, LocalTime(9, 0), LocalTime(10, 0)) }));
        QVERIFY(m_qml.waitForText(QStringLiteral("Sun")));
        QVERIFY(!m_qml.findByText(QStringLiteral("Sunday")));
        QQuickItem *sunday = nullptr;
        // row() looks for full names, which this layout does not show, so the walk up from the
        // short label is done here.
        for (QQuickItem *item = m_qml.findByText(QStringLiteral("Sun")); item;
             item = item->parentItem())
            if (item->objectName() == QStringLiteral("dayRow")) sunday = item;
        QVERIFY(sunday);
        QVERIFY(m_qml.findByText(QStringLiteral("09:00–10:00"), sunday));
        QCOMPARE(m_qml.findByName(QStringLiteral("dayLabel"), sunday)->width(), 56.0);
    }

    // The widths run from a phone to a wide desktop, so the spacing is checked at several sizes of
    // the page.
    void weeklyDaysKeepClearOfTheirHeader_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("390 px") << 390;
        QTest::newRow("1024 px") << 1024;
        QTest::newRow("1440 px") << 1440;
    }
    void weeklyDaysKeepClearOfTheirHeader()
    {
        QFETCH(int, windowWidth);
        m_qml.resizeWindow(QSize(windowWidth, 900));
        QVERIFY(show());
        QVERIFY(m_qml.waitForText(QStringLiteral("These repeat every week.")));
        // Positions are read once and not waited for, so the layout has to come to rest first.
        m_qml.settle();
        QQuickItem *subtitle = m_qml.findByText(QStringLiteral("These repeat every week."));
        QQuickItem *firstDay = m_qml.findByName(QStringLiteral("dayRow"));
        QVERIFY(subtitle && firstDay);
        // The bottom edge of the subtitle and the top edge of the row are both mapped to the
        // scene, so they can be subtracted although the items have different parents. The half
        // pixel allowed below covers fractional positions: with a gap of 16, a distance of 15.5
        // would pass and 15 would not.
        const double textBottom = subtitle->mapToScene(QPointF(0, subtitle->height())).y();
        const double dayTop = firstDay->mapToScene(QPointF(0, 0)).y();
        // The same step as between a section's header and its cards elsewhere.
        QVERIFY2(dayTop - textBottom >= m_qml.theme()->dims().gap - 0.5,
            qPrintable(QStringLiteral("%1 px between the subtitle and the first day")
                           .arg(dayTop - textBottom)));
    }
};

// Unlike the test of the state alone, this one needs the GUI application that this main creates,
// since it shows a real window and sends it input.
QTEST_MAIN(AvailabilityScreenUiTest)
#include "tst_availability_screen_ui.moc"

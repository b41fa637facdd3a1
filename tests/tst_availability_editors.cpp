// The two availability editors' states without a window: the times a field offers, the
// weekly-time checks (empty, reversed and overlapping times, against the day chosen in the
// dialog), the date exception's picker range and day filter by South African date, blocking a
// weekly time or offering an extra one, what each sends, and a refusal kept in the editor.
#include "failures.h"
#include "screens/mentor/availability_texts.h"
#include "screens/mentor/date_exception_editor.h"
#include "screens/mentor/weekly_slot_editor.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/model_roles.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Builds a weekly time for the one fixture mentor, so tests differ only in id, weekday and times.
// The weekday counts from Sunday as 0, which makes Monday 1 and Saturday 6.
AvailabilitySlot slot(const QString &id, int day, LocalTime start, LocalTime end)
{
    return MockFixtures::weeklySlot(id, MockFixtures::mentorId(), day, start, end);
}

// The default list for both editor builders below. The overlap rows of weeklyChecks are measured
// against this single Monday time, so changing its hours changes which of those rows should pass.
const QList<AvailabilitySlot> kMondayEvening { slot("mon", 1, LocalTime(18, 0), LocalTime(19, 0)) };

// The editors' setters take a position in the list of offered times, not a time. The list starts
// at 06:00 in half-hour steps, so 06:30 is 1, 09:00 is 6 and 18:00 is 24.
int optionOf(int hour, int minute)
{
    return AvailabilityTexts::timeOptionIndex(LocalTime(hour, minute));
}

// 22:30 UTC on Tuesday 6 January: Wednesday 7 January in South Africa, still the 6th in
// New York where the tests run.
const Instant kLateEvening = Instant::fromUtc(2026, 1, 6, 22, 30);

// Keeps what the editors send, which the scripted repository only notes as "record".
class RecordingRepository : public FakeRepository
{
public:
    // Both stay empty until the editor sends something, and a later send replaces an earlier one.
    // A test must check that the optional is set before reading it.
    std::optional<RecurringSlotInput> weeklySent;
    std::optional<OverrideInput> exceptionSent;

    // An ordinary function rather than a coroutine: the input is kept at the moment of the call,
    // even if the scripted reply is held back or fails. Passing the call on to the base keeps the
    // scripts' replies and call counts working.
    QCoro::Task<AvailabilitySlot> addRecurringSlot(RecurringSlotInput input) override
    {
        weeklySent = input;
        return FakeRepository::addRecurringSlot(input);
    }
    QCoro::Task<AvailabilityOverride> addOverride(OverrideInput input) override
    {
        exceptionSent = input;
        return FakeRepository::addOverride(input);
    }
};

} // namespace

// Each test builds an editor through one of the two helpers, sets its fields, runs doSave() and
// then reads the editor's errors, the finished signal and what reached the repository. Repository
// and scope are new for each test and each data row.
class AvailabilityEditorsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingRepository> m_repo;
    // Declared after the repository, so it is also destroyed before it if cleanup() has not
    // already reset both.
    std::unique_ptr<ScreenScope> m_scope;

    // Opens the editor the way its sheet does, with the input wrapped in a QVariant. The weekday
    // is the day the form starts on; the list is what new times are checked against for overlaps.
    // The editor lives on the heap because a QObject can be neither copied nor moved.
    std::unique_ptr<WeeklySlotEditorState> weekly(
        int weekday, const QList<AvailabilitySlot> &slots = kMondayEvening)
    {
        auto editor = std::make_unique<WeeklySlotEditorState>();
        editor->setInput(QVariant::fromValue(WeeklySlotEditorInput { weekday, slots }));
        return editor;
    }
    // With block true the editor blocks one of the given weekly times on a date; with false it
    // offers an extra time, and the list does not limit the dates.
    std::unique_ptr<DateExceptionEditorState> exceptionEditor(
        bool block, const QList<AvailabilitySlot> &slots = kMondayEvening)
    {
        auto editor = std::make_unique<DateExceptionEditorState>();
        editor->setInput(QVariant::fromValue(DateExceptionEditorInput { block, slots }));
        return editor;
    }

private Q_SLOTS:
    // Qt Test runs this before each data row as well as each plain test, so call counts start from
    // zero and an expected count of 1 means this row's save alone.
    void init()
    {
        m_repo = std::make_unique<RecordingRepository>();
        m_scope = std::make_unique<ScreenScope>();
        // The clock, repository, signed-in mentor and route are all set before start(), so the
        // editors find them in place when a test creates one.
        m_scope->at(kLateEvening)
            .over(*m_repo)
            .signedIn(MockFixtures::mentor())
            .on(QStringLiteral("/availability"));
        m_scope->start();
    }
    void cleanup()
    {
        // The scope was started over the repository, so it has to go first; the other way round it
        // would be torn down over a destroyed object.
        m_scope.reset();
        m_repo.reset();
    }

    void timeFieldsOfferEveryHalfHourFromSixToTen()
    {
        const QStringList times = WeeklySlotEditorState::timeOptions();
        // From 06:00 to 22:00 is 16 hours, or 32 half-hour steps, and counting both ends gives 33
        // entries.
        QCOMPARE(times.size(), 33);
        QCOMPARE(times.first(), QStringLiteral("06:00"));
        QCOMPARE(times.at(1), QStringLiteral("06:30"));
        QCOMPARE(times.last(), QStringLiteral("22:00"));
        QVERIFY(!times.contains(QStringLiteral("05:30")));
        QVERIFY(!times.contains(QStringLiteral("22:30")));
        // Both editors share one list, which is why optionOf() can serve either of them.
        QCOMPARE(DateExceptionEditorState::timeOptions(), times);
    }

    void formStartsFromTheFirstInputOfItsKindOnly()
    {
        WeeklySlotEditorState editor;
        // Attached before the first setInput(), so a wrongly accepted input would be counted as
        // well.
        QSignalSpy started(&editor, &SheetFormState::inputChanged);
        // An input of another form's kind, or none, starts nothing.
        editor.setInput(QVariant::fromValue(DateExceptionEditorInput { true, kMondayEvening }));
        editor.setInput(QVariant());
        QCOMPARE(started.count(), 0);
        // An input of the wrong kind is not even stored, so the form can still start from a right
        // one later.
        QVERIFY(!editor.input().isValid());

        editor.setInput(QVariant::fromValue(WeeklySlotEditorInput { 3, kMondayEvening }));
        QCOMPARE(started.count(), 1);
        QCOMPARE(editor.day(), 3);
        // The sheet's owner clears the input on closing, or hands another: the form keeps
        // what it started from.
        editor.setInput(QVariant::fromValue(WeeklySlotEditorInput { 5, kMondayEvening }));
        editor.setInput(QVariant());
        QCOMPARE(started.count(), 1);
        QCOMPARE(editor.day(), 3);
        // The stored input is still the first one: neither weekday 5 nor the empty value replaced
        // it.
        QCOMPARE(editor.input().value<WeeklySlotEditorInput>().weekday, 3);
    }

    void weeklyDialogStartsOnItsDayFromSixToSeven()
    {
        // Weekday 0 is a real day, Sunday, and must not be taken for "no day given".
        auto editor = weekly(0);
        QCOMPARE(WeeklySlotEditorState::dayOptions(),
            (QStringList {
                "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" }));
        QCOMPARE(editor->day(), 0);
        // The list shows Monday first while weekdays count from Sunday, so the two numbers differ:
        // weekday 0 sits at index 6 and weekday 1 at index 0.
        QCOMPARE(editor->dayIndex(), 6);
        QCOMPARE(editor->startTime()->toString(), QStringLiteral("18:00"));
        QCOMPARE(editor->endTime()->toString(), QStringLiteral("19:00"));
    }

    // The two day columns use different numbering: openedOn is a weekday with Monday as 1,
    // chosenDayIndex a list position with Monday as 0. An empty endError means the save must go
    // through.
    void weeklyChecks_data()
    {
        QTest::addColumn<int>("openedOn");
        QTest::addColumn<int>("chosenDayIndex"); // -1 keeps the day it opened with
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("endError");
        const QString overlapMonday
            = QStringLiteral("This overlaps a time you already have on Monday.");
        // Tuesday has no weekly time in the list, so in this row and the next only the order of
        // the times can cause the message.
        QTest::newRow("equal times")
            << 2 << -1 << optionOf(9, 0) << optionOf(9, 0) << "End after the start time.";
        QTest::newRow("reversed") << 2 << -1 << optionOf(10, 0) << optionOf(9, 0)
                                  << "End after the start time.";
        // Touching is not overlapping: 17:00 to 18:00 ends exactly when the existing time begins,
        // and the next row begins exactly when it ends.
        QTest::newRow("just before") << 1 << -1 << optionOf(17, 0) << optionOf(18, 0) << "";
        QTest::newRow("just after") << 1 << -1 << optionOf(19, 0) << optionOf(20, 0) << "";
        QTest::newRow("overlapping")
            << 1 << -1 << optionOf(18, 30) << optionOf(19, 30) << overlapMonday;
        // Neither 17:00 nor 20:00 lies inside 18:00 to 19:00, so a check that only looked for an
        // end point within the existing time would miss this clash.
        QTest::newRow("covering") << 1 << -1 << optionOf(17, 0) << optionOf(20, 0) << overlapMonday;
        QTest::newRow("other day") << 2 << -1 << optionOf(18, 0) << optionOf(19, 0) << "";
        // Opened on Tuesday, where these hours are free, then moved to index 0, Monday, where they
        // clash. The check has to follow the day now chosen, not the one in the input.
        QTest::newRow("switched to the busy day")
            << 2 << 0 << optionOf(18, 0) << optionOf(19, 0) << overlapMonday;
    }
    void weeklyChecks()
    {
        QFETCH(int, openedOn);
        QFETCH(int, chosenDayIndex);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, endError);
        auto editor = weekly(openedOn);
        // A reply is ready in the refused rows too, so a call count of 0 there comes from the
        // editor's own checks and not from a repository unable to answer.
        m_repo->scripts.addRecurringSlot.answer();
        if (chosenDayIndex >= 0) editor->setDayIndex(chosenDayIndex);
        editor->setStartIndex(start);
        editor->setEndIndex(end);
        QSignalSpy finished(editor.get(), &SheetFormState::finished);
        runTask(editor->doSave());

        QCOMPARE(editor->endError(), endError);
        // Even with reversed times the message belongs to the end field, and the start field stays
        // without one.
        QCOMPARE(editor->startError(), QString());
        if (!endError.isEmpty()) {
            // A failed check stops the save before the repository is reached and leaves finished
            // unsent.
            QCOMPARE(m_repo->scripts.addRecurringSlot.calls(), 0);
            QCOMPARE(finished.count(), 0);
            // What was entered stays.
            QCOMPARE(editor->startIndex(), start);
            QCOMPARE(editor->endIndex(), end);
            return;
        }
        QCOMPARE(m_repo->scripts.addRecurringSlot.calls(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
    }

    void weeklySendsTheChosenDayAndTimes()
    {
        auto editor = weekly(2);
        m_repo->scripts.addRecurringSlot.answer();
        // Index 6 is Sunday, which must be sent as dayOfWeek 0. Sending the list position, or the
        // Tuesday the dialog opened on, would fail below.
        editor->setDayIndex(6);
        editor->setStartIndex(optionOf(6, 0));
        editor->setEndIndex(optionOf(7, 30));
        runTask(editor->doSave());
        QVERIFY(m_repo->weeklySent);
        QCOMPARE(m_repo->weeklySent->dayOfWeek, 0);
        QCOMPARE(m_repo->weeklySent->startTime, LocalTime(6, 0));
        QCOMPARE(m_repo->weeklySent->endTime, LocalTime(7, 30));
        QCOMPARE(editor->error(), QString());
    }

    void refusalStaysInTheEditorWithTheValues_data()
    {
        QTest::addColumn<bool>("weeklyEditor");
        QTest::newRow("weekly time") << true;
        QTest::newRow("date exception") << false;
    }
    // Follows both editors through the same course: a save is held open, a second press is made,
    // the repository refuses, and the first save is then run to its end.
    void refusalStaysInTheEditorWithTheValues()
    {
        QFETCH(bool, weeklyEditor);
        const QString refusal = QStringLiteral("You already have a weekly time that starts then.");
        std::unique_ptr<SheetFormState> editor;
        // The save starts inside a branch but is awaited after it, so the task is kept here until
        // then.
        std::optional<QCoro::Task<>> saving;
        if (weeklyEditor) {
            auto w = weekly(3);
            m_repo->scripts.addRecurringSlot.hold();
            // The hold comes before doSave(), because a QCoro task starts running when it is
            // called and would reach the repository before a later hold.
            saving.emplace(w->doSave());
            // Only the pointer's ownership moves; the editor stays at its address, so the save
            // already running on it is undisturbed.
            editor = std::move(w);
        } else {
            auto e = exceptionEditor(false);
            // Without a date the editor's own check would end the save, and the repository would
            // have nothing to refuse.
            QVERIFY(e->pick(QDate(2026, 1, 9)));
            m_repo->scripts.addOverride.hold();
            saving.emplace(e->doSave());
            editor = std::move(e);
        }
        QSignalSpy finished(editor.get(), &SheetFormState::finished);
        // A second press while the save runs is ignored.
        QVERIFY(editor->busy());
        if (weeklyEditor) {
            // This second save returns although the first is still held, and the count of 1 shows
            // it sent nothing.
            runTask(static_cast<WeeklySlotEditorState *>(editor.get())->doSave());
            QCOMPARE(m_repo->scripts.addRecurringSlot.calls(), 1);
            m_repo->scripts.addRecurringSlot.releaseFailure(
                0, std::make_exception_ptr(RuleViolation(Refusal::alreadyExists, refusal)));
        } else {
            runTask(static_cast<DateExceptionEditorState *>(editor.get())->doSave());
            QCOMPARE(m_repo->scripts.addOverride.calls(), 1);
            m_repo->scripts.addOverride.releaseFailure(
                0, std::make_exception_ptr(RuleViolation(Refusal::alreadyExists, refusal)));
        }
        // The refusal does not escape the task as an exception; it ends up in the editor's error
        // text, word for word.
        runTask(std::move(*saving));
        QCOMPARE(editor->error(), refusal);
        QVERIFY(!editor->busy());
        // A refused save sends no finished signal at all, not even one carrying false.
        QCOMPARE(finished.count(), 0);
        if (weeklyEditor)
            QCOMPARE(static_cast<WeeklySlotEditorState *>(editor.get())->day(), 3);
        else
            QCOMPARE(static_cast<DateExceptionEditorState *>(editor.get())->dateText(),
                QStringLiteral("Fri 9 Jan"));
    }

    void pickerOffersHalfAYearFromTheSouthAfricanDate()
    {
        // Extra mode has no weekday filter, so the answers of allows() below come from the date
        // range alone.
        auto editor = exceptionEditor(false);
        // Late on the 6th in New York is already the 7th in South Africa.
        QCOMPARE(editor->firstDate(), QDate(2026, 1, 7));
        // 180 days after 7 January. Both ends of the range can be picked, as the four checks below
        // show.
        QCOMPARE(editor->lastDate(), QDate(2026, 7, 6));
        QVERIFY(!editor->allows(QDate(2026, 1, 6)));
        QVERIFY(editor->allows(QDate(2026, 1, 7)));
        QVERIFY(editor->allows(QDate(2026, 7, 6)));
        QVERIFY(!editor->allows(QDate(2026, 7, 7)));

        editor->openPicker();
        QCOMPARE(editor->pickerMonthText(), QStringLiteral("January 2026"));
        QVERIFY(!editor->canShowPreviousMonth());
        // Six steps lead from January to July, the month holding the last date, where the way
        // forward closes just as the way back is closed in the first month.
        for (int i = 0; i < 6; ++i)
            editor->showNextMonth();
        QCOMPARE(editor->pickerMonthText(), QStringLiteral("July 2026"));
        QVERIFY(!editor->canShowNextMonth());
    }

    void blockModeAllowsOnlyWeekdaysWithWeeklyTimes()
    {
        // Two Monday times and one Sunday time, so one weekday has to list several choices and
        // another just one.
        auto editor = exceptionEditor(true,
            { slot("mon1", 1, LocalTime(9, 0), LocalTime(10, 0)),
                slot("mon2", 1, LocalTime(18, 0), LocalTime(19, 0)),
                slot("sun", 0, LocalTime(8, 0), LocalTime(9, 0)) });
        QCOMPARE(editor->slotNote(), QStringLiteral("Choose a date first."));
        QVERIFY(editor->allows(QDate(2026, 1, 12))); // Monday
        // QDate numbers Sunday 7 while weekly times use 0, so a direct comparison of the two would
        // wrongly shut out every Sunday.
        QVERIFY(editor->allows(QDate(2026, 1, 11))); // Sunday is weekday 0
        QVERIFY(!editor->allows(QDate(2026, 1, 13))); // Tuesday
        // pick() applies the same filter as allows(): a refused date returns false and leaves the
        // editor without a date.
        QVERIFY(!editor->pick(QDate(2026, 1, 13)));
        QVERIFY(!editor->hasDate());

        QVERIFY(editor->pick(QDate(2026, 1, 12)));
        QCOMPARE(editor->dateText(), QStringLiteral("Mon 12 Jan"));
        QCOMPARE(editor->slotNote(), QString());
        // The choices are narrowed to the picked date's weekday, so the Sunday time does not
        // appear.
        QCOMPARE(roleTexts(*editor->slotChoices(), "rangeText"),
            (QStringList { "09:00–10:00", "18:00–19:00" }));
        editor->chooseSlot(QStringLiteral("mon2"));
        QCOMPARE(roleTexts(*editor->slotChoices(), "selected"), (QStringList { "false", "true" }));

        // A new date clears the chosen time.
        QVERIFY(editor->pick(QDate(2026, 1, 11)));
        // "mon2" does not exist on a Sunday; keeping it chosen could send a Monday time for this
        // date.
        QCOMPARE(editor->chosenSlotId(), std::nullopt);
        QCOMPARE(roleTexts(*editor->slotChoices(), "rangeText"), QStringList { "08:00–09:00" });
    }

    // The start and end columns matter only to the extra rows. The block rows carry 0 for both,
    // and exceptionChecks() does not apply them.
    void exceptionChecks_data()
    {
        QTest::addColumn<bool>("block");
        QTest::addColumn<bool>("withDate");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("dateError");
        QTest::addColumn<QString>("slotError");
        QTest::addColumn<QString>("endError");
        // Both messages are expected at once, so the missing date must not stop the check for the
        // missing time.
        QTest::newRow("block without date") << true << false << 0 << 0 << "Choose a date."
                                            << "Choose the time to block."
                                            << "";
        QTest::newRow("block without time") << true << true << 0 << 0 << ""
                                            << "Choose the time to block."
                                            << "";
        QTest::newRow("extra without date")
            << false << false << optionOf(9, 0) << optionOf(10, 0) << "Choose a date."
            << ""
            << "";
        QTest::newRow("extra equal times")
            << false << true << optionOf(9, 0) << optionOf(9, 0) << ""
            << ""
            << "End after the start time.";
    }
    void exceptionChecks()
    {
        QFETCH(bool, block);
        QFETCH(bool, withDate);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, dateError);
        QFETCH(QString, slotError);
        QFETCH(QString, endError);
        auto editor = exceptionEditor(block);
        // 12 January 2026 is a Monday, the weekday of the default weekly time, so block mode
        // accepts it as well.
        if (withDate) QVERIFY(editor->pick(QDate(2026, 1, 12)));
        if (!block) {
            editor->setStartIndex(start);
            editor->setEndIndex(end);
        }
        runTask(editor->doSave());
        QCOMPARE(editor->dateError(), dateError);
        QCOMPARE(editor->slotError(), slotError);
        QCOMPARE(editor->endError(), endError);
        // Every row is refused by the editor itself, so no reply is scripted.
        QCOMPARE(m_repo->scripts.addOverride.calls(), 0);
    }

    void exceptionSendsThePickedDateAsItStands_data()
    {
        QTest::addColumn<bool>("block");
        QTest::newRow("block") << true;
        QTest::newRow("extra") << false;
    }
    void exceptionSendsThePickedDateAsItStands()
    {
        // 7 January 2026 is a Wednesday, matching the weekday 3 of the weekly time below, so the
        // same date can be picked in both modes.
        QFETCH(bool, block);
        // The South African today, picked while New York is still on the day before.
        auto editor = exceptionEditor(block, { slot("wed", 3, LocalTime(7, 0), LocalTime(8, 30)) });
        QVERIFY(editor->pick(QDate(2026, 1, 7)));
        if (block) {
            editor->chooseSlot(QStringLiteral("wed"));
        } else {
            editor->setStartIndex(optionOf(20, 0));
            editor->setEndIndex(optionOf(21, 30));
        }
        m_repo->scripts.addOverride.answer();
        QSignalSpy finished(editor.get(), &SheetFormState::finished);
        runTask(editor->doSave());
        QCOMPARE(finished.count(), 1);
        QVERIFY(m_repo->exceptionSent);
        // A date turned into an instant on the way could slip by a day: midnight on 7 January in
        // South Africa is 22:00 UTC on the 6th.
        QCOMPARE(m_repo->exceptionSent->date, QDate(2026, 1, 7));
        // Both modes send the same kind of override, and this flag alone tells a blocked time from
        // an extra one.
        QCOMPARE(m_repo->exceptionSent->isCancelled, block);
        // A blocked date carries the weekly time's own start and end.
        QCOMPARE(m_repo->exceptionSent->startTime, block ? LocalTime(7, 0) : LocalTime(20, 0));
        QCOMPARE(m_repo->exceptionSent->endTime, block ? LocalTime(8, 30) : LocalTime(21, 30));
    }
};

// Runs with a core application only, which is enough because the editors' states need no window.
QTEST_GUILESS_MAIN(AvailabilityEditorsTest)
#include "tst_availability_editors.moc"

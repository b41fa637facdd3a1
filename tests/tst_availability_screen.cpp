// The availability page's state without a window: the seven rows Monday to Sunday with each
// day's times, the upcoming exceptions by SAST date, removals (a weekly time after asking,
// an exception at once) with their messages, reloads and failures, and the editors opened
// from the page with what follows when they saved or were closed.
#include "failures.h"
#include "mock/mock_tandrel_repository.h"
#include "screens/mentor/availability_screen.h"
#include "screens/mentor/date_exception_editor.h"
#include "screens/mentor/weekly_slot_editor.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/model_roles.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QTest>
#include <memory>

namespace {

// Both builders below put this one id on what they make, so the slots and exceptions in these
// tests belong to the same mentor.
const QString kMentor = MockFixtures::mentorId();

// Builds a weekly time on whole hours. The day counts from Sunday as 0, so slot("b", 1, 18, 19) is
// Monday 18:00–19:00 and day 6 is Saturday. This is not the row number on the page, where Monday
// comes first.
AvailabilitySlot slot(const QString &id, int day, int startHour, int endHour)
{
    return MockFixtures::weeklySlot(
        id, kMentor, day, LocalTime(startHour, 0), LocalTime(endHour, 0));
}

// The times are fixed at 18:00–19:00, so tests vary just the date and the flag. A cancelled
// exception is shown as "Blocked", one that is not cancelled as "Extra time".
AvailabilityOverride exception(const QString &id, const QDate &date, bool cancelled)
{
    return MockFixtures::dateException(
        id, kMentor, date, LocalTime(18, 0), LocalTime(19, 0), cancelled);
}

// 22:30 UTC on Tuesday 6 January is already Wednesday 7 January in South Africa (and still
// the 6th in New York, where the tests run).
const Instant kLateEvening = Instant::fromUtc(2026, 1, 6, 22, 30);

} // namespace

// Each test scripts the fake repository's answers, lets the state load through open(), calls one
// of the state's actions and then reads the models, the recorded messages and the repository's
// call counts. A script can answer, fail, or be held so that the test can look at the state
// halfway through an action.
class AvailabilityScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeRepository> m_repo;
    // The scope gets the repository by reference, so it is declared after it and goes before it.
    // Reverse destruction gives the same order as cleanup(): state, scope, repository.
    std::unique_ptr<ScreenScope> m_scope;
    std::unique_ptr<AvailabilityScreenState> m_state;

    // The answers must be scripted before doReload() asks for them. The load made here counts as
    // the first call of both lists, which is why later checks expect 1 call when nothing was
    // reloaded and 2 after a reload.
    void open(
        const QList<AvailabilitySlot> &slots, const QList<AvailabilityOverride> &exceptions = {})
    {
        m_repo->scripts.myAvailability.answer(slots);
        m_repo->scripts.myOverrides.answer(exceptions);
        m_state = std::make_unique<AvailabilityScreenState>();
        runTask(m_state->view()->doReload());
    }
    // Takes a row number, not a weekday: row 0 is Monday and row 6 is Sunday. A day's times sit in
    // a nested model that the row hands out through SlotsRole, so the texts are read from that
    // inner model.
    QStringList rangesOfRow(int row)
    {
        auto *slots = m_state->days()
                          ->data(m_state->days()->index(row), DayModel::SlotsRole)
                          .value<WeeklySlotModel *>();
        return roleTexts(*slots, "rangeText");
    }

private Q_SLOTS:
    // Qt Test runs this before every test and every data row, so scripts, call counts and messages
    // start afresh. The state is not made here, because tests script the repository first.
    void init()
    {
        m_repo = std::make_unique<FakeRepository>();
        m_scope = std::make_unique<ScreenScope>();
        m_scope->at(kLateEvening)
            .over(*m_repo)
            .signedIn(MockFixtures::mentor())
            .on(QStringLiteral("/availability"));
        m_scope->start();
    }
    void cleanup()
    {
        // The state goes first, while the scope and the repository it works with still exist.
        m_state.reset();
        m_scope.reset();
        m_repo.reset();
    }

    void rowsRunMondayToSundayWithEachDaysTimes()
    {
        // Loaded order within a day is kept; Sunday (0) is the last row.
        open({ slot("a", 0, 9, 10), slot("b", 1, 18, 19), slot("c", 1, 8, 9), slot("d", 6, 7, 8) });
        QCOMPARE(roleTexts(*m_state->days(), "dayName"),
            (QStringList {
                "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" }));
        QCOMPARE(roleTexts(*m_state->days(), "shortDayName"),
            (QStringList { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" }));
        // The four slots have days 0, 1, 1 and 6: Monday counts 2, Saturday 1, Sunday 1, and the
        // rest 0. Monday's 18:00 was loaded before its 08:00 and stays ahead of it below, so the
        // times are not sorted.
        QCOMPARE(roleTexts(*m_state->days(), "slotCount"),
            (QStringList { "2", "0", "0", "0", "0", "1", "1" }));
        QCOMPARE(rangesOfRow(0), (QStringList { "18:00–19:00", "08:00–09:00" }));
        QCOMPARE(rangesOfRow(6), QStringList { "09:00–10:00" });
        QCOMPARE(
            roleTexts(*m_state->days(), "addTip").last(), QStringLiteral("Add a time on Sunday"));
        auto *sunday = m_state->days()
                           ->data(m_state->days()->index(6), DayModel::SlotsRole)
                           .value<WeeklySlotModel *>();
        QCOMPARE(roleTexts(*sunday, "removeTip"), QStringList { "Remove Sunday 09:00 to 10:00" });
        QVERIFY(m_state->hasWeeklySlots());
    }

    void noWeeklyTimesLeavesEveryRowEmpty()
    {
        open({});
        QVERIFY(!m_state->hasWeeklySlots());
        // The seven rows exist without any slot, so the page can still offer adding a time on any
        // day.
        QCOMPARE(roleTexts(*m_state->days(), "slotCount"), QStringList(7, QStringLiteral("0")));
    }

    void upcomingExceptionsBySastDate()
    {
        // Today in South Africa is 7 January: the 6th is past, the 7th is listed.
        open({ slot("a", 3, 18, 19) },
            { exception("late", QDate(2026, 2, 1), false),
                exception("past", QDate(2026, 1, 6), true),
                exception("today", QDate(2026, 1, 7), true),
                exception("same1", QDate(2026, 1, 20), true),
                exception("same2", QDate(2026, 1, 20), false) });
        // The list is ordered by date, so "late", loaded first, comes last. The two on 20 January
        // share a date and keep their loaded order.
        QCOMPARE(roleTexts(*m_state->exceptions(), "exceptionId"),
            (QStringList { "today", "same1", "same2", "late" }));
        QCOMPARE(roleTexts(*m_state->exceptions(), "pillText"),
            (QStringList { "Blocked", "Blocked", "Extra time", "Extra time" }));
        QCOMPARE(roleTexts(*m_state->exceptions(), "lineText").first(),
            QStringLiteral("Wed 7 Jan, 18:00–19:00"));
        QCOMPARE(roleTexts(*m_state->exceptions(), "removeTip").first(),
            QStringLiteral("Remove exception on Wed 7 Jan"));
        QVERIFY(m_state->hasUpcomingExceptions());
    }

    void eitherListFailingFailsTheLoad_data()
    {
        QTest::addColumn<bool>("slotsFail");
        QTest::newRow("weekly times") << true;
        QTest::newRow("exceptions") << false;
    }
    void eitherListFailingFailsTheLoad()
    {
        QFETCH(bool, slotsFail);
        const RepositoryException failure(QStringLiteral("Server down."));
        if (slotsFail) {
            m_repo->scripts.myAvailability.failWith(failure);
            // The other list succeeds with nothing in it, so the error can come just from the one
            // that fails.
            m_repo->scripts.myOverrides.answer({});
        } else {
            m_repo->scripts.myAvailability.answer({});
            m_repo->scripts.myOverrides.failWith(failure);
        }
        // The state is built by hand here because open() scripts both lists to succeed.
        m_state = std::make_unique<AvailabilityScreenState>();
        runTask(m_state->view()->doReload());
        QCOMPARE(m_state->view()->status(), QStringLiteral("error"));
        QCOMPARE(m_state->view()->errorText(), QStringLiteral("Server down."));
    }

    void removingAWeeklyTimeAsksFirst_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("kept") << false;
        QTest::newRow("removed") << true;
    }
    void removingAWeeklyTimeAsksFirst()
    {
        QFETCH(bool, confirmed);
        open({ slot("mon", 1, 18, 19) });
        // The answer has to be waiting before the removal starts, since the question is asked
        // during that call.
        m_scope->dialogs.confirmAnswers = { confirmed };
        // Holding the call stops the removal midway, so the busy state can be checked before it
        // ends.
        m_repo->scripts.removeRecurringSlot.hold();
        auto removing = m_state->doRemoveWeekly(QStringLiteral("mon"));

        // value(0) gives an empty request when nothing was asked, so a missing question fails the
        // comparison below instead of reading past the end of the list.
        const ConfirmRequest &asked = m_scope->dialogs.confirmRequests.value(0);
        QCOMPARE(asked.title, QStringLiteral("Remove this weekly time?"));
        QCOMPARE(asked.message,
            QStringLiteral("Monday 18:00–19:00 will no longer be offered. "
                           "Sessions already booked are not affected."));
        QCOMPARE(asked.confirmLabel, QStringLiteral("Remove"));
        QVERIFY(asked.destructive);
        // After a "no" the task ends without reaching the repository, so there is nothing to
        // release and the rest of the test does not apply.
        if (!confirmed) {
            runTask(std::move(removing));
            QCOMPARE(m_repo->scripts.removeRecurringSlot.calls(), 0);
            QVERIFY(m_scope->messages.shown.isEmpty());
            return;
        }
        // Every control is off until the removal and the reload are done.
        QVERIFY(m_state->actions()->busy());
        // The reload must be held before the removal is released, because the removal runs
        // straight on into it. Otherwise the controls could be free again before the next check.
        m_repo->scripts.myAvailability.hold();
        m_repo->scripts.removeRecurringSlot.release(0);
        QVERIFY(m_state->actions()->busy());
        // The message is already there while the reload is still pending, so it reports the
        // removal and does not wait for the new list.
        QCOMPARE(m_scope->messages.shown, QStringList { "Weekly time removed." });
        // The reload brings an empty list, and that is what makes hasWeeklySlots() false at the
        // end.
        m_repo->scripts.myAvailability.release(0, {});
        runTask(std::move(removing));
        QVERIFY(!m_state->actions()->busy());
        QCOMPARE(m_repo->scripts.removeRecurringSlot.arguments(), QStringList { "mon" });
        QVERIFY(!m_state->hasWeeklySlots());
    }

    void removingAnExceptionAsksNothing()
    {
        open({}, { exception("x", QDate(2026, 1, 9), true) });
        m_repo->scripts.removeOverride.answer();
        runTask(m_state->doRemoveException(QStringLiteral("x")));
        QVERIFY(m_scope->dialogs.confirmRequests.isEmpty());
        QCOMPARE(m_repo->scripts.removeOverride.arguments(), QStringList { "x" });
        QCOMPARE(m_scope->messages.shown, QStringList { "Exception removed." });
        // One call came from open() and the second from the reload after the removal.
        QCOMPARE(m_repo->scripts.myOverrides.calls(), 2);
    }

    void failedRemovalSaysWhyAndKeepsTheLists()
    {
        open({}, { exception("x", QDate(2026, 1, 9), true) });
        m_repo->scripts.removeOverride.failWith(NeedsConnection(
            QStringLiteral("This needs a connection. Connect to the internet and try again.")));
        runTask(m_state->doRemoveException(QStringLiteral("x")));
        QCOMPARE(m_scope->messages.shown,
            QStringList { "This needs a connection. Connect to the internet and try again." });
        // Still the one call from open(): a failed removal does not reload, so the exception stays
        // listed, and the controls are free for another try.
        QCOMPARE(m_repo->scripts.myOverrides.calls(), 1);
        QVERIFY(!m_state->actions()->busy());
        QVERIFY(m_state->hasUpcomingExceptions());
    }

    void weeklyDialogOpensOnTheRowsDayWithTheLoadedTimes_data()
    {
        QTest::addColumn<bool>("added");
        QTest::newRow("cancelled") << false;
        QTest::newRow("added") << true;
    }
    void weeklyDialogOpensOnTheRowsDayWithTheLoadedTimes()
    {
        QFETCH(bool, added);
        open({ slot("mon", 1, 18, 19) });
        // The argument is a weekday, so 2 is Tuesday. The one loaded time is on Monday and still
        // reaches the editor, which shows that it gets the whole week and not just the chosen day.
        m_state->addWeekly(2);
        QVERIFY(m_state->weeklyEditorOpen());
        const auto input = m_state->weeklyEditorInput().value<WeeklySlotEditorInput>();
        QCOMPARE(input.weekday, 2);
        QCOMPARE(input.slots.size(), 1);

        // The test stands in for the dialog and reports how it ended. True brings the message and
        // a second load, false brings neither.
        runTask(m_state->doWeeklyEditorClosed(added));
        QVERIFY(!m_state->weeklyEditorOpen());
        QCOMPARE(
            m_scope->messages.shown, added ? QStringList { "Weekly time added." } : QStringList());
        QCOMPARE(m_repo->scripts.myAvailability.calls(), added ? 2 : 1);
    }

    // The result is what the sheet hands back: true after saving, false after cancelling, and an
    // invalid value when it was closed without an answer. The last two must look the same to the
    // mentor, with no message and no reload.
    void exceptionSheetResult_data()
    {
        QTest::addColumn<bool>("block");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("blocked") << true << QVariant(true) << "Block a date"
                                 << "Date blocked.";
        QTest::newRow("extra") << false << QVariant(true) << "Add a one-off time"
                               << "Extra time added.";
        QTest::newRow("closed") << true << QVariant() << "Block a date"
                                << "";
        QTest::newRow("cancelled") << false << QVariant(false) << "Add a one-off time"
                                   << "";
    }
    void exceptionSheetResult()
    {
        QFETCH(bool, block);
        QFETCH(QVariant, result);
        QFETCH(QString, title);
        QFETCH(QString, message);
        open({ slot("mon", 1, 18, 19) });
        // An invalid value becomes an empty optional, which stands for a sheet closed without a
        // result.
        m_scope->dialogs.sheetAnswers
            = { result.isValid() ? std::optional<QVariant>(result) : std::nullopt };
        auto adding = m_state->doAddException(block);
        runTask(std::move(adding));
        QCOMPARE(m_scope->dialogs.sheetRequests.value(0).title, title);
        // The editor's input is cleared once the sheet is done, whatever the result was.
        QVERIFY(!m_state->exceptionEditorInput().isValid());
        QCOMPARE(
            m_scope->messages.shown, message.isEmpty() ? QStringList() : QStringList { message });
        QCOMPARE(m_repo->scripts.myOverrides.calls(), message.isEmpty() ? 1 : 2);
    }
};

// This main makes a core application without any GUI, which is enough because the tests read just
// the state and its models.
QTEST_GUILESS_MAIN(AvailabilityScreenTest)
#include "tst_availability_screen.moc"

/*
 * Lists the dialogs and sheets to sweep, and opens and closes them through the window driver. Each
 * row pairs a route stop with its steps, and a step is a control to click and an item that proves
 * the result is there. The opener walks the steps forwards and the closer walks the same list
 * backwards, so both must get the same steps. Between steps both wait until no popup is in
 * transition.
 */
#include "support/sweep_dialogs.h"

#include "support/app_window_driver.h"
#include "support/focus_walk.h"
#include "support/popup_probe.h"

#include <QTest>

void addSweepDialogRows()
{
    QTest::addColumn<SweepStop>("stop");
    QTest::addColumn<SweepDialogSteps>("steps");

    const QString dialog = QStringLiteral("dialogConfirmButton");
    const QString sheet = QStringLiteral("sheetTitle");
    const int wide = 1024;
    const int phone = 390;
    // The sweep's stop of the route for that role, so that it opens with the sweep's records.
    struct Row
    {
        const char *name;
        SweepStop stop;
        SweepDialogSteps steps;
    };
    QList<Row> rows;
    const auto row = [&rows](const char *name, const char *role, const char *route, int width,
                         const SweepDialogSteps &steps) {
        rows.append({ name,
            sweepStopOf(QString::fromLatin1(route), QString::fromLatin1(role), width), steps });
    };

    const char *programme = "/organisations/:orgId/cohorts/:cohortId";
    row("import sheet", "admin", programme, wide, { { "importCsvButton", sheet } });
    row("outcome sheet", "admin", programme, wide, { { "addOutcomeButton", sheet } });
    row("remove member", "admin", programme, wide, { { "removeMemberButton", dialog } });
    row("new programme", "admin", "/organisations/:orgId", wide,
        { { "newProgrammeButton", sheet } });
    row("reject application", "admin", "/admin/pending", wide, { { "rejectButton", dialog } });
    row("users filter", "admin", "/admin/users", phone, { { "filtersChip", sheet } });

    row("decline request", "mentor", "/home", wide, { { "declineButton", dialog } });
    row("weekly time", "mentor", "/availability", wide, { { "addWeekly", "dayField" } });
    row("remove weekly time", "mentor", "/availability", wide, { { "chipRemove", dialog } });
    // Two steps, the second inside the first: blockDate brings up the sheet, then dateButton in it
    // brings up pickerMonth. Closing goes the other way, so the first Escape must remove
    // pickerMonth and the second sheetTitle.
    row("block a date and its calendar", "mentor", "/availability", wide,
        { { "blockDate", sheet }, { "dateButton", "pickerMonth" } });
    row("one-off time", "mentor", "/availability", wide, { { "addOneOff", sheet } });

    row("sign out", "mentee", "/profile", wide, { { "signOutButton", dialog } });
    row("privacy notice", "mentee", "/profile", wide, { { "privacyButton", dialog } });
    row("discover filters", "mentee", "/mentors", phone, { { "interestsChip", sheet } });

    row("privacy notice before registering", "visitor", "/register", wide,
        { { "readPrivacyNotice", dialog } });

    // Only the rows that sweepShare() returns reach the table.
    for (const Row &r : sweepShare(rows))
        QTest::newRow(r.name) << r.stop << r.steps;
}

void openSweepDialogSteps(AppWindowDriver &road, const SweepDialogSteps &steps,
    const std::function<void(const QString &opener)> &check)
{
    for (const auto &[opener, inside] : steps) {
        QQuickItem *control = nullptr;
        // The assignment sits inside the condition because the macro evaluates it again until it
        // holds; control is thus the item found by the last try.
        QTRY_VERIFY2((control = road.namedInWindow(opener)) != nullptr, qPrintable(opener));
        QVERIFY2(road.click(control), qPrintable(opener));
        QTRY_VERIFY2(road.namedInWindow(inside), qPrintable(inside));
        // The named item can exist while its popup still slides in, so the check and the next
        // click wait for the end of that.
        QTRY_VERIFY(!road.popupInTransition());
        check(opener);
        // A failed QVERIFY returns only from the function it stands in, here the callback, so
        // without this line the loop would click on. Callers need the same test after this
        // function.
        if (QTest::currentTestFailed()) return;
    }
}

void closeSweepDialogSteps(AppWindowDriver &road, const SweepDialogSteps &steps)
{
    for (auto step = steps.crbegin(); step != steps.crend(); ++step) {
        QVERIFY(road.pressKey(Qt::Key_Escape));
        QTRY_VERIFY2(!road.namedInWindow(step->second), qPrintable(step->second));
        QTRY_VERIFY(!road.popupInTransition());
        // Read only after the transition, so that the popup just closed is not taken for the one
        // beneath. The last in the list counts as the topmost; with none open, the page should
        // have the focus.
        const QList<QObject *> open = PopupProbe::openPopups(road.window());
        QQuickItem *beneath
            = open.isEmpty() ? road.topPage() : PopupProbe::popupItem(open.constLast());
        // Polled, as the focus may come back later than the popup goes. The message asks for the
        // fault again, to name what is wrong at the time of failing.
        QTRY_VERIFY2(focus_walk::placeFault(road.window(), { beneath }).isEmpty(),
            qPrintable(QStringLiteral("Escape from ") + step->first + QStringLiteral(": ")
                + focus_walk::placeFault(road.window(), { beneath })));
    }
}

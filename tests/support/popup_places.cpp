/*
 * Drives a screen's popups from a table of button names, for tests that visit each place in turn.
 * `of` lists the places, `open` presses a place's buttons one after the other, and `leave` closes
 * what is open again. How far a press or an Escape got is judged by the number of open popups, so
 * the steps share no state but the window itself.
 */
#include "support/popup_places.h"

#include "support/app_window_driver.h"
#include "support/popup_probe.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The buttons of each screen that open a dialog, a sheet or a picker holding popups.
const QHash<QString, QList<PopupPlace>> &openers()
{
    // Keyed by screen name. A longer path repeats the button that leads to it: `blockDate`,
    // `dateButton` first opens what `blockDate` opens, then looks for `dateButton` inside that. A
    // screen without an entry gets just the page from `of`.
    static const QHash<QString, QList<PopupPlace>> table {
        { QStringLiteral("AvailabilityScreen"),
            {
                { { QStringLiteral("addWeekly") }, false },
                { { QStringLiteral("blockDate") }, false },
                { { QStringLiteral("blockDate"), QStringLiteral("dateButton") }, true },
                { { QStringLiteral("addOneOff") }, false },
                { { QStringLiteral("addOneOff"), QStringLiteral("dateButton") }, true },
            } },
    };
    return table;
}

int openCount(AppWindowDriver &window)
{
    return int(PopupProbe::openPopups(window.window()).size());
}

} // namespace

QString PopupPlace::name() const
{
    return path.isEmpty() ? QStringLiteral("the page") : path.join(QStringLiteral(" > "));
}

namespace PopupPlaces {

QList<PopupPlace> of(const QString &screen)
{
    return QList<PopupPlace> { PopupPlace {} } + openers().value(screen);
}

// Null also stands for the page, whose empty path skips the loop, so a caller tells a failed step
// by the failed test, not by the result.
QObject *open(AppWindowDriver &window, const PopupPlace &place, bool byKeyboard)
{
    QObject *opened = nullptr;
    QQuickItem *root = window.topPage();
    for (const QString &name : place.path) {
        QQuickItem *button = root ? window.named(name, root) : nullptr;
        if (!button || !button->isEnabled()) {
            QTest::qFail(
                qPrintable(name + QStringLiteral(" is not there to press in ") + place.name()),
                __FILE__, __LINE__);
            return nullptr;
        }
        // Taken before the press: with one popup open, the wait below ends only at two or more,
        // once no transition runs.
        const int before = openCount(window);
        if (byKeyboard) {
            button->forceActiveFocus(Qt::TabFocusReason);
            if (!window.pressKey(Qt::Key_Space)) {
                QTest::qFail(
                    qPrintable(QStringLiteral("cannot press ") + name), __FILE__, __LINE__);
                return nullptr;
            }
        } else if (!window.click(button)) {
            QTest::qFail(qPrintable(QStringLiteral("cannot click ") + name), __FILE__, __LINE__);
            return nullptr;
        }
        if (!QTest::qWaitFor(
                [&] { return openCount(window) > before && !window.popupInTransition(); })) {
            QTest::qFail(qPrintable(name + QStringLiteral(" opened nothing")), __FILE__, __LINE__);
            return nullptr;
        }
        opened = PopupProbe::openPopups(window.window()).constLast();
        // The next button is looked up inside this popup, so one of the same name on the page is
        // not pressed instead.
        root = PopupProbe::popupItem(opened);
    }
    return opened;
}

bool leave(AppWindowDriver &window)
{
    // Counted anew each round, as one Escape may close several popups. Every round must lower the
    // count, so the loop ends.
    for (int count = openCount(window); count > 0; count = openCount(window)) {
        if (!window.pressKey(Qt::Key_Escape)) return false;
        if (!QTest::qWaitFor([&] { return openCount(window) < count; }, 2000)) return false;
    }
    // A popup stops counting as open when it starts to leave, so its exit may still be running
    // here.
    return QTest::qWaitFor([&] { return !window.popupInTransition(); });
}

QList<QQuickItem *> dropDowns(QQuickItem *root)
{
    return AppWindowDriver::shownItems(root, [](QQuickItem *item) {
        return item->objectName() == QStringLiteral("dropDownBox") && item->isEnabled();
    });
}

QObject *listOf(QQuickItem *dropDown)
{
    return dropDown ? dropDown->property("popup").value<QObject *>() : nullptr;
}

} // namespace PopupPlaces

// Every popup of every page, opened as a person opens it, lies on top of whatever opened it,
// draws its own opaque panel and lies inside the window: each drop-down's list on the page
// and inside each dialog and sheet the page opens, each dialog and sheet, and each picker,
// opened once by a click and once from the keyboard, at every stop of the sweep. What the
// mouse opened moves under the wheel and the touchpad (at the two narrower widths): each
// scroller of a dialog or sheet and each open list with more entries than it shows at once.
// Once a dialog, sheet or picker has closed, the focus is on a control of the page.
#include "app.h"
#include "support/app_window_driver.h"
#include "support/focus_walk.h"
#include "support/popup_places.h"
#include "support/popup_probe.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"
#include "support/wheel_scroll.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Fails the running test unless the open popup is what shows at its middle and stands on a
// panel of its own.
void verifyOnTop(AppWindowDriver &window, QObject *popup, const QString &what)
{
    const QString fault = PopupProbe::panelFault(popup);
    QVERIFY2(fault.isEmpty(), qPrintable(what + QStringLiteral(": ") + fault));
    QQuickItem *top = PopupProbe::topmostDrawnAt(window.window(), PopupProbe::centre(popup));
    QVERIFY2(PopupProbe::belongsTo(top, popup),
        qPrintable(
            what + QStringLiteral(": on top of its middle lies ") + PopupProbe::describe(top)));
}

// Fails the running test unless the open popup, its panel included, lies inside the window.
void verifyInside(QObject *popup, const QString &what)
{
    const QString fault = PopupProbe::placeFault(popup);
    QVERIFY2(fault.isEmpty(), qPrintable(what + QStringLiteral(": ") + fault));
}

// Fails the running test unless each scroller under the root that can move moves under a
// notch of the wheel and a stroke of the touchpad over it.
void verifyWheelMoves(AppWindowDriver &window, QQuickItem *root, const QString &what)
{
    const auto scrollers = AppWindowDriver::shownItems(
        root, [](QQuickItem *item) { return wheel_scroll::canMove(item); });
    for (QQuickItem *scroller : scrollers) {
        for (const bool touchpad : { false, true }) {
            QVERIFY2(wheel_scroll::movesOnce(
                         scroller, [&] { window.settle(); }, touchpad),
                qPrintable(
                    QStringLiteral("%1: %2 of %3 px in %4 px does not move under the %5")
                        .arg(what, PopupProbe::describe(scroller))
                        .arg(scroller->property("contentHeight").toReal())
                        .arg(scroller->height())
                        .arg(touchpad ? QStringLiteral("touchpad") : QStringLiteral("wheel"))));
        }
    }
}

// Fails the running test unless the focus comes to a control inside the root.
void verifyFocusIn(AppWindowDriver &window, QQuickItem *root, const QString &what)
{
    QTRY_VERIFY2(focus_walk::placeFault(window.window(), { root }).isEmpty(),
        qPrintable(
            what + QStringLiteral(": ") + focus_walk::placeFault(window.window(), { root })));
}

} // namespace

class SweepPopupsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { skipFunctionWithoutRowsInThisPart(*this); }
    void initTestCase();
    void cleanup();
    void popupsOpenOnTopOfWhatOpenedThem_data();
    void popupsOpenOnTopOfWhatOpenedThem();

private:
    SweepApps m_apps;
};

void SweepPopupsTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The sweep signs in through the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void SweepPopupsTest::cleanup()
{
    // A stop that failed may leave a dialog open: the next one starts afresh.
    if (QTest::currentTestFailed()) m_apps.reset();
    const QStringList warnings = QmlHarness::takeWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void SweepPopupsTest::popupsOpenOnTopOfWhatOpenedThem_data()
{
    addSweepRows();
}

void SweepPopupsTest::popupsOpenOnTopOfWhatOpenedThem()
{
    QFETCH(SweepStop, stop);
    TandrelApp *app = m_apps.open(stop);
    if (!app) return;
    AppWindowDriver window(*app);
    // The widest window shows the same dialogs, sheets and lists as the middle one: the wheel
    // is tried at the other two.
    const bool wheel = stop.size.width() != sweepWidths().constLast();

    for (const PopupPlace &place : PopupPlaces::of(stop.screen)) {
        for (const bool byKeyboard : { false, true }) {
            const QString how
                = byKeyboard ? QStringLiteral(" (keyboard)") : QStringLiteral(" (mouse)");
            QObject *opened = PopupPlaces::open(window, place, byKeyboard);
            if (QTest::currentTestFailed()) return;
            if (opened) ROAD_STEP(verifyInside(opened, place.name() + how));
            if (place.opensPopup) {
                ROAD_STEP(verifyOnTop(window, opened, place.name() + how));
            } else {
                QQuickItem *root = opened ? PopupProbe::popupItem(opened) : window.topPage();
                // The page's own scrollers are the scroll sweep's.
                if (opened && !byKeyboard && wheel)
                    ROAD_STEP(verifyWheelMoves(window, root, place.name() + how));
                for (QQuickItem *box : PopupPlaces::dropDowns(root)) {
                    const QString what = place.name() + QStringLiteral(", drop-down \"")
                        + box->property("displayText").toString() + u'"' + how;
                    QObject *list = PopupPlaces::listOf(box);
                    if (byKeyboard) {
                        box->forceActiveFocus(Qt::TabFocusReason);
                        QTest::keyClick(window.window(), Qt::Key_Space);
                    } else {
                        QVERIFY2(window.click(box), qPrintable(what));
                    }
                    QVERIFY2(QTest::qWaitFor([&] { return list->property("opened").toBool(); }),
                        qPrintable(what + QStringLiteral(": its list did not open")));
                    ROAD_STEP(verifyOnTop(window, list, what));
                    ROAD_STEP(verifyInside(list, what));
                    if (!byKeyboard && wheel)
                        ROAD_STEP(verifyWheelMoves(window, PopupProbe::popupItem(list), what));
                    QTest::keyClick(window.window(), Qt::Key_Escape);
                    QVERIFY2(QTest::qWaitFor([&] { return !list->property("visible").toBool(); }),
                        qPrintable(what + QStringLiteral(": Escape left its list open")));
                }
            }
            QVERIFY2(PopupPlaces::leave(window),
                qPrintable(place.name() + QStringLiteral(" stays open")));
            if (opened)
                ROAD_STEP(verifyFocusIn(
                    window, window.topPage(), place.name() + how + QStringLiteral(" closed")));
        }
    }
}

QTEST_MAIN(SweepPopupsTest)
#include "tst_sweep_popups.moc"

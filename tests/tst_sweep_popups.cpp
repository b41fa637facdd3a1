// Every popup of every page, opened as a person opens it, lies on top of whatever opened it,
// draws its own opaque panel and lies inside the window: each drop-down's list on the page
// and inside each dialog and sheet the page opens, each dialog and sheet, and each picker,
// opened once by a click and once from the keyboard, at every stop of the sweep. What the
// mouse opened moves under the wheel and the touchpad (at the two narrower widths): each
// scroller of a dialog or sheet and each open list with more entries than it shows at once.
// There too, every control's tooltip lies on top inside the window, and once the pointer has
// left the window nothing stays hovered. A second press at each dialog's and sheet's confirm
// button, in the same double click, changes nothing.
// What each dialog and sheet shows keeps its place and stands out from what is beneath it.
// Once a dialog, sheet or picker has closed, the focus is on a control of the page.
#include "app.h"
#include "core/app_scope.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/focus_walk.h"
#include "support/hover_probe.h"
#include "support/painted_text.h"
#include "support/popup_places.h"
#include "support/popup_probe.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"
#include "support/sweep_dialogs.h"
#include "support/text_contrast.h"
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

QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Fails the running test unless each tooltip a control under the root shows under the pointer
// lies on top under its own centre and inside the window, and unless nothing stays hovered
// once the pointer has left the window. A control that shows no tooltip when Tab reaches it
// or under the pointer is added to `silent`.
void verifyToolTipsAndHovers(
    AppWindowDriver &window, QQuickItem *root, const QString &what, QStringList &silent)
{
    QQuickWindow *w = window.window();
    const QRectF inside(QPointF(0, 0), QSizeF(w->size()));
    const auto controls = AppWindowDriver::shownItems(root, [&](QQuickItem *item) {
        return item->isEnabled() && !item->property("tooltip").toString().isEmpty()
            && inside.contains(centreOf(item));
    });
    const auto tipOf = [&](const QString &label) -> QObject * {
        for (QObject *tip : PopupProbe::openToolTips(w))
            if (tip->property("text").toString() == label) return tip;
        return nullptr;
    };
    for (QQuickItem *control : controls) {
        const QString label = control->property("tooltip").toString();
        const QString named = QStringLiteral("%1, \"%2\"").arg(what, label);
        // Reached with Tab from the control before it, as the keyboard reaches it.
        if (QQuickItem *before = control->nextItemInFocusChain(false);
            before && before != control) {
            before->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(w, Qt::Key_Tab);
        }
        if (!control->hasActiveFocus()) control->forceActiveFocus(Qt::TabFocusReason);
        QObject *tip = nullptr;
        if (!QTest::qWaitFor([&] { return (tip = tipOf(label)) != nullptr; }, 1000))
            silent << named + QStringLiteral(" (Tab)");
        QTest::mouseMove(w, centreOf(control) + QPoint(1, 1));
        QTest::mouseMove(w, centreOf(control));
        window.settle();
        if (QTest::qWaitFor([&] { return (tip = tipOf(label)) != nullptr; }, 1000)) {
            const QString fault = PopupProbe::toolTipFault(w, tip);
            QVERIFY2(fault.isEmpty(), qPrintable(what + QStringLiteral(": ") + fault));
        } else {
            silent << named + QStringLiteral(" (pointer)");
        }
        // The pointer leaves the window: nothing stays hovered, and a tooltip shown for the
        // hover alone leaves room for the next control's.
        HoverProbe::leaveWindow(w);
        QVERIFY2(QTest::qWaitFor([&] { return HoverProbe::hoveredItems(w).isEmpty(); }),
            qPrintable(named + QStringLiteral(": hovered once the pointer left the window: ")
                + HoverProbe::hoveredItems(w).join(QStringLiteral("; "))));
    }
}

// What a press can change: where the window is, the data the pages changed, and the popups
// open.
QString pressedState(TandrelApp &app)
{
    QStringList popups;
    for (QObject *popup : PopupProbe::openPopups(app.window()))
        popups << PopupProbe::describePopup(popup);
    return QStringLiteral("at %1, %2 changes of data, open: %3")
        .arg(app.router().location())
        .arg(app.scope().dataRevision())
        .arg(popups.join(QStringLiteral(", ")));
}

// The last filled or brand button of the topmost popup (a dialog's confirm, a sheet's save),
// or else a day
// a picker takes.
QQuickItem *confirmOf(QObject *popup)
{
    QQuickItem *root = PopupProbe::popupItem(popup);
    const auto filled = AppWindowDriver::shownItems(root, [](QQuickItem *item) {
        const QString type = QString::fromLatin1(item->metaObject()->className());
        return item->isEnabled() && item->inherits("QQuickAbstractButton")
            && (item->property("kind").toString() == QStringLiteral("filled")
                || type.startsWith(QLatin1String("BusyButton"))
                || type.startsWith(QLatin1String("BrandButton")));
    });
    if (!filled.isEmpty()) return filled.constLast();
    const auto days = AppWindowDriver::shownItems(root, [](QQuickItem *item) {
        return item->isEnabled() && item->objectName() == QStringLiteral("pickerDay");
    });
    return days.isEmpty() ? nullptr : days.constFirst();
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
    void secondPressAtConfirmChangesNothing_data() { addSweepDialogRows(); }
    void secondPressAtConfirmChangesNothing();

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

// Controls this sweep finds that show no tooltip, when Tab reaches them nor under the pointer,
// not mended yet: rows of buttons made by a repeater (the stars, the day's add buttons, the
// chips' remove buttons, an outcome's move buttons).
static void expectSilentToolTips()
{
    for (const char *row : { "mentee /sessions/:sessionId/feedback @1024",
             "mentor /sessions/:sessionId/feedback @1024", "mentor /availability @1024",
             "admin /admin/domains @1024", "admin /organisations/:orgId/cohorts/:cohortId @1024",
             "orgadmin /organisations/:orgId/cohorts/:cohortId @1024" })
        if (QLatin1String(QTest::currentDataTag()) == QLatin1String(row))
            QEXPECT_FAIL(row, "repeated buttons show no tooltip", Continue);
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
    // Tooltips and hovers are tried at the middle width (each costs the tooltip's delay): the
    // others show the same controls.
    const bool tips = stop.size.width() == 1024;
    QStringList silent;

    for (const PopupPlace &place : PopupPlaces::of(stop.screen)) {
        for (const bool byKeyboard : { false, true }) {
            const QString how
                = byKeyboard ? QStringLiteral(" (keyboard)") : QStringLiteral(" (mouse)");
            QObject *opened = PopupPlaces::open(window, place, byKeyboard);
            if (QTest::currentTestFailed()) return;
            if (opened) ROAD_STEP(verifyInside(opened, place.name() + how));
            if (!byKeyboard && tips) {
                ROAD_STEP(verifyToolTipsAndHovers(window,
                    opened ? PopupProbe::popupItem(opened) : window.topPage(), place.name(),
                    silent));
            }
            if (place.opensPopup) {
                ROAD_STEP(verifyOnTop(window, opened, place.name() + how));
            } else {
                QQuickItem *root = opened ? PopupProbe::popupItem(opened) : window.topPage();
                // What a dialog or sheet shows keeps its place and stands out, light and dark.
                if (opened && !byKeyboard) {
                    const QStringList placed = painted_text::placeFaults(root);
                    QVERIFY2(placed.isEmpty(),
                        qPrintable(place.name() + QStringLiteral(": ")
                            + placed.join(QStringLiteral("\n  "))));
                    const QStringList faint = text_contrast::faultsLightAndDark(
                        window.window(), root, app->theme(), [&] { window.settle(); });
                    QVERIFY2(faint.isEmpty(),
                        qPrintable(place.name() + QStringLiteral(": ")
                            + faint.join(QStringLiteral("\n  "))));
                }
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
    expectSilentToolTips();
    QVERIFY2(silent.isEmpty(),
        qPrintable(QStringLiteral("no tooltip shown: ") + silent.join(QStringLiteral("; "))));
}

// A double click on a dialog's or sheet's confirm button: the second press, 100 ms after the
// first and once what the first did has settled, changes nothing (the place, the data, what
// is open), whatever lies under it now.
void SweepPopupsTest::secondPressAtConfirmChangesNothing()
{
    QFETCH(SweepStop, stop);
    QFETCH(SweepDialogSteps, steps);
    TandrelApp *app = m_apps.open(stop);
    if (!app) return;
    AppWindowDriver window(*app);
    openSweepDialogSteps(window, steps, [](const QString &) {});
    if (QTest::currentTestFailed()) return;
    const QList<QObject *> open = PopupProbe::openPopups(window.window());
    QVERIFY(!open.isEmpty());
    QQuickItem *confirm = confirmOf(open.constLast());
    QVERIFY2(confirm, "no confirm button");
    const auto settled = [&] {
        return QTest::qWaitFor([&] {
            return !window.popupInTransition() && window.pagesSettled() && window.pageLoaded();
        });
    };
    QString afterFirst;
    QVERIFY(window.doubleClick(confirm, 100, [&] {
        QVERIFY(settled());
        window.settle();
        afterFirst = pressedState(*app);
    }));
    QVERIFY(!afterFirst.isEmpty());
    QVERIFY(settled());
    window.settle();
    QCOMPARE(pressedState(*app), afterFirst);
    // The confirm may have changed data or left a popup open: the next row starts afresh.
    m_apps.reset();
}

QTEST_MAIN(SweepPopupsTest)
#include "tst_sweep_popups.moc"

// Every page is worked from the keyboard alone. On the page, in the navigation and in each
// dialog, sheet and picker it opens, Tab and Shift+Tab reach every control a pointer can
// press, in the order in which they show. Every drop-down there takes Return to open its
// list, Down and Up to move through it, Return to take the entry and Escape to close the list
// without a choice; the keyboard stays on the field throughout, and Tab then goes on from it.
#include "app.h"
#include "support/app_window_driver.h"
#include "support/focus_walk.h"
#include "support/popup_places.h"
#include "support/popup_probe.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"
#include "support/sweep_dialogs.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

QString textAt(QQuickItem *box, int index)
{
    QString text;
    QMetaObject::invokeMethod(box, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, index));
    return text;
}

// Presses the key on the window and fails unless the list then shows that entry highlighted.
void press(
    AppWindowDriver &window, QQuickItem *box, Qt::Key key, int highlighted, const QString &what)
{
    QTest::keyClick(window.window(), key);
    QVERIFY2(
        QTest::qWaitFor([&] { return box->property("highlightedIndex").toInt() == highlighted; }),
        qPrintable(QStringLiteral("%1: after %2 the highlighted entry is %3, not %4")
                       .arg(what, QTest::toString(key))
                       .arg(box->property("highlightedIndex").toInt())
                       .arg(highlighted)));
}

// Works one drop-down through its keys; fails the running test at the first fault.
void workByKeyboard(AppWindowDriver &window, QQuickItem *box, const QString &what)
{
    QObject *list = PopupPlaces::listOf(box);
    const auto listOpen = [&] { return list->property("opened").toBool(); };
    const auto listShut = [&] { return !list->property("visible").toBool(); };
    const int count = box->property("count").toInt();
    QVERIFY2(count > 0, qPrintable(what + QStringLiteral(": no entries")));

    box->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window.window(), Qt::Key_Return);
    QVERIFY2(QTest::qWaitFor(listOpen),
        qPrintable(what + QStringLiteral(": Return did not open its list; the keyboard is on ")
            + PopupProbe::describe(window.window()->activeFocusItem())));
    // Down twice and Up once, as far as the list reaches.
    const int start = box->property("highlightedIndex").toInt();
    const int first = qMin(start + 1, count - 1);
    const int second = qMin(first + 1, count - 1);
    const int back = second > 0 ? second - 1 : second;
    ROAD_STEP(press(window, box, Qt::Key_Down, first, what));
    ROAD_STEP(press(window, box, Qt::Key_Down, second, what));
    ROAD_STEP(press(window, box, Qt::Key_Up, back, what));
    QTest::keyClick(window.window(), Qt::Key_Return);
    QVERIFY2(QTest::qWaitFor(listShut),
        qPrintable(what + QStringLiteral(": Return left its list open")));
    QVERIFY2(box->hasActiveFocus(),
        qPrintable(what + QStringLiteral(": Return took the keyboard to ")
            + PopupProbe::describe(window.window()->activeFocusItem())));
    QCOMPARE(box->property("displayText").toString(), textAt(box, back));

    // Escape closes the list without a choice.
    const QString chosen = box->property("displayText").toString();
    QTest::keyClick(window.window(), Qt::Key_Return);
    QVERIFY2(QTest::qWaitFor(listOpen),
        qPrintable(what + QStringLiteral(": Return did not open its list again")));
    QTest::keyClick(window.window(), Qt::Key_Down);
    QTest::keyClick(window.window(), Qt::Key_Escape);
    QVERIFY2(QTest::qWaitFor(listShut),
        qPrintable(what + QStringLiteral(": Escape left its list open")));
    QVERIFY2(box->hasActiveFocus(),
        qPrintable(what + QStringLiteral(": Escape took the keyboard to ")
            + PopupProbe::describe(window.window()->activeFocusItem())));
    QCOMPARE(box->property("displayText").toString(), chosen);

    // The keyboard goes on from the field.
    QTest::keyClick(window.window(), Qt::Key_Tab);
    QQuickItem *next = window.window()->activeFocusItem();
    QVERIFY2(next && next != box && next != window.window()->contentItem(),
        qPrintable(what + QStringLiteral(": Tab went to ") + PopupProbe::describe(next)));
}

} // namespace

class SweepKeyboardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { skipFunctionWithoutRowsInThisPart(*this); }
    void initTestCase();
    void cleanup();
    void everyPlaceWorksByKeyboard_data();
    void everyPlaceWorksByKeyboard();
    void tabReachesWhatAPointerPressesInDialogs_data() { addSweepDialogRows(); }
    void tabReachesWhatAPointerPressesInDialogs();

private:
    SweepApps m_apps;
};

void SweepKeyboardTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The sweep signs in through the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void SweepKeyboardTest::cleanup()
{
    // A stop that failed may leave a dialog open: the next one starts afresh.
    if (QTest::currentTestFailed()) m_apps.reset();
    const QStringList warnings = QmlHarness::takeWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void SweepKeyboardTest::everyPlaceWorksByKeyboard_data()
{
    addSweepRows();
}

void SweepKeyboardTest::everyPlaceWorksByKeyboard()
{
    QFETCH(SweepStop, stop);
    TandrelApp *app = m_apps.open(stop);
    if (!app) return;
    AppWindowDriver window(*app);

    QStringList tabFaults;
    for (const PopupPlace &place : PopupPlaces::of(stop.screen)) {
        QObject *opened = PopupPlaces::open(window, place, false);
        if (QTest::currentTestFailed()) return;
        QQuickItem *root = opened ? PopupProbe::popupItem(opened) : window.topPage();
        QList<QQuickItem *> walked { root };
        if (!opened) walked.prepend(window.navigation());
        for (QQuickItem *part : std::as_const(walked)) {
            if (!part) continue;
            for (const QString &fault : focus_walk::tabFaults(window.window(), part))
                tabFaults.append(place.name() + QStringLiteral(": ") + fault);
        }
        if (!place.opensPopup) {
            for (QQuickItem *box : PopupPlaces::dropDowns(root)) {
                const QString what = place.name() + QStringLiteral(", drop-down \"")
                    + box->property("displayText").toString() + u'"';
                ROAD_STEP(workByKeyboard(window, box, what));
            }
        }
        QVERIFY2(
            PopupPlaces::leave(window), qPrintable(place.name() + QStringLiteral(" stays open")));
    }
    QVERIFY2(tabFaults.isEmpty(), qPrintable(stop.name() + u'\n' + tabFaults.join(u'\n')));
}

void SweepKeyboardTest::tabReachesWhatAPointerPressesInDialogs()
{
    QFETCH(SweepStop, stop);
    QFETCH(SweepDialogSteps, steps);
    TandrelApp *app = m_apps.open(stop);
    if (!app) return;
    AppWindowDriver window(*app);
    openSweepDialogSteps(window, steps, [&](const QString &opener) {
        QObject *popup = PopupProbe::openPopups(window.window()).constLast();
        const QStringList faults
            = focus_walk::tabFaults(window.window(), PopupProbe::popupItem(popup));
        QVERIFY2(faults.isEmpty(),
            qPrintable(stop.name() + QStringLiteral(", ") + opener + QStringLiteral(" open:\n")
                + faults.join(u'\n')));
    });
    if (QTest::currentTestFailed()) return;
    closeSweepDialogSteps(window, steps);
}

QTEST_MAIN(SweepKeyboardTest)
#include "tst_sweep_keyboard.moc"

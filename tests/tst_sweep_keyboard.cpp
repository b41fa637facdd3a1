// Every drop-down of every page, on the page and inside each dialog and sheet the page opens,
// is worked from the keyboard alone: Return opens its list, Down and Up move through it,
// Return takes the entry and Escape closes the list without a choice; the keyboard stays on
// the field throughout, and Tab then goes on from it.
#include "app.h"
#include "support/app_window_driver.h"
#include "support/popup_places.h"
#include "support/popup_probe.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"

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
    void dropDownsTakeTheKeyboard_data();
    void dropDownsTakeTheKeyboard();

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

void SweepKeyboardTest::dropDownsTakeTheKeyboard_data()
{
    addSweepRows();
}

void SweepKeyboardTest::dropDownsTakeTheKeyboard()
{
    QFETCH(SweepStop, stop);
    TandrelApp *app = m_apps.open(stop);
    if (!app) return;
    AppWindowDriver window(*app);

    for (const PopupPlace &place : PopupPlaces::of(stop.screen)) {
        if (place.opensPopup) continue;
        QObject *opened = PopupPlaces::open(window, place, false);
        if (QTest::currentTestFailed()) return;
        QQuickItem *root = opened ? PopupProbe::popupItem(opened) : window.topPage();
        for (QQuickItem *box : PopupPlaces::dropDowns(root)) {
            const QString what = place.name() + QStringLiteral(", drop-down \"")
                + box->property("displayText").toString() + u'"';
            ROAD_STEP(workByKeyboard(window, box, what));
        }
        QVERIFY2(
            PopupPlaces::leave(window), qPrintable(place.name() + QStringLiteral(" stays open")));
    }
}

QTEST_MAIN(SweepKeyboardTest)
#include "tst_sweep_keyboard.moc"

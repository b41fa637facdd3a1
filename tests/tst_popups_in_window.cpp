// The popups of the whole application window, used as a person uses them: a drop-down's
// list opened inside a dialog or a sheet lies on top of it and takes a click; an open list
// scrolls under the mouse wheel and the touchpad, on a page as over a dialog or a sheet; the
// date picker draws its own panel above the sheet it opens from and its days take the arrow
// keys; a drop-down is worked from the keyboard alone and leaves the keyboard on its field;
// the own profile's form offers the province in the registration form's drop-down; a tooltip
// inside a sheet or picker shows above it.
#include "app.h"
#include "core/auth_state.h"
#include "support/app_window_driver.h"
#include "support/popup_places.h"
#include "support/popup_probe.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"
#include "support/wheel_scroll.h"

#include <QDate>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Refers to the plugin class of a statically linked QML module, so that the linker keeps it and
// its types can be found at run time. It has to stand at global scope, outside the namespace
// below.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The address already carries a query, so a test adds a further setting with "&", as the dark
// theme row of the date picker test does.
const QString kAvailability = QStringLiteral("tandrel://start/availability?demo=mentor");

// Takes null as not open, so a lookup that found nothing can be passed straight in. In a Qt Quick
// Controls popup "opened" turns true only once the enter transition is over, so waiting on it also
// waits until the list stands still and can be measured or clicked. It turns false as soon as
// closing begins, which is why the tests wait on "visible" to see a list gone.
bool isOpen(QObject *popup)
{
    return popup && popup->property("opened").toBool();
}

} // namespace

// Each data row runs against an application opened for that row. Most tests call start(), which
// fills m_app and m_window; the wheel test takes its application from m_apps and drives it through
// a local driver. Either way the test opens a popup through PopupPlaces, looks for items inside
// that popup's own item, and judges the result through PopupProbe. cleanup() then drops the
// applications and fails the row if warnings were gathered on the way.
class PopupsInWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void dropDownListLiesOnTopAndTakesAClick_data();
    void dropDownListLiesOnTopAndTakesAClick();
    void openListScrollsToItsEndsUnderTheWheel_data();
    void openListScrollsToItsEndsUnderTheWheel();
    void datePickerDrawsItsPanelAboveTheSheet_data();
    void datePickerDrawsItsPanelAboveTheSheet();
    void datePickerDaysTakeTheArrowKeys();
    void toolTipInsideAPopupLiesOnTop_data();
    void toolTipInsideAPopupLiesOnTop();
    void ownProfileTakesItsProvinceFromTheDropDown();
    void provinceIsWorkedByKeyboard_data();
    void provinceIsWorkedByKeyboard();

private:
    // The application at the start address, its window driven; false when it did not start.
    bool start(const QString &uri, QSize size = QSize(1024, 768));

    // Declared before m_window, because members are destroyed in reverse order and the driver is
    // built on a reference to this application.
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_window;
    // Used by the wheel test alone, which asks for an application by route, role and width;
    // cleanup() empties it after each row.
    SweepApps m_apps;
};

void PopupsInWindowTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip here in initTestCase() skips every test of the class, not just this function.
    QSKIP("The pages sign in through the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

// Qt Test runs this after each data row, also after one that failed halfway, so the pointers may
// be null or the popups still open. A failed check here counts against the row that has just run.
void PopupsInWindowTest::cleanup()
{
    // The driver goes before the application it refers to. The warnings are read last, when the
    // windows have already been torn down.
    m_window.reset();
    m_app.reset();
    m_apps.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// Also returns false when the application started but its pages did not settle within qWaitFor()'s
// default of five seconds; m_app and m_window are then set all the same. Callers wrap the call in
// QVERIFY, so nothing goes on with a half-ready window.
bool PopupsInWindowTest::start(const QString &uri, QSize size)
{
    // An earlier driver must be gone before the assignment to m_app destroys the application it
    // refers to.
    m_window.reset();
    m_app = startWholeApp(uri, size);
    if (!m_app) return false;
    m_window = std::make_unique<AppWindowDriver>(*m_app);
    return QTest::qWaitFor([this] { return m_window->pagesSettled(); });
}

// "entry" is both the text looked for in the list and the exact text the field must show
// afterwards, so it has to be written just as the list writes it.
void PopupsInWindowTest::dropDownListLiesOnTopAndTakesAClick_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("entry");

    QTest::newRow("weekly time dialog, Day") << "addWeekly"
                                             << "dayField"
                                             << "Friday";
    QTest::newRow("weekly time dialog, End") << "addWeekly"
                                             << "endField"
                                             << "21:30";
    QTest::newRow("one-off time sheet, Start") << "addOneOff"
                                               << "startField"
                                               << "20:00";
    QTest::newRow("one-off time sheet, End") << "addOneOff"
                                             << "endField"
                                             << "21:00";
}

void PopupsInWindowTest::dropDownListLiesOnTopAndTakesAClick()
{
    QFETCH(QString, opener);
    QFETCH(QString, field);
    QFETCH(QString, entry);
    QVERIFY(start(kAvailability));
    AppWindowDriver &window = *m_window;
    // The pages having settled does not yet promise the opener, so the test waits for it before
    // walking the path.
    QTRY_VERIFY(window.named(opener));
    QObject *host = PopupPlaces::open(window, PopupPlace { { opener } }, false);
    QVERIFY(host);
    // Both lookups are narrowed step by step, first to the popup's own item and then to the field.
    // The same field names occur in the dialog and in the sheet, and "dropDownBox" is the name
    // inside each field, so a search of the whole window could hit another one.
    QQuickItem *box = window.named(
        QStringLiteral("dropDownBox"), window.named(field, PopupProbe::popupItem(host)));
    QVERIFY(box);
    QObject *list = PopupPlaces::listOf(box);
    QVERIFY(list);
    QVERIFY(window.click(box));
    QTRY_VERIFY(isOpen(list));

    // Being open does not show that the list is in front. The test asks which item is drawn
    // topmost at the list's middle and requires it to belong to the list; a list opened behind its
    // dialog would fail here, before any click is tried.
    const QPointF middle = PopupProbe::centre(list);
    QQuickItem *top = PopupProbe::topmostDrawnAt(window.window(), middle);
    QVERIFY2(PopupProbe::belongsTo(top, list),
        qPrintable(QStringLiteral("on top of the list's middle: ") + PopupProbe::describe(top)));
    const QString fault = PopupProbe::panelFault(list);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // The entry, brought into the list's view, takes a click; the list closes and the field
    // shows the choice with the keyboard still on it.
    QQuickItem *choice = window.withText(entry, PopupProbe::popupItem(list));
    QVERIFY2(choice, qPrintable(entry));
    QVERIFY(window.click(choice));
    // Waits on "visible" and not on "opened", since a popup stays visible until its exit
    // transition has ended.
    QTRY_VERIFY(!list->property("visible").toBool());
    QCOMPARE(box->property("displayText").toString(), entry);
    QVERIFY(box->hasActiveFocus());
}

// Route, role and width together name the application to open. The rows cover 1024 and 390 wide
// windows and both kinds of scrolling. Each needs a field whose list is longer than its view, or
// the test fails before it scrolls.
void PopupsInWindowTest::openListScrollsToItsEndsUnderTheWheel_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("role");
    // The button that opens the dialog or sheet holding the field.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("touchpad");

    const QString availability = QStringLiteral("/availability");
    QTest::newRow("weekly time dialog, Start, wheel") << availability << "mentor"
                                                      << "addWeekly"
                                                      << "startField" << 1024 << false;
    QTest::newRow("weekly time dialog, End, touchpad") << availability << "mentor"
                                                       << "addWeekly"
                                                       << "endField" << 1024 << true;
    QTest::newRow("weekly time dialog, Start, wheel, phone") << availability << "mentor"
                                                             << "addWeekly"
                                                             << "startField" << 390 << false;
    QTest::newRow("one-off time side sheet, Start, wheel") << availability << "mentor"
                                                           << "addOneOff"
                                                           << "startField" << 1024 << false;
    QTest::newRow("one-off time bottom sheet, End, touchpad") << availability << "mentor"
                                                              << "addOneOff"
                                                              << "endField" << 390 << true;
}

void PopupsInWindowTest::openListScrollsToItsEndsUnderTheWheel()
{
    QFETCH(QString, route);
    QFETCH(QString, role);
    QFETCH(QString, opener);
    QFETCH(QString, field);
    QFETCH(int, width);
    QFETCH(bool, touchpad);
    TandrelApp *app = m_apps.open(sweepStopOf(route, role, width));
    QVERIFY(app);
    // A local driver, as start() is not used here; it is destroyed on return, before cleanup()
    // lets go of the application.
    AppWindowDriver window(*app);
    QObject *host = PopupPlaces::open(window, PopupPlace { { opener } }, false);
    QVERIFY(host);
    QQuickItem *root = PopupProbe::popupItem(host);
    QQuickItem *box = window.named(QStringLiteral("dropDownBox"), window.named(field, root));
    QVERIFY(box);
    QObject *list = PopupPlaces::listOf(box);
    QVERIFY(window.click(box));
    QTRY_VERIFY(isOpen(list));
    // The popup's content item is the scrolling view itself: its contentHeight is the length of
    // all entries, its height the part that shows.
    auto *entries = list->property("contentItem").value<QQuickItem *>();
    QVERIFY(entries);
    // A list that fits its view would have both ends in sight without moving, and the checks below
    // would pass without any scrolling. Such a row fails here instead.
    QVERIFY2(entries->property("contentHeight").toReal() > entries->height(),
        "the list shows all its entries at once: nothing to scroll");

    // The wheel (or the pad) over the list alone brings its first entry, then its last, into
    // the list's view.
    const int count = box->property("count").toInt();
    // Up to the first entry, then down to the last: with 48 entries the indices are 0 and 47.
    // Going up first matters when the list does not open at its start, and the way down then
    // covers its whole length.
    for (const int index : { 0, count - 1 }) {
        const bool up = index == 0;
        // The lambda lets the helper settle the window while it scrolls. On failure the message
        // gives the position reached and the content height, which tells a list that never moved
        // from one that stopped short.
        QVERIFY2(wheel_scroll::toTopOrBottom(
                     entries, up, [&] { window.settle(); }, touchpad),
            qPrintable(QStringLiteral("the list stays at %1 of %2 under the wheel, going %3")
                           .arg(entries->property("contentY").toReal())
                           .arg(entries->property("contentHeight").toReal())
                           .arg(up ? QStringLiteral("up") : QStringLiteral("down"))));
        QString text;
        // The box is known here only as a QQuickItem, so its textAt() is called by name through
        // the meta-object; the argument and return types must match for the call to be found.
        QMetaObject::invokeMethod(box, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, index));
        QQuickItem *entry = window.withText(text, PopupProbe::popupItem(list));
        QVERIFY2(entry, qPrintable(text + QStringLiteral(" is not made")));
        // Entry and view are both mapped to the scene, as rectangles in different items'
        // coordinates cannot be compared.
        const QRectF place = entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
        const QRectF view
            = entries->mapRectToScene(QRectF(0, 0, entries->width(), entries->height()));
        // The whole entry must be in view, not just an edge of it, with half a pixel allowed for
        // rounding. With the view's top at 100, an entry starting at 99.6 passes and one starting
        // at 99 does not.
        QVERIFY2(view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(place),
            qPrintable(text + QStringLiteral(" lies outside the list's view")));
    }
    // Scrolling to and past the ends must not have closed the list.
    QVERIFY(isOpen(list));
}

void PopupsInWindowTest::datePickerDrawsItsPanelAboveTheSheet_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("opener");

    QTest::newRow("block a date") << kAvailability << "blockDate";
    QTest::newRow("one-off time, dark") << kAvailability + "&theme=dark"
                                        << "addOneOff";
}

void PopupsInWindowTest::datePickerDrawsItsPanelAboveTheSheet()
{
    QFETCH(QString, uri);
    QFETCH(QString, opener);
    QVERIFY(start(uri));
    AppWindowDriver &window = *m_window;
    QTRY_VERIFY(window.named(opener));
    // The path has two steps: the first button opens the sheet, the date button inside it opens
    // the picker. What comes back is the last popup, which the name check below confirms, so that
    // the sheet is not measured by mistake.
    QObject *picker = PopupPlaces::open(
        window, PopupPlace { { opener, QStringLiteral("dateButton") }, true }, false);
    QVERIFY(picker);
    QCOMPARE(picker->objectName(), QStringLiteral("datePicker"));
    const QString fault = PopupProbe::panelFault(picker);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QQuickItem *top = PopupProbe::topmostDrawnAt(window.window(), PopupProbe::centre(picker));
    QVERIFY2(PopupProbe::belongsTo(top, picker),
        qPrintable(QStringLiteral("on top of the picker's middle: ") + PopupProbe::describe(top)));
}

// Finds a day with room on all four sides, puts the keyboard on it and walks to its neighbours and
// back, checking after each key which date holds the focus.
void PopupsInWindowTest::datePickerDaysTakeTheArrowKeys()
{
    QVERIFY(start(kAvailability));
    AppWindowDriver &window = *m_window;
    QTRY_VERIFY(window.named(QStringLiteral("addOneOff")));
    QObject *picker = PopupPlaces::open(window,
        PopupPlace { { QStringLiteral("addOneOff"), QStringLiteral("dateButton") }, true }, false);
    QVERIFY(picker);
    QHash<QDate, QQuickItem *> days;
    // A day whose neighbours a day and a week away can all be picked: late in a month the
    // days before today cannot be, so the month after it is shown.
    QDate from;
    // At most two passes: the month shown first, then the next one if the first had no fitting
    // day. If only the 10th to the 30th can be picked, the 17th to the 23rd fit, since both a week
    // back and a week on must be there. From the 20th on, a 30-day month leaves no such day.
    for (int month = 0; month < 2 && !from.isValid(); ++month) {
        if (month > 0) {
            QQuickItem *next
                = window.named(QStringLiteral("nextMonth"), PopupProbe::popupItem(picker));
            QVERIFY(next && next->isEnabled());
            QVERIFY(window.click(next));
            window.settle();
        }
        // Drops the former month's items, which must not be mixed with, or used after, those now
        // shown.
        days.clear();
        for (QQuickItem *day : AppWindowDriver::shownItems(PopupProbe::popupItem(picker),
                 [](QQuickItem *i) { return i->objectName() == QStringLiteral("pickerDay"); }))
            if (day->isEnabled())
                days.insert(
                    QDate::fromString(day->property("isoDate").toString(), Qt::ISODate), day);
        // There is no early exit, and a QHash has no fixed order, so any of the fitting days may
        // end up in "from". The steps below are relative to it, so each serves equally well.
        for (auto it = days.cbegin(); it != days.cend(); ++it) {
            const QDate d = it.key();
            if (days.contains(d.addDays(1)) && days.contains(d.addDays(-1))
                && days.contains(d.addDays(7)) && days.contains(d.addDays(-7)))
                from = d;
        }
    }
    QVERIFY2(from.isValid(), "no day with four neighbours to pick");
    // The reason matters: Qt Quick Controls set visualFocus only for focus that came by the
    // keyboard, and the loop checks that property.
    days.value(from)->forceActiveFocus(Qt::TabFocusReason);
    // The walk keeps to "from" and the four neighbours found above. Starting on the 17th it visits
    // 18, 17, 24, 17, 16 and 17, so no step meets a disabled day or the end of the month.
    const struct
    {
        Qt::Key key;
        int days;
    } steps[] = { { Qt::Key_Right, 1 }, { Qt::Key_Left, -1 }, { Qt::Key_Down, 7 },
        { Qt::Key_Up, -7 }, { Qt::Key_Left, -1 }, { Qt::Key_Right, 1 } };
    QDate at = from;
    for (const auto &step : steps) {
        QTest::keyClick(window.window(), step.key);
        window.settle();
        at = at.addDays(step.days);
        // The focused item is asked for afresh after each key and compared by its date, so the
        // check does not depend on the item pointers gathered earlier.
        QQuickItem *focused = window.window()->activeFocusItem();
        QVERIFY2(focused && focused->objectName() == QStringLiteral("pickerDay"),
            qPrintable(QStringLiteral("after %1 the keyboard is on ").arg(QTest::toString(step.key))
                + PopupProbe::describe(focused)));
        QCOMPARE(focused->property("isoDate").toString(), at.toString(Qt::ISODate));
        QVERIFY(focused->property("visualFocus").toBool());
    }
    // The arrow keys move among the days without closing the picker.
    QVERIFY(isOpen(picker));
}

// Two places, each tried by hovering and by keyboard focus, make four rows. "path" lists the
// buttons to press in turn, and "opensPopup" is true for the path whose last button opens a picker
// from within the sheet.
void PopupsInWindowTest::toolTipInsideAPopupLiesOnTop_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<bool>("opensPopup");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("byKeyboard");

    const QStringList picker { QStringLiteral("blockDate"), QStringLiteral("dateButton") };
    const QStringList sheet { QStringLiteral("addOneOff") };
    for (const bool byKeyboard : { false, true }) {
        const char *how = byKeyboard ? "focused" : "hovered";
        QTest::addRow("date picker, Next month %s", how)
            << QSize(1024, 768) << picker << true << "nextMonth" << byKeyboard;
        QTest::addRow("side sheet, Close %s", how)
            << QSize(1440, 900) << sheet << false << "sheetCloseButton" << byKeyboard;
    }
}

// A control inside a sheet or a picker shows its tooltip above what holds it.
void PopupsInWindowTest::toolTipInsideAPopupLiesOnTop()
{
    QFETCH(QSize, size);
    QFETCH(QStringList, path);
    QFETCH(bool, opensPopup);
    QFETCH(QString, control);
    QFETCH(bool, byKeyboard);
    QVERIFY(start(kAvailability, size));
    AppWindowDriver &window = *m_window;
    QTRY_VERIFY(window.named(path.first()));
    QObject *host = PopupPlaces::open(window, PopupPlace { path, opensPopup }, false);
    QVERIFY(host);
    QQuickItem *button = window.named(control, PopupProbe::popupItem(host));
    QVERIFY2(button, qPrintable(control));
    // No tooltip may be open beforehand, or the single one awaited below could belong to another
    // control.
    QVERIFY(PopupProbe::openToolTips(window.window()).isEmpty());
    // Keyboard focus is given with a Tab reason, so that it counts as visual focus. For hovering,
    // the button's middle is mapped from its own coordinates to the scene, which are the window
    // coordinates mouseMove() expects.
    if (byKeyboard)
        button->forceActiveFocus(Qt::TabFocusReason);
    else
        QTest::mouseMove(window.window(),
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    // Retried, since a tooltip may come up only after a delay. Exactly one must be open; its text
    // is then matched with the button's own to show that it is the right one.
    QTRY_COMPARE(PopupProbe::openToolTips(window.window()).size(), 1);
    QObject *tip = PopupProbe::openToolTips(window.window()).first();
    QCOMPARE(tip->property("text").toString(), button->property("tooltip").toString());
    const QString fault = PopupProbe::toolTipFault(window.window(), tip);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Goes the whole way from the shown profile through the form and back, so it covers the saved
// value as well as the drop-down.
void PopupsInWindowTest::ownProfileTakesItsProvinceFromTheDropDown()
{
    QVERIFY(start(QStringLiteral("tandrel://start/profile?demo=mentee")));
    AppWindowDriver &window = *m_window;
    QTRY_VERIFY(window.named(QStringLiteral("editButton")));
    QVERIFY(window.click(window.named(QStringLiteral("editButton"))));
    QTRY_VERIFY(window.named(QStringLiteral("editForm")));
    QQuickItem *field = window.named(QStringLiteral("provinceField"));
    QVERIFY2(field, "the form has no province drop-down");
    QQuickItem *box = window.named(QStringLiteral("dropDownBox"), field);
    QVERIFY(box);
    QCOMPARE(box->property("count").toInt(), 9);
    // The form must open on the province the signed-in user already has, not on an empty choice.
    QCOMPARE(box->property("displayText").toString(), m_app->auth().user()->province.value());
    QObject *list = PopupPlaces::listOf(box);
    QVERIFY(window.click(box));
    QTRY_VERIFY(isOpen(list));
    QQuickItem *entry = nullptr;
    // The assignment sits inside the retried expression, so the lookup is repeated until the entry
    // turns up and "entry" holds the item found last.
    QTRY_VERIFY((entry = window.inWindow(QStringLiteral("Limpopo"))) != nullptr);
    QVERIFY(window.click(entry));
    QTRY_VERIFY(!list->property("visible").toBool());
    QCOMPARE(box->property("displayText").toString(), QStringLiteral("Limpopo"));
    QVERIFY(window.click(window.named(QStringLiteral("saveButton"))));
    // The form has to be gone before the page is searched, because its own field also shows
    // "Limpopo" and could satisfy the last check without anything being saved.
    QTRY_VERIFY(!window.named(QStringLiteral("editForm")));
    QTRY_VERIFY(window.withText(QStringLiteral("Limpopo")));
}

// The rows start from a field with no choice made, so the first Down lands on entry 0 and the
// second on entry 1. End goes to 8, the last of nine, and Home back to 0, from where Down gives 1.
// Escape closes the list and leaves the field without a choice. Each row has to end with a key
// that closes the list.
void PopupsInWindowTest::provinceIsWorkedByKeyboard_data()
{
    QTest::addColumn<QList<int>>("keys");
    // The entry chosen in the end, -1 for none.
    QTest::addColumn<int>("chosen");

    const int down = Qt::Key_Down;
    const int up = Qt::Key_Up;
    const int ret = Qt::Key_Return;
    QTest::newRow("down, down, return") << QList<int> { down, down, ret } << 1;
    QTest::newRow("down, down, up, return") << QList<int> { down, down, up, ret } << 0;
    QTest::newRow("end, return") << QList<int> { Qt::Key_End, ret } << 8;
    QTest::newRow("end, home, down, return")
        << QList<int> { Qt::Key_End, Qt::Key_Home, down, ret } << 1;
    QTest::newRow("down, escape") << QList<int> { down, Qt::Key_Escape } << -1;
}

void PopupsInWindowTest::provinceIsWorkedByKeyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, chosen);
    QVERIFY(start(QStringLiteral("tandrel://start/register")));
    AppWindowDriver &window = *m_window;
    QTRY_VERIFY(window.named(QStringLiteral("provinceField")));
    // Only one province field is looked for on the registration page, so no popup narrows the
    // search here.
    QQuickItem *box = window.named(
        QStringLiteral("dropDownBox"), window.named(QStringLiteral("provinceField")));
    QVERIFY(box);
    // The nine provinces.
    QCOMPARE(box->property("count").toInt(), 9);
    QObject *list = PopupPlaces::listOf(box);

    // From the password field, Return moves on to the province; Return opens its list.
    QQuickItem *password = AppWindowDriver::input(window.named(QStringLiteral("passwordField")));
    QVERIFY(window.click(password));
    QTest::keyClick(window.window(), Qt::Key_Return);
    QTRY_VERIFY(box->hasActiveFocus());
    // The pointer rests clear of the list, which would highlight the entry under it.
    QTest::mouseMove(window.window(), QPoint(1, 1));
    QTest::keyClick(window.window(), Qt::Key_Return);
    QTRY_VERIFY(isOpen(list));

    for (const int key : keys) {
        // The keys travel as int in the test data and are cast back here. Settling after each one
        // lets the highlight move before the next key arrives.
        QTest::keyClick(window.window(), Qt::Key(key));
        window.settle();
    }
    QTRY_VERIFY(!list->property("visible").toBool());
    // The field's text when nothing is chosen; it stays the expected text for -1. For any other
    // row it is replaced by the list's own text at that index, so the test does not depend on the
    // names or order of the provinces.
    QString expected = QStringLiteral("Choose a province");
    if (chosen >= 0)
        QMetaObject::invokeMethod(
            box, "textAt", Q_RETURN_ARG(QString, expected), Q_ARG(int, chosen));
    QCOMPARE(box->property("displayText").toString(), expected);
    // Closing the list must hand the keyboard back to the field, after Escape as after Return;
    // otherwise the Tab below would start from somewhere else.
    QVERIFY2(box->hasActiveFocus(),
        qPrintable(PopupProbe::describe(window.window()->activeFocusItem())));

    // The keyboard goes on from the field to the one after it.
    QTest::keyClick(window.window(), Qt::Key_Tab);
    // Compares with the inner item that takes the typing, as that is what holds the active focus,
    // not the field around it.
    QTRY_COMPARE(window.window()->activeFocusItem(),
        AppWindowDriver::input(window.named(QStringLiteral("bioField"))));
}

// Supplies main(), which creates the application object and runs the private slots. As the class
// with Q_OBJECT is declared in this source file, its generated moc code has to be included after
// it.
QTEST_MAIN(PopupsInWindowTest)
#include "tst_popups_in_window.moc"

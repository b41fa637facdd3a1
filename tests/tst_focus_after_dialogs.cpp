// The keyboard focus around dialogs and sheets, through the whole application window with real
// clicks and keys: once a dialog or sheet has closed, however it was closed, the focus is back
// on the control that opened it and the next Tab goes on to the control after it; after
// "Validate & import" the focus shows on the result in the member import sheet.
#include "mock/fixture_set.h"
#include "support/app_page_fixture.h"
#include "support/app_window_driver.h"
#include "support/popup_probe.h"
#include "support/qml_harness.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Names the plugin class so that a statically linked QML module is kept by the linker and
// registered before main() runs.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The identifier is fetched while the globals are being initialised, before the tests start, so
// demoOrganisationId() must not rely on globals of other source files being ready.
const QString kProgramme = QStringLiteral("/organisations/") + FixtureSet::demoOrganisationId()
    + QStringLiteral("/cohorts/0a200000-0000-4000-8000-000000000001");
const QString kAdmin = QStringLiteral("tandrel://start/admin?demo=admin");
const QString kMentor = QStringLiteral("tandrel://start/home?demo=mentor");
// A marker in the "closer" column, not an object name: the test compares with it to choose between
// pressing the key and clicking a control.
const QString kEscape = QStringLiteral("Escape");

// Text for failure messages: class name, object name and shown text, parted by blanks. The focus
// may be nowhere just when a check fails, so null gives "nothing" instead of a crash.
QString describe(const QQuickItem *item)
{
    if (!item) return QStringLiteral("nothing");
    return QString::fromLatin1(item->metaObject()->className()) + QLatin1Char(' ')
        + item->objectName() + QLatin1Char(' ') + AppWindowDriver::textOf(item);
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row of the
// slot with the same name plus "_data". The application page in m_page is opened by the test
// itself and closed by cleanup(), so no row starts from the focus another row left.
class FocusAfterDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void focusReturnsToTheOpener_data();
    void focusReturnsToTheOpener();
    void importResultTakesTheFocus_data();
    void importResultTakesTheFocus();
    void datePickerStartsAtTheChosenDay();

private:
    QQuickItem *focused() const { return m_page.focused(); }
    // The tests read focused() straight after press() with checks that don't wait, so they rely on
    // key() returning only once the focus has moved.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_page.key(key, modifiers);
    }

    AppPageFixture m_page;
};

void FocusAfterDialogsTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip here, before the first test, skips the whole class, so no row tries to sign in.
    QSKIP("The pages sign in through the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void FocusAfterDialogsTest::cleanup()
{
    // Qt Test calls this after each data row, a failed one too. The page is closed before anything
    // is checked, so a row that left warnings still leaves no window behind; the warnings then
    // count against that row.
    const QStringList warnings = m_page.close();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void FocusAfterDialogsTest::focusReturnsToTheOpener_data()
{
    // Rows stream their values in the order of the addColumn calls, and the test fetches them by
    // these names. A new column therefore needs a value in both lambdas and in both loops below.
    // Bare literals may be streamed into QString columns, as Qt Test converts them.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("opener");
    // Pressed with the mouse, or by Return once Tab has brought the focus there.
    QTest::addColumn<bool>("byKeyboard");
    // An item inside the dialog or sheet, shown while it is open.
    QTest::addColumn<QString>("inside");
    // "Escape", or the control inside that closes it.
    QTest::addColumn<QString>("closer");
    // The control clicked first, to open the sheet that holds the opener; none when empty.
    QTest::addColumn<QString>("through");
    // The control inside that has the keyboard once it is open; any control of its own when
    // empty.
    QTest::addColumn<QString>("takes");

    const QSize wide(1280, 860);
    const QSize phone(390, 844);
    // Rows whose opener lies on the programme page itself: "through" is empty, so no sheet is
    // opened first, and "takes" is empty, so any tab stop inside may have the focus.
    const auto programme = [&](const char *name, const QString &opener, bool byKeyboard,
                               const QString &inside, const QString &closer, QSize size) {
        QTest::newRow(name) << kAdmin << kProgramme << "CohortDetailScreen" << size << opener
                            << byKeyboard << inside << closer << QString() << QString();
    };
    programme("import sheet, Escape", "importCsvButton", false, "csvField", kEscape, wide);
    programme("import sheet, its close button", "importCsvButton", false, "csvField",
        "sheetCloseButton", wide);
    programme(
        "import sheet, Close", "importCsvButton", false, "csvField", "closeImportButton", wide);
    programme(
        "import sheet by keyboard, Escape", "importCsvButton", true, "csvField", kEscape, wide);
    // Same opener and closer as the wide "import sheet, Close" row; only the window, 390 by 844,
    // differs.
    programme("import bottom sheet, Close", "importCsvButton", false, "csvField",
        "closeImportButton", phone);
    programme("remove member, Escape", "removeMemberButton", false, "dialogMessage", kEscape, wide);
    programme("remove member by keyboard, Keep it", "removeMemberButton", true, "dialogMessage",
        "dialogDismissButton", wide);
    programme(
        "outcome sheet, Escape", "addOutcomeButton", false, "outcomeTitleField", kEscape, wide);

    // The same shape for the mentor's availability page, at the wide size only. Here too the
    // opener is on the page, and no particular control has to take the focus.
    const auto availability = [&](const char *name, const QString &opener, bool byKeyboard,
                                  const QString &inside, const QString &closer) {
        QTest::newRow(name) << kMentor << "/availability"
                            << "AvailabilityScreen" << wide << opener << byKeyboard << inside
                            << closer << QString() << QString();
    };
    availability("weekly time dialog, Escape", "addWeekly", false, "dayField", kEscape);
    availability(
        "weekly time dialog by keyboard, Cancel", "addWeekly", true, "dayField", "cancelButton");
    availability("block a date sheet, its close button", "blockDate", false, "dateButton",
        "sheetCloseButton");

    // The date picker of the block-a-date sheet starts at the chosen day.
    for (const bool byKeyboard : { false, true }) {
        for (const QString &closer : { kEscape, QStringLiteral("pickerCancel") }) {
            // Gives four rows, mouse or keyboard times Escape or "pickerCancel", named for
            // instance "date picker by keyboard, Cancel". The opener "dateButton" sits inside a
            // sheet, so "blockDate" is passed as "through" to open that sheet first.
            QTest::addRow("date picker%s, %s", byKeyboard ? " by keyboard" : "",
                closer == kEscape ? "Escape" : "Cancel")
                << kMentor << "/availability"
                << "AvailabilityScreen" << wide << "dateButton" << byKeyboard << "pickerMonth"
                << closer << "blockDate"
                << "pickerDay";
        }
    }

    // The privacy notice, wherever it is read, starts at its one control, "Close".
    const QString visitor = QStringLiteral("tandrel://start/");
    const struct
    {
        const char *name;
        QString start;
        const char *location;
        const char *screen;
        const char *opener;
    } notices[] = {
        { "privacy notice on the welcome page", visitor, "/", "LandingScreen",
            "privacyNoticeButton" },
        { "privacy notice before registering", visitor, "/register", "RegisterScreen",
            "readPrivacyNotice" },
        { "privacy notice on the profile", QStringLiteral("tandrel://start/home?demo=mentee"),
            "/profile", "ProfileScreen", "privacyButton" },
    };
    for (const auto &notice : notices) {
        for (const bool byKeyboard : { false, true }) {
            for (const QString &closer : { kEscape, QStringLiteral("dialogConfirmButton") }) {
                // Three notices, two ways to open and two ways to close make twelve rows.
                // "dialogConfirmButton" is expected to take the focus in the Escape rows as well,
                // not just where it is clicked.
                QTest::addRow("%s%s, %s", notice.name, byKeyboard ? " by keyboard" : "",
                    closer == kEscape ? "Escape" : "Close")
                    << notice.start << notice.location << notice.screen << wide << notice.opener
                    << byKeyboard << "dialogTitle" << closer << QString() << "dialogConfirmButton";
            }
        }
    }
}

// Notes which control Tab reaches from the opener while nothing is open, then opens, checks the
// focus inside, closes, and compares both the focus and the next Tab with what was noted. No tab
// order is written into the rows, so a page may gain controls without changing them.
void FocusAfterDialogsTest::focusReturnsToTheOpener()
{
    QFETCH(QString, start);
    QFETCH(QString, location);
    QFETCH(QString, screen);
    QFETCH(QSize, size);
    QFETCH(QString, opener);
    QFETCH(bool, byKeyboard);
    QFETCH(QString, inside);
    QFETCH(QString, closer);
    QFETCH(QString, through);
    QFETCH(QString, takes);

    QVERIFY(m_page.open(start, location, screen, size));
    if (!through.isEmpty()) {
        QQuickItem *sheetOpener = nullptr;
        // The assignment is evaluated again at each retry, so the pointer holds the item found by
        // the last, successful attempt.
        QTRY_VERIFY((sheetOpener = m_page.road().named(through)) != nullptr);
        QVERIFY(m_page.road().click(sheetOpener));
        QTRY_VERIFY(m_page.road().namedInWindow(opener));
        // Lets the sheet come to rest before its button is clicked, since a click aimed at a
        // moving item can land beside it.
        QTRY_VERIFY(!m_page.road().popupInTransition());
    }
    // An opener on the page is found through named(); one inside the sheet opened above has to be
    // looked up in the whole window.
    const auto within = [&](const QString &name) {
        return through.isEmpty() ? m_page.road().named(name) : m_page.road().namedInWindow(name);
    };
    // Guarded, because the page could destroy the button while the dialog is open; the pointer
    // then turns null and the check after closing reports it.
    QPointer<QQuickItem> button;
    QTRY_VERIFY((button = within(opener)) != nullptr);
    QTRY_VERIFY(button->isEnabled());

    // The control after the opener, as Tab finds it with nothing open.
    button->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    const QPointer<QQuickItem> next = focused();
    // Without a different control here, the last check of the test could pass although Tab goes
    // nowhere.
    QVERIFY(next && next != button);

    if (byKeyboard) {
        // The focus stands on the next control now, so Shift+Tab brings it back by a real key
        // before Return opens the dialog. In the mouse rows it stays on the next control until the
        // click, so finding it on the opener at the end can't be left over from the forced focus
        // above.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), button.data());
        press(Qt::Key_Return);
    } else {
        QVERIFY(m_page.road().click(button));
    }
    // Both waits are needed: before the popup starts to open there is no transition either, so the
    // second alone could pass too early.
    QTRY_VERIFY(m_page.road().namedInWindow(inside));
    QTRY_VERIFY(!m_page.road().popupInTransition());

    // Open, it holds the keyboard on a control of its own, with the ring when the keyboard
    // opened it.
    const QList<QObject *> open = PopupProbe::openPopups(m_page.road().window());
    QVERIFY(!open.isEmpty());
    // In the date picker rows the sheet below is open too, so the last popup in the list is taken
    // as the one just opened.
    QQuickItem *popup = PopupProbe::popupItem(open.constLast());
    // The focused item must be a tab stop and lie below the popup item; isAncestorOf() is false
    // for the item itself, so focus on the bare popup does not pass.
    QTRY_VERIFY2(focused() && focused()->activeFocusOnTab() && popup->isAncestorOf(focused())
            && (takes.isEmpty() || focused()->objectName() == takes),
        qPrintable(describe(focused())));
    // The days share one object name, so the check on "takes" can't tell which of them has the
    // focus.
    if (takes == QStringLiteral("pickerDay")) {
        // The chosen day, else the first that can be picked.
        const QList<QQuickItem *> days = AppWindowDriver::shownItems(popup, [](QQuickItem *item) {
            return item->objectName() == QStringLiteral("pickerDay") && item->isEnabled();
        });
        QVERIFY(!days.isEmpty());
        const auto chosen = std::find_if(days.cbegin(), days.cend(),
            [](const QQuickItem *day) { return day->property("selected").toBool(); });
        // Taking the first of the list as the earliest day relies on shownItems() returning the
        // days in calendar order.
        QCOMPARE(focused(), chosen != days.cend() ? *chosen : days.constFirst());
    }
    // A control without this property gives an invalid QVariant and is let through, since there is
    // no ring state to ask it for.
    const QVariant ring = focused()->property("visualFocus");
    if (byKeyboard && ring.isValid()) QVERIFY2(ring.toBool(), qPrintable(describe(focused())));

    if (closer == kEscape) {
        press(Qt::Key_Escape);
    } else {
        QQuickItem *control = m_page.road().namedInWindow(closer);
        QVERIFY2(control, qPrintable(closer));
        QVERIFY(m_page.road().click(control));
    }
    // Waits until the content is gone and the closing has ended, as the focus may move only then.
    QTRY_VERIFY(!m_page.road().namedInWindow(inside));
    QTRY_VERIFY(!m_page.road().popupInTransition());

    QVERIFY(button);
    // Retried, because the focus may come back a moment after the popup has gone.
    QTRY_VERIFY2(focused() == button, qPrintable(describe(focused())));
    // The ring shows again only when the keyboard opened it.
    QCOMPARE(button->property("visualFocus").toBool(), byKeyboard);
    press(Qt::Key_Tab);
    QVERIFY2(focused() == next, qPrintable(describe(focused())));
}

void FocusAfterDialogsTest::importResultTakesTheFocus_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("text");

    // The empty text types nothing, so the field keeps just the header line it opens with, and the
    // outcome is the error banner.
    QTest::newRow("header only") << QString() << "importError"
                                 << "The file has a header but no rows.";
    // The address stops after the at sign. The rows are still checked and counted, so this shows
    // in "importResult", not in "importError".
    QTest::newRow("a bad row") << "Focus Mentee,focus.mentee@,MENTEE"
                               << "importResult"
                               << "Validation failed (1 problem rows)";
    QTest::newRow("imported") << "Focus Mentee,focus.mentee@example.org,MENTEE"
                              << "importResult"
                              << "Imported 1 rows (1 created, 0 linked)";
}

void FocusAfterDialogsTest::importResultTakesTheFocus()
{
    QFETCH(QString, rows);
    QFETCH(QString, outcome);
    QFETCH(QString, text);

    QVERIFY(m_page.open(kAdmin, kProgramme, QStringLiteral("CohortDetailScreen")));
    QQuickItem *opener = nullptr;
    QTRY_VERIFY((opener = m_page.road().named(QStringLiteral("importCsvButton"))) != nullptr);
    QVERIFY(m_page.road().click(opener));
    QQuickItem *field = nullptr;
    QTRY_VERIFY((field = m_page.road().namedInWindow(QStringLiteral("csvField"))) != nullptr);
    QTRY_VERIFY(!m_page.road().popupInTransition());
    // The field takes the keyboard at once, after the header line.
    QTRY_VERIFY(AppWindowDriver::input(field)->hasActiveFocus());
    // The characters go to the window, not to the field, so they arrive only if the field really
    // has the focus. They are sent as text with an unknown key, which spares a key code for signs
    // such as "@" and the comma.
    for (const QChar ch : rows)
        QTest::sendKeyEvent(
            QTest::Click, m_page.road().window(), Qt::Key_unknown, QString(ch), Qt::NoModifier);

    QVERIFY(m_page.road().click(m_page.road().namedInWindow(QStringLiteral("importButton"))));
    QQuickItem *banner = nullptr;
    QTRY_VERIFY((banner = m_page.road().namedInWindow(outcome)) != nullptr);
    QVERIFY(m_page.road().withText(text, banner));
    // isAncestorOf() leaves out the banner itself, hence the second half for a banner that takes
    // the focus directly.
    QTRY_VERIFY2((focused() && banner->isAncestorOf(focused())) || focused() == banner,
        qPrintable(describe(focused())));
    QQuickItem *ring = m_page.road().named(QStringLiteral("focusRing"), banner);
    QVERIFY(ring);
    // Tab goes on to "Close" (or "Done").
    press(Qt::Key_Tab);
    QCOMPARE(focused(), m_page.road().namedInWindow(QStringLiteral("closeImportButton")));
}

// Opened again once a day is chosen, the picker starts at that day.
void FocusAfterDialogsTest::datePickerStartsAtTheChosenDay()
{
    QVERIFY(m_page.open(
        kMentor, QStringLiteral("/availability"), QStringLiteral("AvailabilityScreen")));
    QQuickItem *blockDate = nullptr;
    QTRY_VERIFY((blockDate = m_page.road().named(QStringLiteral("blockDate"))) != nullptr);
    QVERIFY(m_page.road().click(blockDate));
    QPointer<QQuickItem> dateButton;
    QTRY_VERIFY(
        (dateButton = m_page.road().namedInWindow(QStringLiteral("dateButton"))) != nullptr);
    // A failed check in a lambda returns from the lambda alone, so calls go through ROAD_STEP
    // rather than stand bare. The first wait covers whatever is still moving: the sheet on the
    // first call, the closing picker on the second.
    const auto openPicker = [&] {
        QTRY_VERIFY(!m_page.road().popupInTransition());
        QVERIFY(m_page.road().click(dateButton));
        QTRY_VERIFY(m_page.road().namedInWindow(QStringLiteral("pickerMonth")));
        QTRY_VERIFY(!m_page.road().popupInTransition());
    };
    // Looked up afresh at each call, so no pointer to a day is kept while the picker closes and
    // opens again.
    const auto days = [&] {
        return AppWindowDriver::shownItems(
            m_page.road().window()->contentItem(), [](QQuickItem *item) {
                return item->objectName() == QStringLiteral("pickerDay") && item->isEnabled();
            });
    };
    ROAD_STEP(openPicker());
    // Not the first day that can be picked, where the picker starts without a choice.
    QVERIFY(days().size() > 1);
    // The date is kept as text, because the item that shows it need not outlive the picker.
    const QString chosen = days().at(1)->property("isoDate").toString();
    QVERIFY(m_page.road().click(days().at(1)));
    QTRY_VERIFY(!m_page.road().namedInWindow(QStringLiteral("pickerMonth")));

    ROAD_STEP(openPicker());
    // The name alone would accept any day; the date proves it is the one clicked, and "selected"
    // that the picker still marks it as chosen.
    QTRY_VERIFY2(focused() && focused()->objectName() == QStringLiteral("pickerDay")
            && focused()->property("isoDate").toString() == chosen
            && focused()->property("selected").toBool(),
        qPrintable(describe(focused())));
}

// Starts a GUI application, which the windows need. The .moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(FocusAfterDialogsTest)
#include "tst_focus_after_dialogs.moc"

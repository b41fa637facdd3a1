// The keyboard focus after an action, through the whole application window with real clicks
// and keys: it lands on a visible control that belongs to what was done (the button that was
// pressed or the one that took its place, the next entry of a list that lost one, the first
// control of a view that replaced the content, the row a person comes back to), never on the
// window alone and never back on the navigation; and Tab walks the rail in the order it shows.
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

// Static QML plugins are linked in only when something refers to them, and this macro is that
// reference. It has to stand at file scope, outside the namespace below.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Built at run time by a call to demoOrganisationId(), during static initialisation, so before
// QTEST_MAIN has created the application object.
const QString kProgramme = QStringLiteral("/organisations/") + FixtureSet::demoOrganisationId()
    + QStringLiteral("/cohorts/0a200000-0000-4000-8000-000000000001");
const QString kAdmin = QStringLiteral("tandrel://start/admin?demo=admin");
const QString kMentee = QStringLiteral("tandrel://start/home?demo=mentee");
const QString kMentor = QStringLiteral("tandrel://start/home?demo=mentor");
// A request to the demo mentor that awaits the mentor's decision.
const QString kMentorRequest = QStringLiteral("/sessions/c0000000-0000-4000-8000-000000000020");
// A pending request of the demo mentee.
const QString kMenteeRequest = QStringLiteral("/sessions/c0000000-0000-4000-8000-000000000003");
// Ends without a slash because the tests append "/feedback" to it to reach the feedback form of
// this session.
const QString kCompleted = QStringLiteral("/sessions/c0000000-0000-4000-8000-000000000005");

// One step of an action: the control pressed (the first shown of that name, in the window),
// or, when `typed` is given, the text typed into the control that has the focus.
struct Step
{
    QString control;
    // Empty means that the step is a press, so a step can't stand for typing nothing.
    QString typed;
};
using Steps = QList<Step>;

Step press(const char *control)
{
    return { QString::fromLatin1(control), {} };
}
// Doesn't click the field: the step waits until the field has the focus by itself. A typing step
// therefore also checks that the press before it put the focus into this field.
Step typeIn(const char *control, const QString &text)
{
    return { QString::fromLatin1(control), text };
}

// True for the ancestor itself as well as for what lies inside it. A null on either side gives
// false, so a lost focus fails a check instead of crashing it.
bool within(const QQuickItem *item, const QQuickItem *ancestor)
{
    return item && ancestor && (item == ancestor || ancestor->isAncestorOf(item));
}

} // namespace

// QTest::addColumn and QFETCH carry the steps as a metatype. The declaration specialises a Qt
// template, so it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Steps)

class FocusAfterActionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void focusStaysWithTheAction_data();
    void focusStaysWithTheAction();
    void backToTheListFocusesTheRowLeft_data();
    void backToTheListFocusesTheRowLeft();
    void railTabOrderFollowsItsItems();
    void shiftTabLeavesATextAreaBackwards();
    void openedSheetHoldsTheKeyboard();

private:
    QQuickItem *focused() const { return m_page.focused(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_page.key(key, modifiers);
    }
    // Presses the control once it is shown and enabled: by Return once it has the focus as
    // Tab gives it, or by a click.
    void pressControl(const QString &name, bool byKeyboard);

    // One fixture serves all tests: each test opens its own page on it and cleanup() closes it
    // again, so no window is carried over to the next data row.
    AppPageFixture m_page;
};

void FocusAfterActionsTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip in initTestCase() skips every test function of the class, not just this one.
    QSKIP("The pages sign in through the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

// Runs after each data row, also after one that failed. The warnings that close() returns fail the
// row too, even if its focus checks passed.
void FocusAfterActionsTest::cleanup()
{
    const QStringList warnings = m_page.close();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// The QVERIFY macros return from this function only, so a failure here doesn't stop the caller by
// itself; the loop over the steps calls it through ROAD_STEP.
void FocusAfterActionsTest::pressControl(const QString &name, bool byKeyboard)
{
    QPointer<QQuickItem> control;
    // Looks the control up anew on every poll, since an earlier step may have replaced it or not
    // yet shown it. Waiting for popup transitions keeps the press from landing while a dialog is
    // still opening or closing.
    QTRY_VERIFY2((control = m_page.road().namedInWindow(name)) && control->isEnabled()
            && !m_page.road().popupInTransition(),
        qPrintable(name));
    if (!byKeyboard) {
        QVERIFY2(m_page.road().click(control), qPrintable(name));
        return;
    }
    // The reason matters: Qt Quick Controls set visualFocus only for focus that came by the
    // keyboard. With another reason the next check would fail and the row would not stand for a
    // keyboard user.
    control->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(control->property("visualFocus").toBool());
    key(Qt::Key_Return);
}

void FocusAfterActionsTest::focusStaysWithTheAction_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Steps>("steps");
    // The control that has the focus afterwards, and its text.
    QTest::addColumn<QString>("control");
    // Empty when only the name is checked, as for "declinedBanner" and "mentorCard".
    QTest::addColumn<QString>("text");
    // Entries of this name that the action takes away (one fewer afterwards), if any.
    QTest::addColumn<QString>("entries");
    QTest::addColumn<bool>("byKeyboard");

    const QString user = QStringLiteral("/admin/users/") + FixtureSet::demoMenteeId();
    const QString organisation
        = QStringLiteral("/organisations/") + FixtureSet::demoOrganisationId();
    // The dialogs of the admin and the session screens name their confirming button alike, so one
    // step serves them all.
    const Step confirm = press("dialogConfirmButton");
    struct Row
    {
        const char *name;
        QString start;
        QString location;
        // Plain C strings can go into the QString columns because QTestData converts a const char
        // * to a QString when it is streamed.
        const char *screen;
        Steps steps;
        const char *control;
        const char *text;
        const char *entries;
    };
    // The row "reactivate it" suspends the account first, so it doesn't need the row before it to
    // have run. The two rows on applications expect an "Approve" button after their own entry is
    // gone, so the demo data must hold at least two pending applications.
    const Row rows[] = {
        { "suspend an account", kAdmin, user, "AdminUserDetailScreen",
            { press("statusAction"), confirm }, "statusAction", "Reactivate account", "" },
        { "reactivate it", kAdmin, user, "AdminUserDetailScreen",
            { press("statusAction"), confirm, press("statusAction"), confirm }, "statusAction",
            "Suspend account", "" },
        { "create a programme", kAdmin, organisation, "OrganisationDetailScreen",
            { press("newProgrammeButton"), typeIn("programmeNameField", "Focus intake"),
                press("createProgrammeButton") },
            "newProgrammeButton", "New programme", "" },
        { "import members, then Done", kAdmin, kProgramme, "CohortDetailScreen",
            { press("importCsvButton"),
                typeIn("csvField", "Focus Mentee,focus.mentee@example.org,MENTEE"),
                press("importButton"), press("closeImportButton") },
            "importCsvButton", "Import CSV", "" },
        { "reject an application", kAdmin, "/admin/pending", "AdminPendingScreen",
            { press("rejectButton"), typeIn("reasonField", "Too little experience"), confirm },
            "approveButton", "Approve", "applicationCard" },
        { "approve an application", kAdmin, "/admin/pending", "AdminPendingScreen",
            { press("approveButton"), confirm }, "approveButton", "Approve", "applicationCard" },
        { "submit feedback", kMentee, kCompleted + QStringLiteral("/feedback"), "FeedbackScreen",
            { press("starButton4"), press("submitButton") }, "backToSession", "Back to session",
            "" },
        { "withdraw a request", kMentee, kMenteeRequest, "SessionDetailScreen",
            { press("cancelButton"), confirm }, "viewProfileButton", "View profile", "" },
        { "decline a request with a reason", kMentor, kMentorRequest, "SessionDetailScreen",
            { press("declineButton"), typeIn("reasonField", "I am away that week."), confirm },
            "declinedBanner", "", "" },
        { "next to the last page", kMentee, "/mentors", "DiscoverScreen", { press("nextPage") },
            "mentorCard", "", "" },
    };
    // Each row runs twice, for example as "suspend an account, by mouse" and "suspend an account,
    // by keyboard", because the expected focus is the same and only the ring differs.
    for (const Row &row : rows) {
        for (const bool byKeyboard : { false, true }) {
            QTest::addRow("%s, %s", row.name, byKeyboard ? "by keyboard" : "by mouse")
                << row.start << row.location << row.screen << row.steps << row.control << row.text
                << row.entries << byKeyboard;
        }
    }
}

void FocusAfterActionsTest::focusStaysWithTheAction()
{
    QFETCH(QString, start);
    QFETCH(QString, location);
    QFETCH(QString, screen);
    QFETCH(Steps, steps);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, entries);
    QFETCH(bool, byKeyboard);

    QVERIFY(m_page.open(start, location, screen));
    // Counted before the first step, since the check after the steps compares with it: with three
    // entries here, it waits for two.
    const int before = entries.isEmpty() ? 0 : int(m_page.road().allNamed(entries).size());
    for (const Step &step : std::as_const(steps)) {
        if (step.typed.isEmpty()) {
            ROAD_STEP(pressControl(step.control, byKeyboard));
            continue;
        }
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = m_page.road().namedInWindow(step.control)) != nullptr);
        QTRY_VERIFY(AppWindowDriver::input(field)->hasActiveFocus());
        // Sends each character as the text of a key event without a real key code, so "@" or a
        // comma needs no keyboard layout. The events go to the window, which passes them to the
        // item with the focus.
        for (const QChar ch : step.typed)
            QTest::sendKeyEvent(
                QTest::Click, m_page.road().window(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        m_page.road().settle();
    }
    if (!entries.isEmpty()) QTRY_COMPARE(int(m_page.road().allNamed(entries).size()), before - 1);
    // The final focus counts only once every popup is closed and its transition is over; until
    // then it may still be inside the dialog.
    QTRY_VERIFY(PopupProbe::openPopups(m_page.road().window()).isEmpty());
    QTRY_VERIFY(!m_page.road().popupInTransition());

    QTRY_VERIFY2(focused() && focused()->objectName() == control
            && (text.isEmpty() || AppWindowDriver::textOf(focused()) == text),
        qPrintable(PopupProbe::describe(focused())));
    // Being inside the top page rules out the navigation and the bare window, which a comparison
    // of names alone would not.
    QVERIFY(AppWindowDriver::shown(focused()) && within(focused(), m_page.road().topPage()));
    // The ring shows when the keyboard did it, and not after a click.
    QCOMPARE(focused()->property("visualFocus").toBool(), byKeyboard);
    // Shift+Tab goes on from there inside the page, not from the end of the window.
    const QPointer<QQuickItem> was = focused();
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY2(focused() != was && within(focused(), m_page.road().topPage()),
        qPrintable(QStringLiteral("Shift+Tab went to ") + PopupProbe::describe(focused())));
}

void FocusAfterActionsTest::backToTheListFocusesTheRowLeft_data()
{
    // The window size picks the layout: the wide one lists users as "calmRow", the narrow one as
    // "userCard".
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("table row, by mouse") << QSize(1280, 860) << "calmRow" << false;
    QTest::newRow("table row, by keyboard") << QSize(1280, 860) << "calmRow" << true;
    QTest::newRow("card, by keyboard") << QSize(390, 844) << "userCard" << true;
}

void FocusAfterActionsTest::backToTheListFocusesTheRowLeft()
{
    QFETCH(QSize, size);
    QFETCH(QString, row);
    QFETCH(bool, byKeyboard);

    QVERIFY(m_page.open(
        kAdmin, QStringLiteral("/admin/users"), QStringLiteral("AdminUsersScreen"), size));
    // More than three, because the fourth entry, index 3, is the one opened below.
    QTRY_VERIFY(m_page.road().allNamed(row).size() > 3);
    // A row further down, with the list scrolled to it.
    QPointer<QQuickItem> entry = m_page.road().allNamed(row).at(3);
    // Remembered so that the end of the test can tell whether the item still shows the same user.
    const QString name
        = AppWindowDriver::textOf(m_page.road().named(QStringLiteral("userName"), entry));
    if (byKeyboard) {
        entry->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
    } else {
        QVERIFY(m_page.road().click(entry));
    }
    QTRY_COMPARE(m_page.road().topScreen(), QStringLiteral("AdminUserDetailScreen"));
    QTRY_VERIFY(m_page.road().pageLoaded());
    QPointer<QQuickItem> back = m_page.road().named(QStringLiteral("backButton"));
    QVERIFY(back);
    if (byKeyboard) {
        back->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
    } else {
        QVERIFY(m_page.road().click(back));
    }
    QTRY_COMPARE(m_page.road().topScreen(), QStringLiteral("AdminUsersScreen"));
    QTRY_VERIFY(m_page.road().pagesSettled());
    // The QPointer turns null if the list was rebuilt meanwhile. The test demands that the very
    // item that was left is still there.
    QVERIFY(entry);
    // The focus may sit on the row itself or on a control inside it.
    QTRY_VERIFY2(within(focused(), entry), qPrintable(PopupProbe::describe(focused())));
    // A card shows its ring only when the keyboard opened it; a table row shows it whenever
    // it has the focus.
    const QVariant ring = focused()->property("visualFocus");
    // An item without a visualFocus property gives an invalid value, and then the ring is not
    // checked.
    if (ring.isValid()) QCOMPARE(ring.toBool(), byKeyboard);
    if (!name.isEmpty())
        QCOMPARE(
            AppWindowDriver::textOf(m_page.road().named(QStringLiteral("userName"), entry)), name);
}

void FocusAfterActionsTest::railTabOrderFollowsItsItems()
{
    QVERIFY(m_page.open(QStringLiteral("tandrel://start/?demo=orgadmin"),
        QStringLiteral("/organisations/") + FixtureSet::demoOrganisationId(),
        QStringLiteral("OrganisationDetailScreen")));
    QQuickItem *rail = m_page.road().navigation();
    QVERIFY(rail && rail->objectName() == QStringLiteral("navigationRail"));
    // The rail's items from top to bottom, as they show.
    QList<QQuickItem *> shown = AppWindowDriver::shownItems(
        rail, [](QQuickItem *item) { return item->inherits("QQuickAbstractButton"); });
    // Sorts by position in the scene, so the expected order comes from what is seen and not from
    // the order of declaration. Two items at the same height would have no defined order.
    std::sort(shown.begin(), shown.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    QVERIFY(shown.size() > 2);
    // An item that shows no text is identified by its label property instead.
    QCOMPARE(AppWindowDriver::textOf(shown.constFirst()).isEmpty()
            ? shown.constFirst()->property("label").toString()
            : AppWindowDriver::textOf(shown.constFirst()),
        QStringLiteral("Organisation"));

    for (const bool forward : { true, false }) {
        QStringList walked;
        QStringList expected;
        const QList<QQuickItem *> order = [&] {
            QList<QQuickItem *> list = shown;
            if (!forward) std::reverse(list.begin(), list.end());
            return list;
        }();
        order.constFirst()->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // Notes where the focus is, then moves on by one key. The key after the last item leads
        // out of the rail, and where it lands is not checked.
        for (QQuickItem *item : order) {
            expected.append(PopupProbe::describe(item));
            walked.append(PopupProbe::describe(focused()));
            if (focused() != item) break;
            key(forward ? Qt::Key_Tab : Qt::Key_Backtab,
                forward ? Qt::NoModifier : Qt::ShiftModifier);
        }
        QCOMPARE(walked, expected.mid(0, walked.size()));
        QCOMPARE(walked.size(), expected.size());
    }
}

void FocusAfterActionsTest::shiftTabLeavesATextAreaBackwards()
{
    QVERIFY(m_page.open(
        kMentee, kCompleted + QStringLiteral("/feedback"), QStringLiteral("FeedbackScreen")));
    QQuickItem *comment = nullptr;
    QTRY_VERIFY((comment = m_page.road().named(QStringLiteral("commentField"))) != nullptr);
    // The named item may only wrap the real text input, and the focus belongs on the input.
    QQuickItem *field = AppWindowDriver::input(comment);
    field->forceActiveFocus(Qt::TabFocusReason);
    // A multi-line text input takes Tab as a character by default, so leaving it by key, and
    // coming back with Tab, needs its own test.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY2(focused() && focused()->objectName() == QStringLiteral("starButton5"),
        qPrintable(PopupProbe::describe(focused())));
    key(Qt::Key_Tab);
    QCOMPARE(focused(), field);
}

void FocusAfterActionsTest::openedSheetHoldsTheKeyboard()
{
    QVERIFY(m_page.open(kAdmin, kProgramme, QStringLiteral("CohortDetailScreen")));
    QQuickItem *opener = nullptr;
    QTRY_VERIFY((opener = m_page.road().named(QStringLiteral("addOutcomeButton"))) != nullptr);
    QVERIFY(m_page.road().click(opener));
    QTRY_VERIFY(m_page.road().namedInWindow(QStringLiteral("outcomeTitleField")));
    QTRY_VERIFY(!m_page.road().popupInTransition());
    const QList<QObject *> open = PopupProbe::openPopups(m_page.road().window());
    QCOMPARE(open.size(), 1);
    // A popup is not an item itself, so the ancestor check needs the item that shows it.
    QQuickItem *sheet = PopupProbe::popupItem(open.constFirst());
    // Asking for activeFocusOnTab rules out the sheet's own container: the focus must be on a
    // control that Tab can reach.
    QTRY_VERIFY2(focused() && focused()->activeFocusOnTab() && within(focused(), sheet),
        qPrintable(PopupProbe::describe(focused())));
}

QTEST_MAIN(FocusAfterActionsTest)
#include "tst_focus_after_actions.moc"

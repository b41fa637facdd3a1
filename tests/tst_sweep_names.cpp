// Every control the keyboard reaches has a name a screen reader reads out, as Qt's
// accessibility interface hands it to the screen reader (not only as the QML property says):
// on every page of the route table, and inside the dialogs and sheets the pages open.
#include "app.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"

#include <QAccessible>
#include <QPair>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// A dialog or sheet reached from a page: the controls pressed one after the other (a sheet,
// then the calendar inside it), each with an item that shows once what it opens is open.
using Steps = QList<QPair<QString, QString>>;

QString describe(const QQuickItem *item)
{
    QStringList path;
    for (const QQuickItem *p = item; p && path.size() < 4; p = p->parentItem())
        if (!p->objectName().isEmpty()) path.prepend(p->objectName());
    return QString::fromLatin1(item->metaObject()->className()) + QStringLiteral(" \"")
        + AppWindowDriver::textOf(item) + QStringLiteral("\" in ") + path.join(u'/');
}

// With a screen reader on, Qt Quick marks each password field as a password edit on its
// Accessible object, which blanks the name that object gives. The offscreen platform has no
// screen reader, so the sweep marks the fields as Qt Quick would.
void markPasswordFields(QQuickItem *root)
{
    const auto fields = AppWindowDriver::shownItems(root, [](QQuickItem *item) {
        if (!item->inherits("QQuickTextInput")) return false;
        const int echo = item->property("echoMode").toInt();
        return echo == 2 || echo == 3; // Password, PasswordEchoOnEdit
    });
    for (QQuickItem *field : fields)
        for (QObject *child : field->children())
            if (child->inherits("QQuickAccessibleAttached"))
                child->setProperty("passwordEdit", true);
}

// The shown, enabled items that Tab stops at and that have no accessible name.
QStringList unnamedFocusables(QQuickWindow *window)
{
    markPasswordFields(window->contentItem());
    const auto focusables = AppWindowDriver::shownItems(window->contentItem(),
        [](QQuickItem *item) { return item->activeFocusOnTab() && item->isEnabled(); });
    QStringList unnamed;
    for (QQuickItem *item : focusables) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(describe(item));
    }
    return unnamed;
}

} // namespace

class SweepNamesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppWindowDriver::prepareRoads(); }
    void cleanup()
    {
        // A row that failed may leave a dialog open over its page: the next row starts afresh.
        if (QTest::currentTestFailed()) m_apps.reset();
        const QStringList warnings = QmlHarness::takeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
    void cleanupTestCase() { m_apps.reset(); }

    void everyPageNamesItsControls_data() { addSweepRows(); }
    void everyPageNamesItsControls();
    void everyDialogNamesItsControls_data();
    void everyDialogNamesItsControls();

private:
    SweepApps m_apps;
};

void SweepNamesTest::everyPageNamesItsControls()
{
    QFETCH(SweepStop, stop);
    TandrelApp *app = m_apps.open(stop);
    QVERIFY(app);
    const QStringList unnamed = unnamedFocusables(app->window());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
}

void SweepNamesTest::everyDialogNamesItsControls_data()
{
    QTest::addColumn<SweepStop>("stop");
    QTest::addColumn<Steps>("steps");

    const QString dialog = QStringLiteral("dialogConfirmButton");
    const QString sheet = QStringLiteral("sheetTitle");
    const int wide = 1024;
    const int phone = 390;
    // The sweep's stop of the route for that role, so that it opens with the sweep's records.
    const auto row = [](const char *name, const char *role, const char *route, int width,
                         const Steps &steps) {
        QTest::newRow(name) << sweepStopOf(QString::fromLatin1(route), QString::fromLatin1(role),
            width) << steps;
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
    row("block a date and its calendar", "mentor", "/availability", wide,
        { { "blockDate", sheet }, { "dateButton", "pickerMonth" } });
    row("one-off time", "mentor", "/availability", wide, { { "addOneOff", sheet } });

    row("sign out", "mentee", "/profile", wide, { { "signOutButton", dialog } });
    row("privacy notice", "mentee", "/profile", wide, { { "privacyButton", dialog } });
    row("discover filters", "mentee", "/mentors", phone, { { "interestsChip", sheet } });

    row("privacy notice before registering", "visitor", "/register", wide,
        { { "readPrivacyNotice", dialog } });
}

void SweepNamesTest::everyDialogNamesItsControls()
{
    QFETCH(SweepStop, stop);
    QFETCH(Steps, steps);

    TandrelApp *app = m_apps.open(stop);
    QVERIFY(app);
    AppWindowDriver road(*app);
    for (const auto &[opener, inside] : steps) {
        QQuickItem *control = nullptr;
        QTRY_VERIFY2((control = road.namedInWindow(opener)) != nullptr, qPrintable(opener));
        QVERIFY2(road.click(control), qPrintable(opener));
        QTRY_VERIFY2(road.namedInWindow(inside), qPrintable(inside));
        QTRY_VERIFY(!road.popupInTransition());
        const QStringList unnamed = unnamedFocusables(app->window());
        QVERIFY2(
            unnamed.isEmpty(), qPrintable(opener + QStringLiteral(":\n") + unnamed.join(u'\n')));
    }
    // Closed again, one after the other, for the next row on this page.
    for (auto step = steps.crbegin(); step != steps.crend(); ++step) {
        QTest::keyClick(road.window(), Qt::Key_Escape);
        QTRY_VERIFY2(!road.namedInWindow(step->second), qPrintable(step->second));
    }
    QTRY_VERIFY(!road.popupInTransition());
}

QTEST_MAIN(SweepNamesTest)
#include "tst_sweep_names.moc"

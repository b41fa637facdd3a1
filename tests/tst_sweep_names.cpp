// Every control the keyboard reaches has a name a screen reader reads out, as Qt's
// accessibility interface hands it to the screen reader (not only as the QML property says):
// on every page of the route table, and inside the dialogs and sheets the pages open.
#include "app.h"
#include "support/accessible_carrier.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"
#include "support/sweep_dialogs.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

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
        QAccessibleInterface *accessible
            = QAccessible::queryAccessibleInterface(accessibleCarrierOf(item));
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
    void init() { skipFunctionWithoutRowsInThisPart(*this); }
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
    addSweepDialogRows();
}

void SweepNamesTest::everyDialogNamesItsControls()
{
    QFETCH(SweepStop, stop);
    QFETCH(SweepDialogSteps, steps);

    TandrelApp *app = m_apps.open(stop);
    QVERIFY(app);
    AppWindowDriver road(*app);
    openSweepDialogSteps(road, steps, [&](const QString &opener) {
        const QStringList unnamed = unnamedFocusables(app->window());
        QVERIFY2(
            unnamed.isEmpty(), qPrintable(opener + QStringLiteral(":\n") + unnamed.join(u'\n')));
    });
    if (QTest::currentTestFailed()) return;
    // Closed again, one after the other, for the next row on this page.
    closeSweepDialogSteps(road, steps);
}

QTEST_MAIN(SweepNamesTest)
#include "tst_sweep_names.moc"

// Every page of the route table opens for each demo role that reaches it, at each width, with
// its data and without a QML warning: the ground every other sweep stands on. The settled
// window draws no text over another, and no text runs past what clips it unless elided; a
// text on one line keeps to its item, to the shape it stands on and off its neighbours; every
// text stands out from what is drawn beneath it, light and dark; and the page's back button
// leads to a page of the route table.
#include "app.h"
#include "routes/route_table.h"
#include "support/app_window_driver.h"
#include "support/painted_text.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"
#include "support/text_contrast.h"

#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class SweepOpenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { skipFunctionWithoutRowsInThisPart(*this); }
    void initTestCase() { AppWindowDriver::prepareRoads(); }
    void cleanup()
    {
        const QStringList warnings = QmlHarness::takeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
    void opens_data() { addSweepRows(); }
    void opens()
    {
        QFETCH(SweepStop, stop);
        TandrelApp *app = m_apps.open(stop);
        QVERIFY(app);
        const QStringList faults
            = painted_text::layoutFaults(AppWindowDriver(*app).window()->contentItem());
        QVERIFY2(faults.isEmpty(),
            qPrintable(stop.name() + QStringLiteral(": ") + faults.join(QStringLiteral("\n  "))));
        AppWindowDriver window(*app);
        const QStringList placed = painted_text::placeFaults(window.window()->contentItem());
        QVERIFY2(placed.isEmpty(),
            qPrintable(stop.name() + QStringLiteral(": ") + placed.join(QStringLiteral("\n  "))));
        const QStringList faint = text_contrast::faultsLightAndDark(window.window(),
            window.window()->contentItem(), app->theme(), [&] { window.settle(); });
        QVERIFY2(faint.isEmpty(),
            qPrintable(stop.name() + QStringLiteral(": ") + faint.join(QStringLiteral("\n  "))));
        const QString backPath = AppWindowDriver(*app).topPage()->property("backPath").toString();
        QVERIFY2(backPath.isEmpty() || matchRoute(parseLocation(backPath).path),
            qPrintable(stop.name() + QStringLiteral(": back leads to ") + backPath));
    }
    void cleanupTestCase() { m_apps.reset(); }

private:
    SweepApps m_apps;
};

QTEST_MAIN(SweepOpenTest)
#include "tst_sweep_open.moc"

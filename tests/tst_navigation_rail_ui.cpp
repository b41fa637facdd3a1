// The navigation rail on the offscreen platform: every role's destination labels stand whole
// under their pills, selected (bold) or not, and a rail once shown draws nothing more.
#include "shell/app_shell.h"
#include "shell/nav_destination_model.h"
#include "support/frame_watch.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

Q_DECLARE_METATYPE(UserRole)

class NavigationRailUiTest : public QObject
{
    Q_OBJECT
    QmlHarness m_qml;
    NavDestinationModel m_destinations;

    QQuickItem *showRail(UserRole role, bool organisationHome, int selected)
    {
        m_destinations.setRows(destinationsFor(role, organisationHome));
        QQuickItem *rail = m_qml.loadComponent(QStringLiteral("NavigationRail"),
            { { QStringLiteral("destinations"), QVariant::fromValue(&m_destinations) },
                { QStringLiteral("selectedIndex"), selected }, { QStringLiteral("height"), 768 } });
        // The shell gives the rail its own width, not the window's.
        if (rail) rail->setWidth(rail->implicitWidth());
        return rail;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_qml.start(QSize(1024, 768)));
        m_qml.theme()->setReducedMotion(true);
    }
    void cleanup()
    {
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void labelsStandWhole_data();
    void labelsStandWhole();
    void shownRailStandsStill_data();
    void shownRailStandsStill();
};

void NavigationRailUiTest::labelsStandWhole_data()
{
    QTest::addColumn<UserRole>("role");
    QTest::addColumn<bool>("organisationHome");
    QTest::newRow("mentee") << UserRole::mentee << false;
    QTest::newRow("mentor") << UserRole::mentor << false;
    QTest::newRow("admin") << UserRole::admin << false;
    QTest::newRow("organisation administrator") << UserRole::mentee << true;
}

// Each label is tried selected (bold, the widest form) and not.
void NavigationRailUiTest::labelsStandWhole()
{
    QFETCH(UserRole, role);
    QFETCH(bool, organisationHome);
    const QList<NavDestination> destinations = destinationsFor(role, organisationHome);
    QVERIFY(!destinations.isEmpty());
    for (int selected = 0; selected < destinations.size(); ++selected) {
        QQuickItem *rail = showRail(role, organisationHome, selected);
        QVERIFY(rail);
        QCOMPARE(rail->implicitWidth(), 96.0);
        m_qml.settle();
        for (const NavDestination &destination : destinations) {
            QQuickItem *label = m_qml.findByText(destination.label, rail);
            QVERIFY2(label, qPrintable(destination.label));
            QVERIFY2(!label->property("truncated").toBool(),
                qPrintable(destination.label + QStringLiteral(" is cut")));
            const QRectF place = label->mapRectToItem(rail, label->boundingRect());
            QVERIFY2(place.left() >= 0 && place.right() <= rail->width(),
                qPrintable(destination.label + QStringLiteral(" runs off the rail")));
        }
        m_qml.clear();
    }
}

void NavigationRailUiTest::shownRailStandsStill_data()
{
    QTest::addColumn<bool>("extended");
    QTest::newRow("extended as the window widens") << true;
    QTest::newRow("collapsed as it narrows") << false;
}

// When the window changes class the items take their other heights at once; nothing may
// glide after them (reduced motion is on, and changes nothing here).
void NavigationRailUiTest::shownRailStandsStill()
{
    QFETCH(bool, extended);
    QQuickItem *rail = showRail(UserRole::mentor, false, 1);
    QVERIFY(rail);
    rail->setProperty("extended", !extended);
    rail->setWidth(rail->implicitWidth());
    QVERIFY(FrameWatch(&m_qml.window()).waitForQuiet(5000));

    FrameWatch watch(&m_qml.window());
    rail->setProperty("extended", extended);
    rail->setWidth(rail->implicitWidth());
    QVERIFY2(watch.waitForQuiet(5000), qPrintable(watch.report()));
    QVERIFY2(watch.frames() <= 3, qPrintable(watch.report()));
}

QTEST_MAIN(NavigationRailUiTest)
#include "tst_navigation_rail_ui.moc"

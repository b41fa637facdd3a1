// The collapsed navigation rail on the offscreen platform: every role's destination labels
// stand whole under their pills, selected (bold) or not.
#include "shell/app_shell.h"
#include "shell/nav_destination_model.h"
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
              { QStringLiteral("selectedIndex"), selected },
              { QStringLiteral("height"), 768 } });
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

QTEST_MAIN(NavigationRailUiTest)
#include "tst_navigation_rail_ui.moc"

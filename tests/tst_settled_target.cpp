// The harness's press waits for its target to come to rest: a control sliding in from below
// the window, or inside a popup that is still entering, is pressed where it comes to rest; one
// that never comes into the window is not pressed, and the failure names it and why.
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// A press target that counts its clicks, at the place given.
QString target(const QString &place)
{
    return QStringLiteral(R"(Rectangle {
        objectName: "target"
        property int presses: 0
        %1
        width: 120; height: 40
        color: "steelblue"
        MouseArea { anchors.fill: parent; onClicked: parent.presses++ }
    })")
        .arg(place);
}

} // namespace

class SettledTargetTest : public QObject
{
    Q_OBJECT
    QmlHarness m_qml;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_qml.start(QSize(400, 600)));
        // The motion under test is the page's own: the theme's reduced motion stays off.
        m_qml.theme()->setReducedMotion(false);
    }
    void cleanup()
    {
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void movingTargetIsPressedWhereItComesToRest_data();
    void movingTargetIsPressedWhereItComesToRest();
    void targetThatStaysOutsideIsNotPressedAndNamed();
};

void SettledTargetTest::movingTargetIsPressedWhereItComesToRest_data()
{
    QTest::addColumn<QString>("qml");
    // Below the window at first, in it once the slide ends.
    QTest::newRow("slides in from below")
        << QStringLiteral("Item { %1 }")
               .arg(target(QStringLiteral(
                   "x: 20; NumberAnimation on y { from: 700; to: 500; duration: 400 }")));
    // Inside a sheet that still slides in from below and fades in.
    QTest::newRow("inside an entering sheet") << QStringLiteral(R"(Item {
        Popup {
            id: popup
            x: 40; y: 40; width: 300; height: 200
            enter: Transition {
                NumberAnimation { property: "y"; from: 600; to: 40; duration: 400 }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 400 }
            }
            %1
            // Once the document stands in the window.
            Component.onCompleted: Qt.callLater(popup.open)
        }
    })")
                                                     .arg(target(QStringLiteral("x: 160; y: 140")));
}

void SettledTargetTest::movingTargetIsPressedWhereItComesToRest()
{
    QFETCH(QString, qml);
    QVERIFY(m_qml.load(qml));
    QQuickItem *pressed = m_qml.findByName(QStringLiteral("target"));
    QVERIFY(pressed);
    QVERIFY(m_qml.click(pressed));
    QCOMPARE(pressed->property("presses").toInt(), 1);
}

void SettledTargetTest::targetThatStaysOutsideIsNotPressedAndNamed()
{
    QVERIFY(m_qml.load(QStringLiteral("Item { %1 }").arg(target(QStringLiteral("y: 900")))));
    QQuickItem *pressed = m_qml.findByName(QStringLiteral("target"));
    QVERIFY(pressed);
    QVERIFY(!m_qml.click(pressed));
    QCOMPARE(pressed->property("presses").toInt(), 0);
    const QStringList warnings = QmlHarness::takeWarnings();
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QStringLiteral("\"target\""))
            && warnings.first().contains(QStringLiteral("did not settle within 5000 ms"))
            && warnings.first().contains(QStringLiteral("outside the window")),
        qPrintable(warnings.first()));
}

QTEST_MAIN(SettledTargetTest)
#include "tst_settled_target.moc"

// The sweeps' checks of how texts are drawn, on small scenes that hold the faults they name:
// a text too faint on what is beneath it, and a one-line text wider than its room, out of its
// card or under an icon; and the same scenes drawn right, which they pass.
#include "support/painted_text.h"
#include "support/qml_harness.h"
#include "support/text_contrast.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class TextChecksTest : public QObject
{
    Q_OBJECT
    QmlHarness m_qml;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_qml.start(QSize(400, 300))); }
    void cleanup() { m_qml.clear(); }

    void contrastNamesFaintTexts_data();
    void contrastNamesFaintTexts();
    void placeNamesTextsOutOfTheirRoom_data();
    void placeNamesTextsOutOfTheirRoom();
};

void TextChecksTest::contrastNamesFaintTexts_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<QString>("fault"); // the start of the one fault; empty: none
    const QString scene = QStringLiteral(
        "Rectangle { width: 400; height: 300; color: \"%1\"\n"
        "  Text { x: 20; y: 20; text: \"Faint words\"; color: \"%2\"; font.pixelSize: %3;"
        " font.bold: %4 } }");
    QTest::newRow("grey on white") << scene.arg("#ffffff", "#aaaaaa").arg(15).arg("false")
                                   << QStringLiteral("\"Faint words\" (#aaaaaa on #ffffff)");
    QTest::newRow("dark grey on white")
        << scene.arg("#ffffff", "#595959").arg(15).arg("false") << QString();
    // 3.5 : 1 is enough for large text only.
    QTest::newRow("mid grey, small") << scene.arg("#ffffff", "#888888").arg(15).arg("false")
                                     << QStringLiteral("\"Faint words\" (#888888 on #ffffff)");
    QTest::newRow("mid grey, large")
        << scene.arg("#ffffff", "#888888").arg(24).arg("false") << QString();
    QTest::newRow("mid grey, large enough as bold")
        << scene.arg("#ffffff", "#888888").arg(19).arg("true") << QString();
    QTest::newRow("white on yellow") << scene.arg("#ffd400", "#ffffff").arg(15).arg("false")
                                     << QStringLiteral("\"Faint words\" (#ffffff on #ffd400)");
}

void TextChecksTest::contrastNamesFaintTexts()
{
    QFETCH(QString, qml);
    QFETCH(QString, fault);
    QQuickItem *root = m_qml.load(qml);
    QVERIFY(root);
    m_qml.settle();
    const QStringList faults = text_contrast::faults(&m_qml.window(), root);
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    } else {
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.constFirst().startsWith(fault), qPrintable(faults.constFirst()));
    }
}

void TextChecksTest::placeNamesTextsOutOfTheirRoom_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<QString>("fault"); // a part of the one fault; empty: none
    const QString card = QStringLiteral(
        "Item { width: 400; height: 300\n"
        "  Item { x: 20; y: 20; width: 200; height: 40\n"
        "    Rectangle { anchors.fill: parent; radius: 12; color: \"#eeeeee\" }\n"
        "    Text { x: 12; y: 10; width: %1; text: \"A name far too long for its card\";"
        " elide: %2 }\n"
        "    Image { objectName: \"chevron\"; x: %3; y: 8; width: 24; height: 24;"
        " source: \"image://icons/chevron_right\" } } }");
    QTest::newRow("wider than its room")
        << card.arg(60).arg("Text.ElideNone").arg(176) << QStringLiteral("px wide in 60 px");
    QTest::newRow("elided in its room")
        << card.arg(150).arg("Text.ElideRight").arg(176) << QString();
    QTest::newRow("out of its card") << card.arg("implicitWidth").arg("Text.ElideNone").arg(176)
                                     << QStringLiteral("runs out of the shape it stands on");
    QTest::newRow("under the chevron") << card.arg(150).arg("Text.ElideRight").arg(100)
                                       << QStringLiteral("runs under QQuickImage \"chevron\"");
}

void TextChecksTest::placeNamesTextsOutOfTheirRoom()
{
    QFETCH(QString, qml);
    QFETCH(QString, fault);
    QQuickItem *root = m_qml.load(qml);
    QVERIFY(root);
    m_qml.settle();
    const QStringList faults = painted_text::placeFaults(root);
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    } else {
        QVERIFY2(!faults.isEmpty(), "no fault named");
        QVERIFY2(faults.constFirst().contains(fault), qPrintable(faults.join(u'\n')));
    }
}

QTEST_MAIN(TextChecksTest)
#include "tst_text_checks.moc"

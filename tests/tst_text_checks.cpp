// The sweeps' checks of how texts are drawn, on small scenes that hold the faults they name:
// a text too faint on what is beneath it, and a one-line text wider than its room, out of its
// card or under an icon, a control's outline or focus ring too faint on what lies around it;
// and the same scenes drawn right, which they pass.
#include "support/control_edges.h"
#include "support/painted_text.h"
#include "support/qml_harness.h"
#include "support/text_contrast.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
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
    void edgeContrastNamesFaintOutlinesAndRings_data();
    void edgeContrastNamesFaintOutlinesAndRings();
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

void TextChecksTest::edgeContrastNamesFaintOutlinesAndRings_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<QString>("ring"); // the colour focus rings are drawn in
    QTest::addColumn<QString>("fault"); // the start of the one fault; empty: none
    // A button outlined by its background, and its ring, on a page of the given colour.
    const QString button = QStringLiteral(
        "import QtQuick\nimport QtQuick.Templates as T\nimport Tandrel\n"
        "Rectangle { width: 400; height: 300; color: \"%1\"\n"
        "  T.Button { id: b; objectName: \"%5\"; x: 40; y: 40; width: 160; height: 40;"
        " enabled: %4; focusPolicy: Qt.StrongFocus\n"
        "    background: Rectangle { radius: 20; color: \"%2\"; border.width: 1;"
        " border.color: \"%3\" }\n"
        "    FocusRing { shown: b.visualFocus; shapeRadius: 20 } } }");
    const QString dark = QStringLiteral("#767676"); // 4.5 : 1 on white
    QTest::newRow("faint outline on white") << button.arg("#ffffff", "#ffffff", "#dde2ec", "true",
        "Save") << dark << QStringLiteral("outline of Save (#dde2ec on #ffffff)");
    QTest::newRow("outline that stands out")
        << button.arg("#ffffff", "#ffffff", "#767676", "true", "Save") << dark << QString();
    QTest::newRow("outline of a disabled button")
        << button.arg("#ffffff", "#ffffff", "#dde2ec", "false", "Save") << dark << QString();
    // An edge in the fill's own colour is no outline: the fill is what shows the control.
    QTest::newRow("edge in the fill's colour")
        << button.arg("#ffffff", "#e6eaff", "#e6eaff", "true", "Save") << dark << QString();
    QTest::newRow("faint ring on grey")
        << button.arg("#f5f6fb", "#ffffff", "#767676", "true", "Save") << QStringLiteral("#c8ccd4")
        << QStringLiteral("focus ring of Save (#c8ccd4 on #f5f6fb)");
    QTest::newRow("ring that stands out on dark")
        << button.arg("#0b1222", "#0b1222", "#6b7890", "true", "Save") << QStringLiteral("#9daeff")
        << QString();
    // A field's box is its outline, though the focus goes to the input inside it.
    QTest::newRow("faint field outline")
        << QStringLiteral("import QtQuick\n"
                          "Rectangle { width: 400; height: 300; color: \"#ffffff\"\n"
                          "  Rectangle { objectName: \"nameField\"; x: 40; y: 40; width: 200;"
                          " height: 48; radius: 12; color: \"#ffffff\"; border.width: 1;"
                          " border.color: \"#dde2ec\"\n"
                          "    TextInput { x: 12; y: 12; width: 176; text: \"Ada\" } } }")
        << dark << QStringLiteral("outline of nameField (#dde2ec on #ffffff)");
}

void TextChecksTest::edgeContrastNamesFaintOutlinesAndRings()
{
    QFETCH(QString, qml);
    QFETCH(QString, ring);
    QFETCH(QString, fault);
    QQuickItem *root = m_qml.load(qml);
    QVERIFY(root);
    m_qml.settle();
    const QImage frame = m_qml.window().grabWindow().convertToFormat(QImage::Format_RGB32);
    const QStringList faults = control_edges::contrastFaults(
        frame, frame.width() / qreal(m_qml.window().width()), root, QColor(ring));
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    } else {
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.constFirst().startsWith(fault), qPrintable(faults.constFirst()));
    }
}

QTEST_MAIN(TextChecksTest)
#include "tst_text_checks.moc"

// The page layout components in QML: one or two columns by window class and content width,
// where side items go in one column, and card grids with their columns, tile widths and
// equal row heights.
#include "app.h"
#include "theme/theme.h"

#include <QHash>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !message.contains(u"XDG_RUNTIME_DIR"))
        g_warnings.append(message);
}

const char *kPane = R"(
import QtQuick
import Tandrel
PaneLayout {
    height: 800
    compactSide: "%1"
    mainItems: [ Rectangle { objectName: "main"; implicitHeight: 200 } ]
    sideItems: [ Rectangle { objectName: "side"; implicitHeight: 120 } ]
}
)";

const char *kGrid = R"(
import QtQuick
import Tandrel
CardGrid {
    width: %1
    minTileWidth: 300; maxColumns: 2; gap: 16; equalHeight: %2
    Rectangle { objectName: "t0"; implicitHeight: 100; property real told: TileWidth.width }
    Rectangle { objectName: "t1"; implicitHeight: 160; property real told: TileWidth.width }
    Rectangle { objectName: "t2"; implicitHeight: 80; property real told: TileWidth.width }
}
)";

// Two grids whose cards wrap their texts as the page narrows: in each, a card whose column is
// a layout and a metric tile side by side, and below them a tile whose height follows its
// width. The grids lay out in the same turns.
const char *kWrappingGrids = R"(
import QtQuick
import QtQuick.Layouts
import Tandrel
Column {
    id: page
    width: 1200
    spacing: 16
    component WrappingGrid: CardGrid {
        property string prefix
        width: page.width
        minTileWidth: 200; maxColumns: 2; gap: 16; equalHeight: true
        SurfaceCard {
            objectName: prefix + "0"
            width: TileWidth.width
            ColumnLayout {
                AppText {
                    Layout.fillWidth: true
                    text: "Sessions completed, and missed in brackets, over the last eight weeks of the programme"
                    wrapMode: Text.Wrap
                }
            }
        }
        MetricTile {
            objectName: prefix + "1"
            width: TileWidth.width
            label: "Requests waiting 48 h+"
            value: "3"
            caption: "Asked more than two days ago and not answered by any mentor yet"
        }
        // Its height follows its width at once, while the grid lays it out.
        Rectangle {
            objectName: prefix + "2"
            width: TileWidth.width
            implicitHeight: width < 500 ? 120 : 60
        }
    }
    WrappingGrid { objectName: "a"; prefix: "a" }
    WrappingGrid { objectName: "b"; prefix: "b" }
}
)";

// A page's section parked out of sight until its pane has a width, as a page declares it: a
// heading over a grid of cards made by a Repeater.
const char *kParkedGrid = R"(
import QtQuick
import Tandrel
Item {
    height: 800
    PaneLayout {
        objectName: "pane"
        width: parent.width
        height: 800
        mainItems: [section]
    }
    Item {
        visible: false
        Column {
            id: section
            spacing: 8
            Rectangle { objectName: "heading"; width: parent.width; height: 24; color: "#334155" }
            CardGrid {
                objectName: "grid"
                width: parent.width
                minTileWidth: 300; maxColumns: 2; gap: 16
                Repeater {
                    model: 3
                    delegate: Rectangle { objectName: "tile"; implicitHeight: 100; color: "#3b5bff" }
                }
            }
        }
    }
}
)";

} // namespace

class PageLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void paneColumns_data();
    void paneColumns();
    void cardGrid_data();
    void cardGrid();
    void cardGridRowFollowsWrappingText_data();
    void cardGridRowFollowsWrappingText();
    void parkedSectionShowsAtItsWidthInTheFirstFrame_data();
    void parkedSectionShowsAtItsWidthInTheFirstFrame();

private:
    std::unique_ptr<QQuickItem> load(const QString &qml);
    Theme *theme();

    QQmlEngine m_engine;
    // Positioners lay out on the window's polish pass, so the items live in a window.
    QQuickWindow m_window;
};

void PageLayoutTest::initTestCase()
{
    TandrelApp::prepareProcess();
    TandrelApp::prepareEngine(m_engine);
    qInstallMessageHandler(collectWarnings);
    // The module's types (the Theme singleton among them) exist once it has been imported.
    QVERIFY(load(QStringLiteral("import QtQuick\nimport Tandrel\nItem {}")));
    QVERIFY(theme());
    m_window.resize(1400, 900);
    m_window.show();
}

void PageLayoutTest::cleanup()
{
    const QStringList warnings = g_warnings;
    g_warnings.clear();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

Theme *PageLayoutTest::theme()
{
    return m_engine.singletonInstance<Theme *>(qmlTypeId("Tandrel", 1, 0, "Theme"));
}

std::unique_ptr<QQuickItem> PageLayoutTest::load(const QString &qml)
{
    QQmlComponent component(&m_engine);
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/test/Layout.qml")));
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
    if (!item)
        qWarning("%s", qPrintable(component.errorString()));
    else
        item->setParentItem(m_window.contentItem());
    return item;
}

void PageLayoutTest::paneColumns_data()
{
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<double>("paneWidth");
    QTest::addColumn<QString>("compactSide");
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<double>("sideY"); // -1: the side item is hidden
    QTest::addColumn<double>("mainY");
    // Expanded: content 1280 - 2 × 32 = 1216 ≥ 820, side column sidePanelWidth(1216) = 380.
    QTest::newRow("expanded: two columns") << 1280.0 << 1280.0 << "below" << true << 0.0 << 0.0;
    // 883 wide: content 819, one column; the side goes below after sectionGap - gap = 24.
    QTest::newRow("expanded, content 819: one column")
        << 1280.0 << 883.0 << "below" << false << 224.0 << 0.0;
    QTest::newRow("expanded, content 820: two columns")
        << 1280.0 << 884.0 << "below" << true << 0.0 << 0.0;
    // Medium: one column whatever the width; sectionGap 32 - gap 8.
    QTest::newRow("medium, below") << 1000.0 << 1000.0 << "below" << false << 224.0 << 0.0;
    QTest::newRow("medium, above") << 1000.0 << 1000.0 << "above" << false << 0.0 << 128.0;
    QTest::newRow("medium, hidden") << 1000.0 << 1000.0 << "hidden" << false << -1.0 << 0.0;
}

void PageLayoutTest::paneColumns()
{
    QFETCH(double, windowWidth);
    QFETCH(double, paneWidth);
    QFETCH(QString, compactSide);
    QFETCH(bool, twoColumns);
    QFETCH(double, sideY);
    QFETCH(double, mainY);
    theme()->setWindowWidth(windowWidth);
    auto pane = load(QString::fromLatin1(kPane).arg(compactSide));
    QVERIFY(pane);
    auto *main = pane->findChild<QQuickItem *>(QStringLiteral("main"));
    auto *side = pane->findChild<QQuickItem *>(QStringLiteral("side"));
    QVERIFY(main && side);
    // Each section goes into its column once, when the pane has its width (as a page's pane is
    // made before it is given its width): moved again, it would be drawn again.
    // Nor does a section pass through another parent on its way: it goes straight to its place.
    QHash<QQuickItem *, int> placed;
    QHash<QQuickItem *, int> moved;
    QObject watching; // gone, with its connections, before the counts are
    for (QQuickItem *section : { main, side })
        connect(section, &QQuickItem::parentChanged, &watching,
            [&placed, &moved, section](QQuickItem *to) {
                ++moved[section];
                const QQuickItem *flick
                    = to && to->parentItem() ? to->parentItem()->parentItem() : nullptr;
                if (flick && flick->objectName().endsWith(QLatin1String("Column")))
                    ++placed[section];
            });
    pane->setWidth(paneWidth);
    QTRY_COMPARE(pane->property("twoColumns").toBool(), twoColumns);
    QTest::qWait(0);
    QCOMPARE(placed.value(main), 1);
    QCOMPARE(placed.value(side), sideY < 0 && !twoColumns ? 0 : 1);
    QCOMPARE(moved.value(main), 1);
    QCOMPARE(moved.value(side), 1);
    const double padding = theme()->dims().pagePadding;
    QTRY_COMPARE(main->y(), mainY);
    if (twoColumns) {
        const double content = paneWidth - 2 * padding;
        const double sideWidth = std::clamp(content * 0.32, 300.0, 380.0);
        QCOMPARE(side->width(), sideWidth);
        QCOMPARE(
            main->width(), paneWidth - padding - theme()->dims().paneGap - sideWidth - padding);
        QCOMPARE(side->parentItem()->parentItem()->parentItem()->objectName(),
            QStringLiteral("sideColumn"));
    } else if (sideY < 0) {
        QVERIFY(!side->isVisible());
    } else {
        QVERIFY(side->isVisible());
        QTRY_COMPARE(side->y(), sideY);
        QCOMPARE(side->width(), paneWidth - 2 * padding);
        QCOMPARE(main->width(), paneWidth - 2 * padding);
    }
}

void PageLayoutTest::cardGrid_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("equalHeight");
    QTest::addColumn<double>("tileWidth");
    QTest::addColumn<QList<QPointF>>("positions");
    QTest::addColumn<QList<double>>("heights");
    QTest::newRow("616: two columns, one card in the last row")
        << 616 << false << 300.0 << QList<QPointF> { { 0, 0 }, { 316, 0 }, { 0, 176 } }
        << QList<double> { 100, 160, 80 };
    QTest::newRow("equal height stretches a row to its tallest card")
        << 616 << true << 300.0 << QList<QPointF> { { 0, 0 }, { 316, 0 }, { 0, 176 } }
        << QList<double> { 160, 160, 80 };
    QTest::newRow("615: one column at natural heights")
        << 615 << true << 615.0 << QList<QPointF> { { 0, 0 }, { 0, 116 }, { 0, 292 } }
        << QList<double> { 100, 160, 80 };
}

void PageLayoutTest::cardGrid()
{
    QFETCH(int, width);
    QFETCH(bool, equalHeight);
    QFETCH(double, tileWidth);
    QFETCH(QList<QPointF>, positions);
    QFETCH(QList<double>, heights);
    auto grid = load(QString::fromLatin1(kGrid).arg(width).arg(equalHeight ? "true" : "false"));
    QVERIFY(grid);
    QTRY_COMPARE(grid->findChild<QQuickItem *>(QStringLiteral("t2"))->width(), tileWidth);
    for (int i = 0; i < positions.size(); ++i) {
        auto *tile = grid->findChild<QQuickItem *>(QStringLiteral("t%1").arg(i));
        QVERIFY(tile);
        QCOMPARE(tile->position(), positions.at(i));
        QCOMPARE(tile->width(), tileWidth);
        QCOMPARE(tile->height(), heights.at(i));
        QCOMPARE(tile->property("told").toDouble(), tileWidth);
    }
    QCOMPARE(grid->implicitHeight(), positions.last().y() + heights.last());
}

void PageLayoutTest::cardGridRowFollowsWrappingText_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("narrowed once") << QList<int> { 420 };
    QTest::newRow("narrowed in steps") << QList<int> { 900, 700, 520, 420 };
    QTest::newRow("narrowed and widened") << QList<int> { 420, 1200 };
}

// However the page's width changes, each row of each grid is as tall as its tallest card
// needs once its texts have wrapped to the new width, and no text runs past its card.
void PageLayoutTest::cardGridRowFollowsWrappingText()
{
    QFETCH(QList<int>, widths);
    auto page = load(QString::fromLatin1(kWrappingGrids));
    QVERIFY(page);
    for (const int width : widths) {
        page->setWidth(width);
        const double tileWidth = (width - 16) / 2.0;
        for (const char *prefix : { "a", "b" }) {
            auto *grid = page->findChild<QQuickItem *>(QString::fromLatin1(prefix));
            auto *first = page->findChild<QQuickItem *>(QString::fromLatin1(prefix) + u'0');
            auto *second = page->findChild<QQuickItem *>(QString::fromLatin1(prefix) + u'1');
            QVERIFY(grid && first && second);
            QTRY_COMPARE(first->width(), tileWidth);
            QTRY_COMPARE(second->width(), tileWidth);
            // The texts wrap on the next polish, and the rows follow in that same polish:
            // the frame it draws shows them right.
            m_window.grabWindow();
            QCOMPARE(first->height(), std::max(first->implicitHeight(), second->implicitHeight()));
            QCOMPARE(second->height(), first->height());
            auto *third = page->findChild<QQuickItem *>(QString::fromLatin1(prefix) + u'2');
            QVERIFY(third);
            QCOMPARE(third->height(), tileWidth < 500 ? 120.0 : 60.0);
            QCOMPARE(third->y(), first->height() + 16);
            QCOMPARE(grid->implicitHeight(), third->y() + third->height());
            for (QQuickItem *card : { first, second }) {
                const double inside = card->height() - card->property("bottomPadding").toDouble();
                const auto texts = card->findChildren<QQuickItem *>();
                for (QQuickItem *text : texts) {
                    if (!text->isVisible() || !text->inherits("QQuickText")) continue;
                    const double bottom
                        = text->mapToItem(card, QPointF(0, text->implicitHeight())).y();
                    QVERIFY2(bottom <= inside + 0.5,
                        qPrintable(QStringLiteral("\"%1\" ends at %2 in a card of %3 at %4 wide")
                                       .arg(text->property("text").toString())
                                       .arg(bottom)
                                       .arg(card->height())
                                       .arg(width)));
                }
            }
        }
    }
}

void PageLayoutTest::parkedSectionShowsAtItsWidthInTheFirstFrame_data()
{
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<double>("paneWidth");
    QTest::newRow("expanded, one column") << 1280.0 << 883.0;
    QTest::newRow("medium") << 1000.0 << 1000.0;
}

// The frame drawn as the pane gets its width shows the section as every later frame does:
// the heading across the column and the cards at their tiles' width, not at the width the
// section had while parked.
void PageLayoutTest::parkedSectionShowsAtItsWidthInTheFirstFrame()
{
    QFETCH(double, windowWidth);
    QFETCH(double, paneWidth);
    theme()->setWindowWidth(windowWidth);
    auto page = load(QString::fromLatin1(kParkedGrid));
    QVERIFY(page);
    auto *grid = page->findChild<QQuickItem *>(QStringLiteral("grid"));
    QVERIFY(grid);
    // The grid has done what it was asked while parked.
    QTRY_VERIFY(!grid->property("_pending").toBool());
    page->setWidth(paneWidth);
    // Drawn at once, before anything queued runs.
    const QImage first = m_window.grabWindow();
    const double padding = theme()->dims().pagePadding;
    const double column = paneWidth - 2 * padding;
    const auto tileWidths = [&] {
        QList<double> widths;
        const QList<QQuickItem *> held = grid->childItems().constFirst()->childItems();
        for (const QQuickItem *tile : held)
            if (tile->objectName() == QStringLiteral("tile")) widths.append(tile->width());
        return widths;
    };
    const double tile = (column - 16) / 2;
    const QList<double> settledWidths { tile, tile, tile };
    QCOMPARE(page->findChild<QQuickItem *>(QStringLiteral("heading"))->width(), column);
    QCOMPARE(tileWidths(), settledWidths);
    QTRY_VERIFY(!grid->property("_pending").toBool());
    QCOMPARE(tileWidths(), settledWidths);
    QVERIFY(m_window.grabWindow() == first);
}

QTEST_MAIN(PageLayoutTest)
#include "tst_page_layout.moc"

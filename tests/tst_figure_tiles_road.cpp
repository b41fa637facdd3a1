// The figure tiles of the analytics pages in the whole application on the offscreen platform
// over the demo backend: at a phone's, a small laptop's and a desktop's width each page's grid
// stands as many tiles in a row as its narrowest tile and its most columns let fit, and every
// tile holds its whole label, wrapped inside the tile where one line does not fit; a mentor's
// tiles take the palette's tone of every name a tile can carry.
#include "app.h"
#include "clock.h"
#include "format/common_texts.h"
#include "mock/fixture_set.h"
#include "navigation/app_router.h"
#include "screen_state/metric_tile_model.h"
#include "support/app_window_driver.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <map>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The tiles the grid lays out: its holder's shown children other than their repeaters.
QList<QQuickItem *> tilesOf(QQuickItem *grid)
{
    QList<QQuickItem *> tiles;
    const QList<QQuickItem *> parts = grid->childItems();
    if (parts.isEmpty()) return tiles;
    for (QQuickItem *child : parts.constFirst()->childItems())
        if (AppWindowDriver::shown(child) && !child->property("delegate").isValid())
            tiles.append(child);
    return tiles;
}

// How many tiles stand in each row, top to bottom.
QList<int> rowsOf(const QList<QQuickItem *> &tiles)
{
    std::map<qreal, int> perTop;
    for (QQuickItem *tile : tiles)
        ++perTop[qRound(sceneRect(tile).top())];
    QList<int> rows;
    for (const auto &[top, count] : perTop)
        rows.append(count);
    return rows;
}

} // namespace

class FigureTilesRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void tilesFillRowsAsTheirWidthsAllow_data();
    void tilesFillRowsAsTheirWidthsAllow();
    void mentorTilesTakeTheToneTheyName_data();
    void mentorTilesTakeTheToneTheyName();

private:
    // Starts the application at `start` in a window of `size` and waits for `screen` to show
    // its grid of tiles named `grid`.
    void openGrid(const QString &start, const QString &screen, const QString &grid, QSize size,
        QQuickItem *&cards);

    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
};

void FigureTilesRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The pages open over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void FigureTilesRoadTest::cleanup()
{
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void FigureTilesRoadTest::openGrid(const QString &start, const QString &screen, const QString &grid,
    QSize size, QQuickItem *&cards)
{
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(start, size, services);
    QVERIFY(m_app);
    AppWindowDriver road(*m_app);
    QTRY_VERIFY_WITH_TIMEOUT(road.pagesSettled(), 15000);
    QTRY_COMPARE(road.topScreen(), screen);
    QTRY_VERIFY((cards = road.named(grid)) != nullptr);
}

void FigureTilesRoadTest::tilesFillRowsAsTheirWidthsAllow_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("rows"); // tiles in each row, top to bottom

    // The grid's width is the window's less the navigation (none on a phone, the 96 px rail
    // at 1024, the 248 px side bar at 1440) and twice the page padding (16 on a phone, else
    // 32); its gap is 8 on a phone, else 16. Tiles are at least 160 wide, so a phone fits 2 in
    // a row, 1024 fits 5 and 1440 fits 6, up to each page's most columns.
    const QSize phone(390, 844), laptop(1024, 768), desktop(1440, 900);
    const QString overview = QStringLiteral("tandrel://start/admin?demo=admin");
    QTest::newRow("overview, 390") << overview << "AdminOverviewScreen"
                                   << "kpiGrid" << phone << QList<int> { 2, 2, 2 };
    QTest::newRow("overview, 1024") << overview << "AdminOverviewScreen"
                                    << "kpiGrid" << laptop << QList<int> { 5, 1 };
    QTest::newRow("overview, 1440") << overview << "AdminOverviewScreen"
                                    << "kpiGrid" << desktop << QList<int> { 6 };

    const QString engagement = QStringLiteral("tandrel://start/admin/engagement?demo=admin");
    QTest::newRow("engagement, 390") << engagement << "AdminEngagementScreen"
                                     << "metricTiles" << phone << QList<int> { 2, 2, 1 };
    QTest::newRow("engagement, 1024") << engagement << "AdminEngagementScreen"
                                      << "metricTiles" << laptop << QList<int> { 5 };
    QTest::newRow("engagement, 1440") << engagement << "AdminEngagementScreen"
                                      << "metricTiles" << desktop << QList<int> { 5 };

    // At most 3 columns of six tiles.
    const QString mentees = QStringLiteral("tandrel://start/mentees?demo=mentor");
    QTest::newRow("mentees, 390") << mentees << "MenteesScreen"
                                  << "summaryTiles" << phone << QList<int> { 2, 2, 2 };
    QTest::newRow("mentees, 1024") << mentees << "MenteesScreen"
                                   << "summaryTiles" << laptop << QList<int> { 3, 3 };
    QTest::newRow("mentees, 1440") << mentees << "MenteesScreen"
                                   << "summaryTiles" << desktop << QList<int> { 3, 3 };

    // At most 4 columns of four tiles, in the main column beside the side column from 1024
    // (540 px of grid there, 743 at 1440).
    const QString progress = QStringLiteral("tandrel://start/mentees/") + FixtureSet::demoMenteeId()
        + QStringLiteral("?demo=mentor");
    QTest::newRow("mentee progress, 390") << progress << "MenteeProgressScreen"
                                          << "progressTiles" << phone << QList<int> { 2, 2 };
    QTest::newRow("mentee progress, 1024") << progress << "MenteeProgressScreen"
                                           << "progressTiles" << laptop << QList<int> { 3, 1 };
    QTest::newRow("mentee progress, 1440") << progress << "MenteeProgressScreen"
                                           << "progressTiles" << desktop << QList<int> { 4 };
}

void FigureTilesRoadTest::tilesFillRowsAsTheirWidthsAllow()
{
    QFETCH(QString, start);
    QFETCH(QString, screen);
    QFETCH(QString, grid);
    QFETCH(QSize, size);
    QFETCH(QList<int>, rows);

    QQuickItem *cards = nullptr;
    openGrid(start, screen, grid, size, cards);
    if (QTest::currentTestFailed()) return;
    AppWindowDriver road(*m_app);
    int total = 0;
    for (int count : rows)
        total += count;
    QTRY_COMPARE(tilesOf(cards).size(), total);
    road.settle();

    const QList<QQuickItem *> tiles = tilesOf(cards);
    QCOMPARE(rowsOf(tiles), rows);

    // Each label stands whole inside its tile's padding, on as many lines as it needs.
    for (QQuickItem *tile : tiles) {
        const QString text = tile->property("label").toString();
        QQuickItem *label = road.withText(text, tile);
        QVERIFY2(label, qPrintable(text));
        QVERIFY2(!label->property("truncated").toBool(), qPrintable(text));
        const QRectF inner = sceneRect(tile).adjusted(
            tile->property("leftPadding").toReal(), 0, -tile->property("rightPadding").toReal(), 0);
        const QRectF shown = sceneRect(label);
        QVERIFY2(shown.left() >= inner.left() - 0.5 && shown.right() <= inner.right() + 0.5,
            qPrintable(text));
        QVERIFY2(label->property("contentWidth").toReal() <= inner.width() + 0.5, qPrintable(text));
        QVERIFY2(shown.bottom() <= sceneRect(tile).bottom(), qPrintable(text));
    }
}

void FigureTilesRoadTest::mentorTilesTakeTheToneTheyName_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("grid");
    QTest::newRow("mentees") << QStringLiteral("tandrel://start/mentees?demo=mentor")
                             << "MenteesScreen"
                             << "summaryTiles";
    QTest::newRow("mentee progress") << QStringLiteral("tandrel://start/mentees/")
            + FixtureSet::demoMenteeId() + QStringLiteral("?demo=mentor")
                                     << "MenteeProgressScreen"
                                     << "progressTiles";
}

void FigureTilesRoadTest::mentorTilesTakeTheToneTheyName()
{
    QFETCH(QString, start);
    QFETCH(QString, screen);
    QFETCH(QString, grid);

    QQuickItem *cards = nullptr;
    openGrid(start, screen, grid, QSize(1440, 900), cards);
    if (QTest::currentTestFailed()) return;
    AppWindowDriver road(*m_app);
    QQuickItem *repeater = nullptr;
    for (QQuickItem *child : cards->childItems().constFirst()->childItems())
        if (child->property("delegate").isValid()) repeater = child;
    QVERIFY(repeater);
    auto *model = qobject_cast<MetricTileModel *>(repeater->property("model").value<QObject *>());
    QVERIFY(model);

    // One tile of each tone name, and one with none.
    const QStringList toneNames { QStringLiteral("accent"), QStringLiteral("brand"),
        QStringLiteral("violet"), QStringLiteral("sky"), QStringLiteral("info"),
        QStringLiteral("success"), QStringLiteral("warning"), QStringLiteral("danger"),
        QStringLiteral("neutral"), QString() };
    QList<MetricTileItem> tiles;
    for (const QString &toneName : toneNames)
        tiles.append({ .key = QStringLiteral("tone ") + toneName,
            .label = QStringLiteral("Tone ") + toneName,
            .value = QStringLiteral("1"),
            .iconName = QStringLiteral("check"),
            .toneName = toneName,
            .caption = QString() });
    model->setRows(tiles);
    QTRY_COMPARE(tilesOf(cards).size(), toneNames.size());
    road.settle();

    const AppPalette palette = m_app->theme()->palette();
    for (QQuickItem *tile : tilesOf(cards)) {
        const QString toneName = tile->property("toneName").toString();
        const QColor expected
            = toneName.isEmpty() ? palette.card : paletteTone(palette, toneName).background;
        QVERIFY2(tile->property("color").value<QColor>() == expected, qPrintable(toneName));
    }
}

QTEST_MAIN(FigureTilesRoadTest)
#include "tst_figure_tiles_road.moc"

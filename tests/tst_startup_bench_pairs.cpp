// The start-up benchmark's pairing: each comparison runs back to back with its own run of the
// application, which goes first and second by turns, and a goal is met only when every pair's
// ratio is inside it.
#include "startup/paired_runs.h"

#include <QTest>

// The application's figure, then the comparison's, for each pair.
using FigurePairs = std::vector<std::pair<double, double>>;

Q_DECLARE_METATYPE(std::vector<ScheduledRun>)
Q_DECLARE_METATYPE(FigurePairs)

class StartupBenchPairsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRoundPairsEachComparisonWithTheApplication_data();
    void aRoundPairsEachComparisonWithTheApplication();
    void aGoalHoldsOnlyForTheWholeRange_data();
    void aGoalHoldsOnlyForTheWholeRange();
};

void StartupBenchPairsTest::aRoundPairsEachComparisonWithTheApplication_data()
{
    // Targets: 0 the plain window (not compared), 1 the flat floor, 2 the application, 3 a peer.
    QTest::addColumn<int>("round");
    QTest::addColumn<std::vector<ScheduledRun>>("expected");
    QTest::newRow("an even round: the application first")
        << 0
        << std::vector<ScheduledRun> { { 0, std::nullopt }, { 2, 1 }, { 1, 1 }, { 2, 3 },
               { 3, 3 } };
    QTest::newRow("an odd round: the application second")
        << 1
        << std::vector<ScheduledRun> { { 0, std::nullopt }, { 1, 1 }, { 2, 1 }, { 3, 3 },
               { 2, 3 } };
}

void StartupBenchPairsTest::aRoundPairsEachComparisonWithTheApplication()
{
    QFETCH(int, round);
    QFETCH(std::vector<ScheduledRun>, expected);
    const std::vector<ScheduledRun> runs = roundSchedule(4, 2, { false, true, false, true }, round);
    QCOMPARE(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs[i].target, expected[i].target);
        QCOMPARE(runs[i].pairFor, expected[i].pairFor);
    }
}

void StartupBenchPairsTest::aGoalHoldsOnlyForTheWholeRange_data()
{
    // The goal is 1.25.
    QTest::addColumn<FigurePairs>("pairs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("met");
    QTest::newRow("every pair inside")
        << FigurePairs { { 110, 100 }, { 240, 200 }, { 120, 100 } } << "1.20x (1.10-1.20)" << true;
    QTest::newRow("one pair at the goal")
        << FigurePairs { { 110, 100 }, { 125, 100 }, { 120, 100 } } << "1.20x (1.10-1.25)" << true;
    QTest::newRow("the median inside, one pair outside")
        << FigurePairs { { 110, 100 }, { 140, 100 }, { 120, 100 } } << "1.20x (1.10-1.40)" << false;
    QTest::newRow("an even count: the middle two's mean")
        << FigurePairs { { 100, 100 }, { 110, 100 }, { 130, 100 }, { 140, 100 } }
        << "1.20x (1.00-1.40)" << false;
    QTest::newRow("no pair") << FigurePairs {} << "-" << false;
}

void StartupBenchPairsTest::aGoalHoldsOnlyForTheWholeRange()
{
    QFETCH(FigurePairs, pairs);
    QFETCH(QString, text);
    QFETCH(bool, met);
    const PairedRatio ratio = pairedRatio(pairs);
    QCOMPARE(QString::fromStdString(ratio.text()), text);
    QCOMPARE(ratio.count, pairs.size());
    QCOMPARE(ratio.within(1.25), met);
}

QTEST_GUILESS_MAIN(StartupBenchPairsTest)
#include "tst_startup_bench_pairs.moc"

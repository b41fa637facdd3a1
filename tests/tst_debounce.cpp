// The debounce on the run's clock: it ends when the clock has moved its interval past the last
// start and not before, once; a start within the wait begins it again, a stop drops it, and
// nothing comes of it once it is gone. Without a run it follows the machine's clock.
#include "screen_state/debounce.h"
#include "support/fake_repository.h"
#include "support/screen_scope.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

constexpr int kInterval = 300;

struct DebounceScope : ScreenScope
{
    DebounceScope()
    {
        own<FakeRepository>();
        start();
    }
};

} // namespace

class DebounceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endsOnceTheClockPassesTheLastStart_data();
    void endsOnceTheClockPassesTheLastStart();
    void aTimeoutMayStartTheNextWait();
    void aWaitOfNoTimeEndsFromTheEventLoop();
    void nothingComesOnceItIsGone();
    void withoutARunFollowsTheMachinesClock();
};

void DebounceTest::endsOnceTheClockPassesTheLastStart_data()
{
    // Steps: "start", "stop", or a move of the clock by that many milliseconds; after each,
    // how many timeouts came so far and whether a wait is pending.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("timeouts");
    QTest::addColumn<QList<bool>>("pending");
    QTest::newRow("the interval passes")
        << QStringList { "start", "299", "1", "1000" } << QList<int> { 0, 0, 1, 1 }
        << QList<bool> { true, true, false, false };
    QTest::newRow("one move far past it")
        << QStringList { "start", "5000" } << QList<int> { 0, 1 } << QList<bool> { true, false };
    QTest::newRow("a start within the wait begins it again")
        << QStringList { "start", "200", "start", "200", "99", "1" }
        << QList<int> { 0, 0, 0, 0, 0, 1 } << QList<bool> { true, true, true, true, true, false };
    QTest::newRow("a stop drops it")
        << QStringList { "start", "100", "stop", "1000" } << QList<int> { 0, 0, 0, 0 }
        << QList<bool> { true, true, false, false };
    QTest::newRow("a start after a stop waits its whole interval")
        << QStringList { "start", "200", "stop", "start", "200", "100" }
        << QList<int> { 0, 0, 0, 0, 0, 1 } << QList<bool> { true, true, false, true, true, false };
    QTest::newRow("each start after a timeout times out again") << QStringList { "start", "300",
        "start", "300" } << QList<int> { 0, 1, 1, 2 } << QList<bool> { true, false, true, false };
    QTest::newRow("a stop with nothing pending")
        << QStringList { "stop", "1000" } << QList<int> { 0, 0 } << QList<bool> { false, false };
}

void DebounceTest::endsOnceTheClockPassesTheLastStart()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, timeouts);
    QFETCH(QList<bool>, pending);
    DebounceScope scope;
    Debounce debounce;
    debounce.setInterval(kInterval);
    QCOMPARE(debounce.interval(), kInterval);
    QSignalSpy spy(&debounce, &Debounce::timeout);
    for (int i = 0; i < steps.size(); ++i) {
        const QString &step = steps.at(i);
        if (step == QLatin1String("start"))
            debounce.start();
        else if (step == QLatin1String("stop"))
            debounce.stop();
        else
            scope.clock.advanceMillis(step.toInt());
        QCOMPARE(spy.count(), timeouts.at(i));
        QCOMPARE(debounce.isActive(), pending.at(i));
    }
    // Nothing more is on its way from the event loop either.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), timeouts.last());
}

void DebounceTest::aTimeoutMayStartTheNextWait()
{
    DebounceScope scope;
    Debounce debounce;
    debounce.setInterval(kInterval);
    int timeouts = 0;
    connect(&debounce, &Debounce::timeout, &debounce, [&] {
        if (++timeouts < 3) debounce.start();
    });
    debounce.start();
    // One move past all three: each wait starts when the one before it ends, at the new time.
    scope.clock.advanceMillis(10 * kInterval);
    QCOMPARE(timeouts, 1);
    QVERIFY(debounce.isActive());
    scope.clock.advanceMillis(kInterval);
    QCOMPARE(timeouts, 2);
    scope.clock.advanceMillis(kInterval);
    QCOMPARE(timeouts, 3);
    QVERIFY(!debounce.isActive());
}

void DebounceTest::aWaitOfNoTimeEndsFromTheEventLoop()
{
    DebounceScope scope;
    Debounce debounce;
    QSignalSpy spy(&debounce, &Debounce::timeout);
    debounce.start();
    // Not from inside start(): its caller finishes first.
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE(spy.count(), 1);
    QVERIFY(!debounce.isActive());
}

void DebounceTest::nothingComesOnceItIsGone()
{
    DebounceScope scope;
    auto debounce = std::make_unique<Debounce>();
    debounce->setInterval(kInterval);
    int timeouts = 0;
    QObject receiver;
    connect(debounce.get(), &Debounce::timeout, &receiver, [&] { ++timeouts; });
    debounce->start();
    debounce.reset();
    scope.clock.advanceMillis(10 * kInterval);
    QCoreApplication::processEvents();
    QCOMPARE(timeouts, 0);
}

void DebounceTest::withoutARunFollowsTheMachinesClock()
{
    Debounce debounce;
    debounce.setInterval(20);
    QSignalSpy spy(&debounce, &Debounce::timeout);
    debounce.start();
    QVERIFY(debounce.isActive());
    QVERIFY(spy.wait());
    QCOMPARE(spy.count(), 1);
    QVERIFY(!debounce.isActive());
}

QTEST_MAIN(DebounceTest)
#include "tst_debounce.moc"

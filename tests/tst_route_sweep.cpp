// The sweeps' stops: every route of the route table is swept at every width, filled with a
// demo record, by a demo role the guard lets in.
#include "routes/route_table.h"
#include "support/route_sweep.h"

#include <QSet>
#include <QTest>

class RouteSweepTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRouteIsSweptAtEveryWidth();
    void everyStopHasADemoLocation();
};

void RouteSweepTest::everyRouteIsSweptAtEveryWidth()
{
    const QList<SweepStop> stops = sweepStops();
    for (const RouteDef &route : routeTable()) {
        for (const int width : sweepWidths()) {
            const bool swept = std::any_of(stops.cbegin(), stops.cend(), [&](const SweepStop &s) {
                return s.route == route.path && s.size.width() == width;
            });
            QVERIFY2(swept, qPrintable(route.path + QStringLiteral(" @") + QString::number(width)));
        }
    }
    QSet<QString> names;
    for (const SweepStop &stop : stops)
        names.insert(stop.name());
    QCOMPARE(names.size(), stops.size());
}

void RouteSweepTest::everyStopHasADemoLocation()
{
    for (const SweepStop &stop : sweepStops({ 1024 })) {
        QVERIFY2(!stop.location.isEmpty(), qPrintable(stop.route));
        const auto match = matchRoute(parseLocation(stop.location).path);
        QVERIFY2(match, qPrintable(stop.location));
        QCOMPARE(routeTable().at(match->route).path, stop.route);
    }
}

QTEST_GUILESS_MAIN(RouteSweepTest)
#include "tst_route_sweep.moc"

// The administration overview's state without a window, over a scripted repository: the six
// tiles from one load with the month named in South African time, the pending tile's tone and
// footer, the bars' shares and their empty charts, the bar colours, a refused load and where
// each control leads.
#include "failures.h"
#include "format/common_texts.h"
#include "screens/admin/admin_overview_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"
#include "theme/app_palette.h"

#include <QTest>
#include <memory>

namespace {

// The default time for tests in which the month does not matter.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

// Takes the time as a parameter because the tile labels depend on it. Tests declare the scope
// before the state, so it is destroyed last.
struct OverviewScope : ScreenScope
{
    explicit OverviewScope(Instant now = kNow)
    {
        at(now)
            .fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin"))
            .start();
    }

    // Built before the constructor body, and so before start(). Tests script it after
    // construction, but before the load that reads it.
    FakeRepository &repository = own<FakeRepository>();
};

Domain domain(const QString &id, const QString &name)
{
    Domain d;
    d.id = id;
    d.name = name;
    return d;
}

// Only the pending count varies between tests, because it alone decides the tile's tone and
// footer. The other totals differ from each other, so a tile wired to the wrong field shows up.
PlatformStats stats(qint64 pending = 0)
{
    PlatformStats s;
    s.totalUsers = 42;
    s.activeMentors = 7;
    s.activeMentees = 30;
    s.pendingMentors = pending;
    s.sessionsThisMonth = 12;
    s.completedThisMonth = 5;
    // Gives every status an explicit 0, so tests need to set only the ones they care about.
    for (const SessionStatus status : enumValues<SessionStatus>())
        s.sessionsByStatus.insert(status, 0);
    return s;
}

// The caller must have a scope alive and the answer scripted, since the load runs here. Returned
// through a pointer because a QObject can be neither copied nor moved.
std::unique_ptr<AdminOverviewScreenState> loaded()
{
    auto state = std::make_unique<AdminOverviewScreenState>();
    runTask(state->view()->doReload());
    return state;
}

// "label=value[footer]{tone}" of each tile, in order.
QStringList tileLines(const KpiTileModel &tiles)
{
    QStringList lines;
    for (int row = 0; row < tiles.rowCount(); ++row) {
        const QModelIndex at = tiles.index(row);
        QString line = at.data(KpiTileModel::LabelRole).toString() + QLatin1Char('=')
            + at.data(KpiTileModel::ValueTextRole).toString();
        const QString footer = at.data(KpiTileModel::FooterRole).toString();
        // The footer and the tone are added only when set, so a plain tile reads "Total users=42"
        // and a full one "Pending applications=3[Review now]{warning}". An unexpected footer or
        // tone therefore fails the comparison.
        if (!footer.isEmpty()) line += QLatin1Char('[') + footer + QLatin1Char(']');
        const QString tone = at.data(KpiTileModel::ToneNameRole).toString();
        if (!tone.isEmpty()) line += QLatin1Char('{') + tone + QLatin1Char('}');
        lines.append(line);
    }
    return lines;
}

// "label value fraction" of each bar, the fraction to two places.
QStringList barLines(const BarChartModel &bars)
{
    QStringList lines;
    for (int row = 0; row < bars.rowCount(); ++row) {
        const QModelIndex at = bars.index(row);
        // Rounding to two places lets the shares be compared as text: 2 of 8 reads "0.25".
        lines.append(at.data(BarChartModel::LabelRole).toString() + QLatin1Char(' ')
            + at.data(BarChartModel::ValueTextRole).toString() + QLatin1Char(' ')
            + QString::number(at.data(BarChartModel::FractionRole).toDouble(), 'f', 2));
    }
    return lines;
}

} // namespace

// Every test makes its own scope and state, and most go through loaded(), which returns after the
// reload has run. They then read the models as flat text lines, so one comparison covers order,
// wording and values.
class AdminOverviewScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tilesComeFromOneLoadWithTheSastMonth_data();
    void tilesComeFromOneLoadWithTheSastMonth();
    void monthNameFollowsTheClockAtEachLoad();
    void pendingTileAlwaysLeadsToTheQueue_data();
    void pendingTileAlwaysLeadsToTheQueue();
    void statusBarsShareTheLargestCount();
    void chartsWithoutCountsAreEmpty_data();
    void chartsWithoutCountsAreEmpty();
    void inProgressBarsTakeTheSolidFill();
    void refusedLoadShowsTheErrorWithItsText();
    void controlsLeadOn_data();
    void controlsLeadOn();
};

void AdminOverviewScreenTest::tilesComeFromOneLoadWithTheSastMonth_data()
{
    QTest::addColumn<Instant>("now");
    QTest::addColumn<QString>("month");
    QTest::newRow("in March") << Instant::fromUtc(2026, 3, 14, 12, 0) << "March";
    // 22:30 UTC on 31 March is already 1 April in South Africa.
    QTest::newRow("late on the last UTC day of a month")
        << Instant::fromUtc(2026, 3, 31, 22, 30) << "April";
    // 21:59 UTC is 23:59 in South Africa, still 30 April. With the row above, this pins the month
    // change to South African midnight from both sides.
    QTest::newRow("just before a SAST midnight")
        << Instant::fromUtc(2026, 4, 30, 21, 59) << "April";
}

void AdminOverviewScreenTest::tilesComeFromOneLoadWithTheSastMonth()
{
    QFETCH(Instant, now);
    QFETCH(QString, month);
    OverviewScope scope(now);
    // Three waiting applications give the fourth tile its footer and warning tone in the expected
    // list.
    scope.repository.scripts.adminStats.answer(stats(3));
    const auto state = loaded();

    // Six tiles, one request: a tile that fetched its own figure would raise the count.
    QCOMPARE(scope.repository.scripts.adminStats.calls(), 1);
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    QCOMPARE(tileLines(*state->tiles()),
        (QStringList { "Total users=42", "Active mentors=7", "Active mentees=30",
            "Pending applications=3[Review now]{warning}", "Sessions in " + month + "=12",
            "Completed in " + month + "=5" }));
}

void AdminOverviewScreenTest::monthNameFollowsTheClockAtEachLoad()
{
    // 21:00 UTC is 23:00 in South Africa, the last hour of January there.
    OverviewScope scope(Instant::fromUtc(2026, 1, 31, 21, 0));
    scope.repository.scripts.adminStats.answer(stats());
    const auto state = loaded();
    QCOMPARE(tileLines(*state->tiles()).at(4), QStringLiteral("Sessions in January=12"));

    scope.clock.set(Instant::fromUtc(2026, 1, 31, 22, 0)); // midnight in South Africa
    // The month is named at load time, so the labels change with this reload. UTC is still in
    // January at that moment.
    runTask(state->view()->doReload());
    QCOMPARE(tileLines(*state->tiles()).at(4), QStringLiteral("Sessions in February=12"));
    // The initial load and this reload, one request each.
    QCOMPARE(scope.repository.scripts.adminStats.calls(), 2);
}

void AdminOverviewScreenTest::pendingTileAlwaysLeadsToTheQueue_data()
{
    QTest::addColumn<qint64>("pending");
    QTest::addColumn<QString>("line");
    // Zero is the boundary: the footer changes to "All reviewed" and the tone disappears, yet the
    // tile can still be tapped.
    QTest::newRow("none waiting: usual colours")
        << qint64(0) << "Pending applications=0[All reviewed]";
    QTest::newRow("one waiting: the warning tone")
        << qint64(1) << "Pending applications=1[Review now]{warning}";
}

void AdminOverviewScreenTest::pendingTileAlwaysLeadsToTheQueue()
{
    QFETCH(qint64, pending);
    QFETCH(QString, line);
    OverviewScope scope;
    scope.repository.scripts.adminStats.answer(stats(pending));
    const auto state = loaded();
    // Row 3 is the pending tile, the fourth in the fixed order.
    QCOMPARE(tileLines(*state->tiles()).at(3), line);
    QVERIFY(state->tiles()->index(3).data(KpiTileModel::TappableRole).toBool());
    // The other tiles lead nowhere.
    QVERIFY(!state->tiles()->index(0).data(KpiTileModel::TappableRole).toBool());
    // A key that leads nowhere must leave the location as it was, even when openTile is called
    // directly.
    state->openTile(QStringLiteral("users"));
    QCOMPARE(scope.router->location(), QStringLiteral("/admin"));

    // The key is read from the model, as a tap would supply it, so the test does not depend on its
    // spelling.
    state->openTile(state->tiles()->index(3).data(KpiTileModel::KeyRole).toString());
    QCOMPARE(scope.router->location(), QStringLiteral("/admin/pending"));
    // The queue replaces the current page instead of being pushed on top of it, so there is
    // nothing to go back to.
    QVERIFY(!scope.router->canPop());
}

void AdminOverviewScreenTest::statusBarsShareTheLargestCount()
{
    OverviewScope scope;
    PlatformStats s = stats();
    // 8 becomes the largest count and fills its bar, and 2 completed sessions take 2 / 8 = 0.25.
    s.sessionsByStatus[SessionStatus::confirmed] = 8;
    s.sessionsByStatus[SessionStatus::completed] = 2;
    s.sessionsByStatus.remove(SessionStatus::noShow); // a missing status counts 0
    s.popularDomains = { { domain("d1", "Data"), 6 }, { domain("d2", "Design"), 3 },
        { domain("d3", "Law"), 0 } };
    scope.repository.scripts.adminStats.answer(s);
    const auto state = loaded();

    // Six bars in a fixed order, with the removed no-show status still present. The chart follows
    // the list of statuses and not the keys of the map.
    QCOMPARE(barLines(*state->statusBars()),
        (QStringList { "Pending 0 0.00", "Confirmed 8 1.00", "In progress 0 0.00",
            "Completed 2 0.25", "Cancelled 0 0.00", "No-show 0 0.00" }));
    QCOMPARE(state->statusBars()->largest(), 8);
    QCOMPARE(state->statusBars()->index(1).data(BarChartModel::AccessibleLabelRole).toString(),
        QStringLiteral("Confirmed: 8"));
    // Areas in the order given, an area without sessions as an empty bar.
    QCOMPARE(barLines(*state->domainBars()),
        (QStringList { "Data 6 1.00", "Design 3 0.50", "Law 0 0.00" }));
    // Interest areas carry no icon, and the role gives an empty string for them.
    QCOMPARE(state->domainBars()->index(0).data(BarChartModel::IconNameRole).toString(), QString());
}

void AdminOverviewScreenTest::chartsWithoutCountsAreEmpty_data()
{
    QTest::addColumn<QList<DomainCount>>("domains");
    // Two ways to have nothing to draw: no rows at all, or rows that all count 0. Both must give a
    // largest count of 0.
    QTest::newRow("no interest areas") << QList<DomainCount>();
    QTest::newRow("areas without sessions")
        << QList<DomainCount> { { domain("d1", "Data"), 0 }, { domain("d2", "Design"), 0 } };
}

void AdminOverviewScreenTest::chartsWithoutCountsAreEmpty()
{
    QFETCH(QList<DomainCount>, domains);
    OverviewScope scope;
    PlatformStats s = stats();
    s.popularDomains = domains;
    scope.repository.scripts.adminStats.answer(s);
    const auto state = loaded();
    // The status chart keeps its six rows even when every count is 0, so the number of rows cannot
    // tell whether it is empty. The largest count can.
    QCOMPARE(state->statusBars()->rowCount(), 6);
    QCOMPARE(state->statusBars()->largest(), 0);
    QCOMPARE(state->domainBars()->largest(), 0);
}

void AdminOverviewScreenTest::inProgressBarsTakeTheSolidFill()
{
    OverviewScope scope;
    // No load is needed, because the colour is worked out from the status name and the palette
    // passed in.
    AdminOverviewScreenState state;
    for (const AppPalette &palette : { AppPalette::light(), AppPalette::dark() }) {
        // The palette travels in a QVariant, the form in which the method accepts it. Both
        // palettes are tried, so a colour fixed for one theme would fail.
        const QVariant given = QVariant::fromValue(palette);
        // In progress is the exception that takes the tone's background. The two statuses below
        // stand for the usual case, the foreground.
        QCOMPARE(state.statusBarColor(QStringLiteral("inProgress"), given),
            sessionTone(palette, SessionStatus::inProgress).background);
        QCOMPARE(state.statusBarColor(QStringLiteral("noShow"), given),
            sessionTone(palette, SessionStatus::noShow).foreground);
        QCOMPARE(state.statusBarColor(QStringLiteral("pending"), given),
            sessionTone(palette, SessionStatus::pending).foreground);
    }
}

void AdminOverviewScreenTest::refusedLoadShowsTheErrorWithItsText()
{
    OverviewScope scope;
    // The message of the refusal has to reach the page word for word, with no general text in its
    // place.
    scope.repository.scripts.adminStats.failWith(
        RuleViolation(Refusal::forbiddenRole, QStringLiteral("Only administrators can do this.")));
    const auto state = loaded();
    QCOMPARE(state->view()->status(), QStringLiteral("error"));
    QCOMPARE(state->view()->errorText(), QStringLiteral("Only administrators can do this."));
    // A first load that fails leaves no tiles, not a row of zeros that could be taken for real
    // figures.
    QCOMPARE(state->tiles()->rowCount(), 0);
}

void AdminOverviewScreenTest::controlsLeadOn_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("location");
    // True where the page is placed on top of the overview, so that going back is possible. The
    // two cards do this, while the sessions and domains controls replace the page.
    QTest::addColumn<bool>("pushed");
    QTest::newRow("View sessions") << "sessions"
                                   << "/admin/sessions" << false;
    QTest::newRow("Manage domains") << "domains"
                                    << "/admin/domains" << false;
    QTest::newRow("Engagement card") << "engagement"
                                     << "/admin/engagement" << true;
    QTest::newRow("Organisations card") << "organisations"
                                        << "/organisations" << true;
}

void AdminOverviewScreenTest::controlsLeadOn()
{
    QFETCH(QString, control);
    QFETCH(QString, location);
    QFETCH(bool, pushed);
    OverviewScope scope;
    AdminOverviewScreenState state;
    // A misspelt control name would call nothing and leave the location at /admin, which no row
    // expects, so the mistake shows as a failure.
    if (control == QLatin1String("sessions")) state.viewSessions();
    if (control == QLatin1String("domains")) state.manageDomains();
    if (control == QLatin1String("engagement")) state.openEngagement();
    if (control == QLatin1String("organisations")) state.openOrganisations();
    QCOMPARE(scope.router->location(), location);
    // The location alone cannot tell a pushed page from a replaced one, so the way back is checked
    // too.
    QCOMPARE(scope.router->canPop(), pushed);
}

// Models, routes and palette colours work without a GUI application. The moc include that follows
// supplies the meta-object code for the class defined in this .cpp file.
QTEST_GUILESS_MAIN(AdminOverviewScreenTest)
#include "tst_admin_overview_screen.moc"

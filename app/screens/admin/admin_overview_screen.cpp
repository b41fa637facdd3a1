/*
 * Turns one load of PlatformStats into six tiles and two bar charts, and sends the administrator
 * on to other pages. When statistics arrive, refill() rebuilds all three models in full and then
 * signals the month. Navigation goes through goTo(), which either replaces the location or stacks
 * a page over this one. Tiles carry their own target path, so openTile() needs no knowledge of the
 * separate tiles.
 */
#include "screens/admin/admin_overview_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "features/session_item.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>

namespace {

const QString kPendingTile = QStringLiteral("pending");

QCoro::Task<PlatformStats> loadStats(RepositoryHandle repo)
{
    co_return co_await repo->adminStats();
}

void goTo(const QString &location, bool push)
{
    // The context is fetched at the moment of the tap; without a valid one the tap does nothing.
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) return;
    if (push)
        context.router().push(location);
    else
        context.router().go(location);
}

} // namespace

AdminOverviewScreenState::AdminOverviewScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_tiles(new KpiTileModel(this))
    , m_statusBars(new BarChartModel(this))
    , m_domainBars(new BarChartModel(this))
{
    m_view->setLoader([] { return loadStats(ScreenContext::current().repoPointer()); });
    m_view->onLoaded<PlatformStats>(this, [this](const PlatformStats &stats) { refill(stats); });
}

// Reads the clock at each call and keeps nothing, so the tile labels hold the month of the last
// load until refill() runs again.
QString AdminOverviewScreenState::monthName() const
{
    const ScreenContext context = ScreenContext::current();
    return Sast::fullMonth(context.isValid() ? context.clock().now() : Clock::system().now());
}

void AdminOverviewScreenState::refill(const PlatformStats &stats)
{
    const QString month = monthName();
    // One pending mentor is enough for the warning tone and "Review now"; at 0 the tile has no
    // tone and says "All reviewed". Its target path is set in both cases, so it can be opened even
    // with nothing pending.
    const bool waiting = stats.pendingMentors >= 1;
    m_tiles->setRows({
        { QStringLiteral("users"), QStringLiteral("Total users"), stats.totalUsers,
            QStringLiteral("groups"), {}, {}, {} },
        { QStringLiteral("mentors"), QStringLiteral("Active mentors"), stats.activeMentors,
            QStringLiteral("work"), {}, {}, {} },
        { QStringLiteral("mentees"), QStringLiteral("Active mentees"), stats.activeMentees,
            QStringLiteral("person"), {}, {}, {} },
        { kPendingTile, QStringLiteral("Pending applications"), stats.pendingMentors,
            QStringLiteral("how_to_reg"), waiting ? QStringLiteral("warning") : QString(),
            Paths::adminPending(),
            waiting ? QStringLiteral("Review now") : QStringLiteral("All reviewed") },
        { QStringLiteral("sessions"), QStringLiteral("Sessions in ") + month,
            stats.sessionsThisMonth, QStringLiteral("event_note"), {}, {}, {} },
        { QStringLiteral("completed"), QStringLiteral("Completed in ") + month,
            stats.completedThisMonth, QStringLiteral("task_alt"), {}, {}, {} },
    });

    QList<BarDatum> statuses;
    // The loop runs over the enum and not over the map, so a status without sessions still gets a
    // bar, with the value 0, and the bars keep the same order at each load.
    for (const SessionStatus status : enumValues<SessionStatus>()) {
        const PillLook look = sessionStatusLook(status);
        statuses.append({ enumName(status), look.label, stats.sessionsByStatus.value(status, 0),
            look.iconName, enumName(status) });
    }
    m_statusBars->setBars(statuses);

    QList<BarDatum> domains;
    // The bars keep the order of popularDomains; nothing is sorted here.
    for (const DomainCount &count : stats.popularDomains)
        domains.append({ count.domain.id, count.domain.name, count.count, {}, {} });
    m_domainBars->setBars(domains);
    Q_EMIT monthChanged();
}

QColor AdminOverviewScreenState::statusBarColor(
    const QString &status, const QVariant &palette) const
{
    const auto value = sessionStatusNamed(status);
    // A name that matches no status gives an invalid QColor.
    if (!value) return {};
    // A value that is not an AppPalette falls back to the light palette. As the palette is an
    // argument, a QML binding that passes it is evaluated again when the theme changes.
    const AppPalette colours
        = palette.canConvert<AppPalette>() ? palette.value<AppPalette>() : AppPalette::light();
    const TonePair tone = sessionTone(colours, *value);
    return *value == SessionStatus::inProgress ? tone.background : tone.foreground;
}

void AdminOverviewScreenState::openTile(const QString &key)
{
    // A key without a tile and a tile with an empty target both end here without moving.
    for (const KpiTile &tile : m_tiles->rows())
        if (tile.key == key && !tile.target.isEmpty()) goTo(tile.target, false);
}

void AdminOverviewScreenState::viewSessions()
{
    goTo(Paths::adminSessions(), false);
}

void AdminOverviewScreenState::manageDomains()
{
    goTo(Paths::adminDomains(), false);
}

void AdminOverviewScreenState::openEngagement()
{
    goTo(Paths::adminEngagement(), true);
}

void AdminOverviewScreenState::openOrganisations()
{
    goTo(Paths::organisations(), true);
}

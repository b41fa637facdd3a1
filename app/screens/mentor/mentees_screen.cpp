/*
 * Turns a mentor's analytics report into tile rows, mentee cards and a few summary values. The
 * view's loader fetches the report, its loaded callback runs refill, and refill builds both row
 * lists through the static functions tilesOf and cardOf before it signals. The goal and rating
 * getters keep no copy: they read the view's loaded report at the call and fall back to plain
 * defaults before there is one. The methods that navigate look up the current screen context and
 * do nothing without a valid one.
 */
#include "screens/mentor/mentees_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "format/display_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "screens/mentor/mentee_progress_screen.h"
#include "screens/shared/evidence_screen.h"
#include "tandrel_repository.h"

#include <QPointer>

namespace {

// The handle comes by value, so the coroutine frame holds its own copy while the request is under
// way; a reference could dangle once the loader's lambda has returned.
QCoro::Task<MentorAnalytics> loadReport(RepositoryHandle repo)
{
    co_return co_await repo->myMenteeAnalytics();
}

} // namespace

MenteesScreenState::MenteesScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_tiles(new MetricTileModel(this))
    , m_mentees(new MenteeCardModel(this))
{
    m_view->setLoader([] { return loadReport(ScreenContext::current().repoPointer()); });
    // Only the mentee list decides: a report with no mentees and 3 pending requests still counts
    // as empty.
    m_view->setEmptyTest<MentorAnalytics>(
        [](const MentorAnalytics &report) { return report.mentees.isEmpty(); });
    m_view->onLoaded<MentorAnalytics>(
        this, [this](const MentorAnalytics &loaded) { refill(loaded); });
}

// Both models are filled before the signals go out, because menteeCount reads the model's row
// count and must already see the new rows.
void MenteesScreenState::refill(const MentorAnalytics &loaded)
{
    m_tiles->setRows(tilesOf(loaded.summary));
    const Clock &clock
        = ScreenContext::current().isValid() ? ScreenContext::current().clock() : Clock::system();
    QList<MenteeCardItem> cards;
    for (const MentorMenteeStat &stat : loaded.mentees)
        cards.append(cardOf(stat, loaded.summary.northStarTarget, clock));
    m_mentees->setRows(cards);
    Q_EMIT menteesChanged();
    Q_EMIT summaryChanged();
}

QList<MetricTileItem> MenteesScreenState::tilesOf(const MentorAnalyticsSummary &s)
{
    QList<MetricTileItem> tiles;
    tiles.append({ QStringLiteral("mentees"),
        s.mentees == 1 ? QStringLiteral("Mentee") : QStringLiteral("Mentees"),
        QString::number(s.mentees), QStringLiteral("group"), QString(), QString() });
    // "Listed first" relies on the report's own order, since refill appends the cards as they come
    // and sorts nothing.
    tiles.append({ QStringLiteral("attention"), QStringLiteral("Need attention"),
        QString::number(s.needingAttention), QStringLiteral("flag"),
        s.needingAttention >= 1 ? QStringLiteral("warning") : QString(),
        s.needingAttention == 0 ? QStringLiteral("All on track")
                                : QStringLiteral("Listed first") });
    // Held here is the completed count, as the report's summary gives it.
    tiles.append({ QStringLiteral("attendance"), QStringLiteral("Attendance"),
        rateText(s.attendanceRate), QStringLiteral("event_available"), QString(),
        QString::number(s.completed) + QStringLiteral(" held, ") + QString::number(s.noShow)
            + QStringLiteral(" missed") });
    tiles.append({ QStringLiteral("completed"), QStringLiteral("Sessions completed"),
        QString::number(s.completed), QStringLiteral("task_alt"), QString(),
        hoursText(s.minutes) + QStringLiteral(" h mentored") });
    // The value counts all pending requests, the warning only the late ones: 5 pending with 2 late
    // shows "5" and "2 over 48 h".
    tiles.append({ QStringLiteral("requests"), QStringLiteral("Requests waiting"),
        QString::number(s.pendingRequests), QStringLiteral("hourglass"),
        s.waitingTooLong >= 1 ? QStringLiteral("warning") : QString(),
        s.waitingTooLong >= 1 ? QString::number(s.waitingTooLong) + QStringLiteral(" over 48 h")
                              : QString() });
    tiles.append({ QStringLiteral("goal"),
        QString::number(s.northStarTarget) + QStringLiteral(" sessions in 90 days"),
        QString::number(s.northStarMet) + QStringLiteral(" of ") + QString::number(s.mentees),
        QStringLiteral("stars_2"), QString(), QStringLiteral("mentees on track") });
    return tiles;
}

// Absent optional values become empty strings. For cohortId that matters later: openEvidence takes
// the empty string to mean that there is no shared programme to open.
MenteeCardItem MenteesScreenState::cardOf(
    const MentorMenteeStat &stat, qint64 goalTarget, const Clock &clock)
{
    MenteeCardItem card;
    card.menteeId = stat.mentee.id;
    card.person = PersonItem(stat.mentee);
    card.name = stat.mentee.name;
    card.institution = stat.mentee.institution.value_or(QString());
    for (const AttentionReason reason : stat.reasons)
        card.reasons.append(enumName(reason));
    card.windowValue
        = QString::number(stat.inWindow) + QStringLiteral(" of ") + QString::number(goalTarget);
    // The guard avoids a division by zero. The fraction is not capped: with a target of 6, 3
    // sessions give 0.5 and 9 give 1.5.
    card.windowFraction = goalTarget > 0 ? double(stat.inWindow) / double(goalTarget) : 0.0;
    card.goalMet = stat.inWindow >= goalTarget;
    card.completedText = QString::number(stat.completed);
    card.attendanceText = rateText(stat.attendanceRate);
    card.lastSessionText = agoText(stat.lastCompletedAt, QStringLiteral("None yet"), clock);
    card.nextText = stat.nextAt ? Sast::dateTime(*stat.nextAt) : QStringLiteral("Not booked");
    card.note = stat.lastNote.value_or(QString());
    card.cohortId = stat.cohortId.value_or(QString());
    // Reuses completedText and attendanceText, so it has to come after both are set.
    card.accessibleLabel = stat.mentee.name + QStringLiteral(". ") + card.completedText
        + QStringLiteral(" sessions completed, attendance ") + card.attendanceText
        + (stat.needsAttention() ? QStringLiteral(", needs attention") : QString());
    return card;
}

QString MenteesScreenState::goalNote() const
{
    const auto loaded = report();
    if (!loaded) return {};
    return QString::number(loaded->summary.northStarTarget)
        + QStringLiteral(" sessions in 90 days with the same mentor is the aim for every pair.");
}

bool MenteesScreenState::hasRating() const
{
    const auto loaded = report();
    return loaded && loaded->summary.averageRating.has_value();
}

// 0.0 stands both for no report and for a report without an average; hasRating tells a real
// average from these.
double MenteesScreenState::averageRating() const
{
    const auto loaded = report();
    return loaded ? loaded->summary.averageRating.value_or(0.0) : 0.0;
}

int MenteesScreenState::ratingCount() const
{
    const auto loaded = report();
    return loaded ? int(loaded->summary.ratingCount) : 0;
}

void MenteesScreenState::open(const QString &menteeId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid())
        context.router().push(MenteeProgressScreenState::location(menteeId, false));
}

void MenteesScreenState::openEvidence(const QString &menteeId)
{
    const int row = m_mentees->rowOf(menteeId);
    // The row check must come first, as an unknown mentee has no row to read a cohort from.
    if (row < 0 || m_mentees->at(row).cohortId.isEmpty()) return;
    const ScreenContext context = ScreenContext::current();
    if (context.isValid())
        context.router().push(Paths::evidence(m_mentees->at(row).cohortId, menteeId));
}

void MenteesScreenState::reviewRequests()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::sessions());
}

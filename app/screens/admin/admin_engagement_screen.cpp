/*
 * Turns one PlatformEngagement report into the texts, flags, fractions and card rows that the page
 * binds to. The constructor gives the view a loader and a callback; when a report arrives,
 * refill() fills the four models and then emits the four change signals. The getters defined here
 * store nothing: they read loaded() afresh at each call and return a neutral value, such as an
 * empty string or 0, while it is null. A new property therefore needs its signal emitted from
 * refill(), or the page goes on showing the old value.
 */
#include "screens/admin/admin_engagement_screen.h"

#include "core/screen_context.h"
#include "format/display_texts.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>

namespace {

// The handle is taken by value so that the coroutine frame holds it while the request is
// suspended.
QCoro::Task<PlatformEngagement> loadReport(RepositoryHandle repo)
{
    co_return co_await repo->platformEngagement();
}

double share(qint64 part, qint64 whole)
{
    // The cast comes before the division, since two integers would divide to 0 here: 3 of 12 gives
    // 0.25. A whole of zero gives 0 and is never divided by.
    return whole > 0 ? double(part) / double(whole) : 0;
}

} // namespace

AdminEngagementScreenState::AdminEngagementScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_weeks(new WeekMeterModel(this))
    , m_stale(new StaleRequestModel(this))
    , m_drifting(new DriftingMenteeModel(this))
    , m_mentors(new MentorEngagementModel(this))
{
    // The repository is looked up when a load starts, not once at construction, so a reload uses
    // the context of that moment.
    m_view->setLoader([] { return loadReport(ScreenContext::current().repoPointer()); });
    m_view->onLoaded<PlatformEngagement>(
        this, [this](const PlatformEngagement &report) { refill(report); });
}

void AdminEngagementScreenState::refill(const PlatformEngagement &report)
{
    const ScreenContext context = ScreenContext::current();
    // Without a valid context the system clock stands in. Drifting and mentor cards share this
    // clock, so their times are measured alike.
    const Clock &clock = context.isValid() ? context.clock() : Clock::system();
    m_weeks->setRows(WeekMeter::of(report.weekly));
    QList<StaleRequestCard> stale;
    for (const StaleRequest &request : report.staleRequests)
        stale.append(StaleRequestCard::of(request));
    m_stale->setRows(stale);
    QList<DriftingMenteeCard> drifting;
    for (const DriftingMentee &mentee : report.driftingMentees)
        drifting.append(DriftingMenteeCard::of(mentee, clock));
    m_drifting->setRows(drifting);
    QList<MentorEngagementCard> mentors;
    for (const MentorEngagement &mentor : report.mentors)
        mentors.append(MentorEngagementCard::of(mentor, clock));
    m_mentors->setRows(mentors);
    // The signals come after the rows are set, because mentorCount() reads the row count of
    // m_mentors and would otherwise be read again too early.
    Q_EMIT figuresChanged();
    Q_EMIT weeksChanged();
    Q_EMIT joinsChanged();
    Q_EMIT cardsChanged();
}

QString AdminEngagementScreenState::attendanceValue() const
{
    const auto report = loaded();
    return report ? rateText(report->attendance.rate) : QString();
}

QString AdminEngagementScreenState::attendanceCaption() const
{
    const auto report = loaded();
    if (!report) return {};
    return QString::number(report->attendance.held) + QStringLiteral(" held, ")
        + QString::number(report->attendance.missed) + QStringLiteral(" missed");
}

QString AdminEngagementScreenState::goalLabel() const
{
    const auto report = loaded();
    if (!report) return {};
    return QString::number(report->northStar.target) + QStringLiteral(" sessions in ")
        + QString::number(report->northStar.windowDays) + QStringLiteral(" days");
}

QString AdminEngagementScreenState::goalValue() const
{
    const auto report = loaded();
    if (!report) return {};
    return QString::number(report->pairsMet) + QStringLiteral(" of ")
        + QString::number(report->pairs);
}

QString AdminEngagementScreenState::waitingValue() const
{
    const auto report = loaded();
    return report ? QString::number(report->waitingTooLong) : QString();
}

QString AdminEngagementScreenState::waitingCaption() const
{
    const auto report = loaded();
    return report ? QString::number(report->waitingRequests) + QStringLiteral(" waiting in all")
                  : QString();
}

// The warning follows the requests that waited too long, not all that wait: with 5 waiting and 0
// too long, the value is 0, the caption says 5 waiting in all and nothing warns.
bool AdminEngagementScreenState::waitingWarns() const
{
    const auto report = loaded();
    return report && report->waitingTooLong >= 1;
}

QString AdminEngagementScreenState::driftingValue() const
{
    const auto report = loaded();
    return report ? QString::number(report->driftingCount) : QString();
}

QString AdminEngagementScreenState::driftingCaption() const
{
    const auto report = loaded();
    return report
        ? QStringLiteral("of ") + QString::number(report->activeMentees) + QStringLiteral(" active")
        : QString();
}

bool AdminEngagementScreenState::driftingWarns() const
{
    const auto report = loaded();
    return report && report->driftingCount >= 1;
}

QString AdminEngagementScreenState::hoursValue() const
{
    const auto report = loaded();
    return report ? hoursText(report->attendance.minutes) : QString();
}

QString AdminEngagementScreenState::hoursCaption() const
{
    const auto report = loaded();
    return report
        ? QString::number(report->attendance.attended) + QStringLiteral(" completed sessions")
        : QString();
}

// A week is empty when it has neither completed sessions nor no-shows, so a single no-show is
// enough to make this false. A report without weeks skips the loop and counts as empty, as does
// the time before the first load.
bool AdminEngagementScreenState::weeksEmpty() const
{
    const auto report = loaded();
    if (!report) return true;
    for (const WeeklyActivity &week : report->weekly)
        if (week.completed != 0 || week.noShow != 0) return false;
    return true;
}

bool AdminEngagementScreenState::joinsTracked() const
{
    const auto report = loaded();
    return report && report->attendance.tracked > 0;
}

QString AdminEngagementScreenState::menteeAbsentValue() const
{
    // joinsTracked() is true only with a loaded report, which is why loaded() is dereferenced
    // below without another check. It also keeps "0 of 0" off the page.
    if (!joinsTracked()) return {};
    const AttendanceStats &a = loaded()->attendance;
    return QString::number(a.menteeAbsent) + QStringLiteral(" of ") + QString::number(a.tracked);
}

double AdminEngagementScreenState::menteeAbsentFraction() const
{
    const auto report = loaded();
    return report ? share(report->attendance.menteeAbsent, report->attendance.tracked) : 0;
}

QString AdminEngagementScreenState::mentorAbsentValue() const
{
    if (!joinsTracked()) return {};
    const AttendanceStats &a = loaded()->attendance;
    return QString::number(a.mentorAbsent) + QStringLiteral(" of ") + QString::number(a.tracked);
}

double AdminEngagementScreenState::mentorAbsentFraction() const
{
    const auto report = loaded();
    return report ? share(report->attendance.mentorAbsent, report->attendance.tracked) : 0;
}

QString AdminEngagementScreenState::untrackedLine() const
{
    const auto report = loaded();
    // With 40 attended and 33 tracked the line speaks of 7 earlier sessions. Once tracked reaches
    // attended there is nothing to explain and the line is empty.
    if (!report || report->attendance.tracked >= report->attendance.attended) return {};
    return QString::number(report->attendance.attended - report->attendance.tracked)
        + QStringLiteral(" earlier sessions have no join record.");
}

QString AdminEngagementScreenState::missedLine() const
{
    const auto report = loaded();
    if (!report) return {};
    return QStringLiteral("A missed session is one nobody joined: ")
        + QString::number(report->attendance.missed) + QStringLiteral(" so far.");
}

// Taken from the report's own figure and not from the rows in m_stale, so it matches
// waitingValue() even if the list holds a different number of cards.
int AdminEngagementScreenState::staleCount() const
{
    const auto report = loaded();
    return report ? int(report->waitingTooLong) : 0;
}

int AdminEngagementScreenState::driftingCount() const
{
    const auto report = loaded();
    return report ? int(report->driftingCount) : 0;
}

void AdminEngagementScreenState::openMentee(const QString &menteeId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid() && !menteeId.isEmpty())
        context.router().push(Paths::engagementMentee(menteeId));
}

void AdminEngagementScreenState::openMentor(const QString &mentorId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid() && !mentorId.isEmpty()) context.router().push(Paths::adminUser(mentorId));
}

/*
 * Loads one mentee's progress report and turns it into the texts and list rows of a page used by
 * mentors and admins. The view state runs the loader with the current mentee id; on success refill
 * rebuilds the four list models and signals the header and the sections. The plain getters derive
 * their values from report() at read time and give an empty or zero value without one. The
 * viewer's role picks the way back and the request links, while the report's platformScope picks
 * the wording, so the two are separate switches.
 */
#include "screens/mentor/mentee_progress_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "failures.h"
#include "format/common_texts.h"
#include "format/display_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "screens/shared/evidence_screen.h"
#include "tandrel_repository.h"

#include <QPointer>

namespace {

// The parameters are taken by value because a coroutine may resume after the caller's variables
// have gone; references would then dangle.
QCoro::Task<MenteeProgress> loadProgress(RepositoryHandle repo, QString menteeId)
{
    co_return co_await repo->menteeProgress(menteeId);
}

} // namespace

MenteeProgressScreenState::MenteeProgressScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_tiles(new MetricTileModel(this))
    , m_requests(new HelpRequestModel(this))
    , m_cohorts(new CohortProgressModel(this))
    , m_activity(new ActivityRowModel(this))
{
    // m_menteeId is read when the loader runs, not when it is set here, so a load uses the id of
    // that moment.
    m_view->setLoader(
        [this] { return loadProgress(ScreenContext::current().repoPointer(), m_menteeId); });
    m_view->onLoaded<MenteeProgress>(
        this, [this](const MenteeProgress &loaded) { refill(loaded); });
    // The refusal text comes from the view state's error and the way out depends on the viewer's
    // role, so a change in either source is passed on.
    connect(m_view, &AsyncViewState::changed, this, &MenteeProgressScreenState::refusalChanged);
    if (AppScope *scope = AppScope::current())
        connect(scope, &AppScope::meChanged, this, &MenteeProgressScreenState::refusalChanged);
}

QString MenteeProgressScreenState::location(const QString &menteeId, bool admin)
{
    // The role is passed in, not looked up, so the caller decides which of the two paths applies.
    return admin ? Paths::engagementMentee(menteeId) : Paths::menteeProgress(menteeId);
}

void MenteeProgressScreenState::setMenteeId(const QString &id)
{
    if (id == m_menteeId) return;
    // The setter itself starts no load; the loader picks up the new id the next time it runs.
    m_menteeId = id;
    Q_EMIT menteeIdChanged();
}

bool MenteeProgressScreenState::viewerIsAdmin() const
{
    const Viewer viewer = ScreenContext::current().viewer();
    return viewer.role == UserRole::admin;
}

QString MenteeProgressScreenState::backPath() const
{
    return viewerIsAdmin() ? Paths::adminEngagement() : Paths::mentees();
}

bool MenteeProgressScreenState::refused() const
{
    // Only a RuleViolation counts as a refusal. Other failures leave refused false and refusedText
    // empty.
    return failureOf<RuleViolation>(m_view->error()).has_value();
}

QString MenteeProgressScreenState::refusedText() const
{
    return refused() ? m_view->errorText() : QString();
}

QString MenteeProgressScreenState::wayOutLabel() const
{
    return viewerIsAdmin() ? QStringLiteral("Back to engagement")
                           : QStringLiteral("Back to your mentees");
}

void MenteeProgressScreenState::refill(const MenteeProgress &loaded)
{
    const Clock &clock = ScreenContext::current().clockOrSystem();
    // One clock serves the tiles and the activity rows, so their ages are measured the same way.
    m_tiles->setRows(tilesOf(loaded, clock));
    QList<HelpRequestItem> requests;
    for (const HelpRequest &request : loaded.help.recent)
        requests.append(requestOf(request, loaded.platformScope));
    m_requests->setRows(requests);
    QList<CohortProgressItem> cohorts;
    for (const CohortProgress &cohort : loaded.cohorts)
        cohorts.append(cohortOf(cohort));
    m_cohorts->setRows(cohorts);
    m_activity->setRows(activityOf(loaded, clock));
    // The signals come after the models are filled, so a handler that also reads the lists finds
    // the new rows.
    Q_EMIT headerChanged();
    Q_EMIT attendanceChanged();
    Q_EMIT requestsChanged();
    Q_EMIT cohortsChanged();
}

PersonItem MenteeProgressScreenState::person() const
{
    const auto loaded = report();
    return loaded ? PersonItem(loaded->mentee) : PersonItem();
}

QString MenteeProgressScreenState::name() const
{
    const auto loaded = report();
    return loaded ? loaded->mentee.name : QString();
}

QString MenteeProgressScreenState::institution() const
{
    const auto loaded = report();
    return loaded ? loaded->mentee.institution.value_or(QString()) : QString();
}

QString MenteeProgressScreenState::scopeLine() const
{
    const auto loaded = report();
    if (!loaded) return {};
    if (loaded->platformScope) return QStringLiteral("Across every mentor");
    return QStringLiteral("Your sessions with ") + loaded->mentee.firstName();
}

QStringList MenteeProgressScreenState::reasons() const
{
    QStringList names;
    if (const auto loaded = report())
        for (const AttentionReason reason : loaded->reasons)
            names.append(enumName(reason));
    return names;
}

QString MenteeProgressScreenState::attendedValue() const
{
    const auto loaded = report();
    if (!loaded) return {};
    return QString::number(loaded->attendance.attended) + QStringLiteral(" of ")
        + QString::number(loaded->attendance.held);
}

double MenteeProgressScreenState::attendedFraction() const
{
    const auto loaded = report();
    // With no held session the division would be by zero, so the fraction is 0 instead. With 3 of
    // 4 held sessions attended it is 0.75.
    if (!loaded || loaded->attendance.held == 0) return 0.0;
    return double(loaded->attendance.attended) / double(loaded->attendance.held);
}

QString MenteeProgressScreenState::joinSentence() const
{
    const auto loaded = report();
    return loaded ? joinText(loaded->attendance, loaded->mentee.firstName()) : QString();
}

int MenteeProgressScreenState::requestCount() const
{
    const auto loaded = report();
    return loaded ? int(loaded->help.requests) : 0;
}

QString MenteeProgressScreenState::requestSubtitle() const
{
    const auto loaded = report();
    if (!loaded || loaded->help.waiting == 0) return {};
    return QString::number(loaded->help.waiting) + QStringLiteral(" waiting for an answer");
}

QString MenteeProgressScreenState::joinText(
    const AttendanceStats &attendance, const QString &firstName)
{
    // This test comes first because with both counts at 0 the next one would speak of earlier
    // sessions that do not exist.
    if (attendance.attended == 0) return QStringLiteral("No session has been held yet.");
    if (attendance.tracked == 0)
        return QStringLiteral("Who joined each call is recorded from now on. Earlier sessions "
                              "only show whether they took place.");
    // From here tracked is not 0. With 5 attended, 3 tracked and 1 mentee absence, the result is
    // the mentee's sentence followed by one saying that joins were not recorded for 2 earlier.
    QStringList parts;
    if (attendance.menteeAbsent > 0)
        parts.append(firstName + QStringLiteral(" did not join ")
            + plural(attendance.menteeAbsent, QStringLiteral("recorded session"))
            + QStringLiteral("."));
    if (attendance.mentorAbsent > 0)
        parts.append(QStringLiteral("The mentor did not join ")
            + plural(attendance.mentorAbsent, QStringLiteral("recorded session"))
            + QStringLiteral("."));
    // Needs both counts at 0, so it never stands beside an absence sentence.
    if (attendance.menteeAbsent == 0 && attendance.mentorAbsent == 0)
        parts.append(QStringLiteral("Both joined every recorded session (")
            + QString::number(attendance.tracked) + QStringLiteral(")."));
    if (attendance.tracked < attendance.attended)
        parts.append(QStringLiteral("Joins were not recorded for ")
            + QString::number(attendance.attended - attendance.tracked)
            + QStringLiteral(" earlier."));
    return parts.join(QLatin1Char(' '));
}

QList<MetricTileItem> MenteeProgressScreenState::tilesOf(
    const MenteeProgress &report, const Clock &clock)
{
    const AttendanceStats &a = report.attendance;
    const NorthStar &goal = report.northStar;
    // Reaching the target exactly is on track. With 2 of 3 done it is not, and the tile says 1 to
    // go; the subtraction is used only below the target, so it stays positive.
    const bool onTrack = goal.completedInWindow >= goal.target;
    // The values are matched by position, so their order must follow MetricTileItem.
    return {
        { QStringLiteral("completed"), QStringLiteral("Sessions completed"),
            QString::number(report.sessions.completed), QStringLiteral("task_alt"), QString(),
            hoursText(report.sessions.minutes) + QStringLiteral(" h mentored") },
        // Held here is the sessions that were due: completed and missed.
        { QStringLiteral("attendance"), QStringLiteral("Attendance"), rateText(a.rate),
            QStringLiteral("event_available"),
            a.missed >= 1 ? QStringLiteral("warning") : QString(),
            QString::number(a.held) + QStringLiteral(" held, ") + QString::number(a.missed)
                + QStringLiteral(" missed") },
        { QStringLiteral("goal"),
            QStringLiteral("Sessions in ") + QString::number(goal.windowDays)
                + QStringLiteral(" days"),
            QString::number(goal.completedInWindow) + QStringLiteral(" of ")
                + QString::number(goal.target),
            QStringLiteral("stars_2"), onTrack ? QStringLiteral("success") : QString(),
            onTrack ? QStringLiteral("On track")
                    : QString::number(goal.target - goal.completedInWindow)
                    + QStringLiteral(" to go") },
        { QStringLiteral("active"), QStringLiteral("Last active"),
            agoText(report.lastActiveAt, QStringLiteral("No activity"), clock),
            QStringLiteral("schedule"), QString(), QStringLiteral("Request, call or message") },
    };
}

HelpRequestItem MenteeProgressScreenState::requestOf(const HelpRequest &request, bool platformScope)
{
    HelpRequestItem item;
    item.sessionId = request.sessionId;
    item.timeText = Sast::dateTime(request.requestedAt);
    item.status = enumName(request.status);
    // Without known hours both the text and the tone stay empty. A wait of 47 hours is neutral, 48
    // is a warning.
    if (request.waitingHours) {
        item.waitingText
            = QStringLiteral("Waiting ") + plural(*request.waitingHours, QStringLiteral("hour"));
        item.waitingTone
            = *request.waitingHours >= 48 ? QStringLiteral("warning") : QStringLiteral("neutral");
    }
    item.note = request.note.value_or(QString());
    QStringList parts;
    // Outside the platform scope, scopeLine already says the sessions are the viewer's own, so the
    // mentor is left out.
    if (platformScope && request.mentorName && !request.mentorName->isEmpty())
        parts.append(QStringLiteral("Asked ") + *request.mentorName);
    if (request.scheduledAt)
        parts.append(QStringLiteral("For ") + Sast::dateTime(*request.scheduledAt));
    // Joining a list avoids a stray separator when only one part, or none, is present.
    item.detailLine = parts.join(QStringLiteral(" · "));
    // The spoken label uses a date with the year in place of the date and time on show, and the
    // status's display label in place of its declared name.
    item.accessibleLabel = QStringLiteral("Request from ") + Sast::dateWithYear(request.requestedAt)
        + QStringLiteral(", ") + sessionStatusLook(request.status).label;
    return item;
}

CohortProgressItem MenteeProgressScreenState::cohortOf(const CohortProgress &cohort)
{
    CohortProgressItem item;
    item.cohortId = cohort.id;
    item.name = cohort.name;
    // A programme with no outcomes makes this flag false, which also guards the division below.
    // The value text is made either way.
    item.hasOutcomes = cohort.outcomesTotal > 0;
    item.outcomesValue = QString::number(cohort.outcomesCovered) + QStringLiteral(" of ")
        + QString::number(cohort.outcomesTotal);
    item.outcomesFraction
        = item.hasOutcomes ? double(cohort.outcomesCovered) / double(cohort.outcomesTotal) : 0.0;
    item.confirmedText = QString::number(cohort.logsConfirmed) + QStringLiteral(" confirmed");
    // A zero count leaves this text empty, unlike the confirmed count, which is written even at 0.
    if (cohort.logsUnconfirmed > 0)
        item.awaitingText
            = QString::number(cohort.logsUnconfirmed) + QStringLiteral(" awaiting the mentee");
    if (cohort.unloggedSessions > 0)
        item.unloggedText
            = QString::number(cohort.unloggedSessions) + QStringLiteral(" with no record");
    return item;
}

QList<ActivityRow> MenteeProgressScreenState::activityOf(
    const MenteeProgress &report, const Clock &clock)
{
    const QString first = report.mentee.firstName();
    const MenteeSessionCounts &s = report.sessions;
    // The values are matched to ActivityRow by position. Missing times fall back to a phrase
    // instead of dropping the row, so the list has the same seven rows for any report.
    return {
        { QStringLiteral("menteeMessages"), QStringLiteral("chat"),
            QStringLiteral("Messages from ") + first, QString::number(report.chat.menteeMessages) },
        { QStringLiteral("mentorMessages"), QStringLiteral("forum"),
            report.platformScope ? QStringLiteral("Messages from mentors")
                                 : QStringLiteral("Messages from you"),
            QString::number(report.chat.mentorMessages) },
        { QStringLiteral("lastMessage"), QStringLiteral("chat_bubble"),
            QStringLiteral("Last message from ") + first,
            agoText(report.chat.lastMenteeMessageAt, QStringLiteral("None yet"), clock) },
        { QStringLiteral("next"), QStringLiteral("calendar_today"), QStringLiteral("Next session"),
            s.nextAt ? Sast::dateTime(*s.nextAt) : QStringLiteral("Not booked") },
        { QStringLiteral("latest"), QStringLiteral("task_alt"), QStringLiteral("Latest completed"),
            agoText(s.lastCompletedAt, QStringLiteral("None yet"), clock) },
        { QStringLiteral("first"), QStringLiteral("flag"), QStringLiteral("First request"),
            s.firstAt ? Sast::dateWithYear(*s.firstAt) : QStringLiteral("None yet") },
        { QStringLiteral("cancelled"), QStringLiteral("event_busy"), QStringLiteral("Cancelled"),
            QString::number(s.cancelled) },
    };
}

void MenteeProgressScreenState::openRequest(const QString &sessionId)
{
    const ScreenContext context = ScreenContext::current();
    // Without a valid context there is no router to use, so the request is not opened.
    if (!context.isValid()) return;
    // Admins and mentors reach a session through different paths, chosen by the viewer's role and
    // not by the report's scope.
    context.router().push(
        viewerIsAdmin() ? Paths::adminSession(sessionId) : Paths::session(sessionId));
}

void MenteeProgressScreenState::openEvidence(const QString &cohortId)
{
    const ScreenContext context = ScreenContext::current();
    // Evidence is addressed by programme and mentee together, so the id held by this page goes
    // along with the programme's.
    if (context.isValid()) context.router().push(Paths::evidence(cohortId, m_menteeId));
}

void MenteeProgressScreenState::leave()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(backPath());
}

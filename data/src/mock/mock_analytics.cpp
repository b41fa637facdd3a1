// Engagement analytics of the demo backend: platform engagement, mentor analytics, mentee progress.
#include "mock/mock_tandrel_repository.h"

#include "failures.h"
#include "mock/report_people.h"
#include "refusal_texts.h"
#include "shared_sentences.h"

#include <QSet>
#include <algorithm>

// Every report indexes the sessions (and whatever else it reads) once per call and then works
// from the index, so a report over n sessions stays near linear: no rule scans the whole data
// set for each mentor or mentee.

namespace {

// The goal is at least three completed sessions within the last 90 days. Reports count them per
// pair of mentor and mentee, except that an administrator's view of one mentee counts across all
// mentors.
constexpr qint64 kGoalSessions = 3;
constexpr qint64 kGoalWindowDays = 90;
constexpr qint64 kStaleRequestHours = 48;
constexpr qint64 kInactivityDays = 14;
constexpr qint64 kMissedSessionDays = 30;
constexpr qint64 kNeverBookedDays = 14;
// The limits on list length apply after sorting. The totals for stale requests and drifting
// mentees are taken from the uncut lists.
constexpr qsizetype kStaleRequestsListed = 20;
constexpr qsizetype kDriftingMenteesListed = 25;
constexpr qsizetype kMentorsConsidered = 100;
constexpr qint64 kWeeksOfActivity = 8;
constexpr qsizetype kHelpRequestsListed = 10;

// Only cancellation removes a session from the live ones; pending requests and missed sessions
// still count.
bool isLive(const Session &session)
{
    return session.status != SessionStatus::cancelled;
}

// Keeps the target and the window next to the count, so that a reader of the result does not need
// these constants.
NorthStar goal(qint64 completedInWindow)
{
    return NorthStar { kGoalSessions, kGoalWindowDays, completedInWindow };
}

// Whole hours from `from` to `to`, rounded down.
qint64 wholeHours(const Instant &from, const Instant &to)
{
    // A request made 2 hours 59 minutes ago has waited 2 whole hours.
    return civil::floorDiv(from.microsTo(to), Instant::kMicrosPerHour);
}

} // namespace

// --- shared rules ------------------------------------------------------------------------

std::optional<Instant> MockTandrelRepository::_doneAt(const Session &session)
{
    // The actual end is preferred and the planned time is the fallback. The status is not looked
    // at, so callers check for completed or missed themselves, and they must handle an empty
    // result when both times are missing.
    return session.endedAt ? session.endedAt : session.scheduledAt;
}

Instant MockTandrelRepository::_requestedAt(const Session &session, const Instant &now)
{
    // A session without a creation time counts as requested right now, so it is never reported as
    // having waited too long.
    return session.createdAt.value_or(now);
}

bool MockTandrelRepository::_waitedTooLong(const Session &session, const Instant &now)
{
    // Strictly more than 48 hours: a request made exactly 48 hours ago is not late yet.
    return session.status == SessionStatus::pending
        && _requestedAt(session, now) < now.addHours(-kStaleRequestHours);
}

bool MockTandrelRepository::_isUpcoming(const Session &session, const Instant &now)
{
    if (session.status != SessionStatus::confirmed && session.status != SessionStatus::inProgress)
        return false;
    // A session that ends exactly now is still upcoming.
    const std::optional<Instant> end = session.endsAt();
    // A confirmed or running session without a known end counts as upcoming, since nothing shows
    // that it is over.
    return !end || !(*end < now);
}

std::optional<Instant> MockTandrelRepository::_earliest(
    const std::optional<Instant> &a, const std::optional<Instant> &b)
{
    // An empty side is ignored. Comparing the optionals directly would not do, because an empty
    // one sorts before every time and would win as the earliest. This lets callers start with an
    // empty value and fold in one session after another.
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

std::optional<Instant> MockTandrelRepository::_latest(
    const std::optional<Instant> &a, const std::optional<Instant> &b)
{
    // The counterpart of _earliest: empty only if both sides are empty, so a missing time never
    // erases one already found.
    if (!a) return b;
    if (!b) return a;
    return std::max(*a, *b);
}

std::optional<qint64> MockTandrelRepository::_rate(qint64 attended, qint64 missed)
{
    // With nothing held there is no rate, which is different from a rate of 0. For 3 attended and
    // 1 missed the formula gives (600 + 4) / 8 = 75 by integer division.
    const qint64 held = attended + missed;
    if (held == 0) return std::nullopt;
    // Halves round up, in integers: 2 of 3 gives 67, 1 of 8 gives 13.
    return (200 * attended + held) / (2 * held);
}

// Collects the facts in one pass and then derives up to three reasons, always in the same order.
// Callers filter out cancelled sessions first; a cancelled one would otherwise count towards the
// first request and could make a mentee look inactive.
QList<AttentionReason> MockTandrelRepository::_attentionFor(
    const QList<const Session *> &liveSessions, const Instant &now)
{
    const Instant inactiveBefore = now.addDays(-kInactivityDays);
    const Instant missedAfter = now.addDays(-kMissedSessionDays);
    std::optional<Instant> firstRequest;
    bool completedRecently = false;
    bool upcoming = false;
    bool missed = false;
    bool waiting = false;
    for (const Session *s : liveSessions) {
        // _requestedAt always yields a time, so firstRequest stays empty only when the list itself
        // is empty.
        firstRequest = _earliest(firstRequest, _requestedAt(*s, now));
        const std::optional<Instant> done = _doneAt(*s);
        if (s->status == SessionStatus::completed && done && *done > inactiveBefore)
            completedRecently = true;
        if (_isUpcoming(*s, now)) upcoming = true;
        // The planned time dates a missed session, then its creation time, then now. A missed
        // session with no time at all therefore counts as recent.
        if (s->status == SessionStatus::noShow
            && s->scheduledAt.value_or(s->createdAt.value_or(now)) > missedAfter)
            missed = true;
        if (_waitedTooLong(*s, now)) waiting = true;
    }
    QList<AttentionReason> reasons;
    // Without sessions there is nothing to judge. The platform report adds its own reason for
    // mentees who have none.
    if (!firstRequest) return reasons;
    // A mentee whose first request is less than 14 days old is not called inactive yet. With a
    // first request 20 days ago and the last completion 16 days ago, an upcoming session is what
    // still prevents this reason; a completion 5 days ago would too.
    if (*firstRequest < inactiveBefore && !completedRecently && !upcoming)
        reasons.append(AttentionReason::inactive);
    if (missed) reasons.append(AttentionReason::missedSession);
    if (waiting) reasons.append(AttentionReason::requestWaiting);
    return reasons;
}

// Looks only at missed and completed sessions, so the list may hold cancelled and pending ones
// without changing the result.
AttendanceStats MockTandrelRepository::_attendance(
    const QList<const Session *> &sessions, bool withMinutes)
{
    AttendanceStats stats;
    for (const Session *s : sessions) {
        if (s->status == SessionStatus::noShow) ++stats.missed;
        if (s->status != SessionStatus::completed) continue;
        ++stats.attended;
        const bool mentorJoined = s->mentorJoinedAt.has_value();
        const bool menteeJoined = s->menteeJoinedAt.has_value();
        // Absence can be judged only if at least one side has a join time. If only the mentor
        // joined, the session is tracked and the mentee absent; with no join time it still counts
        // as attended but is not tracked.
        if (mentorJoined || menteeJoined) ++stats.tracked;
        if (mentorJoined && !menteeJoined) ++stats.menteeAbsent;
        if (menteeJoined && !mentorJoined) ++stats.mentorAbsent;
        // Adds the duration stored on the session, not the time between joining and ending.
        if (withMinutes) stats.minutes += s->durationMinutes;
    }
    stats.held = stats.attended + stats.missed;
    stats.rate = _rate(stats.attended, stats.missed);
    return stats;
}

QHash<QString, QString> MockTandrelRepository::_assignedCohortIds(const QString &mentorId) const
{
    // The newest match wins; a match without a creation time counts as the oldest, and of
    // equally old matches the first one stays.
    QHash<QString, const CohortAssignment *> newest;
    for (const CohortAssignment &a : m_data.assignments) {
        if (a.mentorId != mentorId) continue;
        // A reference to the pointer in the hash: operator[] creates a null entry for a mentee
        // seen for the first time, and the assignment below writes straight into the hash.
        const CohortAssignment *&kept = newest[a.menteeId];
        // The strict comparison is what keeps the first of two equally old matches. An empty
        // creation time sorts below every real one, so any dated match replaces it.
        if (!kept || a.createdAt > kept->createdAt) kept = &a;
    }
    QHash<QString, QString> cohorts;
    cohorts.reserve(newest.size());
    for (auto it = newest.cbegin(); it != newest.cend(); ++it)
        cohorts.insert(it.key(), (*it)->cohortId);
    return cohorts;
}

// --- the platform report -----------------------------------------------------------------

QCoro::Task<PlatformEngagement> MockTandrelRepository::platformEngagement()
{
    return _call([this] {
        _requireRole(UserRole::admin, sharedSentence(SharedSentence::onlyAdministrators));
        const Instant now = _now();
        const Instant goalFrom = now.addDays(-kGoalWindowDays);

        // The lists and hashes below hold pointers into m_data.sessions, so the sessions must not
        // change before the report is finished.
        QList<const Session *> live;
        QHash<QString, QList<const Session *>> liveByMentee;
        QHash<QString, QList<const Session *>> liveByMentor;
        QHash<std::pair<QString, QString>, qint64>
            pairs; // (mentor, mentee) → completed in the window
        QList<const Session *> stale;
        qint64 waitingRequests = 0;
        for (const Session &s : m_data.sessions) {
            if (!isLive(s)) continue;
            live.append(&s);
            liveByMentee[s.menteeId].append(&s);
            liveByMentor[s.mentorId].append(&s);
            // Looking the pair up creates its entry with 0 even when this session is not
            // completed. That is how pairs without any completed session still get into the total
            // number of pairs.
            qint64 &inWindow = pairs[{ s.mentorId, s.menteeId }];
            const std::optional<Instant> done = _doneAt(s);
            // Completed exactly 90 days ago is already outside the window. The same strict
            // comparison is used in the mentor and mentee reports, so the three agree.
            if (s.status == SessionStatus::completed && done && *done > goalFrom) ++inWindow;
            if (s.status == SessionStatus::pending) ++waitingRequests;
            if (_waitedTooLong(s, now)) stale.append(&s);
        }
        // The longest wait comes first, so cutting the list keeps the most urgent requests. The id
        // settles equal times and makes the order repeatable.
        std::stable_sort(stale.begin(), stale.end(), [&](const Session *a, const Session *b) {
            const Instant at = _requestedAt(*a, now);
            const Instant bt = _requestedAt(*b, now);
            if (at != bt) return at < bt;
            return a->id < b->id;
        });

        PlatformEngagement report;
        report.attendance = _attendance(live, true);
        // The platform has no single pair to count for, so only the target and window matter here;
        // the progress is in pairs and pairsMet.
        report.northStar = goal(0);
        report.pairs = pairs.size();
        // Iterators of a QHash dereference to the value, so the predicate receives the completed
        // count of each pair.
        report.pairsMet = std::count_if(pairs.cbegin(), pairs.cend(),
            [](qint64 completed) { return completed >= kGoalSessions; });
        report.waitingRequests = waitingRequests;
        // Taken from the full list, so it can be larger than the number of requests listed below.
        report.waitingTooLong = stale.size();

        const QHash<QString, qsizetype> profiles = _profileIndex();
        for (const Session *s : stale.mid(0, kStaleRequestsListed)) {
            const Instant requestedAt = _requestedAt(*s, now);
            report.staleRequests.append(StaleRequest { requestedAt, s->requestNote,
                report_people::idAndName(_indexedProfile(profiles, s->menteeId)),
                report_people::idAndName(_indexedProfile(profiles, s->mentorId)),
                wholeHours(requestedAt, now) });
        }

        // Drifting mentees: active mentees who need attention, or who never booked at all.
        const Instant neverBookedBefore = now.addDays(-kNeverBookedDays);
        QList<DriftingMentee> drifting;
        for (const Profile &p : m_data.profiles) {
            if (p.role != UserRole::mentee || p.status != ProfileStatus::active) continue;
            ++report.activeMentees;
            // Holds live sessions only, so a mentee whose sessions were all cancelled is treated
            // as one without any and can be reported as never having booked.
            const QList<const Session *> sessions = liveByMentee.value(p.id);
            QList<AttentionReason> reasons = _attentionFor(sessions, now);
            // The account must be more than 14 days old, so new mentees are not reported. A
            // profile without a creation time is left out, as its age is unknown.
            if (sessions.isEmpty() && p.createdAt && *p.createdAt < neverBookedBefore)
                reasons.append(AttentionReason::neverBooked);
            if (reasons.isEmpty()) continue;
            // Covers completions of any age, not just those in the goal window, because it orders
            // the list by how long ago the mentee last met someone.
            std::optional<Instant> lastCompleted;
            for (const Session *s : sessions)
                if (s->status == SessionStatus::completed)
                    lastCompleted = _latest(lastCompleted, _doneAt(*s));
            drifting.append(
                DriftingMentee { report_people::idNamePhoto(p), lastCompleted, reasons });
        }
        // None sorts before any time, so mentees who never completed a session come first.
        std::stable_sort(
            drifting.begin(), drifting.end(), [](const DriftingMentee &a, const DriftingMentee &b) {
                if (a.lastCompletedAt != b.lastCompletedAt)
                    return a.lastCompletedAt < b.lastCompletedAt;
                return a.mentee.name < b.mentee.name;
            });
        // Set before the cut to 25, so the count covers every drifting mentee.
        report.driftingCount = drifting.size();
        report.driftingMentees = drifting.mid(0, kDriftingMenteesListed);

        QList<const Profile *> mentors;
        for (const Profile &p : m_data.profiles)
            if (p.role == UserRole::mentor && p.status == ProfileStatus::active) mentors.append(&p);
        std::stable_sort(mentors.begin(), mentors.end(),
            [](const Profile *a, const Profile *b) { return a->name < b->name; });
        // The cut comes after sorting by name and before the figures are worked out. The later
        // sort by urgency therefore ranks only these 100 mentors, not all of them.
        mentors = mentors.mid(0, kMentorsConsidered);
        const QHash<QString, QList<Feedback>> ratings = _menteeFeedbackByMentor();
        for (const Profile *mentor : std::as_const(mentors)) {
            MentorEngagement line;
            line.id = mentor->id;
            line.name = mentor->name;
            // A set, so a mentee with several sessions with this mentor counts once.
            QSet<QString> mentees;
            for (const Session *s : liveByMentor.value(mentor->id)) {
                mentees.insert(s->menteeId);
                if (s->status == SessionStatus::completed) {
                    ++line.completed;
                    line.lastCompletedAt = _latest(line.lastCompletedAt, _doneAt(*s));
                }
                if (s->status == SessionStatus::noShow) ++line.noShow;
                if (s->status == SessionStatus::pending) ++line.pending;
                if (_waitedTooLong(*s, now)) ++line.waitingTooLong;
            }
            line.mentees = mentees.size();
            QList<qint64> values;
            for (const Feedback &f : ratings.value(mentor->id))
                values.append(f.rating);
            line.averageRating = _averageOf(values);
            report.mentors.append(line);
        }
        // Mentors with the most overdue requests come first, then those with the most missed
        // sessions; the name decides between equals.
        std::stable_sort(report.mentors.begin(), report.mentors.end(),
            [](const MentorEngagement &a, const MentorEngagement &b) {
                if (a.waitingTooLong != b.waitingTooLong)
                    return a.waitingTooLong > b.waitingTooLong;
                if (a.noShow != b.noShow) return a.noShow > b.noShow;
                return a.name < b.name;
            });

        // Eight UTC weeks from Monday to Sunday, the current unfinished one last.
        const QDate today = now.dateAtOffset(0);
        // Qt numbers the days from Monday as 1 to Sunday as 7. On a Wednesday this adds 1 - 3 = -2
        // days and on a Sunday -6, so both land on the Monday of the same week.
        const Instant thisMonday = Instant::fromUtcDate(today.addDays(1 - today.dayOfWeek()));
        // Seven weeks back from this Monday, which together with the current week makes eight.
        const Instant firstWeekStart = thisMonday.addDays(-7 * (kWeeksOfActivity - 1));
        // Every week gets an entry with zeros first, so quiet weeks stay visible and the index
        // computed below fits the list.
        for (qint64 week = 0; week < kWeeksOfActivity; ++week)
            report.weekly.append(WeeklyActivity { firstWeekStart.addDays(7 * week), 0, 0 });
        for (const Session *s : std::as_const(live)) {
            if (s->status != SessionStatus::completed && s->status != SessionStatus::noShow)
                continue;
            const std::optional<Instant> done = _doneAt(*s);
            // The check must come before the division, which truncates towards zero: a session
            // three days before the first week would otherwise get index 0 and be counted in it.
            if (!done || *done < firstWeekStart) continue;
            // A session 8 days after the start of the first week gets index 8 / 7 = 1, the second
            // week.
            const qint64 week = firstWeekStart.microsTo(*done) / (7 * Instant::kMicrosPerDay);
            // A time after the current week would point past the end of the list. This is possible
            // because the planned time is used when no end was recorded.
            if (week >= kWeeksOfActivity) continue;
            WeeklyActivity &activity = report.weekly[week];
            ++(s->status == SessionStatus::completed ? activity.completed : activity.noShow);
        }
        return report;
    });
}

// --- a mentor's own analytics ------------------------------------------------------------

QCoro::Task<MentorAnalytics> MockTandrelRepository::myMenteeAnalytics()
{
    return _call([this] {
        const Profile me = _requireRole(
            UserRole::mentor, sharedSentence(SharedSentence::onlyMentorsSeeAnalytics));
        const Instant now = _now();
        const Instant goalFrom = now.addDays(-kGoalWindowDays);

        // The mentor's live sessions, grouped by mentee in the order each mentee first occurs.
        QList<const Session *> mine;
        // A QHash has no dependable order, so the order of first occurrence is kept separately.
        // The stable sort further down then leaves mentees with equal keys in that order.
        QStringList menteeOrder;
        QHash<QString, QList<const Session *>> byMentee;
        for (const Session &s : m_data.sessions) {
            if (s.mentorId != me.id || !isLive(s)) continue;
            mine.append(&s);
            // find tells a new mentee from a known one, so each id enters menteeOrder exactly
            // once, together with its group.
            auto group = byMentee.find(s.menteeId);
            if (group == byMentee.end()) {
                menteeOrder.append(s.menteeId);
                group = byMentee.insert(s.menteeId, {});
            }
            group->append(&s);
        }

        const QHash<QString, qsizetype> profiles = _profileIndex();
        // The cohort of the newest match with each mentee, worked out once for the whole report.
        const QHash<QString, QString> cohorts = _assignedCohortIds(me.id);
        QList<MentorMenteeStat> lines;
        lines.reserve(menteeOrder.size());
        for (const QString &menteeId : std::as_const(menteeOrder)) {
            // Every id in menteeOrder got its group together with a first session, so the group is
            // never empty and `newest` is set once the loop below has run.
            const QList<const Session *> &group = byMentee[menteeId];
            MentorMenteeStat line;
            line.mentee
                = report_people::idNamePhotoInstitution(_indexedProfile(profiles, menteeId));
            qint64 noShow = 0;
            const Session *newest = nullptr;
            for (const Session *s : group) {
                if (s->status == SessionStatus::completed) {
                    ++line.completed;
                    const std::optional<Instant> done = _doneAt(*s);
                    line.lastCompletedAt = _latest(line.lastCompletedAt, done);
                    if (done && *done > goalFrom) ++line.inWindow;
                }
                if (s->status == SessionStatus::noShow) ++noShow;
                // Only the planned start of an upcoming session is considered; one without a
                // planned time leaves nextAt as it was.
                if (_isUpcoming(*s, now)) line.nextAt = _earliest(line.nextAt, s->scheduledAt);
                // A session without a creation time counts as created now and so normally wins as
                // the newest. Of equally new sessions the first one stays.
                if (!newest || s->createdAt.value_or(now) > newest->createdAt.value_or(now))
                    newest = s;
            }
            line.attendanceRate = _rate(line.completed, noShow);
            line.lastNote = newest->requestNote;
            // A mentee who has sessions with this mentor but no match keeps an unset cohort.
            if (const auto cohort = cohorts.constFind(menteeId); cohort != cohorts.cend())
                line.cohortId = *cohort;
            line.reasons = _attentionFor(group, now);
            lines.append(line);
        }
        // Mentees who need attention come first, and each of the two groups is sorted by name.
        std::stable_sort(
            lines.begin(), lines.end(), [](const MentorMenteeStat &a, const MentorMenteeStat &b) {
                if (a.needsAttention() != b.needsAttention()) return a.needsAttention();
                return a.mentee.name < b.mentee.name;
            });

        MentorAnalyticsSummary summary;
        summary.mentees = lines.size();
        summary.needingAttention = std::count_if(lines.cbegin(), lines.cend(),
            [](const MentorMenteeStat &l) { return l.needsAttention(); });
        for (const Session *s : std::as_const(mine)) {
            if (s->status == SessionStatus::completed) {
                ++summary.completed;
                summary.minutes += s->durationMinutes;
            }
            if (s->status == SessionStatus::noShow) ++summary.noShow;
            if (s->status == SessionStatus::pending) ++summary.pendingRequests;
            if (_waitedTooLong(*s, now)) ++summary.waitingTooLong;
        }
        // Computed from the totals, not averaged over the mentees. One mentee with 1 of 1 and
        // another with 1 of 3 give 2 of 4, a rate of 50, whereas averaging 100 and 33 would
        // overstate it.
        summary.attendanceRate = _rate(summary.completed, summary.noShow);
        // Counts the mentees who reached the goal with this mentor; their sessions with other
        // mentors are not included.
        summary.northStarMet = std::count_if(lines.cbegin(), lines.cend(),
            [](const MentorMenteeStat &l) { return l.inWindow >= kGoalSessions; });
        summary.northStarTarget = kGoalSessions;
        summary.averageRating = _averageRating(me.id);
        summary.ratingCount = _menteeFeedbackFor(me.id).size();
        return MentorAnalytics { summary, lines };
    });
}

// --- one mentee's progress ---------------------------------------------------------------

QCoro::Task<MenteeProgress> MockTandrelRepository::menteeProgress(QString menteeId)
{
    return _call([this, menteeId] {
        const Profile me = _requireMe();
        const Instant now = _now();
        // A mentor sees only their own sessions with the mentee; an administrator sees all.
        std::optional<QString> viewingMentor;
        if (me.role == UserRole::mentor) {
            // A live session is required, so having only cancelled sessions with a mentee gives a
            // mentor no access. This check precedes the search for the profile, so a mentor asking
            // for an unknown id without such a session gets the role refusal.
            const bool hasLiveSession = std::any_of(
                m_data.sessions.cbegin(), m_data.sessions.cend(), [&](const Session &s) {
                    return isLive(s) && s.mentorId == me.id && s.menteeId == menteeId;
                });
            if (!hasLiveSession)
                failWith(Refusal::forbiddenRole, sharedSentence(SharedSentence::onlyOwnMentees));
            // From here on an empty viewingMentor means that an administrator is asking and
            // nothing is filtered.
            viewingMentor = me.id;
        } else if (me.role != UserRole::admin) {
            failWith(Refusal::forbiddenRole,
                sharedSentence(SharedSentence::onlyMentorsAndAdministrators));
        }
        const auto mentee = std::find_if(m_data.profiles.cbegin(), m_data.profiles.cend(),
            [&](const Profile &p) { return p.id == menteeId && p.role == UserRole::mentee; });
        // The iterator is dereferenced further down, so this relies on failWith not returning. An
        // id that belongs to someone who is not a mentee is reported as not found too.
        if (mentee == m_data.profiles.cend()) failWith(Refusal::menteeNotFound);

        QList<const Session *> sessions; // every status, limited to the viewing mentor's
        QList<const Session *> live;
        QSet<QString> sessionIds;
        QHash<QString, QList<const Session *>> completedByCohort; // whatever the mentor
        for (const Session &s : m_data.sessions) {
            if (s.menteeId != menteeId) continue;
            // Must stay ahead of the filter by mentor. The cohort part shows a matched mentor the
            // mentee's whole record there, so sessions held with other mentors are needed as well.
            if (s.status == SessionStatus::completed && s.cohortId)
                completedByCohort[*s.cohortId].append(&s);
            if (viewingMentor && s.mentorId != *viewingMentor) continue;
            sessions.append(&s);
            sessionIds.insert(s.id);
            if (isLive(s)) live.append(&s);
        }

        MenteeProgress progress;
        progress.platformScope = !viewingMentor.has_value();
        progress.mentee = report_people::idNamePhotoInstitution(*mentee);
        // Only live sessions are passed, so cancelled requests do not affect the reasons, although
        // they appear in the counts below.
        progress.reasons = _attentionFor(live, now);

        const Instant goalFrom = now.addDays(-kGoalWindowDays);
        MenteeSessionCounts &counts = progress.sessions;
        qint64 completedInWindow = 0;
        for (const Session *s : std::as_const(sessions)) {
            if (s->status == SessionStatus::completed) {
                ++counts.completed;
                counts.minutes += s->durationMinutes;
                const std::optional<Instant> done = _doneAt(*s);
                counts.lastCompletedAt = _latest(counts.lastCompletedAt, done);
                if (done && *done > goalFrom) ++completedInWindow;
            }
            if (s->status == SessionStatus::cancelled) ++counts.cancelled;
            // The stored creation time is used without a fallback, so a session lacking one is
            // ignored here instead of counting as created now.
            counts.firstAt = _earliest(counts.firstAt, s->createdAt);
            if (_isUpcoming(*s, now)) counts.nextAt = _earliest(counts.nextAt, s->scheduledAt);
            // Requesting a session and joining one are taken as signs of activity by the mentee.
            // Messages they wrote are added after the chat has been read.
            progress.lastActiveAt
                = _latest(progress.lastActiveAt, _latest(s->createdAt, s->menteeJoinedAt));
        }
        // The unfiltered list is fine here, since _attendance passes over cancelled sessions.
        progress.attendance = _attendance(sessions);
        progress.northStar = goal(completedInWindow);

        for (const Message &m : m_data.messages) {
            // The ids come from the sessions already limited to the viewer, so a mentor's figures
            // do not include chats the mentee has with other mentors.
            if (!sessionIds.contains(m.sessionId)) continue;
            // Any sender other than the mentee counts as the mentor's side.
            if (m.senderId == menteeId) {
                ++progress.chat.menteeMessages;
                progress.chat.lastMenteeMessageAt
                    = _latest(progress.chat.lastMenteeMessageAt, m.sentAt);
            } else {
                ++progress.chat.mentorMessages;
            }
        }
        progress.lastActiveAt = _latest(progress.lastActiveAt, progress.chat.lastMenteeMessageAt);

        // Each session counts as one request for help, cancelled ones included.
        progress.help.requests = sessions.size();
        progress.help.waiting = std::count_if(sessions.cbegin(), sessions.cend(),
            [](const Session *s) { return s->status == SessionStatus::pending; });
        // A copy is sorted, so `sessions` keeps its stored order.
        QList<const Session *> newestFirst = sessions;
        std::stable_sort(
            newestFirst.begin(), newestFirst.end(), [&](const Session *a, const Session *b) {
                return _requestedAt(*a, now) > _requestedAt(*b, now);
            });
        const QHash<QString, qsizetype> profiles = _profileIndex();
        for (const Session *s : newestFirst.mid(0, kHelpRequestsListed)) {
            HelpRequest request;
            request.sessionId = s->id;
            request.requestedAt = _requestedAt(*s, now);
            request.note = s->requestNote;
            request.status = s->status;
            request.scheduledAt = s->scheduledAt;
            request.mentorName = _indexedProfile(profiles, s->mentorId).name;
            // Only an open request is still waiting; for the other statuses the field keeps its
            // default.
            if (s->status == SessionStatus::pending)
                request.waitingHours = wholeHours(request.requestedAt, now);
            progress.help.recent.append(request);
        }

        // Programmes the mentee belongs to as a mentee; a mentor sees only those in which
        // they are matched with the mentee, but then the mentee's whole record there.
        QList<const CohortMember *> memberships;
        QSet<QString> memberCohorts;
        for (const CohortMember &m : m_data.cohortMembers) {
            if (m.profileId != menteeId || m.memberRole != CohortRole::mentee) continue;
            memberships.append(&m);
            memberCohorts.insert(m.cohortId);
        }
        // Without a membership there are no programmes to report, and the indexes below need not
        // be built.
        if (memberships.isEmpty()) return progress;

        QSet<QString> matchedCohorts;
        if (viewingMentor) {
            for (const CohortAssignment &a : m_data.assignments)
                if (a.mentorId == *viewingMentor && a.menteeId == menteeId)
                    matchedCohorts.insert(a.cohortId);
        }
        QHash<QString, const Cohort *> cohortsById;
        for (const Cohort &c : m_data.cohorts)
            if (memberCohorts.contains(c.id) && !cohortsById.contains(c.id))
                cohortsById.insert(c.id, &c);
        QHash<QString, QList<const SessionLog *>> logsByCohort;
        QSet<QString> loggedSessions;
        for (const SessionLog &log : m_data.sessionLogs) {
            // Filled from all logs, whoever they name and whether or not they belong to a cohort.
            // A completed session with any log is therefore not reported as unlogged.
            loggedSessions.insert(log.sessionId);
            if (log.menteeId == menteeId && log.cohortId) logsByCohort[*log.cohortId].append(&log);
        }
        QHash<QString, QStringList> activeOutcomes;
        // Only active outcomes are collected, so a retired one raises neither the total nor the
        // number covered.
        for (const CohortOutcome &o : m_data.outcomes)
            if (o.isActive && memberCohorts.contains(o.cohortId))
                activeOutcomes[o.cohortId].append(o.id);

        // One line per programme, and each programme's logs are walked once.
        QSet<QString> listed;
        for (const CohortMember *membership : std::as_const(memberships)) {
            const Cohort *cohort = cohortsById.value(membership->cohortId);
            // A membership whose cohort does not exist is skipped, and a second membership in the
            // same cohort adds no second line.
            if (!cohort || listed.contains(cohort->id)) continue;
            listed.insert(cohort->id);
            if (viewingMentor && !matchedCohorts.contains(cohort->id)) continue;
            CohortProgress line;
            line.id = cohort->id;
            line.name = cohort->name;
            const QList<const SessionLog *> logs = logsByCohort.value(cohort->id);
            QSet<QString> covered;
            for (const SessionLog *log : logs) {
                // Only logs the mentee has confirmed count towards covered outcomes. With 5 logs
                // of which 3 are confirmed, the other 2 appear as logsUnconfirmed and cover
                // nothing.
                if (!log->menteeConfirmedAt) continue;
                ++line.logsConfirmed;
                for (const QString &outcomeId : m_data.logOutcomes.value(log->id))
                    covered.insert(outcomeId);
            }
            line.logsUnconfirmed = logs.size() - line.logsConfirmed;
            const QStringList outcomes = activeOutcomes.value(cohort->id);
            line.outcomesTotal = outcomes.size();
            // Counts over the active outcomes, not over `covered`, so the result cannot exceed the
            // total even if a log names an inactive outcome or one from elsewhere.
            line.outcomesCovered = std::count_if(outcomes.cbegin(), outcomes.cend(),
                [&](const QString &id) { return covered.contains(id); });
            for (const Session *s : completedByCohort.value(cohort->id))
                if (!loggedSessions.contains(s->id)) ++line.unloggedSessions;
            progress.cohorts.append(line);
        }
        std::stable_sort(progress.cohorts.begin(), progress.cohorts.end(),
            [](const CohortProgress &a, const CohortProgress &b) { return a.name < b.name; });
        return progress;
    });
}

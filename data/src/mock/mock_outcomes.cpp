// Cohort outcomes, session logs and mentee evidence in the demo backend.
#include "mock/mock_tandrel_repository.h"

#include "failures.h"
#include "mock/report_people.h"

#include <QSet>
#include <algorithm>

namespace {

// The order of a cohort's outcomes everywhere: by position, then by title.
bool outcomeOrder(const CohortOutcome &a, const CohortOutcome &b)
{
    // Two outcomes that share a position fall back to title order. If the title is equal as well,
    // neither comes first, and the stable sort in _outcomesOf then keeps their stored order.
    if (a.position != b.position) return a.position < b.position;
    return a.title < b.title;
}

// Applies the same rule as outcomeOrder to the entries of a log. Change both together, or a log
// would list its outcomes in another order than the cohort does.
bool loggedOutcomeOrder(const LoggedOutcome &a, const LoggedOutcome &b)
{
    if (a.position != b.position) return a.position < b.position;
    return a.title < b.title;
}

} // namespace

// --- outcomes ----------------------------------------------------------------------------

QCoro::Task<QList<CohortOutcome>> MockTandrelRepository::cohortOutcomes(
    QString cohortId, bool includeArchived)
{
    return _list([this, cohortId, includeArchived] {
        const Profile me = _requireMe();
        QList<CohortOutcome> out;
        const std::optional<Cohort> cohort = _findCohort(cohortId);
        // An unknown cohort and one the caller may not see both give an empty list, not a refusal,
        // so the answer does not tell the two cases apart.
        if (!cohort || !(_manages(cohort->orgId, me) || _isMember(cohort->id, me))) return out;
        for (const CohortOutcome &o : _outcomesOf(cohort->id))
            if (includeArchived || o.isActive) out.append(o);
        return out;
    });
}

QCoro::Task<CohortOutcome> MockTandrelRepository::createCohortOutcome(
    QString cohortId, QString title, std::optional<QString> description)
{
    // The caller's rights, the title and the description are all checked before anything is
    // stored, so a refused call adds no outcome and draws no id.
    return _call([this, cohortId, title, description] {
        const auto [me, cohort] = _requireCohortManager(cohortId);
        const QString cleanTitle = _outcomeTitle(title, cohort.id);
        const std::optional<QString> cleanDescription = _outcomeDescription(description);
        // The optional tells "no outcomes yet" from "the highest position is 0". Archived outcomes
        // count too, so a new one goes after them as well: positions 0, 1 and 4 give 5, while a
        // cohort with no outcomes gives 0.
        std::optional<qint64> highest;
        for (const CohortOutcome &o : m_data.outcomes)
            if (o.cohortId == cohort.id && (!highest || o.position > *highest))
                highest = o.position;

        const Instant now = _now();
        CohortOutcome outcome;
        outcome.id = _newId(QStringLiteral("0a600000"));
        outcome.cohortId = cohort.id;
        outcome.title = cleanTitle;
        outcome.description = cleanDescription;
        outcome.position = highest ? *highest + 1 : 0;
        outcome.isActive = true;
        outcome.createdBy = me.id;
        outcome.createdAt = now;
        outcome.updatedAt = now;
        m_data.outcomes.append(outcome);
        return outcome;
    });
}

QCoro::Task<CohortOutcome> MockTandrelRepository::updateCohortOutcome(CohortOutcomeUpdate update)
{
    return _call([this, update] {
        const Profile me = _requireMe();
        const std::optional<CohortOutcome> outcome = _findOutcome(update.outcomeId);
        // An unknown id is named as such only to someone who manages something. Anyone else gets
        // the role refusal and learns nothing about the id.
        if (!outcome)
            failWith(_managesSomething(me) ? Refusal::outcomeNotFound : Refusal::forbiddenRole);
        _requireCohortManager(outcome->cohortId);

        CohortOutcomePatch patch;
        // The outcome's own id is left out of the duplicate check. Without that, saving an edit
        // with an unchanged title would be refused as a duplicate of itself.
        if (update.title)
            patch.title = _outcomeTitle(*update.title, outcome->cohortId, outcome->id);
        if (update.description) {
            // A given description that is blank clears the stored one: the editor sends its
            // field on every edit, so an emptied field means "no description".
            patch.description = _outcomeDescription(update.description);
            // patch.description is empty both when no description was given and when a blank one
            // was, so this flag carries the difference. An update with "  " trims to nothing and
            // sets it; an update without a description never gets here.
            patch.clearDescription = !patch.description.has_value();
        }
        patch.isActive = update.isActive;
        patch.updatedAt = _now();

        const CohortOutcome updated = outcome->copyWith(patch);
        // The outcome found above is a copy, so the patched version has to be written back. The
        // loop stops at the first row with this id, which is also the row _findOutcome returned.
        for (CohortOutcome &o : m_data.outcomes) {
            if (o.id == updated.id) {
                o = updated;
                break;
            }
        }
        return updated;
    });
}

QCoro::Task<CohortOutcome> MockTandrelRepository::moveCohortOutcome(
    QString outcomeId, int direction)
{
    // Moves an outcome one place up (-1) or down (1) by exchanging positions with its neighbour in
    // the sorted list. Archived outcomes take part in that list, so the neighbour may be one of
    // them.
    return _call([this, outcomeId, direction] {
        const Profile me = _requireMe();
        const std::optional<CohortOutcome> outcome = _findOutcome(outcomeId);
        if (!outcome)
            failWith(_managesSomething(me) ? Refusal::outcomeNotFound : Refusal::forbiddenRole);
        _requireCohortManager(outcome->cohortId);
        if (direction != -1 && direction != 1) failWith(Refusal::invalidDirection);

        // Maps ids to places in m_data.outcomes. It stays valid to the end of the call because
        // rows are overwritten here but never added or removed.
        const QHash<QString, qsizetype> stored = _outcomeIndex();
        const Instant now = _now();
        QList<CohortOutcome> list = _outcomesOf(outcome->cohortId);
        // Writes one position to the sorted copy and to the stored row together. A row can be
        // placed twice in one call, and the second patch starts from the copy, so the copy must
        // already hold the first change.
        const auto place = [&](qsizetype index, qsizetype position) {
            CohortOutcomePatch patch;
            patch.position = position;
            patch.updatedAt = now;
            list[index] = list[index].copyWith(patch);
            m_data.outcomes[stored.value(list[index].id)] = list[index];
        };

        // Make the positions run 0 to n-1 in the current order before swapping.
        qsizetype index = -1;
        // Stored positions may have ties or gaps: 0, 0, 5 becomes 0, 1, 2. With a tie left in
        // place, exchanging two equal positions would move nothing. Rows already in the right
        // place are skipped and keep their updatedAt.
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].position != i) place(i, i);
            if (list[i].id == outcomeId) index = i;
        }
        // Moving the first outcome up gives -1 and moving the last one down gives the list size.
        // Neither is an error: the swap is skipped and the outcome is returned where it stands.
        const qsizetype target = index + direction;
        if (target >= 0 && target < list.size()) {
            // The list is not sorted again between the two calls, so both indexes still name the
            // same rows. Moving the outcome at 2 up gives it position 1 and gives its neighbour
            // position 2.
            place(index, target);
            place(target, index);
        }
        // Read back from the store, because the copy fetched at the start still has the old
        // position.
        return m_data.outcomes[stored.value(outcomeId)];
    });
}

// --- session logs ------------------------------------------------------------------------

QCoro::Task<std::optional<SessionLog>> MockTandrelRepository::sessionLog(QString sessionId)
{
    return _call([this, sessionId]() -> std::optional<SessionLog> {
        const Profile me = _requireMe();
        const Session session = _session(sessionId);
        // Participants and administrators may read the log. Anyone else must be an organisation
        // administrator for the session's cohort, so a session without a cohort is refused to
        // them.
        if (!_involves(session, me) && me.role != UserRole::admin) {
            const std::optional<Cohort> cohort
                = session.cohortId ? _findCohort(*session.cohortId) : std::nullopt;
            if (!cohort || !_isOrgAdmin(cohort->orgId, me)) failWith(Refusal::forbiddenRole);
        }
        const std::optional<SessionLog> log = _logRow(session.id);
        // No log yet is a normal answer for someone allowed to ask, unlike the refusals above.
        if (!log) return std::nullopt;
        return _withOutcomes(*log);
    });
}

QCoro::Task<SessionLog> MockTandrelRepository::recordSessionLog(SessionLogInput input)
{
    // Serves both the first recording and later rewrites of a log. Every check comes before the
    // first write, so a refused input leaves the stored log and its outcomes as they were.
    return _call([this, input] {
        const Profile me = _requireMe();
        const Session session = _session(input.sessionId);
        if (session.mentorId != me.id) failWith(Refusal::forbiddenRole);
        if (session.status != SessionStatus::completed) failWith(Refusal::sessionNotCompleted);
        const std::optional<SessionLog> existing = _logRow(session.id);
        // The mentor may rewrite the log until the mentee confirms it. After that it is frozen, so
        // the text the mentee confirmed cannot change underneath the confirmation.
        if (existing && existing->menteeConfirmedAt) failWith(Refusal::logConfirmed);
        const QString summary = input.summary.trimmed();
        // Both limits are inclusive and apply to the trimmed text, so padding a short summary with
        // spaces does not help it reach 10.
        if (summary.size() < 10 || summary.size() > 1000) failWith(Refusal::invalidSummary);

        QStringList outcomeIds;
        QSet<QString> seen;
        // Repeated ids are dropped and the first occurrence keeps its place: A, B, A becomes A, B.
        for (const QString &id : input.outcomeIds) {
            if (seen.contains(id)) continue;
            seen.insert(id);
            outcomeIds.append(id);
        }
        // The outcomes on the log so far. They must be read before the insert further down
        // replaces them, since they decide which archived outcomes may stay.
        const QStringList covered
            = existing ? m_data.logOutcomes.value(existing->id) : QStringList();
        const QHash<QString, qsizetype> outcomes = _outcomeIndex();
        for (const QString &id : outcomeIds) {
            const auto it = outcomes.constFind(id);
            if (it == outcomes.cend()) failWith(Refusal::invalidOutcome);
            const CohortOutcome &o = m_data.outcomes[*it];
            // An outcome archived after the mentor chose it may stay on the log.
            const bool usable = o.isActive || covered.contains(id);
            // The outcome must belong to the session's own cohort. A session without a cohort
            // therefore accepts a log with no outcomes and refuses one that names any.
            if (!usable || !session.cohortId || o.cohortId != *session.cohortId)
                failWith(Refusal::invalidOutcome);
        }

        const Instant now = _now();
        SessionLog stored;
        if (existing) {
            // A rewrite also moves the mentor's signing time to now, so the signature belongs to
            // the current summary and not to an earlier one.
            SessionLogPatch patch;
            patch.summary = summary;
            patch.mentorSignedAt = now;
            stored = existing->copyWith(patch);
            for (SessionLog &log : m_data.sessionLogs) {
                if (log.id == stored.id) {
                    log = stored;
                    break;
                }
            }
        } else {
            stored.id = _newId(QStringLiteral("0a700000"));
            stored.sessionId = session.id;
            stored.cohortId = session.cohortId;
            stored.mentorId = session.mentorId;
            stored.menteeId = session.menteeId;
            stored.summary = summary;
            stored.mentorSignedAt = now;
            m_data.sessionLogs.append(stored);
        }
        // Replaces the whole list for this log, so an outcome missing from the input is taken off.
        // Both branches above have to set stored.id first, as it is the key.
        m_data.logOutcomes.insert(stored.id, outcomeIds);
        // The mentee is told about the first recording only; rewrites send no notification.
        if (!existing)
            _notify(session.menteeId, NotificationType::sessionLogRecorded,
                me.name
                    + QStringLiteral(" recorded the log of your session. Please check it and "
                                     "confirm it is accurate."));
        // No outcome has been added or removed since the index was built, so it can be used again
        // here.
        return _withOutcomes(stored, outcomes);
    });
}

QCoro::Task<SessionLog> MockTandrelRepository::confirmSessionLog(QString sessionId)
{
    return _call([this, sessionId] {
        const Profile me = _requireMe();
        const Session session = _session(sessionId);
        if (session.menteeId != me.id) failWith(Refusal::forbiddenRole);
        const std::optional<SessionLog> log = _logRow(session.id);
        if (!log) failWith(Refusal::logNotFound);
        // A second confirmation is refused, which keeps the time of the first. That time is also
        // what makes recordSessionLog refuse further rewrites.
        if (log->menteeConfirmedAt) failWith(Refusal::alreadyConfirmed);
        SessionLogPatch patch;
        patch.menteeConfirmedAt = _now();
        const SessionLog confirmed = log->copyWith(patch);
        // _logRow returned a copy, so the confirmation counts only once it is written back to the
        // stored row.
        for (SessionLog &l : m_data.sessionLogs) {
            if (l.id == confirmed.id) {
                l = confirmed;
                break;
            }
        }
        return _withOutcomes(confirmed);
    });
}

// --- evidence ----------------------------------------------------------------------------

QCoro::Task<MenteeEvidence> MockTandrelRepository::menteeEvidence(
    QString cohortId, QString menteeId)
{
    // Gathers one mentee's sessions, logs and confirmed outcomes in a cohort into a single report.
    // It changes nothing in the store, which lets it work with pointers and indexes into the
    // stored lists throughout.
    return _call([this, cohortId, menteeId] {
        const Profile me = _requireMe();
        const std::optional<Cohort> cohort = _findCohort(cohortId);
        if (!cohort)
            failWith(_managesSomething(me) ? Refusal::cohortNotFound : Refusal::forbiddenRole);

        QStringList assignedMentors; // mentors matched with this mentee in the cohort, stored order
        for (const CohortAssignment &a : m_data.assignments)
            if (a.cohortId == cohort->id && a.menteeId == menteeId)
                assignedMentors.append(a.mentorId);
        // Readers are those who manage the organisation, the mentee, and mentors matched with the
        // mentee in this cohort. This is settled before membership is looked at, so an outsider
        // cannot find out who is in the cohort.
        const bool allowed
            = _manages(cohort->orgId, me) || me.id == menteeId || assignedMentors.contains(me.id);
        if (!allowed) failWith(Refusal::forbiddenRole);
        // A member row with another role does not count: asking for a mentor's profile id ends in
        // menteeNotInCohort.
        const bool inCohort = std::any_of(
            m_data.cohortMembers.cbegin(), m_data.cohortMembers.cend(), [&](const CohortMember &m) {
                return m.cohortId == cohort->id && m.profileId == menteeId
                    && m.memberRole == CohortRole::mentee;
            });
        if (!inCohort) failWith(Refusal::menteeNotInCohort);

        // These point into m_data.sessions and hold only while that list is left alone.
        QList<const Session *> sessions;
        for (const Session &s : m_data.sessions) {
            // Sessions without a start are left out here, and the sort and the loop below rely on
            // that when they dereference scheduledAt.
            if (s.cohortId != cohort->id || s.menteeId != menteeId || !s.scheduledAt) continue;
            if (s.status == SessionStatus::completed || s.status == SessionStatus::noShow)
                sessions.append(&s);
        }
        std::stable_sort(sessions.begin(), sessions.end(),
            [](const Session *a, const Session *b) { return *a->scheduledAt < *b->scheduledAt; });

        // The first log of each session, and every index this read needs, built once.
        QHash<QString, qsizetype> logs;
        for (qsizetype i = 0; i < m_data.sessionLogs.size(); ++i)
            if (!logs.contains(m_data.sessionLogs[i].sessionId))
                logs.insert(m_data.sessionLogs[i].sessionId, i);
        const QHash<QString, qsizetype> outcomeIndex = _outcomeIndex();
        const QHash<QString, qsizetype> profiles = _profileIndex();

        MenteeEvidence evidence;
        QHash<QString, qint64> confirmedPerOutcome;
        for (const Session *s : sessions) {
            EvidenceSession item;
            item.id = s->id;
            item.status = s->status;
            item.scheduledAt = *s->scheduledAt;
            item.endsAt = s->scheduledAt->addMinutes(s->durationMinutes);
            item.endedAt = s->endedAt;
            const bool completed = s->status == SessionStatus::completed;
            // A no-show is listed with its planned start and end but adds no minutes: a 60 minute
            // session gives 60 when completed and 0 when missed.
            item.minutes = completed ? s->durationMinutes : 0;
            item.mentorName = _indexedProfile(profiles, s->mentorId).name;
            const auto logIt = logs.constFind(s->id);
            if (logIt != logs.cend()) {
                const SessionLog log = _withOutcomes(m_data.sessionLogs[*logIt], outcomeIndex);
                item.log = EvidenceLog { log.summary, log.mentorSignedAt, log.menteeConfirmedAt,
                    log.outcomes };
                // An outcome gains from a log only once the mentee has confirmed it; a log signed
                // by the mentor alone is shown but not counted.
                if (log.menteeConfirmedAt) {
                    QSet<QString> counted; // a session counts once per outcome
                    for (const LoggedOutcome &o : log.outcomes)
                        if (!counted.contains(o.id)) {
                            counted.insert(o.id);
                            ++confirmedPerOutcome[o.id];
                        }
                }
            }
            // Each total counts a part of the one before. Three completed sessions of 60 minutes,
            // two of them logged and one of those confirmed, give 3 sessions, 180 minutes, 2
            // logged and 1 confirmed.
            if (completed) {
                ++evidence.totals.completedSessions;
                evidence.totals.completedMinutes += item.minutes;
                if (item.log) {
                    ++evidence.totals.loggedSessions;
                    if (item.log->menteeConfirmedAt) ++evidence.totals.confirmedSessions;
                }
            }
            evidence.sessions.append(item);
        }

        // Archived outcomes are listed too, with their isActive flag, and an outcome without a
        // confirmed session gets 0.
        for (const CohortOutcome &o : _outcomesOf(cohort->id))
            evidence.outcomes.append(EvidenceOutcome {
                o.id, o.title, o.position, o.isActive, confirmedPerOutcome.value(o.id) });

        // Joins the matched mentors with those who held a listed session, so a mentor whose match
        // is gone still appears. The set keeps someone who is both from being listed twice.
        QSet<QString> mentorIds;
        for (const QString &id : assignedMentors)
            mentorIds.insert(id);
        for (const Session *s : sessions)
            mentorIds.insert(s->mentorId);
        for (const QString &id : mentorIds)
            evidence.mentors.append(report_people::idAndName(_indexedProfile(profiles, id)));
        std::sort(evidence.mentors.begin(), evidence.mentors.end(),
            [](const PersonSummary &a, const PersonSummary &b) {
                if (a.name != b.name) return a.name < b.name;
                return a.id < b.id; // a fixed order for equal names, whatever the hash order
            });

        QString orgName;
        for (const Organisation &org : m_data.organisations) {
            if (org.id == cohort->orgId) {
                orgName = org.name;
                break;
            }
        }
        evidence.generatedAt = _now();
        evidence.cohort = EvidenceCohort { cohort->id, cohort->name, cohort->startDate,
            cohort->endDate, orgName };
        evidence.mentee = report_people::idAndName(_indexedProfile(profiles, menteeId));
        return evidence;
    });
}

// --- helpers -----------------------------------------------------------------------------

std::optional<CohortOutcome> MockTandrelRepository::_findOutcome(const QString &outcomeId) const
{
    // Returns a copy of the first match. Callers that change it must write it back to
    // m_data.outcomes themselves.
    for (const CohortOutcome &o : m_data.outcomes)
        if (o.id == outcomeId) return o;
    return std::nullopt;
}

// Includes archived outcomes; a caller that wants active ones has to filter, as cohortOutcomes
// does.
QList<CohortOutcome> MockTandrelRepository::_outcomesOf(const QString &cohortId) const
{
    QList<CohortOutcome> out;
    for (const CohortOutcome &o : m_data.outcomes)
        if (o.cohortId == cohortId) out.append(o);
    std::stable_sort(out.begin(), out.end(), outcomeOrder);
    return out;
}

QString MockTandrelRepository::_outcomeTitle(
    const QString &title, const QString &cohortId, const std::optional<QString> &exceptId) const
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 120) failWith(Refusal::invalidTitle);
    // The comparison is exact and covers archived outcomes: with "Plan" stored, " Plan " is
    // refused but "plan" is not. When exceptId is empty it differs from every id, so no outcome is
    // skipped.
    for (const CohortOutcome &o : m_data.outcomes)
        if (o.cohortId == cohortId && o.id != exceptId && o.title == trimmed)
            failWith(Refusal::duplicateOutcome);
    return trimmed;
}

// An absent and a blank description both come back as none. updateCohortOutcome has to tell them
// apart itself, by looking at its input before it calls this.
std::optional<QString> MockTandrelRepository::_outcomeDescription(
    const std::optional<QString> &description) const
{
    if (!description) return std::nullopt;
    const QString trimmed = description->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (trimmed.size() > 500) failWith(Refusal::invalidTitle);
    return trimmed;
}

// Returns the first log of the session as it is stored. The covered outcomes are kept apart in
// m_data.logOutcomes, and _withOutcomes adds them.
std::optional<SessionLog> MockTandrelRepository::_logRow(const QString &sessionId) const
{
    for (const SessionLog &log : m_data.sessionLogs)
        if (log.sessionId == sessionId) return log;
    return std::nullopt;
}

// Builds a fresh index for a single log. Code that handles many logs should build the index once
// and pass it to the other overload, as menteeEvidence does.
SessionLog MockTandrelRepository::_withOutcomes(const SessionLog &log) const
{
    return _withOutcomes(log, _outcomeIndex());
}

SessionLog MockTandrelRepository::_withOutcomes(
    const SessionLog &log, const QHash<QString, qsizetype> &outcomeIndex) const
{
    QList<LoggedOutcome> covered;
    const auto ids = m_data.logOutcomes.constFind(log.id);
    if (ids != m_data.logOutcomes.cend()) {
        // Titles, positions and the active flag come from the outcomes as they are now, so a
        // renamed outcome shows its new title on old logs too. An id without an outcome is
        // skipped.
        for (const QString &id : *ids) {
            const auto it = outcomeIndex.constFind(id);
            if (it == outcomeIndex.cend()) continue;
            const CohortOutcome &o = m_data.outcomes[*it];
            covered.append(LoggedOutcome { o.id, o.title, o.position, o.isActive });
        }
    }
    std::stable_sort(covered.begin(), covered.end(), loggedOutcomeOrder);
    SessionLogPatch patch;
    patch.outcomes = covered;
    return log.copyWith(patch);
}

// Positions in this index are good only until m_data.outcomes gains or loses a row. For a repeated
// id the first row wins, in line with _findOutcome.
QHash<QString, qsizetype> MockTandrelRepository::_outcomeIndex() const
{
    QHash<QString, qsizetype> index;
    index.reserve(m_data.outcomes.size());
    for (qsizetype i = 0; i < m_data.outcomes.size(); ++i)
        if (!index.contains(m_data.outcomes[i].id)) index.insert(m_data.outcomes[i].id, i);
    return index;
}

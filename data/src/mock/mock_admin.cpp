// Administration in the demo backend: statistics, applications, users, audit log, sessions,
// interest areas.
#include "mock/mock_tandrel_repository.h"

#include "failures.h"
#include "refusal_texts.h"
#include "shared_sentences.h"

#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace {

// Both length limits are inclusive: a reason of exactly 10 or exactly 500 characters passes, 9 or
// 501 is refused. QString::size counts UTF-16 code units, so a character outside the basic plane
// counts as two.
constexpr qsizetype kMinRejectReasonLength = 10;
constexpr qsizetype kMaxRejectReasonLength = 500;
constexpr qsizetype kMaxDomainNameLength = 100;
constexpr qsizetype kPopularDomainsShown = 6;
constexpr int kMinAuditLimit = 1;
constexpr int kMaxAuditLimit = 200;

// The two statuses that make a mentor or mentee count as active in the statistics; pending and
// suspended profiles still count towards the total number of users.
bool isActiveOrVerified(ProfileStatus status)
{
    return status == ProfileStatus::active || status == ProfileStatus::verified;
}

// `Cannot approve a profile with status "active".` and its sibling for reactivation.
QString profileStatusMessage(const QString &verb, ProfileStatus status)
{
    // dbValue puts the stored spelling of the status into the sentence, the same spelling the
    // audit metadata uses.
    return QStringLiteral("Cannot %1 a profile with status \"%2\".").arg(verb, dbValue(status));
}

// Metadata shared by the audit entries for approval, rejection, suspension and reactivation.
// Callers must pass the status read before the profile was replaced, since the new status is
// already known from the action name.
QJsonObject previousStatus(ProfileStatus status)
{
    return QJsonObject { { QStringLiteral("previous_status"), dbValue(status) } };
}

} // namespace

// --- statistics --------------------------------------------------------------------------

QCoro::Task<PlatformStats> MockTandrelRepository::adminStats()
{
    return _call([this] {
        _requireAdmin();
        // The month is the South African one, as the overview labels it: a session at 23:30
        // UTC on the last day of a month already belongs to the next month.
        const QDate today = Sast::dateOf(_now());
        // For 15 December this is 1 December, and addMonths(1) below moves on to 1 January of the
        // next year, so the end of the month needs no special case.
        const QDate firstDay(today.year(), today.month(), 1);
        // Local midnight in South Africa is 22:00 UTC on the day before. The month is half-open: a
        // session at exactly monthStart counts, one at exactly nextMonthStart belongs to the next
        // month.
        const Instant monthStart = Sast::instantAt(firstDay, LocalTime(0, 0));
        const Instant nextMonthStart = Sast::instantAt(firstDay.addMonths(1), LocalTime(0, 0));

        PlatformStats stats;
        stats.totalUsers = m_data.profiles.size();
        for (const Profile &p : m_data.profiles) {
            if (p.role == UserRole::mentor && isActiveOrVerified(p.status)) ++stats.activeMentors;
            if (p.role == UserRole::mentee && isActiveOrVerified(p.status)) ++stats.activeMentees;
            if (p.role == UserRole::mentor && p.status == ProfileStatus::pending)
                ++stats.pendingMentors;
        }

        // Every status gets an entry first, so one without any session is reported as 0 instead of
        // being absent from the map.
        for (SessionStatus status : enumValues<SessionStatus>())
            stats.sessionsByStatus.insert(status, 0);
        const AdminViewIndex index = _adminViewIndex();
        // One counter for each interest area, at the same position as in m_data.domains. The
        // positions in the index address this list directly, so both must be built from the same
        // unchanged domain list.
        QList<qint64> domainCounts(m_data.domains.size(), 0);
        for (const Session &s : m_data.sessions) {
            ++stats.sessionsByStatus[s.status];
            // The scheduled time decides the month, for completed sessions as well. A session
            // without one appears only in the totals by status.
            if (s.scheduledAt && *s.scheduledAt >= monthStart && *s.scheduledAt < nextMonthStart) {
                ++stats.sessionsThisMonth;
                if (s.status == SessionStatus::completed) ++stats.completedThisMonth;
            }
            // A session counts once for every area its mentor is tagged with. With a mentor tagged
            // at positions 1 and 4, one session raises both counters, so the counts can add up to
            // more than the number of sessions. Cancelled sessions count too.
            for (qsizetype position : index.domainPositions.value(s.mentorId))
                ++domainCounts[position];
        }

        QList<DomainCount> popular;
        popular.reserve(m_data.domains.size());
        for (qsizetype i = 0; i < m_data.domains.size(); ++i)
            popular.append(DomainCount { m_data.domains.at(i), domainCounts.at(i) });
        // Stable, so equal counts keep the order of the interest-area list.
        std::stable_sort(popular.begin(), popular.end(),
            [](const DomainCount &a, const DomainCount &b) { return a.count > b.count; });
        // The full list, areas with 0 sessions included, is cut only after sorting. With fewer
        // than six areas mid simply returns them all.
        stats.popularDomains = popular.mid(0, kPopularDomainsShown);
        return stats;
    });
}

// --- mentor applications -----------------------------------------------------------------

QCoro::Task<QList<UserAdminView>> MockTandrelRepository::adminPendingMentors()
{
    return _list([this] {
        _requireAdmin();
        // Pointers avoid copying profiles during the sort. They point into m_data.profiles and
        // hold only while that list stays unchanged, which is the case until the views are built.
        QList<const Profile *> pending;
        for (const Profile &p : m_data.profiles)
            if (p.role == UserRole::mentor && p.status == ProfileStatus::pending)
                pending.append(&p);
        // A missing creation time sorts first, as the oldest.
        std::stable_sort(pending.begin(), pending.end(),
            [](const Profile *a, const Profile *b) { return a->createdAt < b->createdAt; });
        // Built once for the whole list, so the sessions and tags are not scanned again for each
        // applicant.
        const AdminViewIndex index = _adminViewIndex();
        QList<UserAdminView> views;
        views.reserve(pending.size());
        for (const Profile *p : std::as_const(pending))
            views.append(_adminView(*p, index));
        return views;
    });
}

// Moves a pending or suspended mentor to active, then records and announces it. The profile is
// replaced first, so the audit entry and the notification follow a change that has been made.
QCoro::Task<Profile> MockTandrelRepository::adminApproveMentor(QString userId)
{
    return _call([this, userId] {
        const Profile admin = _requireAdmin();
        const Profile profile = _profile(userId);
        if (profile.role != UserRole::mentor)
            failWith(Refusal::notAMentor, sharedSentence(SharedSentence::onlyMentorsApproved));
        // Suspended is accepted as well, so a rejected applicant can be approved without applying
        // again. Active and verified mentors are refused.
        if (profile.status != ProfileStatus::pending && profile.status != ProfileStatus::suspended)
            failWith(Refusal::invalidStatus,
                profileStatusMessage(QStringLiteral("approve"), profile.status));

        // The approving administrator is named by the audit entry, not on the profile.
        ProfilePatch approval;
        approval.status = ProfileStatus::active;
        approval.updatedAt = _now();
        // Goes together with the new status, so that an earlier rejection does not stay on a
        // mentor who is now approved.
        approval.clearReview = true;
        const Profile approved = profile.copyWith(approval);
        _replaceProfile(approved);
        // `profile` is the copy taken before the change, so its status is still the old one here;
        // `approved` already says active.
        _audit(
            admin, approved.id, QStringLiteral("mentor_approved"), previousStatus(profile.status));
        _notify(approved.id, NotificationType::accountApproved,
            QStringLiteral(
                "Your mentor account has been approved! You can now receive session requests."));
        return approved;
    });
}

// A rejection is stored as the suspended status plus the review fields. signIn still lets such a
// mentor in, and resubmitMentorApplication takes them back to pending, so this status must stay
// suspended for that path to work.
QCoro::Task<Profile> MockTandrelRepository::adminRejectMentor(QString userId, QString reason)
{
    return _call([this, userId, reason] {
        const Profile admin = _requireAdmin();
        // Checked before the look-up, so a short reason is reported even for an unknown user.
        if (reason.size() < kMinRejectReasonLength || reason.size() > kMaxRejectReasonLength)
            failWith(Refusal::invalidReason, sharedSentence(SharedSentence::rejectionReasonLength));
        const Profile profile = _profile(userId);
        if (profile.role != UserRole::mentor)
            failWith(Refusal::notAMentor, sharedSentence(SharedSentence::onlyMentorsRejected));

        // One reading of the clock serves both fields, so the review time and the update time of a
        // rejection are identical.
        const Instant now = _now();
        ProfilePatch rejection;
        rejection.status = ProfileStatus::suspended;
        rejection.rejectionReason = reason;
        rejection.reviewedBy = admin.id;
        rejection.reviewedAt = now;
        rejection.updatedAt = now;
        const Profile rejected = profile.copyWith(rejection);
        _replaceProfile(rejected);
        // The reason goes into the audit entry as well as onto the profile, because a later
        // approval or reactivation clears the review there, while the log keeps it.
        QJsonObject metadata = previousStatus(profile.status);
        metadata.insert(QStringLiteral("reason"), reason);
        _audit(admin, rejected.id, QStringLiteral("mentor_rejected"), metadata);
        _notify(rejected.id, NotificationType::accountRejected,
            QStringLiteral(
                "Your mentor application was not approved. See your dashboard for details."));
        return rejected;
    });
}

// --- users -------------------------------------------------------------------------------

QCoro::Task<QList<UserAdminView>> MockTandrelRepository::adminListUsers(
    QString query, std::optional<UserRole> role, std::optional<ProfileStatus> status)
{
    return _list([this, query, role, status] {
        _requireAdmin();
        // Trimmed before its length is judged: blank input means no search and lists everyone the
        // filters allow, while " a " is a single character and is refused.
        const QString search = query.trimmed().toLower();
        if (search.size() == 1) failWith(Refusal::invalidQuery);

        // A profile that passed the filters, with the rank the sort needs worked out once. The
        // pointer refers to m_data.profiles, which must not change while the list is in use.
        struct Kept
        {
            const Profile *profile;
            bool prefixMatch;
        };
        QList<Kept> kept;
        for (const Profile &p : m_data.profiles) {
            // Role and status narrow the result together, and an unset filter lets everything
            // through.
            if (role && p.role != *role) continue;
            if (status && p.status != *status) continue;
            if (search.isEmpty()) {
                // Without a search nobody has a better match, so the same flag for all leaves the
                // name as the only sort key.
                kept.append({ &p, false });
                continue;
            }
            const QString name = p.name.toLower();
            // A missing e-mail becomes an empty string, which cannot contain the search text, so
            // such a profile is found by name only.
            const QString email = p.email.value_or(QString()).toLower();
            if (!name.contains(search) && !email.contains(search)) continue;
            // Only the start of the whole name or address counts as a prefix. Judged by name, "za"
            // puts Zane before Azaan, although the alphabet alone would put Azaan first.
            kept.append({ &p, name.startsWith(search) || email.startsWith(search) });
        }
        // Names compare by UTF-16 code units (QString's own order), so upper case sorts first.
        std::stable_sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) {
            if (a.prefixMatch != b.prefixMatch) return a.prefixMatch;
            return a.profile->name < b.profile->name;
        });

        const AdminViewIndex index = _adminViewIndex();
        QList<UserAdminView> views;
        views.reserve(kept.size());
        for (const Kept &k : std::as_const(kept))
            views.append(_adminView(*k.profile, index));
        return views;
    });
}

QCoro::Task<UserAdminView> MockTandrelRepository::adminGetUser(QString userId)
{
    return _call([this, userId] {
        _requireAdmin();
        // A single user needs no index, so the overload that scans the sessions directly is used.
        return _adminView(_profile(userId));
    });
}

QCoro::Task<Profile> MockTandrelRepository::adminSuspendUser(QString userId)
{
    return _call([this, userId] {
        const Profile admin = _requireAdmin();
        const Profile profile = _profile(userId);
        // Administrators are refused whatever their status, before anything is changed or audited.
        if (profile.role == UserRole::admin) failWith(Refusal::cannotSuspendAdmin);
        // No status check: suspending again succeeds and is audited again. Review fields stay.
        ProfilePatch suspension;
        suspension.status = ProfileStatus::suspended;
        suspension.updatedAt = _now();
        const Profile suspended = profile.copyWith(suspension);
        _replaceProfile(suspended);
        _audit(
            admin, suspended.id, QStringLiteral("user_suspended"), previousStatus(profile.status));
        return suspended;
    });
}

// Works for a suspended profile of any role, unlike approval, which is limited to mentors and also
// accepts pending ones.
QCoro::Task<Profile> MockTandrelRepository::adminReactivateUser(QString userId)
{
    return _call([this, userId] {
        const Profile admin = _requireAdmin();
        const Profile profile = _profile(userId);
        if (profile.status != ProfileStatus::suspended)
            failWith(Refusal::notSuspended,
                profileStatusMessage(QStringLiteral("reactivate"), profile.status));
        // A rejected applicant comes back as an active mentor without the rejection.
        ProfilePatch reactivation;
        reactivation.status = ProfileStatus::active;
        reactivation.updatedAt = _now();
        reactivation.clearReview = true;
        const Profile reactivated = profile.copyWith(reactivation);
        _replaceProfile(reactivated);
        // The check above lets only suspended profiles through, so the previous status can be
        // written as a constant.
        _audit(admin, reactivated.id, QStringLiteral("user_reactivated"),
            previousStatus(ProfileStatus::suspended));
        return reactivated;
    });
}

QCoro::Task<QList<AuditLogEntry>> MockTandrelRepository::adminAuditLog(
    QString userId, std::optional<Instant> before, int limit)
{
    return _list([this, userId, before, limit] {
        _requireAdmin();
        QList<AuditLogEntry> entries;
        for (const AuditLogEntry &e : m_data.auditLog) {
            // The log is selected by the person acted upon, not by the administrator who acted.
            if (e.targetUserId != userId) continue;
            // `before` pages back: only entries strictly older than it.
            if (before && !(e.createdAt < *before)) continue;
            entries.append(e);
        }
        // Newest first. The id settles equal times, so entries with different ids have a fixed
        // order and an unstable sort is enough.
        std::sort(
            entries.begin(), entries.end(), [](const AuditLogEntry &a, const AuditLogEntry &b) {
                if (a.createdAt != b.createdAt) return a.createdAt > b.createdAt;
                return a.id > b.id;
            });
        // The limit is forced into range rather than refused: 0 or a negative number gives one
        // entry, 1000 gives at most 200.
        return entries.mid(0, std::clamp(limit, kMinAuditLimit, kMaxAuditLimit));
    });
}

// --- sessions ----------------------------------------------------------------------------

QCoro::Task<QList<SessionView>> MockTandrelRepository::adminListSessions()
{
    return _list([this] {
        _requireAdmin();
        // Read once, so that all sessions without a creation time get the same sort key. They
        // count as created now and therefore come ahead of anything older.
        const Instant now = _now();
        QList<std::pair<Instant, const Session *>> byCreation;
        byCreation.reserve(m_data.sessions.size());
        for (const Session &s : m_data.sessions)
            byCreation.append({ s.createdAt.value_or(now), &s });
        // Newest first; sessions with equal times keep their stored order.
        std::stable_sort(byCreation.begin(), byCreation.end(),
            [](const auto &a, const auto &b) { return a.first > b.first; });
        QList<Session> ordered;
        ordered.reserve(byCreation.size());
        for (const auto &entry : std::as_const(byCreation))
            ordered.append(*entry.second);
        return _views(ordered);
    });
}

QCoro::Task<QList<Message>> MockTandrelRepository::adminSessionChat(QString sessionId)
{
    return _list([this, sessionId] {
        _requireAdmin();
        // An unknown session is simply an empty chat; nothing is marked read.
        return _messagesFor(sessionId);
    });
}

// --- interest areas ----------------------------------------------------------------------

QCoro::Task<Domain> MockTandrelRepository::adminAddDomain(QString name)
{
    return _call([this, name] {
        _requireAdmin();
        const QString trimmed = name.trimmed();
        // The length is judged after trimming, so spaces around a name of 100 characters do not
        // make it too long.
        if (trimmed.isEmpty() || trimmed.size() > kMaxDomainNameLength)
            failConstraint(QStringLiteral("chk_domains_name_len"));
        // Names are unique regardless of case: with "Finance" present, " finance " is refused. The
        // name is stored with the case as typed, only trimmed.
        const QString key = trimmed.toLower();
        for (const Domain &d : m_data.domains)
            if (d.name.toLower() == key) failConstraint(QStringLiteral("domains_name_key"));

        Domain domain;
        domain.id = _newId(QStringLiteral("d9000000"));
        domain.name = trimmed;
        domain.createdAt = _now();
        m_data.domains.append(domain);
        return domain;
    });
}

QCoro::Task<> MockTandrelRepository::adminRemoveDomain(QString domainId)
{
    return _call([this, domainId] {
        _requireAdmin();
        // Sessions and other records keep their references; an unknown id changes nothing.
        m_data.domains.removeIf([&](const Domain &d) { return d.id == domainId; });
        // The tags go with the area, so no profile keeps a link to an area that is gone.
        m_data.profileDomains.removeIf(
            [&](const ProfileDomain &pd) { return pd.domainId == domainId; });
    });
}

// --- user views --------------------------------------------------------------------------

UserAdminView MockTandrelRepository::_adminView(const Profile &profile) const
{
    // Scans the sessions for one profile. The overload taking an index must give the same view, so
    // a change to what is counted here belongs in _adminViewIndex too.
    UserAdminView view;
    view.profile = profile;
    view.domains = _domainsOf(profile.id);
    view.sessionCount = std::count_if(m_data.sessions.cbegin(), m_data.sessions.cend(),
        [&](const Session &s) { return _involves(s, profile); });
    return view;
}

// Gathers session counts and area positions for all people in one pass over each list, for callers
// that build many views. The positions refer to m_data.domains, so an index is valid only until
// that list changes; callers build it and use it within one call.
MockTandrelRepository::AdminViewIndex MockTandrelRepository::_adminViewIndex() const
{
    AdminViewIndex index;
    for (const Session &s : m_data.sessions) {
        ++index.sessionCounts[s.mentorId];
        // A session whose mentor and mentee are the same person is counted once for that person,
        // not twice.
        if (s.menteeId != s.mentorId) ++index.sessionCounts[s.menteeId];
    }

    // The same answer as _domainsOf: each tagged area once, in the order of domains.
    QHash<QString, QList<qsizetype>> positionsOfDomain;
    // Each id maps to a list of positions, so areas that share an id would all be found.
    for (qsizetype i = 0; i < m_data.domains.size(); ++i)
        positionsOfDomain[m_data.domains.at(i).id].append(i);
    QHash<QString, QSet<qsizetype>> tagged;
    for (const ProfileDomain &pd : m_data.profileDomains) {
        const auto positions = positionsOfDomain.constFind(pd.domainId);
        // A tag for an area that no longer exists is skipped, so the positions stored below are
        // always within the domain list.
        if (positions == positionsOfDomain.cend()) continue;
        QSet<qsizetype> &mine = tagged[pd.profileId];
        for (qsizetype position : *positions)
            mine.insert(position);
    }
    for (auto it = tagged.cbegin(); it != tagged.cend(); ++it) {
        // A set has no order, so the positions are sorted before use: tags at 4, 1 and 4 again
        // become 1, 4.
        QList<qsizetype> ordered(it->cbegin(), it->cend());
        std::sort(ordered.begin(), ordered.end());
        index.domainPositions.insert(it.key(), ordered);
    }
    return index;
}

UserAdminView MockTandrelRepository::_adminView(
    const Profile &profile, const AdminViewIndex &index) const
{
    UserAdminView view;
    view.profile = profile;
    // Someone without tags or sessions is absent from the index; value() then gives an empty list
    // here and 0 for the session count below.
    const QList<qsizetype> positions = index.domainPositions.value(profile.id);
    view.domains.reserve(positions.size());
    for (qsizetype position : positions)
        view.domains.append(m_data.domains.at(position));
    view.sessionCount = index.sessionCounts.value(profile.id);
    return view;
}

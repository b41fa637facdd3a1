// The caching repository's reports, organisations, cohorts, outcomes and administration:
// only a cohort's outcomes are saved; everything else needs a connection.
#include "cache/cached_tandrel_repository.h"

QCoro::Task<QList<CohortOutcome>> CachedTandrelRepository::cohortOutcomes(
    QString cohortId, bool includeArchived)
{
    const QString scope = CacheScopes::cohortOutcomes(cohortId, includeArchived);
    auto task
        = _cachedRead(_userKey(scope), scope, [=, this] { return _inner.cohortOutcomes(cohortId, includeArchived); },
            encodeCohortOutcomes, decodeCohortOutcomes);
    const QList<CohortOutcome> outcomes = co_await std::move(task);
    co_return QList<CohortOutcome>(outcomes);
}

QCoro::Task<MentorAnalytics> CachedTandrelRepository::myMenteeAnalytics()
{
    auto task = _needsConnection([=, this] { return _inner.myMenteeAnalytics(); });
    const MentorAnalytics result = co_await std::move(task);
    co_return MentorAnalytics(result);
}

QCoro::Task<MenteeProgress> CachedTandrelRepository::menteeProgress(QString menteeId)
{
    auto task = _needsConnection([=, this] { return _inner.menteeProgress(menteeId); });
    const MenteeProgress result = co_await std::move(task);
    co_return MenteeProgress(result);
}

QCoro::Task<MenteeEvidence> CachedTandrelRepository::menteeEvidence(
    QString cohortId, QString menteeId)
{
    auto task = _needsConnection([=, this] { return _inner.menteeEvidence(cohortId, menteeId); });
    const MenteeEvidence result = co_await std::move(task);
    co_return MenteeEvidence(result);
}

QCoro::Task<PlatformEngagement> CachedTandrelRepository::platformEngagement()
{
    auto task = _needsConnection([=, this] { return _inner.platformEngagement(); });
    const PlatformEngagement result = co_await std::move(task);
    co_return PlatformEngagement(result);
}

QCoro::Task<PlatformStats> CachedTandrelRepository::adminStats()
{
    auto task = _needsConnection([=, this] { return _inner.adminStats(); });
    const PlatformStats result = co_await std::move(task);
    co_return PlatformStats(result);
}

QCoro::Task<QList<Cohort>> CachedTandrelRepository::myCohorts()
{
    auto task = _needsConnection([=, this] { return _inner.myCohorts(); });
    const QList<Cohort> result = co_await std::move(task);
    co_return QList<Cohort>(result);
}

QCoro::Task<QList<Organisation>> CachedTandrelRepository::myOrganisations()
{
    auto task = _needsConnection([=, this] { return _inner.myOrganisations(); });
    const QList<Organisation> result = co_await std::move(task);
    co_return QList<Organisation>(result);
}

QCoro::Task<OrgOverview> CachedTandrelRepository::orgOverview(QString orgId)
{
    auto task = _needsConnection([=, this] { return _inner.orgOverview(orgId); });
    const OrgOverview result = co_await std::move(task);
    co_return OrgOverview(result);
}

QCoro::Task<Organisation> CachedTandrelRepository::createOrganisation(OrganisationInput input)
{
    auto task = _needsConnection([=, this] { return _inner.createOrganisation(input); });
    const Organisation result = co_await std::move(task);
    co_return Organisation(result);
}

QCoro::Task<OrgAdminEntry> CachedTandrelRepository::addOrgAdmin(OrgAdminInput input)
{
    auto task = _needsConnection([=, this] { return _inner.addOrgAdmin(input); });
    const OrgAdminEntry result = co_await std::move(task);
    co_return OrgAdminEntry(result);
}

QCoro::Task<Cohort> CachedTandrelRepository::createCohort(CohortInput input)
{
    auto task = _needsConnection([=, this] { return _inner.createCohort(input); });
    const Cohort result = co_await std::move(task);
    co_return Cohort(result);
}

QCoro::Task<Cohort> CachedTandrelRepository::getCohort(QString cohortId)
{
    auto task = _needsConnection([=, this] { return _inner.getCohort(cohortId); });
    const Cohort result = co_await std::move(task);
    co_return Cohort(result);
}

QCoro::Task<CohortStats> CachedTandrelRepository::cohortStats(QString cohortId)
{
    auto task = _needsConnection([=, this] { return _inner.cohortStats(cohortId); });
    const CohortStats result = co_await std::move(task);
    co_return CohortStats(result);
}

QCoro::Task<QList<CohortRosterEntry>> CachedTandrelRepository::cohortMembers(QString cohortId)
{
    auto task = _needsConnection([=, this] { return _inner.cohortMembers(cohortId); });
    const QList<CohortRosterEntry> result = co_await std::move(task);
    co_return QList<CohortRosterEntry>(result);
}

QCoro::Task<QList<CohortAssignmentView>> CachedTandrelRepository::cohortAssignments(
    QString cohortId)
{
    auto task = _needsConnection([=, this] { return _inner.cohortAssignments(cohortId); });
    const QList<CohortAssignmentView> result = co_await std::move(task);
    co_return QList<CohortAssignmentView>(result);
}

QCoro::Task<QList<AtRiskMentee>> CachedTandrelRepository::cohortAtRisk(QString cohortId)
{
    auto task = _needsConnection([=, this] { return _inner.cohortAtRisk(cohortId); });
    const QList<AtRiskMentee> result = co_await std::move(task);
    co_return QList<AtRiskMentee>(result);
}

QCoro::Task<CohortMember> CachedTandrelRepository::addCohortMemberByEmail(
    QString cohortId, QString email, CohortRole role)
{
    auto task = _needsConnection([=, this] { return _inner.addCohortMemberByEmail(cohortId, email, role); });
    const CohortMember result = co_await std::move(task);
    co_return CohortMember(result);
}

QCoro::Task<> CachedTandrelRepository::removeCohortMember(QString memberId)
{
    auto task = _needsConnection([=, this] { return _inner.removeCohortMember(memberId); });
    co_await std::move(task);
}

QCoro::Task<CohortAssignment> CachedTandrelRepository::createAssignment(AssignmentInput input)
{
    auto task = _needsConnection([=, this] { return _inner.createAssignment(input); });
    const CohortAssignment result = co_await std::move(task);
    co_return CohortAssignment(result);
}

QCoro::Task<> CachedTandrelRepository::removeAssignment(QString assignmentId)
{
    auto task = _needsConnection([=, this] { return _inner.removeAssignment(assignmentId); });
    co_await std::move(task);
}

QCoro::Task<CsvImportResult> CachedTandrelRepository::importCohortCsv(QString cohortId, QString csv)
{
    auto task = _needsConnection([=, this] { return _inner.importCohortCsv(cohortId, csv); });
    const CsvImportResult result = co_await std::move(task);
    co_return CsvImportResult(result);
}

QCoro::Task<CohortOutcome> CachedTandrelRepository::createCohortOutcome(
    QString cohortId, QString title, std::optional<QString> description)
{
    auto task = _needsConnection([=, this] { return _inner.createCohortOutcome(cohortId, title, description); });
    const CohortOutcome result = co_await std::move(task);
    co_return CohortOutcome(result);
}

QCoro::Task<CohortOutcome> CachedTandrelRepository::updateCohortOutcome(CohortOutcomeUpdate update)
{
    auto task = _needsConnection([=, this] { return _inner.updateCohortOutcome(update); });
    const CohortOutcome result = co_await std::move(task);
    co_return CohortOutcome(result);
}

QCoro::Task<CohortOutcome> CachedTandrelRepository::moveCohortOutcome(
    QString outcomeId, int direction)
{
    auto task = _needsConnection([=, this] { return _inner.moveCohortOutcome(outcomeId, direction); });
    const CohortOutcome result = co_await std::move(task);
    co_return CohortOutcome(result);
}

QCoro::Task<QList<UserAdminView>> CachedTandrelRepository::adminPendingMentors()
{
    auto task = _needsConnection([=, this] { return _inner.adminPendingMentors(); });
    const QList<UserAdminView> result = co_await std::move(task);
    co_return QList<UserAdminView>(result);
}

QCoro::Task<Profile> CachedTandrelRepository::adminApproveMentor(QString userId)
{
    auto task = _needsConnection([=, this] { return _inner.adminApproveMentor(userId); });
    const Profile result = co_await std::move(task);
    co_return Profile(result);
}

QCoro::Task<Profile> CachedTandrelRepository::adminRejectMentor(QString userId, QString reason)
{
    auto task = _needsConnection([=, this] { return _inner.adminRejectMentor(userId, reason); });
    const Profile result = co_await std::move(task);
    co_return Profile(result);
}

QCoro::Task<QList<UserAdminView>> CachedTandrelRepository::adminListUsers(
    QString query, std::optional<UserRole> role, std::optional<ProfileStatus> status)
{
    auto task = _needsConnection([=, this] { return _inner.adminListUsers(query, role, status); });
    const QList<UserAdminView> result = co_await std::move(task);
    co_return QList<UserAdminView>(result);
}

QCoro::Task<UserAdminView> CachedTandrelRepository::adminGetUser(QString userId)
{
    auto task = _needsConnection([=, this] { return _inner.adminGetUser(userId); });
    const UserAdminView result = co_await std::move(task);
    co_return UserAdminView(result);
}

QCoro::Task<Profile> CachedTandrelRepository::adminSuspendUser(QString userId)
{
    auto task = _needsConnection([=, this] { return _inner.adminSuspendUser(userId); });
    const Profile result = co_await std::move(task);
    co_return Profile(result);
}

QCoro::Task<Profile> CachedTandrelRepository::adminReactivateUser(QString userId)
{
    auto task = _needsConnection([=, this] { return _inner.adminReactivateUser(userId); });
    const Profile result = co_await std::move(task);
    co_return Profile(result);
}

QCoro::Task<QList<AuditLogEntry>> CachedTandrelRepository::adminAuditLog(
    QString userId, std::optional<Instant> before, int limit)
{
    auto task = _needsConnection([=, this] { return _inner.adminAuditLog(userId, before, limit); });
    const QList<AuditLogEntry> result = co_await std::move(task);
    co_return QList<AuditLogEntry>(result);
}

QCoro::Task<QList<SessionView>> CachedTandrelRepository::adminListSessions()
{
    auto task = _needsConnection([=, this] { return _inner.adminListSessions(); });
    const QList<SessionView> result = co_await std::move(task);
    co_return QList<SessionView>(result);
}

QCoro::Task<QList<Message>> CachedTandrelRepository::adminSessionChat(QString sessionId)
{
    auto task = _needsConnection([=, this] { return _inner.adminSessionChat(sessionId); });
    const QList<Message> result = co_await std::move(task);
    co_return QList<Message>(result);
}

QCoro::Task<Domain> CachedTandrelRepository::adminAddDomain(QString name)
{
    auto task = _needsConnection([=, this] { return _inner.adminAddDomain(name); });
    const Domain result = co_await std::move(task);
    co_return Domain(result);
}

QCoro::Task<> CachedTandrelRepository::adminRemoveDomain(QString domainId)
{
    auto task = _needsConnection([=, this] { return _inner.adminRemoveDomain(domainId); });
    co_await std::move(task);
}

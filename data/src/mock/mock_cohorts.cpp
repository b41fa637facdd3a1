// Organisations, cohorts, members, matches, at-risk mentees and member import in the demo backend.
#include "mock_tandrel_repository.h"

#include "failures.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<QList<Cohort>> MockTandrelRepository::myCohorts()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<Organisation>> MockTandrelRepository::myOrganisations()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<OrgOverview> MockTandrelRepository::orgOverview(QString orgId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Organisation> MockTandrelRepository::createOrganisation(OrganisationInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<OrgAdminEntry> MockTandrelRepository::addOrgAdmin(OrgAdminInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Cohort> MockTandrelRepository::createCohort(CohortInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Cohort> MockTandrelRepository::getCohort(QString cohortId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortStats> MockTandrelRepository::cohortStats(QString cohortId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<CohortRosterEntry>> MockTandrelRepository::cohortMembers(QString cohortId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<CohortAssignmentView>> MockTandrelRepository::cohortAssignments(QString cohortId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<AtRiskMentee>> MockTandrelRepository::cohortAtRisk(QString cohortId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortMember> MockTandrelRepository::addCohortMemberByEmail(QString cohortId, QString email, CohortRole role)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> MockTandrelRepository::removeCohortMember(QString memberId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortAssignment> MockTandrelRepository::createAssignment(AssignmentInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> MockTandrelRepository::removeAssignment(QString assignmentId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CsvImportResult> MockTandrelRepository::importCohortCsv(QString cohortId, QString csv)
{
    throw std::logic_error("not built yet");
}

bool MockTandrelRepository::_isOrgAdmin(const QString &orgId, const Profile &user) const
{
    throw std::logic_error("not built yet");
}

bool MockTandrelRepository::_manages(const QString &orgId, const Profile &user) const
{
    throw std::logic_error("not built yet");
}

bool MockTandrelRepository::_managesSomething(const Profile &user) const
{
    throw std::logic_error("not built yet");
}

bool MockTandrelRepository::_isMember(const QString &cohortId, const Profile &user) const
{
    throw std::logic_error("not built yet");
}

std::optional<Cohort> MockTandrelRepository::_findCohort(const QString &cohortId) const
{
    throw std::logic_error("not built yet");
}

std::pair<Profile, Cohort> MockTandrelRepository::_requireCohortManager(const QString &cohortId) const
{
    throw std::logic_error("not built yet");
}

Profile MockTandrelRepository::_requireOrgManager(const QString &orgId) const
{
    throw std::logic_error("not built yet");
}

Profile MockTandrelRepository::_requirePlatformAdmin() const
{
    throw std::logic_error("not built yet");
}

CohortMember MockTandrelRepository::_addMember(const QString &cohortId, const QString &profileId, CohortRole role)
{
    throw std::logic_error("not built yet");
}

// Hosted organisations, programmes, members, matches, imports, outcomes and evidence.
#include "supabase_tandrel_repository.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<QList<Organisation>> SupabaseTandrelRepository::myOrganisations()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<OrgOverview> SupabaseTandrelRepository::orgOverview(QString orgId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Organisation> SupabaseTandrelRepository::createOrganisation(OrganisationInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<OrgAdminEntry> SupabaseTandrelRepository::addOrgAdmin(OrgAdminInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<Cohort>> SupabaseTandrelRepository::myCohorts()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Cohort> SupabaseTandrelRepository::createCohort(CohortInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Cohort> SupabaseTandrelRepository::getCohort(QString cohortId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortStats> SupabaseTandrelRepository::cohortStats(QString cohortId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<CohortRosterEntry>> SupabaseTandrelRepository::cohortMembers(QString cohortId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<CohortAssignmentView>> SupabaseTandrelRepository::cohortAssignments(QString cohortId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<AtRiskMentee>> SupabaseTandrelRepository::cohortAtRisk(QString cohortId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortMember> SupabaseTandrelRepository::addCohortMemberByEmail(QString cohortId, QString email, CohortRole role)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> SupabaseTandrelRepository::removeCohortMember(QString memberId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortAssignment> SupabaseTandrelRepository::createAssignment(AssignmentInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> SupabaseTandrelRepository::removeAssignment(QString assignmentId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CsvImportResult> SupabaseTandrelRepository::importCohortCsv(QString cohortId, QString csv)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<CohortOutcome>> SupabaseTandrelRepository::cohortOutcomes(QString cohortId, bool includeArchived)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortOutcome> SupabaseTandrelRepository::createCohortOutcome(QString cohortId, QString title, std::optional<QString> description)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortOutcome> SupabaseTandrelRepository::updateCohortOutcome(CohortOutcomeUpdate update)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortOutcome> SupabaseTandrelRepository::moveCohortOutcome(QString outcomeId, int direction)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<MenteeEvidence> SupabaseTandrelRepository::menteeEvidence(QString cohortId, QString menteeId)
{
    throw std::logic_error("not built yet");
}

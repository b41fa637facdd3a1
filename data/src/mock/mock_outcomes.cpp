// Cohort outcomes, session logs and mentee evidence in the demo backend.
#include "mock_tandrel_repository.h"

#include "failures.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<std::optional<SessionLog>> MockTandrelRepository::sessionLog(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionLog> MockTandrelRepository::recordSessionLog(SessionLogInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionLog> MockTandrelRepository::confirmSessionLog(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<CohortOutcome>> MockTandrelRepository::cohortOutcomes(QString cohortId, bool includeArchived)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortOutcome> MockTandrelRepository::createCohortOutcome(QString cohortId, QString title, std::optional<QString> description)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortOutcome> MockTandrelRepository::updateCohortOutcome(CohortOutcomeUpdate update)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CohortOutcome> MockTandrelRepository::moveCohortOutcome(QString outcomeId, int direction)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<MenteeEvidence> MockTandrelRepository::menteeEvidence(QString cohortId, QString menteeId)
{
    throw std::logic_error("not built yet");
}

std::optional<CohortOutcome> MockTandrelRepository::_findOutcome(const QString &outcomeId) const
{
    throw std::logic_error("not built yet");
}

QList<CohortOutcome> MockTandrelRepository::_outcomesOf(const QString &cohortId) const
{
    throw std::logic_error("not built yet");
}

QString MockTandrelRepository::_outcomeTitle(const QString &title, const QString &cohortId, const std::optional<QString> &exceptId) const
{
    throw std::logic_error("not built yet");
}

std::optional<QString> MockTandrelRepository::_outcomeDescription(const std::optional<QString> &description) const
{
    throw std::logic_error("not built yet");
}

std::optional<SessionLog> MockTandrelRepository::_logRow(const QString &sessionId) const
{
    throw std::logic_error("not built yet");
}

SessionLog MockTandrelRepository::_withOutcomes(const SessionLog &log) const
{
    throw std::logic_error("not built yet");
}

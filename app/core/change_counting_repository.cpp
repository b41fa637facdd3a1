/*
 * Wraps another repository and announces the operations that may have changed data. The around()
 * override runs the call it is given, waits for it to finish, then lets changesData() decide
 * whether dataChanged() is emitted. Reads and failed calls end without a signal.
 */
#include "core/change_counting_repository.h"

#include <QPointer>

ChangeCountingRepository::ChangeCountingRepository(TandrelRepository *inner, QObject *parent)
    : ForwardingTandrelRepository(inner, parent)
{
}

bool ChangeCountingRepository::changesData(RepositoryOperation operation)
{
    using Op = RepositoryOperation;
    // Every operation is named (no default), so a new one does not build silently unnamed
    // under -Wswitch; one that is not a read counts as a change.
    switch (operation) {
    case Op::listDomains:
    case Op::domainsOf:
    case Op::listMentors:
    case Op::getMentor:
    case Op::openSlots:
    case Op::mySessions:
    case Op::getSession:
    case Op::joinInfo:
    case Op::myNotifications:
    case Op::myAvailability:
    case Op::myOverrides:
    case Op::sessionLog:
    case Op::cohortOutcomes:
    case Op::myMenteeAnalytics:
    case Op::menteeProgress:
    case Op::menteeEvidence:
    case Op::platformEngagement:
    case Op::adminStats:
    case Op::myCohorts:
    case Op::myOrganisations:
    case Op::orgOverview:
    case Op::getCohort:
    case Op::cohortStats:
    case Op::cohortMembers:
    case Op::cohortAssignments:
    case Op::cohortAtRisk:
    case Op::adminPendingMentors:
    case Op::adminListUsers:
    case Op::adminGetUser:
    case Op::adminAuditLog:
    case Op::adminListSessions:
    case Op::adminSessionChat:
        return false;
    // Session and account operations count as changes too, so a successful signIn or
    // sendPasswordReset is announced just like an edited cohort.
    case Op::signIn:
    case Op::signUp:
    case Op::sendPasswordReset:
    case Op::updatePassword:
    case Op::signOut:
    case Op::recordPopiaConsent:
    case Op::updateMyProfile:
    case Op::resubmitMentorApplication:
    case Op::requestSession:
    case Op::approveSession:
    case Op::declineSession:
    case Op::cancelSession:
    case Op::endSession:
    // Joining starts a confirmed session.
    case Op::joinCall:
    case Op::sendMessage:
    // Read marks change the unread counts other pages show.
    case Op::markSessionRead:
    case Op::markAllNotificationsRead:
    case Op::submitFeedback:
    case Op::addRecurringSlot:
    case Op::removeRecurringSlot:
    case Op::addOverride:
    case Op::removeOverride:
    case Op::recordSessionLog:
    case Op::confirmSessionLog:
    case Op::createCohortOutcome:
    case Op::updateCohortOutcome:
    case Op::moveCohortOutcome:
    case Op::createOrganisation:
    case Op::addOrgAdmin:
    case Op::createCohort:
    case Op::addCohortMemberByEmail:
    case Op::removeCohortMember:
    case Op::createAssignment:
    case Op::removeAssignment:
    case Op::importCohortCsv:
    case Op::adminApproveMentor:
    case Op::adminRejectMentor:
    case Op::adminSuspendUser:
    case Op::adminReactivateUser:
    case Op::adminAddDomain:
    case Op::adminRemoveDomain:
        return true;
    }
    // Reached when the value matches no case above, such as an enumerator added without one; it
    // errs towards an extra dataChanged() rather than a missed one.
    return true;
}

QCoro::Task<> ChangeCountingRepository::around(RepositoryOperation operation, Call call)
{
    // This object may be destroyed while the call is awaited. The guarded pointer is null then,
    // and the check after the wait skips the signal instead of using a dead object.
    const QPointer<ChangeCountingRepository> self(this);
    // The callable is a by-value parameter, so it and whatever it holds stay alive in the
    // coroutine frame through the wait.
    auto task = call();
    // A failure passes through: a refused change changed nothing.
    co_await std::move(task);
    // A successful approveSession emits once here, a successful mySessions not at all. The signal
    // goes out before this task completes, so directly connected slots run before the awaiting
    // caller resumes.
    if (self && changesData(operation)) Q_EMIT self->dataChanged();
}

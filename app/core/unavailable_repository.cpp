#include "core/unavailable_repository.h"

#include "failures.h"

namespace {

template<typename T> QCoro::Task<T> unavailable()
{
    throw ConnectionFailure(UnavailableRepository::unavailableMessage());
    co_return T {};
}

template<> QCoro::Task<> unavailable<void>()
{
    throw ConnectionFailure(UnavailableRepository::unavailableMessage());
    co_return;
}

// The chat stream fails as soon as it is listened to.
std::unique_ptr<MessagesSubscription> unavailableMessages()
{
    auto subscription = std::make_unique<MessagesSubscription>();
    MessagesSubscription *const raw = subscription.get();
    raw->setStartHook([raw] {
        raw->deliverError(std::make_exception_ptr(
            ConnectionFailure(UnavailableRepository::unavailableMessage())));
    });
    return subscription;
}

// Nobody is signed in, so the count is 0; connection failures are not delivered on it.
std::unique_ptr<CountSubscription> unavailableCount()
{
    auto subscription = std::make_unique<CountSubscription>();
    CountSubscription *const raw = subscription.get();
    raw->setStartHook([raw] { raw->deliver(0); });
    return subscription;
}

} // namespace

QString UnavailableRepository::unavailableMessage()
{
    return QStringLiteral("Tandrel cannot reach its service from this build yet.");
}

QCoro::Task<Profile> UnavailableRepository::signIn(QString, QString)
{
    return unavailable<Profile>();
}

QCoro::Task<Profile> UnavailableRepository::signUp(SignUpInput)
{
    return unavailable<Profile>();
}

QCoro::Task<> UnavailableRepository::sendPasswordReset(QString)
{
    return unavailable<void>();
}

QCoro::Task<Profile> UnavailableRepository::updatePassword(QString)
{
    return unavailable<Profile>();
}

QCoro::Task<> UnavailableRepository::signOut()
{
    return unavailable<void>();
}

QCoro::Task<Profile> UnavailableRepository::recordPopiaConsent()
{
    return unavailable<Profile>();
}

QCoro::Task<Profile> UnavailableRepository::updateMyProfile(ProfileUpdate)
{
    return unavailable<Profile>();
}

QCoro::Task<Profile> UnavailableRepository::resubmitMentorApplication()
{
    return unavailable<Profile>();
}

QCoro::Task<QList<Domain>> UnavailableRepository::listDomains()
{
    return unavailable<QList<Domain>>();
}

QCoro::Task<QList<Domain>> UnavailableRepository::domainsOf(QString)
{
    return unavailable<QList<Domain>>();
}

QCoro::Task<Page<MentorSummary>> UnavailableRepository::listMentors(
    QStringList, bool, int, std::optional<QString>)
{
    return unavailable<Page<MentorSummary>>();
}

QCoro::Task<MentorDetail> UnavailableRepository::getMentor(QString)
{
    return unavailable<MentorDetail>();
}

QCoro::Task<QList<OpenSlot>> UnavailableRepository::openSlots(QString, Instant, Instant)
{
    return unavailable<QList<OpenSlot>>();
}

QCoro::Task<SessionView> UnavailableRepository::requestSession(QString, OpenSlot)
{
    return unavailable<SessionView>();
}

QCoro::Task<QList<SessionView>> UnavailableRepository::mySessions(
    std::optional<QSet<SessionStatus>>)
{
    return unavailable<QList<SessionView>>();
}

QCoro::Task<SessionView> UnavailableRepository::getSession(QString)
{
    return unavailable<SessionView>();
}

QCoro::Task<SessionView> UnavailableRepository::approveSession(QString)
{
    return unavailable<SessionView>();
}

QCoro::Task<SessionView> UnavailableRepository::declineSession(QString, QString)
{
    return unavailable<SessionView>();
}

QCoro::Task<SessionView> UnavailableRepository::cancelSession(QString)
{
    return unavailable<SessionView>();
}

QCoro::Task<SessionView> UnavailableRepository::endSession(QString)
{
    return unavailable<SessionView>();
}

QCoro::Task<JoinInfo> UnavailableRepository::joinInfo(QString)
{
    return unavailable<JoinInfo>();
}

QCoro::Task<CallCredentials> UnavailableRepository::joinCall(QString)
{
    return unavailable<CallCredentials>();
}

std::unique_ptr<MessagesSubscription> UnavailableRepository::watchMessages(QString)
{
    return unavailableMessages();
}

QCoro::Task<Message> UnavailableRepository::sendMessage(QString, QString)
{
    return unavailable<Message>();
}

QCoro::Task<> UnavailableRepository::markSessionRead(QString)
{
    return unavailable<void>();
}

std::unique_ptr<CountSubscription> UnavailableRepository::watchUnreadCount()
{
    return unavailableCount();
}

QCoro::Task<QList<AppNotification>> UnavailableRepository::myNotifications()
{
    return unavailable<QList<AppNotification>>();
}

QCoro::Task<> UnavailableRepository::markAllNotificationsRead()
{
    return unavailable<void>();
}

QCoro::Task<Feedback> UnavailableRepository::submitFeedback(FeedbackInput)
{
    return unavailable<Feedback>();
}

QCoro::Task<QList<AvailabilitySlot>> UnavailableRepository::myAvailability()
{
    return unavailable<QList<AvailabilitySlot>>();
}

QCoro::Task<AvailabilitySlot> UnavailableRepository::addRecurringSlot(RecurringSlotInput)
{
    return unavailable<AvailabilitySlot>();
}

QCoro::Task<> UnavailableRepository::removeRecurringSlot(QString)
{
    return unavailable<void>();
}

QCoro::Task<QList<AvailabilityOverride>> UnavailableRepository::myOverrides()
{
    return unavailable<QList<AvailabilityOverride>>();
}

QCoro::Task<AvailabilityOverride> UnavailableRepository::addOverride(OverrideInput)
{
    return unavailable<AvailabilityOverride>();
}

QCoro::Task<> UnavailableRepository::removeOverride(QString)
{
    return unavailable<void>();
}

QCoro::Task<std::optional<SessionLog>> UnavailableRepository::sessionLog(QString)
{
    return unavailable<std::optional<SessionLog>>();
}

QCoro::Task<SessionLog> UnavailableRepository::recordSessionLog(SessionLogInput)
{
    return unavailable<SessionLog>();
}

QCoro::Task<SessionLog> UnavailableRepository::confirmSessionLog(QString)
{
    return unavailable<SessionLog>();
}

QCoro::Task<QList<CohortOutcome>> UnavailableRepository::cohortOutcomes(QString, bool)
{
    return unavailable<QList<CohortOutcome>>();
}

QCoro::Task<CohortOutcome> UnavailableRepository::createCohortOutcome(
    QString, QString, std::optional<QString>)
{
    return unavailable<CohortOutcome>();
}

QCoro::Task<CohortOutcome> UnavailableRepository::updateCohortOutcome(CohortOutcomeUpdate)
{
    return unavailable<CohortOutcome>();
}

QCoro::Task<CohortOutcome> UnavailableRepository::moveCohortOutcome(QString, int)
{
    return unavailable<CohortOutcome>();
}

QCoro::Task<MentorAnalytics> UnavailableRepository::myMenteeAnalytics()
{
    return unavailable<MentorAnalytics>();
}

QCoro::Task<MenteeProgress> UnavailableRepository::menteeProgress(QString)
{
    return unavailable<MenteeProgress>();
}

QCoro::Task<MenteeEvidence> UnavailableRepository::menteeEvidence(QString, QString)
{
    return unavailable<MenteeEvidence>();
}

QCoro::Task<PlatformEngagement> UnavailableRepository::platformEngagement()
{
    return unavailable<PlatformEngagement>();
}

QCoro::Task<PlatformStats> UnavailableRepository::adminStats()
{
    return unavailable<PlatformStats>();
}

QCoro::Task<QList<Cohort>> UnavailableRepository::myCohorts()
{
    return unavailable<QList<Cohort>>();
}

QCoro::Task<QList<Organisation>> UnavailableRepository::myOrganisations()
{
    return unavailable<QList<Organisation>>();
}

QCoro::Task<OrgOverview> UnavailableRepository::orgOverview(QString)
{
    return unavailable<OrgOverview>();
}

QCoro::Task<Organisation> UnavailableRepository::createOrganisation(OrganisationInput)
{
    return unavailable<Organisation>();
}

QCoro::Task<OrgAdminEntry> UnavailableRepository::addOrgAdmin(OrgAdminInput)
{
    return unavailable<OrgAdminEntry>();
}

QCoro::Task<Cohort> UnavailableRepository::createCohort(CohortInput)
{
    return unavailable<Cohort>();
}

QCoro::Task<Cohort> UnavailableRepository::getCohort(QString)
{
    return unavailable<Cohort>();
}

QCoro::Task<CohortStats> UnavailableRepository::cohortStats(QString)
{
    return unavailable<CohortStats>();
}

QCoro::Task<QList<CohortRosterEntry>> UnavailableRepository::cohortMembers(QString)
{
    return unavailable<QList<CohortRosterEntry>>();
}

QCoro::Task<QList<CohortAssignmentView>> UnavailableRepository::cohortAssignments(QString)
{
    return unavailable<QList<CohortAssignmentView>>();
}

QCoro::Task<QList<AtRiskMentee>> UnavailableRepository::cohortAtRisk(QString)
{
    return unavailable<QList<AtRiskMentee>>();
}

QCoro::Task<CohortMember> UnavailableRepository::addCohortMemberByEmail(
    QString, QString, CohortRole)
{
    return unavailable<CohortMember>();
}

QCoro::Task<> UnavailableRepository::removeCohortMember(QString)
{
    return unavailable<void>();
}

QCoro::Task<CohortAssignment> UnavailableRepository::createAssignment(AssignmentInput)
{
    return unavailable<CohortAssignment>();
}

QCoro::Task<> UnavailableRepository::removeAssignment(QString)
{
    return unavailable<void>();
}

QCoro::Task<CsvImportResult> UnavailableRepository::importCohortCsv(QString, QString)
{
    return unavailable<CsvImportResult>();
}

QCoro::Task<QList<UserAdminView>> UnavailableRepository::adminPendingMentors()
{
    return unavailable<QList<UserAdminView>>();
}

QCoro::Task<Profile> UnavailableRepository::adminApproveMentor(QString)
{
    return unavailable<Profile>();
}

QCoro::Task<Profile> UnavailableRepository::adminRejectMentor(QString, QString)
{
    return unavailable<Profile>();
}

QCoro::Task<QList<UserAdminView>> UnavailableRepository::adminListUsers(
    QString, std::optional<UserRole>, std::optional<ProfileStatus>)
{
    return unavailable<QList<UserAdminView>>();
}

QCoro::Task<UserAdminView> UnavailableRepository::adminGetUser(QString)
{
    return unavailable<UserAdminView>();
}

QCoro::Task<Profile> UnavailableRepository::adminSuspendUser(QString)
{
    return unavailable<Profile>();
}

QCoro::Task<Profile> UnavailableRepository::adminReactivateUser(QString)
{
    return unavailable<Profile>();
}

QCoro::Task<QList<AuditLogEntry>> UnavailableRepository::adminAuditLog(
    QString, std::optional<Instant>, int)
{
    return unavailable<QList<AuditLogEntry>>();
}

QCoro::Task<QList<SessionView>> UnavailableRepository::adminListSessions()
{
    return unavailable<QList<SessionView>>();
}

QCoro::Task<QList<Message>> UnavailableRepository::adminSessionChat(QString)
{
    return unavailable<QList<Message>>();
}

QCoro::Task<Domain> UnavailableRepository::adminAddDomain(QString)
{
    return unavailable<Domain>();
}

QCoro::Task<> UnavailableRepository::adminRemoveDomain(QString)
{
    return unavailable<void>();
}

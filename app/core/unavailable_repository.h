// A repository that cannot reach any backend: nobody is signed in and every operation fails
// with a connection failure. It stands in while the hosted backend is not part of the build.
#pragma once

#include "tandrel_repository.h"

class UnavailableRepository : public TandrelRepository
{
    Q_OBJECT
public:
    using TandrelRepository::TandrelRepository;

    static QString unavailableMessage();

    std::optional<Profile> currentUser() const override { return std::nullopt; }
    bool hasRecoverySession() const override { return false; }

    QCoro::Task<Profile> signIn(QString email, QString password) override;
    QCoro::Task<Profile> signUp(SignUpInput input) override;
    QCoro::Task<> sendPasswordReset(QString email) override;
    QCoro::Task<Profile> updatePassword(QString password) override;
    QCoro::Task<> signOut() override;
    QCoro::Task<Profile> recordPopiaConsent() override;
    QCoro::Task<Profile> updateMyProfile(ProfileUpdate update) override;
    QCoro::Task<Profile> resubmitMentorApplication() override;
    QCoro::Task<QList<Domain>> listDomains() override;
    QCoro::Task<QList<Domain>> domainsOf(QString userId) override;
    QCoro::Task<Page<MentorSummary>> listMentors(
        QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search) override;
    QCoro::Task<MentorDetail> getMentor(QString mentorId) override;
    QCoro::Task<QList<OpenSlot>> openSlots(QString mentorId, Instant from, Instant to) override;
    QCoro::Task<SessionView> requestSession(QString note, OpenSlot slot) override;
    QCoro::Task<QList<SessionView>> mySessions(
        std::optional<QSet<SessionStatus>> statuses) override;
    QCoro::Task<SessionView> getSession(QString sessionId) override;
    QCoro::Task<SessionView> approveSession(QString sessionId) override;
    QCoro::Task<SessionView> declineSession(QString sessionId, QString reason) override;
    QCoro::Task<SessionView> cancelSession(QString sessionId) override;
    QCoro::Task<SessionView> endSession(QString sessionId) override;
    QCoro::Task<JoinInfo> joinInfo(QString sessionId) override;
    QCoro::Task<CallCredentials> joinCall(QString sessionId) override;
    std::unique_ptr<MessagesSubscription> watchMessages(QString sessionId) override;
    QCoro::Task<Message> sendMessage(QString sessionId, QString body) override;
    QCoro::Task<> markSessionRead(QString sessionId) override;
    std::unique_ptr<CountSubscription> watchUnreadCount() override;
    QCoro::Task<QList<AppNotification>> myNotifications() override;
    QCoro::Task<> markAllNotificationsRead() override;
    QCoro::Task<Feedback> submitFeedback(FeedbackInput input) override;
    QCoro::Task<QList<AvailabilitySlot>> myAvailability() override;
    QCoro::Task<AvailabilitySlot> addRecurringSlot(RecurringSlotInput input) override;
    QCoro::Task<> removeRecurringSlot(QString slotId) override;
    QCoro::Task<QList<AvailabilityOverride>> myOverrides() override;
    QCoro::Task<AvailabilityOverride> addOverride(OverrideInput input) override;
    QCoro::Task<> removeOverride(QString overrideId) override;
    QCoro::Task<std::optional<SessionLog>> sessionLog(QString sessionId) override;
    QCoro::Task<SessionLog> recordSessionLog(SessionLogInput input) override;
    QCoro::Task<SessionLog> confirmSessionLog(QString sessionId) override;
    QCoro::Task<QList<CohortOutcome>> cohortOutcomes(
        QString cohortId, bool includeArchived = false) override;
    QCoro::Task<CohortOutcome> createCohortOutcome(
        QString cohortId, QString title, std::optional<QString> description) override;
    QCoro::Task<CohortOutcome> updateCohortOutcome(CohortOutcomeUpdate update) override;
    QCoro::Task<CohortOutcome> moveCohortOutcome(QString outcomeId, int direction) override;
    QCoro::Task<MentorAnalytics> myMenteeAnalytics() override;
    QCoro::Task<MenteeProgress> menteeProgress(QString menteeId) override;
    QCoro::Task<MenteeEvidence> menteeEvidence(QString cohortId, QString menteeId) override;
    QCoro::Task<PlatformEngagement> platformEngagement() override;
    QCoro::Task<PlatformStats> adminStats() override;
    QCoro::Task<QList<Cohort>> myCohorts() override;
    QCoro::Task<QList<Organisation>> myOrganisations() override;
    QCoro::Task<OrgOverview> orgOverview(QString orgId) override;
    QCoro::Task<Organisation> createOrganisation(OrganisationInput input) override;
    QCoro::Task<OrgAdminEntry> addOrgAdmin(OrgAdminInput input) override;
    QCoro::Task<Cohort> createCohort(CohortInput input) override;
    QCoro::Task<Cohort> getCohort(QString cohortId) override;
    QCoro::Task<CohortStats> cohortStats(QString cohortId) override;
    QCoro::Task<QList<CohortRosterEntry>> cohortMembers(QString cohortId) override;
    QCoro::Task<QList<CohortAssignmentView>> cohortAssignments(QString cohortId) override;
    QCoro::Task<QList<AtRiskMentee>> cohortAtRisk(QString cohortId) override;
    QCoro::Task<CohortMember> addCohortMemberByEmail(
        QString cohortId, QString email, CohortRole role) override;
    QCoro::Task<> removeCohortMember(QString memberId) override;
    QCoro::Task<CohortAssignment> createAssignment(AssignmentInput input) override;
    QCoro::Task<> removeAssignment(QString assignmentId) override;
    QCoro::Task<CsvImportResult> importCohortCsv(QString cohortId, QString csv) override;
    QCoro::Task<QList<UserAdminView>> adminPendingMentors() override;
    QCoro::Task<Profile> adminApproveMentor(QString userId) override;
    QCoro::Task<Profile> adminRejectMentor(QString userId, QString reason) override;
    QCoro::Task<QList<UserAdminView>> adminListUsers(
        QString query, std::optional<UserRole> role, std::optional<ProfileStatus> status) override;
    QCoro::Task<UserAdminView> adminGetUser(QString userId) override;
    QCoro::Task<Profile> adminSuspendUser(QString userId) override;
    QCoro::Task<Profile> adminReactivateUser(QString userId) override;
    QCoro::Task<QList<AuditLogEntry>> adminAuditLog(
        QString userId, std::optional<Instant> before = std::nullopt, int limit = 50) override;
    QCoro::Task<QList<SessionView>> adminListSessions() override;
    QCoro::Task<QList<Message>> adminSessionChat(QString sessionId) override;
    QCoro::Task<Domain> adminAddDomain(QString name) override;
    QCoro::Task<> adminRemoveDomain(QString domainId) override;
};

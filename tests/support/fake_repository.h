// A repository for tests whose every operation answers as the test scripted it: at once with
// a value or a failure, or held until the test releases it, so the order of answers is the
// test's to choose. An operation nobody scripted fails with "<name> is not scripted.".
#pragma once

#include "failures.h"
#include "tandrel_repository.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

template<typename T> class Script
{
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    explicit Script(const char *name)
        : m_name(QString::fromLatin1(name))
    {
    }

    // Every later call answers at once with the value.
    void answer(Value value = {})
    {
        m_mode = Mode::answer;
        m_value = std::move(value);
    }
    // Every later call fails at once.
    void fail(std::exception_ptr error)
    {
        m_mode = Mode::fail;
        m_error = std::move(error);
    }
    template<typename E> void failWith(E error) { fail(std::make_exception_ptr(std::move(error))); }
    // Every later call waits until the test releases it.
    void hold() { m_mode = Mode::hold; }

    int calls() const { return m_calls; }
    // Held calls in the order they were made, released ones included.
    int held() const { return int(m_held.size()); }
    int waiting() const
    {
        int count = 0;
        for (const auto &call : m_held)
            count += call->released ? 0 : 1;
        return count;
    }
    // Lets the index-th held call (0 = the first one held) go on with a value or a failure.
    // The caller's continuation runs before this returns.
    void release(int index, Value value = {})
    {
        const std::shared_ptr<Held> call = m_held.at(index);
        Q_ASSERT(!call->released);
        call->released = true;
        call->value = std::move(value);
        call->resume();
    }
    void releaseFailure(int index, std::exception_ptr error)
    {
        const std::shared_ptr<Held> call = m_held.at(index);
        Q_ASSERT(!call->released);
        call->released = true;
        call->error = std::move(error);
        call->resume();
    }

    QCoro::Task<T> call()
    {
        ++m_calls;
        switch (m_mode) {
        case Mode::unscripted:
            throw RepositoryException(m_name + QStringLiteral(" is not scripted."));
        case Mode::fail:
            std::rethrow_exception(m_error);
        case Mode::answer:
            if constexpr (std::is_void_v<T>) {
                co_return;
            } else {
                co_return Value(m_value);
            }
        case Mode::hold:
            break;
        }
        auto held = std::make_shared<Held>();
        m_held.append(held);
        co_await Wait { held.get() };
        // Only the held call is touched from here: the script may have gone meanwhile.
        if (held->error) std::rethrow_exception(held->error);
        if constexpr (!std::is_void_v<T>) co_return std::move(held->value);
    }

private:
    enum class Mode { unscripted, answer, fail, hold };
    struct Held
    {
        bool released = false;
        Value value {};
        std::exception_ptr error;
        std::coroutine_handle<> waiter;

        // Resumes the waiting caller right here, not later from the event loop.
        void resume()
        {
            if (const auto handle = std::exchange(waiter, {})) handle.resume();
        }
    };
    struct Wait
    {
        Held *held;
        bool await_ready() const noexcept { return held->released; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { held->waiter = handle; }
        void await_resume() const noexcept { }
    };

    QString m_name;
    Mode m_mode = Mode::unscripted;
    Value m_value {};
    std::exception_ptr m_error;
    int m_calls = 0;
    QList<std::shared_ptr<Held>> m_held;
};

class FakeRepository : public TandrelRepository
{
public:
    using TandrelRepository::TandrelRepository;

    // A person with the given id, role and name, active, with a consent time unless told not.
    static Profile profile(
        const QString &id, UserRole role, const QString &name = {}, bool consented = true);
    static Organisation organisation(const QString &id, const QString &name = {});

    // Makes the user (or nobody) current and announces it on authChanges, as a sign-in, a
    // sign-out or a change of the own profile does.
    void announce(const std::optional<Profile> &user);
    // Makes the user current without announcing it (a session kept from an earlier run).
    void setCurrentUser(const std::optional<Profile> &user) { m_user = user; }
    void setRecoverySession(bool recovery) { m_recovery = recovery; }

    std::optional<Profile> currentUser() const override { return m_user; }
    bool hasRecoverySession() const override { return m_recovery; }

    // The streams handed out, for the test to deliver on (a destroyed one reads as null).
    struct WatchedChat
    {
        QString sessionId;
        QPointer<MessagesSubscription> subscription;
    };
    QList<WatchedChat> watchedChats;
    QList<QPointer<CountSubscription>> watchedCounts;

    std::unique_ptr<MessagesSubscription> watchMessages(QString sessionId) override;
    std::unique_ptr<CountSubscription> watchUnreadCount() override;

    struct Scripts
    {
        Script<Profile> signIn { "signIn" };
        Script<Profile> signUp { "signUp" };
        Script<void> sendPasswordReset { "sendPasswordReset" };
        Script<Profile> updatePassword { "updatePassword" };
        Script<void> signOut { "signOut" };
        Script<Profile> recordPopiaConsent { "recordPopiaConsent" };
        Script<Profile> updateMyProfile { "updateMyProfile" };
        Script<Profile> resubmitMentorApplication { "resubmitMentorApplication" };
        Script<QList<Domain>> listDomains { "listDomains" };
        Script<QList<Domain>> domainsOf { "domainsOf" };
        Script<Page<MentorSummary>> listMentors { "listMentors" };
        Script<MentorDetail> getMentor { "getMentor" };
        Script<QList<OpenSlot>> openSlots { "openSlots" };
        Script<SessionView> requestSession { "requestSession" };
        Script<QList<SessionView>> mySessions { "mySessions" };
        Script<SessionView> getSession { "getSession" };
        Script<SessionView> approveSession { "approveSession" };
        Script<SessionView> declineSession { "declineSession" };
        Script<SessionView> cancelSession { "cancelSession" };
        Script<SessionView> endSession { "endSession" };
        Script<JoinInfo> joinInfo { "joinInfo" };
        Script<CallCredentials> joinCall { "joinCall" };
        Script<Message> sendMessage { "sendMessage" };
        Script<void> markSessionRead { "markSessionRead" };
        Script<QList<AppNotification>> myNotifications { "myNotifications" };
        Script<void> markAllNotificationsRead { "markAllNotificationsRead" };
        Script<Feedback> submitFeedback { "submitFeedback" };
        Script<QList<AvailabilitySlot>> myAvailability { "myAvailability" };
        Script<AvailabilitySlot> addRecurringSlot { "addRecurringSlot" };
        Script<void> removeRecurringSlot { "removeRecurringSlot" };
        Script<QList<AvailabilityOverride>> myOverrides { "myOverrides" };
        Script<AvailabilityOverride> addOverride { "addOverride" };
        Script<void> removeOverride { "removeOverride" };
        Script<std::optional<SessionLog>> sessionLog { "sessionLog" };
        Script<SessionLog> recordSessionLog { "recordSessionLog" };
        Script<SessionLog> confirmSessionLog { "confirmSessionLog" };
        Script<QList<CohortOutcome>> cohortOutcomes { "cohortOutcomes" };
        Script<CohortOutcome> createCohortOutcome { "createCohortOutcome" };
        Script<CohortOutcome> updateCohortOutcome { "updateCohortOutcome" };
        Script<CohortOutcome> moveCohortOutcome { "moveCohortOutcome" };
        Script<MentorAnalytics> myMenteeAnalytics { "myMenteeAnalytics" };
        Script<MenteeProgress> menteeProgress { "menteeProgress" };
        Script<MenteeEvidence> menteeEvidence { "menteeEvidence" };
        Script<PlatformEngagement> platformEngagement { "platformEngagement" };
        Script<PlatformStats> adminStats { "adminStats" };
        Script<QList<Cohort>> myCohorts { "myCohorts" };
        Script<QList<Organisation>> myOrganisations { "myOrganisations" };
        Script<OrgOverview> orgOverview { "orgOverview" };
        Script<Organisation> createOrganisation { "createOrganisation" };
        Script<OrgAdminEntry> addOrgAdmin { "addOrgAdmin" };
        Script<Cohort> createCohort { "createCohort" };
        Script<Cohort> getCohort { "getCohort" };
        Script<CohortStats> cohortStats { "cohortStats" };
        Script<QList<CohortRosterEntry>> cohortMembers { "cohortMembers" };
        Script<QList<CohortAssignmentView>> cohortAssignments { "cohortAssignments" };
        Script<QList<AtRiskMentee>> cohortAtRisk { "cohortAtRisk" };
        Script<CohortMember> addCohortMemberByEmail { "addCohortMemberByEmail" };
        Script<void> removeCohortMember { "removeCohortMember" };
        Script<CohortAssignment> createAssignment { "createAssignment" };
        Script<void> removeAssignment { "removeAssignment" };
        Script<CsvImportResult> importCohortCsv { "importCohortCsv" };
        Script<QList<UserAdminView>> adminPendingMentors { "adminPendingMentors" };
        Script<Profile> adminApproveMentor { "adminApproveMentor" };
        Script<Profile> adminRejectMentor { "adminRejectMentor" };
        Script<QList<UserAdminView>> adminListUsers { "adminListUsers" };
        Script<UserAdminView> adminGetUser { "adminGetUser" };
        Script<Profile> adminSuspendUser { "adminSuspendUser" };
        Script<Profile> adminReactivateUser { "adminReactivateUser" };
        Script<QList<AuditLogEntry>> adminAuditLog { "adminAuditLog" };
        Script<QList<SessionView>> adminListSessions { "adminListSessions" };
        Script<QList<Message>> adminSessionChat { "adminSessionChat" };
        Script<Domain> adminAddDomain { "adminAddDomain" };
        Script<void> adminRemoveDomain { "adminRemoveDomain" };
    } scripts;

    QCoro::Task<Profile> signIn(QString /*email*/, QString /*password*/) override
    {
        return scripts.signIn.call();
    }
    QCoro::Task<Profile> signUp(SignUpInput /*input*/) override { return scripts.signUp.call(); }
    QCoro::Task<> sendPasswordReset(QString /*email*/) override
    {
        return scripts.sendPasswordReset.call();
    }
    QCoro::Task<Profile> updatePassword(QString /*password*/) override
    {
        return scripts.updatePassword.call();
    }
    QCoro::Task<> signOut() override { return scripts.signOut.call(); }
    QCoro::Task<Profile> recordPopiaConsent() override { return scripts.recordPopiaConsent.call(); }
    QCoro::Task<Profile> updateMyProfile(ProfileUpdate /*update*/) override
    {
        return scripts.updateMyProfile.call();
    }
    QCoro::Task<Profile> resubmitMentorApplication() override
    {
        return scripts.resubmitMentorApplication.call();
    }
    QCoro::Task<QList<Domain>> listDomains() override { return scripts.listDomains.call(); }
    QCoro::Task<QList<Domain>> domainsOf(QString /*userId*/) override
    {
        return scripts.domainsOf.call();
    }
    QCoro::Task<Page<MentorSummary>> listMentors(QStringList /*domainIds*/, bool /*onlyOpen*/,
        int /*page*/, std::optional<QString> /*search*/) override
    {
        return scripts.listMentors.call();
    }
    QCoro::Task<MentorDetail> getMentor(QString /*mentorId*/) override
    {
        return scripts.getMentor.call();
    }
    QCoro::Task<QList<OpenSlot>> openSlots(
        QString /*mentorId*/, Instant /*from*/, Instant /*to*/) override
    {
        return scripts.openSlots.call();
    }
    QCoro::Task<SessionView> requestSession(QString /*note*/, OpenSlot /*slot*/) override
    {
        return scripts.requestSession.call();
    }
    QCoro::Task<QList<SessionView>> mySessions(
        std::optional<QSet<SessionStatus>> /*statuses*/) override
    {
        return scripts.mySessions.call();
    }
    QCoro::Task<SessionView> getSession(QString /*sessionId*/) override
    {
        return scripts.getSession.call();
    }
    QCoro::Task<SessionView> approveSession(QString /*sessionId*/) override
    {
        return scripts.approveSession.call();
    }
    QCoro::Task<SessionView> declineSession(QString /*sessionId*/, QString /*reason*/) override
    {
        return scripts.declineSession.call();
    }
    QCoro::Task<SessionView> cancelSession(QString /*sessionId*/) override
    {
        return scripts.cancelSession.call();
    }
    QCoro::Task<SessionView> endSession(QString /*sessionId*/) override
    {
        return scripts.endSession.call();
    }
    QCoro::Task<JoinInfo> joinInfo(QString /*sessionId*/) override
    {
        return scripts.joinInfo.call();
    }
    QCoro::Task<CallCredentials> joinCall(QString /*sessionId*/) override
    {
        return scripts.joinCall.call();
    }
    QCoro::Task<Message> sendMessage(QString /*sessionId*/, QString /*body*/) override
    {
        return scripts.sendMessage.call();
    }
    QCoro::Task<> markSessionRead(QString /*sessionId*/) override
    {
        return scripts.markSessionRead.call();
    }
    QCoro::Task<QList<AppNotification>> myNotifications() override
    {
        return scripts.myNotifications.call();
    }
    QCoro::Task<> markAllNotificationsRead() override
    {
        return scripts.markAllNotificationsRead.call();
    }
    QCoro::Task<Feedback> submitFeedback(FeedbackInput /*input*/) override
    {
        return scripts.submitFeedback.call();
    }
    QCoro::Task<QList<AvailabilitySlot>> myAvailability() override
    {
        return scripts.myAvailability.call();
    }
    QCoro::Task<AvailabilitySlot> addRecurringSlot(RecurringSlotInput /*input*/) override
    {
        return scripts.addRecurringSlot.call();
    }
    QCoro::Task<> removeRecurringSlot(QString /*slotId*/) override
    {
        return scripts.removeRecurringSlot.call();
    }
    QCoro::Task<QList<AvailabilityOverride>> myOverrides() override
    {
        return scripts.myOverrides.call();
    }
    QCoro::Task<AvailabilityOverride> addOverride(OverrideInput /*input*/) override
    {
        return scripts.addOverride.call();
    }
    QCoro::Task<> removeOverride(QString /*overrideId*/) override
    {
        return scripts.removeOverride.call();
    }
    QCoro::Task<std::optional<SessionLog>> sessionLog(QString /*sessionId*/) override
    {
        return scripts.sessionLog.call();
    }
    QCoro::Task<SessionLog> recordSessionLog(SessionLogInput /*input*/) override
    {
        return scripts.recordSessionLog.call();
    }
    QCoro::Task<SessionLog> confirmSessionLog(QString /*sessionId*/) override
    {
        return scripts.confirmSessionLog.call();
    }
    QCoro::Task<QList<CohortOutcome>> cohortOutcomes(
        QString /*cohortId*/, bool /*includeArchived*/ = false) override
    {
        return scripts.cohortOutcomes.call();
    }
    QCoro::Task<CohortOutcome> createCohortOutcome(
        QString /*cohortId*/, QString /*title*/, std::optional<QString> /*description*/) override
    {
        return scripts.createCohortOutcome.call();
    }
    QCoro::Task<CohortOutcome> updateCohortOutcome(CohortOutcomeUpdate /*update*/) override
    {
        return scripts.updateCohortOutcome.call();
    }
    QCoro::Task<CohortOutcome> moveCohortOutcome(QString /*outcomeId*/, int /*direction*/) override
    {
        return scripts.moveCohortOutcome.call();
    }
    QCoro::Task<MentorAnalytics> myMenteeAnalytics() override
    {
        return scripts.myMenteeAnalytics.call();
    }
    QCoro::Task<MenteeProgress> menteeProgress(QString /*menteeId*/) override
    {
        return scripts.menteeProgress.call();
    }
    QCoro::Task<MenteeEvidence> menteeEvidence(QString /*cohortId*/, QString /*menteeId*/) override
    {
        return scripts.menteeEvidence.call();
    }
    QCoro::Task<PlatformEngagement> platformEngagement() override
    {
        return scripts.platformEngagement.call();
    }
    QCoro::Task<PlatformStats> adminStats() override { return scripts.adminStats.call(); }
    QCoro::Task<QList<Cohort>> myCohorts() override { return scripts.myCohorts.call(); }
    QCoro::Task<QList<Organisation>> myOrganisations() override
    {
        return scripts.myOrganisations.call();
    }
    QCoro::Task<OrgOverview> orgOverview(QString /*orgId*/) override
    {
        return scripts.orgOverview.call();
    }
    QCoro::Task<Organisation> createOrganisation(OrganisationInput /*input*/) override
    {
        return scripts.createOrganisation.call();
    }
    QCoro::Task<OrgAdminEntry> addOrgAdmin(OrgAdminInput /*input*/) override
    {
        return scripts.addOrgAdmin.call();
    }
    QCoro::Task<Cohort> createCohort(CohortInput /*input*/) override
    {
        return scripts.createCohort.call();
    }
    QCoro::Task<Cohort> getCohort(QString /*cohortId*/) override
    {
        return scripts.getCohort.call();
    }
    QCoro::Task<CohortStats> cohortStats(QString /*cohortId*/) override
    {
        return scripts.cohortStats.call();
    }
    QCoro::Task<QList<CohortRosterEntry>> cohortMembers(QString /*cohortId*/) override
    {
        return scripts.cohortMembers.call();
    }
    QCoro::Task<QList<CohortAssignmentView>> cohortAssignments(QString /*cohortId*/) override
    {
        return scripts.cohortAssignments.call();
    }
    QCoro::Task<QList<AtRiskMentee>> cohortAtRisk(QString /*cohortId*/) override
    {
        return scripts.cohortAtRisk.call();
    }
    QCoro::Task<CohortMember> addCohortMemberByEmail(
        QString /*cohortId*/, QString /*email*/, CohortRole /*role*/) override
    {
        return scripts.addCohortMemberByEmail.call();
    }
    QCoro::Task<> removeCohortMember(QString /*memberId*/) override
    {
        return scripts.removeCohortMember.call();
    }
    QCoro::Task<CohortAssignment> createAssignment(AssignmentInput /*input*/) override
    {
        return scripts.createAssignment.call();
    }
    QCoro::Task<> removeAssignment(QString /*assignmentId*/) override
    {
        return scripts.removeAssignment.call();
    }
    QCoro::Task<CsvImportResult> importCohortCsv(QString /*cohortId*/, QString /*csv*/) override
    {
        return scripts.importCohortCsv.call();
    }
    QCoro::Task<QList<UserAdminView>> adminPendingMentors() override
    {
        return scripts.adminPendingMentors.call();
    }
    QCoro::Task<Profile> adminApproveMentor(QString /*userId*/) override
    {
        return scripts.adminApproveMentor.call();
    }
    QCoro::Task<Profile> adminRejectMentor(QString /*userId*/, QString /*reason*/) override
    {
        return scripts.adminRejectMentor.call();
    }
    QCoro::Task<QList<UserAdminView>> adminListUsers(QString /*query*/,
        std::optional<UserRole> /*role*/, std::optional<ProfileStatus> /*status*/) override
    {
        return scripts.adminListUsers.call();
    }
    QCoro::Task<UserAdminView> adminGetUser(QString /*userId*/) override
    {
        return scripts.adminGetUser.call();
    }
    QCoro::Task<Profile> adminSuspendUser(QString /*userId*/) override
    {
        return scripts.adminSuspendUser.call();
    }
    QCoro::Task<Profile> adminReactivateUser(QString /*userId*/) override
    {
        return scripts.adminReactivateUser.call();
    }
    QCoro::Task<QList<AuditLogEntry>> adminAuditLog(QString /*userId*/,
        std::optional<Instant> /*before*/ = std::nullopt, int /*limit*/ = 50) override
    {
        return scripts.adminAuditLog.call();
    }
    QCoro::Task<QList<SessionView>> adminListSessions() override
    {
        return scripts.adminListSessions.call();
    }
    QCoro::Task<QList<Message>> adminSessionChat(QString /*sessionId*/) override
    {
        return scripts.adminSessionChat.call();
    }
    QCoro::Task<Domain> adminAddDomain(QString /*name*/) override
    {
        return scripts.adminAddDomain.call();
    }
    QCoro::Task<> adminRemoveDomain(QString /*domainId*/) override
    {
        return scripts.adminRemoveDomain.call();
    }

private:
    std::optional<Profile> m_user;
    bool m_recovery = false;
};

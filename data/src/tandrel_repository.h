// The one interface through which the application reads and writes everything.
#pragma once

#include "models_availability.h"
#include "models_core.h"
#include "models_evidence.h"
#include "models_programme.h"
#include "models_reports.h"
#include "page.h"
#include "streams.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Arguments of the operations with many parameters, or whose order has been written two
// ways; fields stand in the contract's order.
struct SignUpInput
{
    QString email;
    QString password;
    QString name;
    UserRole role = UserRole::mentee;
    bool popiaConsent = false;
    QStringList domainIds;
    std::optional<QString> bio;
    std::optional<QString> company;
    std::optional<QString> jobTitle;
    std::optional<QString> linkedinUrl;
    std::optional<QString> province;
    std::optional<qint64> experienceYears;
};

struct ProfileUpdate
{
    QString name;
    std::optional<QString> bio;
    std::optional<QString> institution;
    std::optional<QString> company;
    std::optional<QString> jobTitle;
    std::optional<QString> linkedinUrl;
    std::optional<QString> province;
    std::optional<qint64> experienceYears;
    std::optional<QStringList> domainIds; // when given, replaces the own interest areas
};

struct FeedbackInput
{
    QString sessionId;
    int rating = 0;
    std::optional<QString> comment; // stored trimmed; empty becomes absent
};

struct SessionLogInput
{
    QString sessionId;
    QString summary;
    QStringList outcomeIds;
};

struct RecurringSlotInput
{
    int dayOfWeek = 0; // 0 = Sunday … 6 = Saturday
    LocalTime startTime;
    LocalTime endTime;
};

struct OverrideInput
{
    QDate date;
    LocalTime startTime;
    LocalTime endTime;
    bool isCancelled = true; // true removes that weekly time on the date; false adds a one-off time
};

struct OrganisationInput
{
    QString name;
    QString slug;
    QString contactEmail;
};

struct OrgAdminInput
{
    QString orgId;
    QString email;
};

struct CohortInput
{
    QString orgId;
    QString name;
    std::optional<QString> description;
};

struct AssignmentInput
{
    QString cohortId;
    QString mentorMemberId;
    QString menteeMemberId;
};

struct CohortOutcomeUpdate
{
    QString outcomeId {};
    std::optional<QString> title {}; // unchanged when not given
    std::optional<QString> description {}; // unchanged when not given; an empty text clears it
    std::optional<bool> isActive {}; // false archives, true restores
};

// Every operation either returns or fails with one of the five failures. Common refusals,
// not repeated below: nobody signed in → AuthFailure "You need to sign in." (except the
// account operations that say otherwise and discovery); a suspended account →
// "account_suspended" (a rejected mentor applicant may still use updateMyProfile,
// recordPopiaConsent, resubmitMentorApplication, listDomains, domainsOf and myNotifications);
// an unreachable backend → ConnectionFailure. "forbidden" is a RuleViolation for
// "forbidden_role"; "denied" is RuleViolation "You do not have permission to do that.".
// Operations that change the own profile announce the new profile (or none) on authChanges.
class TandrelRepository : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~TandrelRepository() override = default;

    // --- Account and own profile -----------------------------------------------------------

    static constexpr qsizetype kMinPasswordLength = 8;
    // Interest areas of one profile.
    static constexpr qsizetype kMaxDomains = 5;

    // The signed-in user's profile; never fails.
    virtual std::optional<Profile> currentUser() const = 0;
    // True only after a real password-recovery sign-in, until a new password is saved or the
    // user signs out.
    virtual bool hasRecoverySession() const = 0;
    // What the sign-in page says about the last session when the backend ended it on its own
    // (the sign-in service refused to renew it): "Your session has expired. Please sign in
    // again."; empty when it was not so ended, and again from the next sign-in or sign-out on.
    // The demo backend never ends a session on its own.
    virtual QString sessionEndedText() const { return {}; }

    // No sign-in needed. Wrong e-mail or password: AuthFailure "Invalid email or password.";
    // a suspended account that is not a mentor: AuthFailure "This account is suspended.
    // Contact Quorvane for help.".
    virtual QCoro::Task<Profile> signIn(QString email, QString password) = 0;
    // Role admin: AuthFailure "Admin accounts cannot be self-registered."; no consent:
    // "You must accept the privacy notice to register."; password under 8: "Use a password of
    // at least 8 characters."; more than 5 domains: "max_domains"; e-mail in use: AuthFailure
    // "An account with this email already exists.".
    virtual QCoro::Task<Profile> signUp(SignUpInput input) = 0;
    // No sign-in needed; never refused for suspension.
    virtual QCoro::Task<> sendPasswordReset(QString email) = 0;
    // Only while hasRecoverySession: otherwise AuthFailure "This link has expired. Ask for a
    // new one."; password under 8: AuthFailure "Use a password of at least 8 characters.".
    virtual QCoro::Task<Profile> updatePassword(QString password) = 0;
    // Always succeeds for the caller; afterwards currentUser is none.
    virtual QCoro::Task<> signOut() = 0;
    // Sets the consent time to now; an existing consent time is kept.
    virtual QCoro::Task<Profile> recordPopiaConsent() = 0;
    // More than 5 interest areas: "max_domains".
    virtual QCoro::Task<Profile> updateMyProfile(ProfileUpdate update) = 0;
    // Mentor only, forbidden "Only mentors can resubmit an application."; not suspended:
    // "not_suspended" "Only suspended profiles can be re-submitted for review.".
    virtual QCoro::Task<Profile> resubmitMentorApplication() = 0;

    // --- Interest areas and discovery (no sign-in needed) ----------------------------------

    virtual QCoro::Task<QList<Domain>> listDomains() = 0;
    virtual QCoro::Task<QList<Domain>> domainsOf(QString userId) = 0;
    static constexpr int kMentorPageSize = 12;
    // Active mentors, kMentorPageSize to a page; empty domainIds means any; onlyOpen keeps
    // mentors with an open slot in the next 7 days.
    virtual QCoro::Task<Page<MentorSummary>> listMentors(
        QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search)
        = 0;
    // A mentor who is not active: RuleViolation "This mentor is not currently available.".
    virtual QCoro::Task<MentorDetail> getMentor(QString mentorId) = 0;
    // Bookable times between from and to that start after now, by start.
    virtual QCoro::Task<QList<OpenSlot>> openSlots(QString mentorId, Instant from, Instant to) = 0;

    // --- Sessions and chat -----------------------------------------------------------------

    // Mentee only, forbidden "Only mentees can request sessions."; both or neither of slot and
    // extra time: "invalid_slot"; also "self_request", "invalid_note", "mentor_not_found",
    // "duplicate_pending", "slot_not_found", "slot_date_mismatch", "slot_unavailable",
    // "notice_too_short", "slot_taken".
    virtual QCoro::Task<SessionView> requestSession(QString note, OpenSlot slot) = 0;
    // The sessions the user takes part in; when statuses is given, only those.
    virtual QCoro::Task<QList<SessionView>> mySessions(std::optional<QSet<SessionStatus>> statuses)
        = 0;
    // A participant or an administrator; otherwise, or unknown: "session_not_found".
    virtual QCoro::Task<SessionView> getSession(QString sessionId) = 0;
    // The session's mentor, forbidden "Only mentors can approve session requests."; not
    // pending: "invalid_status"; unknown: "session_not_found".
    virtual QCoro::Task<SessionView> approveSession(QString sessionId) = 0;
    // The session's mentor, forbidden "Only mentors can decline session requests."; reason
    // over 300: "invalid_reason"; not pending: "invalid_status".
    virtual QCoro::Task<SessionView> declineSession(QString sessionId, QString reason) = 0;
    // A participant; not pending or confirmed: "invalid_status"; not a participant:
    // "session_not_found".
    virtual QCoro::Task<SessionView> cancelSession(QString sessionId) = 0;
    // A participant; not in progress: "not_in_progress".
    virtual QCoro::Task<SessionView> endSession(QString sessionId) = 0;
    // A participant; no call room: RuleViolation "This session has no call room yet.".
    virtual QCoro::Task<JoinInfo> joinInfo(QString sessionId) = 0;
    // A participant inside the join window of a confirmed or in-progress session; records the
    // first join; the first join moves a confirmed session to in progress. "not_joinable",
    // "join_too_early", "join_window_closed".
    virtual QCoro::Task<CallCredentials> joinCall(QString sessionId) = 0;
    // The whole message list, oldest first, each time it changes. A participant or an
    // administrator; refusals arrive as errors on the stream. Work starts on listen() and
    // stops on cancel().
    virtual std::unique_ptr<MessagesSubscription> watchMessages(QString sessionId) = 0;
    // UTF-16 code units, counted as written (blanks too).
    static constexpr qsizetype kMaxMessageBody = 2000;
    // A participant; only while confirmed or in progress, otherwise RuleViolation "Messages can
    // only be sent while the session is confirmed or in progress."; empty or over
    // kMaxMessageBody: constraint "chk_messages_body_len".
    virtual QCoro::Task<Message> sendMessage(QString sessionId, QString body) = 0;
    // A participant; marks the session's messages read for the caller.
    virtual QCoro::Task<> markSessionRead(QString sessionId) = 0;

    // --- Notifications and feedback --------------------------------------------------------

    // The signed-in user's unread notification count: the current number on listen, then each
    // change (0 when signed out); connection failures are not delivered.
    virtual std::unique_ptr<CountSubscription> watchUnreadCount() = 0;
    // Newest first.
    virtual QCoro::Task<QList<AppNotification>> myNotifications() = 0;
    virtual QCoro::Task<> markAllNotificationsRead() = 0;
    // A participant of a completed session, otherwise RuleViolation "Feedback opens once the
    // session is completed."; rating outside 1..5: "feedback_rating_check"; second rating:
    // "feedback_session_id_reviewer_id_key"; comment over 500: "chk_feedback_comment_len".
    virtual QCoro::Task<Feedback> submitFeedback(FeedbackInput input) = 0;

    // --- Availability (signed-in mentor, otherwise forbidden) ------------------------------

    virtual QCoro::Task<QList<AvailabilitySlot>> myAvailability() = 0;
    // End not after start: "chk_slots_time_order"; same weekday and start: "uq_recurring_slot".
    virtual QCoro::Task<AvailabilitySlot> addRecurringSlot(RecurringSlotInput input) = 0;
    virtual QCoro::Task<> removeRecurringSlot(QString slotId) = 0;
    virtual QCoro::Task<QList<AvailabilityOverride>> myOverrides() = 0;
    // Forbidden "Only mentors can change their availability."; start not before end:
    // "invalid_time_range"; removing a booked time: "session_conflict"; one exception per date
    // and start: a second one updates the first.
    virtual QCoro::Task<AvailabilityOverride> addOverride(OverrideInput input) = 0;
    virtual QCoro::Task<> removeOverride(QString overrideId) = 0;

    // --- Session records and programme outcomes --------------------------------------------

    // None when the session has no record. A participant, an administrator or an organisation
    // admin of the session's cohort's organisation; otherwise forbidden; unknown:
    // "session_not_found".
    virtual QCoro::Task<std::optional<SessionLog>> sessionLog(QString sessionId) = 0;
    // The session's mentor, otherwise forbidden; "session_not_completed", "log_confirmed",
    // "invalid_summary" (trimmed, 10..1000), "invalid_outcome"; a new record notifies the
    // mentee.
    virtual QCoro::Task<SessionLog> recordSessionLog(SessionLogInput input) = 0;
    // The session's mentee, otherwise forbidden; "log_not_found", "already_confirmed".
    virtual QCoro::Task<SessionLog> confirmSessionLog(QString sessionId) = 0;
    // A member or a cohort manager; by position, then title; archived only when asked.
    virtual QCoro::Task<QList<CohortOutcome>> cohortOutcomes(
        QString cohortId, bool includeArchived = false)
        = 0;
    // Cohort manager; "invalid_title", "duplicate_outcome".
    virtual QCoro::Task<CohortOutcome> createCohortOutcome(
        QString cohortId, QString title, std::optional<QString> description)
        = 0;
    // Cohort manager; "outcome_not_found", "invalid_title", "duplicate_outcome".
    virtual QCoro::Task<CohortOutcome> updateCohortOutcome(CohortOutcomeUpdate update) = 0;
    // Cohort manager; direction -1 up, 1 down, else "invalid_direction"; "outcome_not_found".
    virtual QCoro::Task<CohortOutcome> moveCohortOutcome(QString outcomeId, int direction) = 0;

    // --- Reports and evidence --------------------------------------------------------------

    // Mentor only, forbidden "Only mentors can see their own analytics.".
    virtual QCoro::Task<MentorAnalytics> myMenteeAnalytics() = 0;
    // An administrator, or a mentor with sessions with the mentee (else forbidden "You can only
    // see mentees you have sessions with."); others forbidden "Only mentors and administrators
    // can see this."; unknown: "mentee_not_found".
    virtual QCoro::Task<MenteeProgress> menteeProgress(QString menteeId) = 0;
    // The mentee, a matched mentor in the cohort, or a cohort manager; otherwise forbidden;
    // unknown cohort: "cohort_not_found" for managers, forbidden for others;
    // "mentee_not_in_cohort".
    virtual QCoro::Task<MenteeEvidence> menteeEvidence(QString cohortId, QString menteeId) = 0;
    // Administrator, forbidden "Only administrators can do this.".
    virtual QCoro::Task<PlatformEngagement> platformEngagement() = 0;
    // Administrator, forbidden "Only administrators can do this.".
    virtual QCoro::Task<PlatformStats> adminStats() = 0;

    // --- Organisations and cohorts ---------------------------------------------------------

    // The cohorts the user is a member of.
    virtual QCoro::Task<QList<Cohort>> myCohorts() = 0;
    // The active organisations the user manages (every active one for an administrator).
    virtual QCoro::Task<QList<Organisation>> myOrganisations() = 0;
    // Organisation manager, otherwise forbidden "Not an org admin."; "org_not_found".
    virtual QCoro::Task<OrgOverview> orgOverview(QString orgId) = 0;
    // Administrator, otherwise denied; "chk_orgs_name_len", "chk_orgs_slug", "chk_orgs_email",
    // "organisations_slug_key".
    virtual QCoro::Task<Organisation> createOrganisation(OrganisationInput input) = 0;
    // Administrator, forbidden "Only administrators can do this."; "org_not_found",
    // "invalid_email", "no_account", "already_org_admin".
    virtual QCoro::Task<OrgAdminEntry> addOrgAdmin(OrgAdminInput input) = 0;
    // Organisation manager, otherwise denied; "org_not_found", "chk_cohorts_name_len",
    // "chk_cohorts_desc_len".
    virtual QCoro::Task<Cohort> createCohort(CohortInput input) = 0;
    // A member or a cohort manager; otherwise, or unknown: "cohort_not_found".
    virtual QCoro::Task<Cohort> getCohort(QString cohortId) = 0;
    // Cohort manager (others forbidden "Not an org admin.").
    virtual QCoro::Task<CohortStats> cohortStats(QString cohortId) = 0;
    // A member or a cohort manager.
    virtual QCoro::Task<QList<CohortRosterEntry>> cohortMembers(QString cohortId) = 0;
    // A cohort manager sees every match; anyone else only their own.
    virtual QCoro::Task<QList<CohortAssignmentView>> cohortAssignments(QString cohortId) = 0;
    // Cohort manager, otherwise forbidden; unknown cohort as for menteeEvidence.
    virtual QCoro::Task<QList<AtRiskMentee>> cohortAtRisk(QString cohortId) = 0;
    // Cohort manager; "invalid_email", "no_account", "already_member".
    virtual QCoro::Task<CohortMember> addCohortMemberByEmail(
        QString cohortId, QString email, CohortRole role)
        = 0;
    // Cohort manager of the member's cohort, otherwise denied.
    virtual QCoro::Task<> removeCohortMember(QString memberId) = 0;
    // Cohort manager; "mentor_member_not_found", "mentee_member_not_found", "same_person",
    // "mentor_at_capacity", "already_assigned".
    virtual QCoro::Task<CohortAssignment> createAssignment(AssignmentInput input) = 0;
    // Cohort manager of the assignment's cohort, otherwise denied.
    virtual QCoro::Task<> removeAssignment(QString assignmentId) = 0;
    // Cohort manager; a file error fails with a RuleViolation carrying its message; row
    // problems are reported in the result.
    virtual QCoro::Task<CsvImportResult> importCohortCsv(QString cohortId, QString csv) = 0;

    // --- Administration (administrator, forbidden "Only administrators can do this.") -------

    virtual QCoro::Task<QList<UserAdminView>> adminPendingMentors() = 0;
    // Not a mentor: "not_a_mentor" "Only mentor profiles can be approved."; neither pending nor
    // suspended: "invalid_status".
    virtual QCoro::Task<Profile> adminApproveMentor(QString userId) = 0;
    // Reason (untrimmed) outside 10..500: "invalid_reason" "The reason must be between 10 and
    // 500 characters."; not a mentor: "not_a_mentor" "Can only reject MENTOR profiles.".
    virtual QCoro::Task<Profile> adminRejectMentor(QString userId, QString reason) = 0;
    // A one-character query (trimmed): "invalid_query"; an empty query lists everyone matching.
    virtual QCoro::Task<QList<UserAdminView>> adminListUsers(
        QString query, std::optional<UserRole> role, std::optional<ProfileStatus> status)
        = 0;
    // Unknown user: "user_not_found".
    virtual QCoro::Task<UserAdminView> adminGetUser(QString userId) = 0;
    // An administrator's account: "cannot_suspend_admin".
    virtual QCoro::Task<Profile> adminSuspendUser(QString userId) = 0;
    // Not suspended: "not_suspended".
    virtual QCoro::Task<Profile> adminReactivateUser(QString userId) = 0;
    // Entries about one user, newest first.
    virtual QCoro::Task<QList<AuditLogEntry>> adminAuditLog(
        QString userId, std::optional<Instant> before = std::nullopt, int limit = 50)
        = 0;
    virtual QCoro::Task<QList<SessionView>> adminListSessions() = 0;
    // Oldest first.
    virtual QCoro::Task<QList<Message>> adminSessionChat(QString sessionId) = 0;
    // Trimmed name empty or over 100: "chk_domains_name_len"; existing: "domains_name_key".
    virtual QCoro::Task<Domain> adminAddDomain(QString name) = 0;
    virtual QCoro::Task<> adminRemoveDomain(QString domainId) = 0;

Q_SIGNALS:
    // The current profile on each sign-in, sign-out (none) and change of the own profile.
    // Broadcast, no replay.
    void authChanges(const std::optional<Profile> &profile);
    // sessionEndedText may have changed; sent before the authChanges of that sign-out.
    void sessionEndedTextChanged();
};

// Every asynchronous operation above once more, in the same order, as
// X(result, name, (parameters with their defaults), (arguments)), for the repositories that
// answer every operation the same way (forwarding, refusing, scripted). The compiler keeps
// it honest: their generated members are declared `override`, so an entry that differs from
// the declaration above does not build, and a missing one leaves them abstract.
#define TANDREL_REPOSITORY_OPERATIONS(X)                                                           \
    X(Profile, signIn, (QString email, QString password), (email, password))                       \
    X(Profile, signUp, (SignUpInput input), (input))                                               \
    X(void, sendPasswordReset, (QString email), (email))                                           \
    X(Profile, updatePassword, (QString password), (password))                                     \
    X(void, signOut, (), ())                                                                       \
    X(Profile, recordPopiaConsent, (), ())                                                         \
    X(Profile, updateMyProfile, (ProfileUpdate update), (update))                                  \
    X(Profile, resubmitMentorApplication, (), ())                                                  \
    X(QList<Domain>, listDomains, (), ())                                                          \
    X(QList<Domain>, domainsOf, (QString userId), (userId))                                        \
    X(Page<MentorSummary>, listMentors,                                                            \
        (QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search),           \
        (domainIds, onlyOpen, page, search))                                                       \
    X(MentorDetail, getMentor, (QString mentorId), (mentorId))                                     \
    X(QList<OpenSlot>, openSlots, (QString mentorId, Instant from, Instant to),                    \
        (mentorId, from, to))                                                                      \
    X(SessionView, requestSession, (QString note, OpenSlot slot), (note, slot))                    \
    X(QList<SessionView>, mySessions, (std::optional<QSet<SessionStatus>> statuses), (statuses))   \
    X(SessionView, getSession, (QString sessionId), (sessionId))                                   \
    X(SessionView, approveSession, (QString sessionId), (sessionId))                               \
    X(SessionView, declineSession, (QString sessionId, QString reason), (sessionId, reason))       \
    X(SessionView, cancelSession, (QString sessionId), (sessionId))                                \
    X(SessionView, endSession, (QString sessionId), (sessionId))                                   \
    X(JoinInfo, joinInfo, (QString sessionId), (sessionId))                                        \
    X(CallCredentials, joinCall, (QString sessionId), (sessionId))                                 \
    X(Message, sendMessage, (QString sessionId, QString body), (sessionId, body))                  \
    X(void, markSessionRead, (QString sessionId), (sessionId))                                     \
    X(QList<AppNotification>, myNotifications, (), ())                                             \
    X(void, markAllNotificationsRead, (), ())                                                      \
    X(Feedback, submitFeedback, (FeedbackInput input), (input))                                    \
    X(QList<AvailabilitySlot>, myAvailability, (), ())                                             \
    X(AvailabilitySlot, addRecurringSlot, (RecurringSlotInput input), (input))                     \
    X(void, removeRecurringSlot, (QString slotId), (slotId))                                       \
    X(QList<AvailabilityOverride>, myOverrides, (), ())                                            \
    X(AvailabilityOverride, addOverride, (OverrideInput input), (input))                           \
    X(void, removeOverride, (QString overrideId), (overrideId))                                    \
    X(std::optional<SessionLog>, sessionLog, (QString sessionId), (sessionId))                     \
    X(SessionLog, recordSessionLog, (SessionLogInput input), (input))                              \
    X(SessionLog, confirmSessionLog, (QString sessionId), (sessionId))                             \
    X(QList<CohortOutcome>, cohortOutcomes, (QString cohortId, bool includeArchived = false),      \
        (cohortId, includeArchived))                                                               \
    X(CohortOutcome, createCohortOutcome,                                                          \
        (QString cohortId, QString title, std::optional<QString> description),                     \
        (cohortId, title, description))                                                            \
    X(CohortOutcome, updateCohortOutcome, (CohortOutcomeUpdate update), (update))                  \
    X(CohortOutcome, moveCohortOutcome, (QString outcomeId, int direction),                        \
        (outcomeId, direction))                                                                    \
    X(MentorAnalytics, myMenteeAnalytics, (), ())                                                  \
    X(MenteeProgress, menteeProgress, (QString menteeId), (menteeId))                              \
    X(MenteeEvidence, menteeEvidence, (QString cohortId, QString menteeId), (cohortId, menteeId))  \
    X(PlatformEngagement, platformEngagement, (), ())                                              \
    X(PlatformStats, adminStats, (), ())                                                           \
    X(QList<Cohort>, myCohorts, (), ())                                                            \
    X(QList<Organisation>, myOrganisations, (), ())                                                \
    X(OrgOverview, orgOverview, (QString orgId), (orgId))                                          \
    X(Organisation, createOrganisation, (OrganisationInput input), (input))                        \
    X(OrgAdminEntry, addOrgAdmin, (OrgAdminInput input), (input))                                  \
    X(Cohort, createCohort, (CohortInput input), (input))                                          \
    X(Cohort, getCohort, (QString cohortId), (cohortId))                                           \
    X(CohortStats, cohortStats, (QString cohortId), (cohortId))                                    \
    X(QList<CohortRosterEntry>, cohortMembers, (QString cohortId), (cohortId))                     \
    X(QList<CohortAssignmentView>, cohortAssignments, (QString cohortId), (cohortId))              \
    X(QList<AtRiskMentee>, cohortAtRisk, (QString cohortId), (cohortId))                           \
    X(CohortMember, addCohortMemberByEmail, (QString cohortId, QString email, CohortRole role),    \
        (cohortId, email, role))                                                                   \
    X(void, removeCohortMember, (QString memberId), (memberId))                                    \
    X(CohortAssignment, createAssignment, (AssignmentInput input), (input))                        \
    X(void, removeAssignment, (QString assignmentId), (assignmentId))                              \
    X(CsvImportResult, importCohortCsv, (QString cohortId, QString csv), (cohortId, csv))          \
    X(QList<UserAdminView>, adminPendingMentors, (), ())                                           \
    X(Profile, adminApproveMentor, (QString userId), (userId))                                     \
    X(Profile, adminRejectMentor, (QString userId, QString reason), (userId, reason))              \
    X(QList<UserAdminView>, adminListUsers,                                                        \
        (QString query, std::optional<UserRole> role, std::optional<ProfileStatus> status),        \
        (query, role, status))                                                                     \
    X(UserAdminView, adminGetUser, (QString userId), (userId))                                     \
    X(Profile, adminSuspendUser, (QString userId), (userId))                                       \
    X(Profile, adminReactivateUser, (QString userId), (userId))                                    \
    X(QList<AuditLogEntry>, adminAuditLog,                                                         \
        (QString userId, std::optional<Instant> before = std::nullopt, int limit = 50),            \
        (userId, before, limit))                                                                   \
    X(QList<SessionView>, adminListSessions, (), ())                                               \
    X(QList<Message>, adminSessionChat, (QString sessionId), (sessionId))                          \
    X(Domain, adminAddDomain, (QString name), (name))                                              \
    X(void, adminRemoveDomain, (QString domainId), (domainId))

// One value per asynchronous operation, for code that treats them alike.
enum class RepositoryOperation {
#define TANDREL_OPERATION_ENUMERATOR(result, name, parameters, arguments) name,
    TANDREL_REPOSITORY_OPERATIONS(TANDREL_OPERATION_ENUMERATOR)
#undef TANDREL_OPERATION_ENUMERATOR
};

// The operation's name as written in the contract ("signIn").
inline const char *operationName(RepositoryOperation operation)
{
    static constexpr const char *names[] = {
#define TANDREL_OPERATION_NAME(result, name, parameters, arguments) #name,
        TANDREL_REPOSITORY_OPERATIONS(TANDREL_OPERATION_NAME)
#undef TANDREL_OPERATION_NAME
    };
    return names[static_cast<int>(operation)];
}

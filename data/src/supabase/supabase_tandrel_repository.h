// The repository contract carried out against the hosted backend, with every reply mapped
// to records and every failure translated into the contract's failures.
#pragma once

#include "clock.h"
#include "error_mapping.h"
#include "supabase/client/auth_error.h"
#include "supabase/client/function_error.h"
#include "supabase/client/network_error.h"
#include "supabase/client/postgrest_error.h"
#include "supabase/client/supabase_client.h"
#include "supabase/mappers.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <exception>

class SupabaseTandrelRepository : public TandrelRepository
{
    Q_OBJECT
public:
    // No network call at construction; listens to the client's authentication events for the
    // whole run (a sign-out clears the current profile, a recovery sets the recovery flag).
    explicit SupabaseTandrelRepository(
        SupabaseClient &client, const Clock &clock = Clock::system(), QObject *parent = nullptr);

    // Restores the user of the session the client holds (their "profiles" row, or a profile
    // created from the sign-up metadata), stores it and announces it on authChanges; none,
    // with nothing sent or announced, when the client holds no session or no profile can be
    // made. Start-up order: first `client.auth().restoreSession()`, which reads the kept
    // session from the credential store and refreshes it when it is close to expiry (its
    // AuthError can be turned into the contract's failure with translate()); only then this
    // call, because before it the client holds no session and this answers none. Failures
    // propagate as the contract's: AuthFailure when the kept session was refused on refresh,
    // ConnectionFailure when the service cannot be reached.
    QCoro::Task<std::optional<Profile>> restoreSession();

    // The contract's failure for any error a backend call raised (the guard's translation).
    static std::exception_ptr translate(std::exception_ptr error);

    std::optional<Profile> currentUser() const override;
    bool hasRecoverySession() const override;
    QString sessionEndedText() const override;

    // --- Account and own profile (supabase_account.cpp)
    QCoro::Task<Profile> signIn(QString email, QString password) override;
    QCoro::Task<Profile> signUp(SignUpInput input) override;
    QCoro::Task<> sendPasswordReset(QString email) override;
    QCoro::Task<Profile> updatePassword(QString password) override;
    QCoro::Task<> signOut() override;
    QCoro::Task<Profile> recordPopiaConsent() override;
    QCoro::Task<Profile> updateMyProfile(ProfileUpdate update) override;
    QCoro::Task<Profile> resubmitMentorApplication() override;
    QCoro::Task<QList<Domain>> domainsOf(QString userId) override;

    // --- Discovery and availability (supabase_discovery.cpp)
    QCoro::Task<QList<Domain>> listDomains() override;
    QCoro::Task<Page<MentorSummary>> listMentors(
        QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search) override;
    QCoro::Task<MentorDetail> getMentor(QString mentorId) override;
    QCoro::Task<QList<OpenSlot>> openSlots(QString mentorId, Instant from, Instant to) override;
    QCoro::Task<QList<AvailabilitySlot>> myAvailability() override;
    QCoro::Task<AvailabilitySlot> addRecurringSlot(RecurringSlotInput input) override;
    QCoro::Task<> removeRecurringSlot(QString slotId) override;
    QCoro::Task<QList<AvailabilityOverride>> myOverrides() override;
    QCoro::Task<AvailabilityOverride> addOverride(OverrideInput input) override;
    QCoro::Task<> removeOverride(QString overrideId) override;

    // --- Sessions, calls, feedback, session records, one person's reports (supabase_sessions.cpp)
    QCoro::Task<QList<SessionView>> mySessions(
        std::optional<QSet<SessionStatus>> statuses) override;
    QCoro::Task<SessionView> getSession(QString sessionId) override;
    QCoro::Task<SessionView> requestSession(QString note, OpenSlot slot) override;
    QCoro::Task<SessionView> approveSession(QString sessionId) override;
    QCoro::Task<SessionView> declineSession(QString sessionId, QString reason) override;
    QCoro::Task<SessionView> cancelSession(QString sessionId) override;
    QCoro::Task<SessionView> endSession(QString sessionId) override;
    QCoro::Task<JoinInfo> joinInfo(QString sessionId) override;
    QCoro::Task<CallCredentials> joinCall(QString sessionId) override;
    QCoro::Task<Feedback> submitFeedback(FeedbackInput input) override;
    QCoro::Task<std::optional<SessionLog>> sessionLog(QString sessionId) override;
    QCoro::Task<SessionLog> recordSessionLog(SessionLogInput input) override;
    QCoro::Task<SessionLog> confirmSessionLog(QString sessionId) override;
    QCoro::Task<MentorAnalytics> myMenteeAnalytics() override;
    QCoro::Task<MenteeProgress> menteeProgress(QString menteeId) override;

    // --- Chat and notifications (supabase_chat.cpp)
    std::unique_ptr<MessagesSubscription> watchMessages(QString sessionId) override;
    QCoro::Task<Message> sendMessage(QString sessionId, QString body) override;
    QCoro::Task<> markSessionRead(QString sessionId) override;
    std::unique_ptr<CountSubscription> watchUnreadCount() override;
    QCoro::Task<QList<AppNotification>> myNotifications() override;
    QCoro::Task<> markAllNotificationsRead() override;

    // --- Administration and statistics (supabase_admin.cpp)
    QCoro::Task<PlatformStats> adminStats() override;
    QCoro::Task<PlatformEngagement> platformEngagement() override;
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

    // --- Organisations, programmes, outcomes and evidence (supabase_programmes.cpp)
    QCoro::Task<QList<Organisation>> myOrganisations() override;
    QCoro::Task<OrgOverview> orgOverview(QString orgId) override;
    QCoro::Task<Organisation> createOrganisation(OrganisationInput input) override;
    QCoro::Task<OrgAdminEntry> addOrgAdmin(OrgAdminInput input) override;
    QCoro::Task<QList<Cohort>> myCohorts() override;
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
    QCoro::Task<QList<CohortOutcome>> cohortOutcomes(
        QString cohortId, bool includeArchived = false) override;
    QCoro::Task<CohortOutcome> createCohortOutcome(
        QString cohortId, QString title, std::optional<QString> description) override;
    QCoro::Task<CohortOutcome> updateCohortOutcome(CohortOutcomeUpdate update) override;
    QCoro::Task<CohortOutcome> moveCohortOutcome(QString outcomeId, int direction) override;
    QCoro::Task<MenteeEvidence> menteeEvidence(QString cohortId, QString menteeId) override;

Q_SIGNALS:
    // Fired after all notifications were marked read, so open unread counts refresh.
    void notificationsRead();

private:
    // Runs one backend action and translates whatever goes wrong (own failures pass unchanged).
    template<typename T> QCoro::Task<T> _guard(QCoro::Task<T> action)
    {
        try {
            co_return co_await std::move(action);
        } catch (...) {
            std::rethrow_exception(translate(std::current_exception()));
        }
    }
    QCoro::Task<> _guard(QCoro::Task<> action);

    // Procedure call inside the guard; the decoded reply as it comes.
    QCoro::Task<QJsonValue> _rpc(QString name, QJsonObject params = {});
    // A query of a table or view (sent once, never retried).
    PostgrestQuery _table(const QString &name) const;

    QString _uid() const;
    Profile _requireMe() const;
    Profile _requireRole(UserRole role, const std::optional<QString> &message = std::nullopt) const;
    void _setMe(const Profile &profile);
    void _clearMe();
    Instant _now() const;

    static std::exception_ptr _mapPostgrest(const PostgrestError &error);
    static std::exception_ptr _mapAuth(const AuthError &error);
    static std::exception_ptr _mapFunction(const FunctionError &error);

    // --- administrator session views and person fallback (supabase_sessions.cpp)
    QCoro::Task<QHash<QString, PersonSummary>> _adminPeople(QSet<QString> ids);
    static PersonSummary _personOrUnknown(
        const QHash<QString, PersonSummary> &people, const QString &id);
    QCoro::Task<SessionView> _adminSessionView(QString sessionId);

    // Further private helpers of one area are declared in that area's block below.
    // --- [account] ---
    // What a new "profiles" row is made of (from a registration or the sign-up metadata).
    struct NewProfile
    {
        QString userId;
        UserRole role = UserRole::mentee;
        QString name;
        QStringList domainIds;
        std::optional<QString> bio;
        std::optional<QString> institution;
        std::optional<QString> company;
        std::optional<QString> jobTitle;
        std::optional<qint64> experienceYears;
        std::optional<QString> province;
        std::optional<QString> linkedinUrl;
        bool recordConsent = true;
    };
    QCoro::Task<std::optional<Profile>> _loadOwnProfile(QString userId);
    QCoro::Task<std::optional<Profile>> _createProfileFromSignup(AuthUser user);
    QCoro::Task<Profile> _createProfile(NewProfile fields);
    Profile _ownProfile(const QJsonObject &row) const;
    QCoro::Task<> _replaceDomains(QString userId, QStringList wanted);
    // The own profile of a user: the "profiles" row, else one made from the sign-up metadata.
    QCoro::Task<std::optional<Profile>> _resolveOwnProfile(AuthUser user);
    // --- [discovery] ---
    // The search text made safe for the either-or filter (its delimiters become blanks).
    static QString _searchTerm(const QString &text);
    // Bookable slots of the mentor in the next 7 days; 0 when the calendar cannot be read
    // for any reason but a lost connection.
    QCoro::Task<qint64> _openSlotCount(QString mentorId);
    // --- [sessions] ---
    // One session as the signed-in user sees it (an administrator's view for an administrator).
    QCoro::Task<SessionView> _sessionView(QString sessionId);
    QCoro::Task<std::optional<Feedback>> _myFeedbackFor(QJsonObject sessionReply);
    QCoro::Task<QHash<QString, Feedback>> _myFeedbackBySession();
    // Records that the caller joined the call ("mark_joined"); the session read again.
    QCoro::Task<SessionView> markJoined(QString sessionId);
    QCoro::Task<SessionView> _afterTransition(QJsonValue reply);
    QCoro::Task<SessionLog> _logAfterWrite(QJsonValue reply, QString sessionId);
    // --- [chat] ---
public:
    // A session's messages, oldest first (also read by the administration's chat view).
    QCoro::Task<QList<Message>> messages(QString sessionId);

private:
    // The state of one live stream; shared by its hooks, its channel handlers and its loads.
    struct ChatStream;
    struct UnreadStream;
    void _listenMessages(std::shared_ptr<ChatStream> stream);
    QCoro::Task<> _reloadMessages(std::shared_ptr<ChatStream> stream);
    void _mergeBroadcast(const std::shared_ptr<ChatStream> &stream, const QJsonObject &payload);
    QCoro::Task<> _bindUnread(std::shared_ptr<UnreadStream> stream);
    QCoro::Task<> _refreshUnread(std::shared_ptr<UnreadStream> stream);
    QCoro::Task<qint64> _unreadCount(QString userId);
    // --- [admin] ---
    // One user as the administration pages show them: the e-mail from the map (replacing any
    // of the row's), the row's interest areas and the user's session count (0 when unknown).
    static UserAdminView _adminView(const QJsonObject &row,
        const QHash<QString, qint64> &sessionCounts, const QHash<QString, QString> &emails);
    // Profile rows with interest areas, each with its e-mail and session count, in row order.
    QCoro::Task<QList<UserAdminView>> _adminViews(QList<QJsonObject> rows);
    QCoro::Task<QHash<QString, QString>> _adminEmails(QStringList ids);
    // Sessions per person, either side, over the whole table.
    QCoro::Task<QHash<QString, qint64>> _sessionCounts();
    QCoro::Task<QList<UserAdminView>> _adminSearch(
        QString query, std::optional<UserRole> role, std::optional<ProfileStatus> status);
    // The exact number of rows the query's table and filters select; no rows are sent.
    QCoro::Task<qint64> _count(PostgrestQuery query);
    // The six interest areas whose mentors take part in the most sessions.
    QCoro::Task<QList<DomainCount>> _popularDomains();
    // --- [programmes] ---
    // The people the caller may see among the ids, by id (one request; none for no ids).
    QCoro::Task<QHash<QString, PersonSummary>> _people(QStringList ids);

    SupabaseClient &m_client;
    const Clock &m_clock;
    std::optional<Profile> m_me;
    bool m_recoveryPending = false;
};

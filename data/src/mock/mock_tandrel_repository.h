// The in-memory demo backend: the whole repository contract over the demo data set,
// with the programme's rules, simulated latency and the launch scenarios.
#pragma once

#include "clock.h"
#include "error_mapping.h"
#include "mock/fixture_set.h"
#include "mock/mock_broadcast.h"
#include "mock_scenario.h"
#include "sast_time.h"
#include "tandrel_repository.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QPointer>
#include <chrono>
#include <memory>
#include <type_traits>

struct MockOptions
{
    // "now" for the data set and every stamp and comparison; the system clock when not given.
    const Clock *clock = nullptr;
    // The simulated wait of one operation; 450 ms (2500 ms in the slow scenario) when not
    // given. Zero runs every operation without waiting (tests and benchmarks).
    std::optional<std::chrono::milliseconds> latency;
};

// How one demo operation treats the signed-in user's account state. Declared outside the
// class so that its default members can be used in the class's own default arguments.
struct MockCallOptions
{
    bool allowRejected = false;
    bool ignoreSuspension = false;
};

class MockTandrelRepository : public TandrelRepository
{
    Q_OBJECT
public:
    explicit MockTandrelRepository(
        MockScenario scenario, MockOptions options = {}, QObject *parent = nullptr);
    // Builds over a given data set instead of the generated one (benchmarks, tests).
    MockTandrelRepository(
        MockScenario scenario, FixtureSet data, MockOptions options, QObject *parent = nullptr);

    // The mail domain of the five demo sign-in aliases ("demo.mentee@…" and so on).
    static QString demoAliasDomain() { return QStringLiteral("demo.tandrel.app"); }
    // The meeting host joinCall hands out.
    static QString meetingHost() { return QStringLiteral("meet.jit.si"); }

    // Demo-only entry points for the start-up: immediate, no delay, no scenario, no
    // suspension check. The id must belong to the data set.
    Profile signInAs(const QString &profileId);
    Profile signInAsDemo(UserRole role);
    Profile simulateRecoveryLink();

    // The chat of a session, oldest first: participants and administrators.
    QCoro::Task<QList<Message>> messages(QString sessionId);

    MockScenario scenario() const { return m_scenario; }
    FixtureSet &data() { return m_data; }
    const FixtureSet &data() const { return m_data; }

    std::optional<Profile> currentUser() const override;
    bool hasRecoverySession() const override;

    // --- Sign-in and own profile (mock_account.cpp)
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

    // --- Discovery and availability (mock_discovery.cpp)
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

    // --- Sessions, calls, chat, notifications and feedback (mock_sessions.cpp)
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

    // --- Administration (mock_admin.cpp)
    QCoro::Task<PlatformStats> adminStats() override;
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

    // --- Engagement analytics (mock_analytics.cpp)
    QCoro::Task<MentorAnalytics> myMenteeAnalytics() override;
    QCoro::Task<MenteeProgress> menteeProgress(QString menteeId) override;
    QCoro::Task<PlatformEngagement> platformEngagement() override;

    // --- Organisations and cohorts (mock_cohorts.cpp)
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

    // --- Outcomes, session logs and evidence (mock_outcomes.cpp)
    QCoro::Task<std::optional<SessionLog>> sessionLog(QString sessionId) override;
    QCoro::Task<SessionLog> recordSessionLog(SessionLogInput input) override;
    QCoro::Task<SessionLog> confirmSessionLog(QString sessionId) override;
    QCoro::Task<QList<CohortOutcome>> cohortOutcomes(
        QString cohortId, bool includeArchived = false) override;
    QCoro::Task<CohortOutcome> createCohortOutcome(
        QString cohortId, QString title, std::optional<QString> description) override;
    QCoro::Task<CohortOutcome> updateCohortOutcome(CohortOutcomeUpdate update) override;
    QCoro::Task<CohortOutcome> moveCohortOutcome(QString outcomeId, int direction) override;
    QCoro::Task<MenteeEvidence> menteeEvidence(QString cohortId, QString menteeId) override;

private:
    using CallOptions = MockCallOptions;

    // The wrapper every operation runs through: wait, error scenario, suspension gate, steps.
    // The steps run synchronously after the wait, so overlapping calls apply one after the
    // other in the order their waits end.
    template<typename Steps>
    QCoro::Task<std::invoke_result_t<Steps &>> _call(Steps steps, CallOptions options = {})
    {
        // The repository lives for the run, but a test or a shutdown may drop it mid-wait.
        const QPointer<MockTandrelRepository> self(this);
        co_await _delay();
        if (!self) throw ConnectionFailure();
        _failInErrorScenario();
        if (!options.ignoreSuspension) _checkSuspension(options.allowRejected);
        if constexpr (std::is_void_v<std::invoke_result_t<Steps &>>) {
            steps();
            co_return;
        } else {
            co_return steps();
        }
    }

    // _call whose steps are skipped in the empty scenario, giving an empty list.
    template<typename Steps>
    QCoro::Task<std::invoke_result_t<Steps &>> _list(Steps steps, bool allowRejected = false)
    {
        using Result = std::invoke_result_t<Steps &>;
        const bool empty = m_scenario == MockScenario::empty;
        // Named, not a temporary inside the co_await: GCC 12 destroys such a temporary twice,
        // which releases the steps' captured values one time too many.
        auto wrapped = [steps = std::move(steps), empty]() mutable -> Result {
            if (empty) return Result();
            return steps();
        };
        const CallOptions options { allowRejected, false };
        co_return co_await _call(std::move(wrapped), options);
    }

    QCoro::Task<> _delay();
    void _failInErrorScenario() const;
    void _checkSuspension(bool allowRejected) const;

    // --- shared look-ups, guards and changes (mock_repository.cpp)
    QString _newId(const QString &prefix);
    Instant _now() const;
    Profile _requireMe() const;
    Profile _requireRole(UserRole role, const std::optional<QString> &message = std::nullopt) const;
    Profile _requireAdmin() const;
    Profile _profile(const QString &profileId) const;
    PersonSummary _person(const QString &profileId) const;
    Session _session(const QString &sessionId) const;
    static bool _involves(const Session &session, const Profile &profile);
    Session _participantSession(const QString &sessionId, const Profile &profile) const;
    void _replaceProfile(const Profile &profile);
    void _replaceSession(const Session &session);
    void _notify(const QString &recipientId, NotificationType type, const QString &message);
    void _emitUnread();
    int _unreadCountOfCurrentUser() const;
    void _audit(const Profile &admin, const QString &targetUserId, const QString &action,
        const QJsonObject &metadata);
    QList<Domain> _domainsOf(const QString &profileId) const;
    void _ensureOrgAdmin(const QString &profileId);
    // Makes the profile the current user and announces it (profile, then unread count).
    Profile _signInProfile(const Profile &profile);

    // --- calendar dates (mock_repository.cpp); SAST is in sast_time.h
    static QDate _dayOnly(const Instant &instant);
    static int _weekday(const QDate &date); // 0 = Sunday … 6 = Saturday

    // --- discovery helpers (mock_discovery.cpp)
    QList<OpenSlot> _openSlots(
        const QString &mentorId, const Instant &from, const Instant &to) const;
    MentorSummary _summary(const Profile &profile) const;
    QList<Feedback> _menteeFeedbackFor(const QString &mentorId) const;
    std::optional<double> _averageRating(const QString &mentorId) const;
    static std::optional<double> _averageOf(const QList<qint64> &ratings);
    AvailabilityOverride _upsertOverride(const QString &mentorId, const QDate &day,
        const LocalTime &start, const LocalTime &end, bool cancelled);

    // --- session helpers (mock_sessions.cpp)
    Session _chatSession(const QString &sessionId) const;
    QList<Message> _messagesFor(const QString &sessionId) const;
    Session _join(const QString &sessionId);
    std::optional<QString> _sharedCohortId(const QString &mentorId, const QString &menteeId) const;
    SessionView _view(const Session &session) const;

    // --- administration helpers (mock_admin.cpp)
    UserAdminView _adminView(const Profile &profile) const;

    // --- organisation and cohort helpers (mock_cohorts.cpp)
    bool _isOrgAdmin(const QString &orgId, const Profile &user) const;
    bool _manages(const QString &orgId, const Profile &user) const;
    bool _managesSomething(const Profile &user) const;
    bool _isMember(const QString &cohortId, const Profile &user) const;
    std::optional<Cohort> _findCohort(const QString &cohortId) const;
    std::pair<Profile, Cohort> _requireCohortManager(const QString &cohortId) const;
    Profile _requireOrgManager(const QString &orgId) const;
    Profile _requirePlatformAdmin() const;
    CohortMember _addMember(const QString &cohortId, const QString &profileId, CohortRole role);

    // --- outcome and session-log helpers (mock_outcomes.cpp)
    std::optional<CohortOutcome> _findOutcome(const QString &outcomeId) const;
    QList<CohortOutcome> _outcomesOf(const QString &cohortId) const;
    QString _outcomeTitle(const QString &title, const QString &cohortId,
        const std::optional<QString> &exceptId = std::nullopt) const;
    std::optional<QString> _outcomeDescription(const std::optional<QString> &description) const;
    std::optional<SessionLog> _logRow(const QString &sessionId) const;
    SessionLog _withOutcomes(const SessionLog &log) const;

    // Further private helpers of one area are declared in that area's block below.
    // --- [account] ---
    // --- [discovery] ---
    // Slots, exceptions, busy sessions, mentee ratings and interest areas grouped by mentor,
    // built once per call (for every mentor, or for one) so that listing mentors stays
    // near-linear. Defined in mock_discovery.cpp.
    struct DiscoveryIndex;
    DiscoveryIndex _discoveryIndex(const std::optional<QString> &mentorId = std::nullopt) const;
    QList<OpenSlot> _openSlots(const DiscoveryIndex &index, const QString &mentorId,
        const Instant &from, const Instant &to) const;
    MentorSummary _summary(const Profile &profile, const DiscoveryIndex &index) const;
    QList<Domain> _domainsOf(const DiscoveryIndex &index, const QString &profileId) const;
    // _menteeFeedbackFor of every mentor in one pass (mentor id → ratings, stored order), for
    // reports that need the ratings of many mentors.
    QHash<QString, QList<Feedback>> _menteeFeedbackByMentor() const;
    // --- [sessions] ---
    // Look-ups prepared once per call, so that views of many sessions stay near linear.
    // The pointers point into m_data and are valid until the data set next changes.
    struct ViewIndex
    {
        QHash<QString, const Profile *> profiles; // by id, the first of each id
        QHash<QString, QList<const Message *>> messages; // by session id, in data order
        QHash<QString, const Feedback *> myFeedback; // by session id, the user's first
    };
    ViewIndex _viewIndex(const QList<Session> &sessions) const;
    SessionView _view(const Session &session, const ViewIndex &index) const;
    // _view of each session with one shared index (the own list, the administration's list).
    QList<SessionView> _views(const QList<Session> &sessions) const;
    // The state one chat stream shares between its hooks and its first read.
    struct ChatFeed;
    // Delivers the first chat list (or its failure), then forwards the session's broadcast
    // when the user may read that chat.
    QCoro::Task<> _feedChat(QString sessionId, std::shared_ptr<ChatFeed> feed);
    // Pushes lists on a chat broadcast directly (in the error scenario no send succeeds).
    friend class MockSessionsTest;
    // --- [admin] ---
    // Session counts and interest areas of every profile, built once per call that makes
    // many user views or counts areas over all sessions, so those calls stay near linear.
    struct AdminViewIndex
    {
        // profile id → the number of sessions with the profile as mentor or mentee
        QHash<QString, qint64> sessionCounts;
        // profile id → positions in domains of its tagged areas, ascending, each once
        QHash<QString, QList<qsizetype>> domainPositions;
    };
    AdminViewIndex _adminViewIndex() const;
    UserAdminView _adminView(const Profile &profile, const AdminViewIndex &index) const;
    // --- [analytics] ---
    // The reports' shared rules (mock_analytics.cpp). "now" is read once per report and
    // handed down, so every figure of one report is measured from the same instant. Rules
    // over a mentee's sessions take the sessions from an index the report builds once.
    static std::optional<Instant> _doneAt(const Session &session);
    static Instant _requestedAt(const Session &session, const Instant &now);
    static bool _waitedTooLong(const Session &session, const Instant &now);
    static bool _isUpcoming(const Session &session, const Instant &now);
    static std::optional<Instant> _earliest(
        const std::optional<Instant> &a, const std::optional<Instant> &b);
    static std::optional<Instant> _latest(
        const std::optional<Instant> &a, const std::optional<Instant> &b);
    static std::optional<qint64> _rate(qint64 attended, qint64 missed);
    // The attention reasons of a mentee over the mentee's live sessions, with one mentor only
    // when the report is about that mentor; the caller picks the sessions from its index.
    static QList<AttentionReason> _attentionFor(
        const QList<const Session *> &liveSessions, const Instant &now);
    static AttendanceStats _attendance(
        const QList<const Session *> &sessions, bool withMinutes = false);
    // _assignedCohortId for every mentee of one mentor in one pass: mentee id → the cohort of
    // the newest match of the pair.
    QHash<QString, QString> _assignedCohortIds(const QString &mentorId) const;
    // --- [cohorts] ---
    // Profiles by id (first entry wins), built once per call that resolves many people.
    QHash<QString, qsizetype> _profileIndex() const;
    // The indexed profile; an id the index lacks → "user_not_found".
    const Profile &_indexedProfile(
        const QHash<QString, qsizetype> &index, const QString &profileId) const;
    // --- [outcomes] ---
    // Outcomes by id, built once per call that resolves many session logs.
    QHash<QString, qsizetype> _outcomeIndex() const;
    // _withOutcomes over a prepared outcome index.
    SessionLog _withOutcomes(
        const SessionLog &log, const QHash<QString, qsizetype> &outcomeIndex) const;

    const Clock &m_clock;
    FixtureSet m_data;
    MockScenario m_scenario;
    std::chrono::milliseconds m_latency;
    std::optional<Profile> m_currentUser;
    QHash<QString, std::shared_ptr<MockBroadcast<QList<Message>>>> m_chatBroadcasts;
    MockBroadcast<int> m_unreadBroadcast;
    qint64 m_idCounter = 0;
    bool m_recovery = false;
};

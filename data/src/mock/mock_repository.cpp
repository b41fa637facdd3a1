// Construction, the operation wrapper, the shared look-ups and guards, and the demo sign-ins.
#include "mock/mock_tandrel_repository.h"

#include "failures.h"
#include "refusal_texts.h"
#include "shared_sentences.h"

#include <QCoro/QCoroTimer>
#include <algorithm>

namespace {

constexpr std::chrono::milliseconds kLatency { 450 };
constexpr std::chrono::milliseconds kSlowLatency { 2500 };

std::chrono::milliseconds latencyFor(MockScenario scenario, const MockOptions &options)
{
    // A latency given in the options wins over the scenario, even for the slow one, and it may be
    // zero.
    if (options.latency) return *options.latency;
    return scenario == MockScenario::slow ? kSlowLatency : kLatency;
}

} // namespace

// The demo data is built around the current time of the same clock the repository will use, so a
// fixed clock in the options fixes the dates of the fixtures as well.
MockTandrelRepository::MockTandrelRepository(
    MockScenario scenario, MockOptions options, QObject *parent)
    : MockTandrelRepository(scenario,
        FixtureSet::build((options.clock ? *options.clock : Clock::system()).now()), options,
        parent)
{
}

MockTandrelRepository::MockTandrelRepository(
    MockScenario scenario, FixtureSet data, MockOptions options, QObject *parent)
    : TandrelRepository(parent)
    , m_clock(options.clock ? *options.clock : Clock::system())
    , m_data(std::move(data))
    , m_scenario(scenario)
    , m_latency(latencyFor(scenario, options))
{
}

std::optional<Profile> MockTandrelRepository::currentUser() const
{
    return m_currentUser;
}

bool MockTandrelRepository::hasRecoverySession() const
{
    return m_recovery;
}

// --- wrapper -----------------------------------------------------------------------------

QCoro::Task<> MockTandrelRepository::_delay()
{
    // With a latency of zero no timer is started, so the coroutine runs on without waiting for the
    // event loop.
    if (m_latency.count() > 0) co_await QCoro::sleepFor(m_latency);
}

void MockTandrelRepository::_failInErrorScenario() const
{
    if (m_scenario == MockScenario::error) throw ConnectionFailure();
}

void MockTandrelRepository::_checkSuspension(bool allowRejected) const
{
    if (!m_currentUser || m_currentUser->status != ProfileStatus::suspended) return;
    // A rejected mentor applicant is a suspended mentor with a rejection reason. That profile
    // passes only where the caller allows it; other suspended accounts are refused either way.
    // With nobody signed in there is nothing to check.
    const bool rejectedApplicant
        = m_currentUser->role == UserRole::mentor && m_currentUser->rejectionReason.has_value();
    if (rejectedApplicant && allowRejected) return;
    failWith(Refusal::accountSuspended);
}

// --- ids and time ------------------------------------------------------------------------

QString MockTandrelRepository::_newId(const QString &prefix)
{
    // One counter serves all prefixes, so the last part differs between any two ids made here.
    // Prefix 91000000 with the counter at 26 gives 91000000-0000-4000-9000-00000000001a.
    ++m_idCounter;
    return prefix + QStringLiteral("-0000-4000-9000-")
        + QString::number(m_idCounter, 16).rightJustified(12, QLatin1Char('0'));
}

Instant MockTandrelRepository::_now() const
{
    return m_clock.now().toUtc();
}

QDate MockTandrelRepository::_dayOnly(const Instant &instant)
{
    return instant.dateInOwnZone();
}

int MockTandrelRepository::_weekday(const QDate &date)
{
    // Qt counts Monday as 1 to Sunday as 7. The remainder turns Sunday into 0 and leaves Monday to
    // Saturday as 1 to 6, the numbering that requestSession compares with a slot's dayOfWeek.
    return date.dayOfWeek() % 7;
}

// --- guards and look-ups -----------------------------------------------------------------

Profile MockTandrelRepository::_requireMe() const
{
    // The result is a copy, so it does not follow later changes to the signed-in profile.
    if (!m_currentUser) failWith(Refusal::notAuthenticated);
    return *m_currentUser;
}

Profile MockTandrelRepository::_requireRole(
    UserRole role, const std::optional<QString> &message) const
{
    // Being signed out is reported before a wrong role, and the given message applies only to the
    // latter.
    const Profile me = _requireMe();
    if (me.role != role) failWith(Refusal::forbiddenRole, message);
    return me;
}

Profile MockTandrelRepository::_requireAdmin() const
{
    return _requireRole(UserRole::admin, sharedSentence(SharedSentence::onlyAdministrators));
}

Profile MockTandrelRepository::_profile(const QString &profileId) const
{
    for (const Profile &p : m_data.profiles)
        if (p.id == profileId) return p;
    failWith(Refusal::userNotFound);
}

PersonSummary MockTandrelRepository::_person(const QString &profileId) const
{
    return PersonSummary::fromProfile(_profile(profileId));
}

// Hands out a copy of the first match and fails for an unknown id, so callers need no check of
// their own. Changes go back through _replaceSession.
Session MockTandrelRepository::_session(const QString &sessionId) const
{
    for (const Session &s : m_data.sessions)
        if (s.id == sessionId) return s;
    failWith(Refusal::sessionNotFound);
}

bool MockTandrelRepository::_involves(const Session &session, const Profile &profile)
{
    return session.mentorId == profile.id || session.menteeId == profile.id;
}

Session MockTandrelRepository::_participantSession(
    const QString &sessionId, const Profile &profile) const
{
    const Session session = _session(sessionId);
    // An outsider gets the same refusal as for an unknown id and cannot tell that the session
    // exists. Administrators are not exempt here, unlike in _chatSession.
    if (!_involves(session, profile)) failWith(Refusal::sessionNotFound);
    return session;
}

void MockTandrelRepository::_replaceProfile(const Profile &profile)
{
    for (Profile &p : m_data.profiles) {
        if (p.id == profile.id) {
            p = profile;
            break;
        }
    }
    // The signed-in profile is a second copy beside the stored one. Without this step guards such
    // as _requireRole would go on judging by the old role or status.
    if (m_currentUser && m_currentUser->id == profile.id) {
        m_currentUser = profile;
        Q_EMIT authChanges(m_currentUser);
    }
}

void MockTandrelRepository::_replaceSession(const Session &session)
{
    // An id that is not stored changes nothing and raises no error.
    for (Session &s : m_data.sessions) {
        if (s.id == session.id) {
            s = session;
            return;
        }
    }
}

void MockTandrelRepository::_notify(
    const QString &recipientId, NotificationType type, const QString &message)
{
    AppNotification n;
    n.id = _newId(QStringLiteral("91000000"));
    n.userId = recipientId;
    n.type = type;
    n.message = message;
    n.isRead = false;
    n.createdAt = _now();
    m_data.notifications.append(n);
    // This must follow the append, or the count sent out would miss the new entry. For another
    // recipient nothing is sent, as the broadcast carries the signed-in user's count.
    if (m_currentUser && m_currentUser->id == recipientId) _emitUnread();
}

int MockTandrelRepository::_unreadCountOfCurrentUser() const
{
    if (!m_currentUser) return 0;
    const QString me = m_currentUser->id;
    return int(std::count_if(m_data.notifications.cbegin(), m_data.notifications.cend(),
        [&](const AppNotification &n) { return n.userId == me && !n.isRead; }));
}

void MockTandrelRepository::_emitUnread()
{
    m_unreadBroadcast.send(_unreadCountOfCurrentUser());
}

void MockTandrelRepository::_audit(const Profile &admin, const QString &targetUserId,
    const QString &action, const QJsonObject &metadata)
{
    AuditLogEntry entry;
    entry.id = _newId(QStringLiteral("a4000000"));
    entry.adminId = admin.id;
    entry.targetUserId = targetUserId;
    entry.action = action;
    entry.metadata = metadata;
    entry.createdAt = _now();
    m_data.auditLog.append(entry);
}

QList<Domain> MockTandrelRepository::_domainsOf(const QString &profileId) const
{
    // The set drops repeated tags, and the result follows the order of m_data.domains, not the
    // order of tagging.
    QSet<QString> tagged;
    for (const ProfileDomain &pd : m_data.profileDomains)
        if (pd.profileId == profileId) tagged.insert(pd.domainId);
    QList<Domain> out;
    if (tagged.isEmpty()) return out;
    for (const Domain &d : m_data.domains)
        if (tagged.contains(d.id)) out.append(d);
    return out;
}

void MockTandrelRepository::_ensureOrgAdmin(const QString &profileId)
{
    const QString orgId = FixtureSet::demoOrganisationId();
    // Someone who already has the grant gets no second row, and no id is drawn, so the counter
    // stays where it was.
    for (const OrgAdmin &grant : m_data.orgAdmins)
        if (grant.orgId == orgId && grant.userId == profileId) return;
    (void)_newId(
        QStringLiteral("0a500000")); // grants keep no id, but the draw is part of the scheme
    OrgAdmin grant;
    grant.orgId = orgId;
    grant.userId = profileId;
    grant.createdAt = _now();
    m_data.orgAdmins.append(grant);
}

Profile MockTandrelRepository::_signInProfile(const Profile &profile)
{
    // Set before the signals, because listeners may read currentUser and _emitUnread counts for
    // whoever is stored here.
    m_currentUser = profile;
    Q_EMIT authChanges(m_currentUser);
    _emitUnread();
    return profile;
}

// --- demo sign-ins -----------------------------------------------------------------------

Profile MockTandrelRepository::signInAs(const QString &profileId)
{
    return _signInProfile(_profile(profileId));
}

Profile MockTandrelRepository::signInAsDemo(UserRole role)
{
    QString email;
    switch (role) {
    case UserRole::admin:
        email = FixtureSet::demoAdminEmail();
        break;
    case UserRole::mentee:
        email = FixtureSet::demoMenteeEmail();
        break;
    case UserRole::mentor:
        email = FixtureSet::demoMentorEmail();
        break;
    }
    // Email addresses are compared without regard to case, and profiles without one are passed
    // over.
    for (const Profile &p : m_data.profiles)
        if (p.email && p.email->compare(email, Qt::CaseInsensitive) == 0) return signInAs(p.id);
    failWith(Refusal::userNotFound);
}

Profile MockTandrelRepository::simulateRecoveryLink()
{
    // Set before the sign-in, so that a listener to authChanges already finds hasRecoverySession
    // true.
    m_recovery = true;
    return signInAs(QStringLiteral("a1000000-0000-4000-8000-000000000301"));
}

// Sign-in, registration, password recovery and the own profile of the demo backend.
#include "mock/mock_tandrel_repository.h"

#include "failures.h"
#include "refusal_texts.h"
#include "shared_sentences.h"
#include "sign_up_checks.h"

#include <algorithm>

namespace {

// Demo sign-in aliases (local part → profile id). They sign in as fixed profiles whatever
// e-mail those profiles carry.
struct DemoAlias
{
    const char *localPart;
    const char *profileId;
};

constexpr DemoAlias kDemoAliases[] = {
    { "demo.mentee", "a1000000-0000-4000-8000-000000000001" },
    { "demo.mentor", "a2000000-0000-4000-8000-000000000001" },
    { "demo.orgadmin", "a1000000-0000-4000-8000-000000000005" },
    { "demo.admin", "a3000000-0000-4000-8000-000000000001" },
    { "demo.applicant", "a2000000-0000-4000-8000-000000000101" },
};

QString aliasAddress(const char *localPart)
{
    return QLatin1String(localPart) + QLatin1Char('@')
        + MockTandrelRepository::demoAliasDomain().toLower();
}

// The profile id an alias address (already trimmed and lower-cased) stands for.
std::optional<QString> aliasTarget(const QString &address)
{
    for (const DemoAlias &alias : kDemoAliases)
        if (address == aliasAddress(alias.localPart)) return QString::fromLatin1(alias.profileId);
    return std::nullopt;
}

std::optional<Profile> profileById(const FixtureSet &data, const QString &id)
{
    for (const Profile &p : data.profiles)
        if (p.id == id) return p;
    return std::nullopt;
}

std::optional<Profile> profileByEmail(const FixtureSet &data, const QString &address)
{
    for (const Profile &p : data.profiles)
        if (p.email && p.email->toLower() == address) return p;
    return std::nullopt;
}

} // namespace

QCoro::Task<Profile> MockTandrelRepository::signIn(QString email, QString password)
{
    co_await _delay();
    _failInErrorScenario();

    const QString address = email.trimmed().toLower();
    const std::optional<QString> aliasId = aliasTarget(address);
    const std::optional<Profile> profile
        = aliasId ? profileById(m_data, *aliasId) : profileByEmail(m_data, address);
    if (!profile || password.size() < kMinPasswordLength)
        throw AuthFailure(sharedSentence(SharedSentence::invalidCredentials));
    // Suspended mentors (rejected applicants among them) are let in; the operation gate
    // decides what they may do.
    if (profile->status == ProfileStatus::suspended && profile->role != UserRole::mentor)
        throw AuthFailure(refusalText(Refusal::accountSuspended));
    // The grant comes only after the suspension check, so a refused sign-in grants nothing.
    if (address == aliasAddress("demo.orgadmin")) _ensureOrgAdmin(profile->id);

    // A password sign-in is an ordinary session: it must not inherit a recovery session.
    m_recovery = false;
    co_return _signInProfile(*profile);
}

QCoro::Task<Profile> MockTandrelRepository::signUp(SignUpInput input)
{
    co_await _delay();
    _failInErrorScenario();

    checkSignUpInput(input);
    const QString address = input.email.trimmed().toLower();
    // The alias addresses are taken: registering one would give an account that can never
    // sign in, because the alias always wins.
    if (aliasTarget(address) || profileByEmail(m_data, address))
        throw AuthFailure(sharedSentence(SharedSentence::emailInUse));

    const Instant now = _now();
    Profile profile;
    profile.id = _newId(QStringLiteral("a9000000"));
    profile.role = input.role;
    profile.status
        = input.role == UserRole::mentor ? ProfileStatus::pending : ProfileStatus::active;
    profile.name = input.name.trimmed();
    profile.email = address;
    profile.bio = input.bio;
    profile.company = input.company;
    profile.jobTitle = input.jobTitle;
    profile.experienceYears = input.experienceYears;
    profile.province = input.province;
    profile.linkedinUrl = input.linkedinUrl;
    profile.rightToDelete = false;
    profile.createdAt = now;
    profile.updatedAt = now;
    profile.popiaConsentAt = now;
    m_data.profiles.append(profile);
    for (const QString &domainId : std::as_const(input.domainIds))
        m_data.profileDomains.append(ProfileDomain { profile.id, domainId });

    m_recovery = false;
    co_return _signInProfile(profile);
}

QCoro::Task<> MockTandrelRepository::sendPasswordReset(QString email)
{
    Q_UNUSED(email); // the demo sends nothing and reveals nothing about the address
    return _call([] {}, CallOptions { .ignoreSuspension = true });
}

QCoro::Task<Profile> MockTandrelRepository::updatePassword(QString password)
{
    co_await _delay();
    _failInErrorScenario();

    if (!m_recovery || !m_currentUser)
        throw AuthFailure(sharedSentence(SharedSentence::recoveryLinkExpired));
    if (password.size() < kMinPasswordLength)
        throw AuthFailure(sharedSentence(SharedSentence::passwordTooShort));
    // The link is used up: a second change needs a new link.
    m_recovery = false;
    // A prvalue: QCoro's return_value moves from a non-const lvalue, which would empty the
    // current user.
    co_return Profile(*m_currentUser);
}

QCoro::Task<> MockTandrelRepository::signOut()
{
    co_await _delay();
    m_recovery = false;
    m_currentUser.reset();
    Q_EMIT authChanges(std::nullopt);
    _emitUnread();
}

QCoro::Task<Profile> MockTandrelRepository::recordPopiaConsent()
{
    return _call(
        [this] {
            const Profile me = _requireMe();
            if (me.popiaConsentAt) return me;
            ProfilePatch patch;
            patch.popiaConsentAt = _now();
            const Profile updated = me.copyWith(patch);
            _replaceProfile(updated);
            return updated;
        },
        CallOptions { .allowRejected = true });
}

QCoro::Task<Profile> MockTandrelRepository::updateMyProfile(ProfileUpdate update)
{
    return _call(
        [this, update] {
            const Profile me = _requireMe();
            if (update.domainIds && update.domainIds->size() > kMaxDomains)
                failWith(Refusal::maxDomains);

            ProfilePatch patch;
            patch.name = update.name;
            patch.bio = update.bio;
            patch.institution = update.institution;
            patch.company = update.company;
            patch.jobTitle = update.jobTitle;
            patch.experienceYears = update.experienceYears;
            patch.linkedinUrl = update.linkedinUrl;
            patch.province = update.province;
            patch.updatedAt = _now();
            Profile updated = me.copyWith(patch);
            // An emptied LinkedIn field means "remove it"; keeping the old address while
            // the screen reports success would be wrong.
            if (update.linkedinUrl && update.linkedinUrl->trimmed().isEmpty())
                updated.linkedinUrl.reset();

            if (update.domainIds) {
                m_data.profileDomains.removeIf(
                    [&](const ProfileDomain &pd) { return pd.profileId == me.id; });
                for (const QString &domainId : *update.domainIds)
                    m_data.profileDomains.append(ProfileDomain { me.id, domainId });
            }
            _replaceProfile(updated);
            return updated;
        },
        CallOptions { .allowRejected = true });
}

QCoro::Task<Profile> MockTandrelRepository::resubmitMentorApplication()
{
    return _call(
        [this] {
            const Profile me = _requireRole(
                UserRole::mentor, sharedSentence(SharedSentence::onlyMentorsResubmit));
            if (me.status != ProfileStatus::suspended)
                failWith(
                    Refusal::notSuspended, sharedSentence(SharedSentence::onlySuspendedResubmit));
            ProfilePatch patch;
            patch.status = ProfileStatus::pending;
            patch.updatedAt = _now();
            patch.clearReview = true;
            const Profile updated = me.copyWith(patch);
            _replaceProfile(updated);
            return updated;
        },
        CallOptions { .allowRejected = true });
}

QCoro::Task<QList<Domain>> MockTandrelRepository::listDomains()
{
    return _call(
        [this] {
            QList<Domain> domains = m_data.domains;
            std::stable_sort(domains.begin(), domains.end(),
                [](const Domain &a, const Domain &b) { return a.name < b.name; });
            return domains;
        },
        CallOptions { .allowRejected = true });
}

QCoro::Task<QList<Domain>> MockTandrelRepository::domainsOf(QString userId)
{
    return _call(
        [this, userId] { return _domainsOf(userId); }, CallOptions { .allowRejected = true });
}

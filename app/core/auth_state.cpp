/*
 * Tracks which organisations the signed-in user manages and derives the start page from that. The
 * user is always read from the repository; only the organisation ids are stored here, together
 * with the id of the user they belong to. Each authChanges signal starts followUser, which may
 * suspend for the look-up and emits changed once its result is in place.
 */
#include "core/auth_state.h"

#include "failures.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <QtGlobal>

AuthState::AuthState(TandrelRepository *repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
{
    Q_ASSERT(repository);
    m_sub = connect(repository, &TandrelRepository::authChanges, this,
        [this](const std::optional<Profile> &profile) { followUser(profile); });
    m_endedSub = connect(repository, &TandrelRepository::sessionEndedTextChanged, this,
        &AuthState::sessionEndedTextChanged);
    // A user signed in before this object existed would otherwise go unnoticed until the next
    // signal.
    if (const auto current = m_repository->currentUser()) followUser(*current);
}

AuthState::~AuthState()
{
    dispose();
}

std::optional<Profile> AuthState::user() const
{
    return m_repository->currentUser();
}

bool AuthState::managesOrganisations() const
{
    const auto current = user();
    // The id comparison keeps one user's organisations from counting for the next while the new
    // look-up is running.
    return current && current->role != UserRole::admin && m_loadedForUserId == current->id
        && !m_organisationIds.isEmpty();
}

QString AuthState::sessionEndedText() const
{
    return m_repository->sessionEndedText();
}

QString AuthState::homePath() const
{
    const auto current = user();
    if (!current) return Paths::login();
    if (current->role == UserRole::admin) return Paths::adminOverview();
    // A mentee with one organisation lands on its page, with several on the list, and with none,
    // or before the look-up ends, on the ordinary home page.
    if (current->role == UserRole::mentee && managesOrganisations()) {
        if (m_organisationIds.size() == 1) return Paths::organisation(m_organisationIds.first());
        return Paths::organisations();
    }
    return Paths::home();
}

void AuthState::dispose()
{
    if (m_disposed) return;
    m_disposed = true;
    disconnect(m_sub);
    disconnect(m_endedSub);
}

void AuthState::notify()
{
    if (!m_disposed) Q_EMIT changed();
}

// The profile is taken by value because the coroutine can outlive the signal's argument.
QCoro::Task<> AuthState::followUser(std::optional<Profile> profile)
{
    if (!profile) {
        m_loadedForUserId.reset();
        m_organisationIds.clear();
        notify();
        co_return;
    }
    if (profile->role == UserRole::admin || m_loadedForUserId == profile->id) {
        notify();
        co_return;
    }

    // Not awaited by anyone: every failure ends here, as a user who manages nothing.
    const QPointer<AuthState> self(this);
    // Copied to a local so that nothing is read through this once the coroutine has suspended.
    TandrelRepository *const repository = m_repository;
    QStringList ids;
    try {
        const QList<Organisation> organisations = co_await repository->myOrganisations();
        for (const Organisation &organisation : organisations)
            ids.append(organisation.id);
    } catch (const Failure &) {
        ids.clear();
    } catch (const std::exception &error) {
        qWarning("Organisation look-up failed unexpectedly: %s", error.what());
        ids.clear();
    }

    // The answer only counts for the user it was asked for, while that user is still current.
    if (!self || self->m_disposed) co_return;
    const auto current = self->user();
    if (!current || current->id != profile->id) co_return;
    // A failed look-up is recorded as well, with an empty list, so it is not repeated for this
    // user until a sign-out or another user's result replaces the record.
    self->m_loadedForUserId = profile->id;
    self->m_organisationIds = ids;
    self->notify();
}

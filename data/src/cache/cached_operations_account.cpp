// The caching repository's account and own-profile operations: all need a connection; the
// profile they return becomes the saved "me".
#include "cache/cached_tandrel_repository.h"

// Runs the action through _needsConnection and hands its profile to _adopt, which saves it, loads
// the outbox and starts sending what is unsent. The user is not compared before and after, because
// signing in itself changes who that is. An action that fails throws before anything is saved.
QCoro::Task<Profile> CachedTandrelRepository::_accountWrite(Action<Profile> action, bool asUser)
{
    const Profile profile = co_await _needsConnection(std::move(action), asUser);
    co_await _adopt(profile);
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::_profileWrite(Action<Profile> action)
{
    // Taken before the request, as the signed-in user can change while it runs.
    const QString asker = _userName();
    const Profile profile = co_await _needsConnection(std::move(action));
    // A profile of a user who signed out meanwhile must not come back as the saved "me".
    if (_stillUser(asker)) {
        // currentUser() and _uid() fall back on this copy when the hosted repository holds no
        // user, so it is kept in step with the saved record.
        m_offlineMe = profile;
        co_await _put(QStringLiteral("me"), encodeProfile(profile));
    }
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::signIn(QString email, QString password)
{
    // The action holds its own copies of the arguments. Signing up and the password reset pass
    // false for asUser as well; updatePassword passes true.
    auto task = _accountWrite([=, this] { return m_hosted.signIn(email, password); }, false);
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::signUp(SignUpInput input)
{
    auto task = _accountWrite([=, this] { return m_hosted.signUp(input); }, false);
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

QCoro::Task<> CachedTandrelRepository::sendPasswordReset(QString email)
{
    auto task = _needsConnection([=, this] { return m_hosted.sendPasswordReset(email); }, false);
    co_await std::move(task);
}

QCoro::Task<Profile> CachedTandrelRepository::updatePassword(QString password)
{
    auto task = _accountWrite([=, this] { return m_hosted.updatePassword(password); }, true);
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::recordPopiaConsent()
{
    auto task = _profileWrite([=, this] { return m_hosted.recordPopiaConsent(); });
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::updateMyProfile(ProfileUpdate update)
{
    auto task = _profileWrite([=, this] { return m_hosted.updateMyProfile(update); });
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

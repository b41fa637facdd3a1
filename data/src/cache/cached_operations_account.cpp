// The caching repository's account and own-profile operations: all need a connection; the
// profile they return becomes the saved "me".
#include "cache/cached_tandrel_repository.h"

QCoro::Task<Profile> CachedTandrelRepository::_accountWrite(QCoro::Task<Profile> action)
{
    const Profile profile = co_await _needsConnection(std::move(action));
    co_await _adopt(profile);
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::_profileWrite(QCoro::Task<Profile> action)
{
    const QString asker = _userName();
    const Profile profile = co_await _needsConnection(std::move(action));
    // A profile of a user who signed out meanwhile must not come back as the saved "me".
    if (_stillUser(asker)) {
        _offlineMe = profile;
        co_await _put(QStringLiteral("me"), encodeProfile(profile));
    }
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::signIn(QString email, QString password)
{
    auto task = _accountWrite(_inner.signIn(email, password));
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::signUp(SignUpInput input)
{
    auto task = _accountWrite(_inner.signUp(input));
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

QCoro::Task<> CachedTandrelRepository::sendPasswordReset(QString email)
{
    auto task = _needsConnection(_inner.sendPasswordReset(email));
    co_await std::move(task);
}

QCoro::Task<Profile> CachedTandrelRepository::updatePassword(QString password)
{
    auto task = _accountWrite(_inner.updatePassword(password));
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::recordPopiaConsent()
{
    auto task = _profileWrite(_inner.recordPopiaConsent());
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::updateMyProfile(ProfileUpdate update)
{
    auto task = _profileWrite(_inner.updateMyProfile(update));
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

QCoro::Task<Profile> CachedTandrelRepository::resubmitMentorApplication()
{
    auto task = _needsConnection(_inner.resubmitMentorApplication());
    const Profile profile = co_await std::move(task);
    co_return Profile(profile);
}

QCoro::Task<QList<Domain>> CachedTandrelRepository::domainsOf(QString userId)
{
    auto task = _needsConnection(_inner.domainsOf(userId));
    const QList<Domain> domains = co_await std::move(task);
    co_return QList<Domain>(domains);
}

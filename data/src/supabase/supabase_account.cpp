// Hosted account and own profile: sign-in, registration, recovery, consent, profile, restore.
#include "supabase_tandrel_repository.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<Profile> SupabaseTandrelRepository::signIn(QString email, QString password)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> SupabaseTandrelRepository::signUp(SignUpInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> SupabaseTandrelRepository::sendPasswordReset(QString email)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> SupabaseTandrelRepository::updatePassword(QString password)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> SupabaseTandrelRepository::signOut()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> SupabaseTandrelRepository::recordPopiaConsent()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> SupabaseTandrelRepository::updateMyProfile(ProfileUpdate update)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> SupabaseTandrelRepository::resubmitMentorApplication()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<Domain>> SupabaseTandrelRepository::domainsOf(QString userId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<std::optional<Profile>> SupabaseTandrelRepository::restoreSession()
{
    throw std::logic_error("not built yet");
}

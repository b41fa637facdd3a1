// Sign-in, registration, password recovery and the own profile of the demo backend.
#include "mock_tandrel_repository.h"

#include "failures.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<Profile> MockTandrelRepository::signIn(QString email, QString password)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> MockTandrelRepository::signUp(SignUpInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> MockTandrelRepository::sendPasswordReset(QString email)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> MockTandrelRepository::updatePassword(QString password)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> MockTandrelRepository::signOut()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> MockTandrelRepository::recordPopiaConsent()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> MockTandrelRepository::updateMyProfile(ProfileUpdate update)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> MockTandrelRepository::resubmitMentorApplication()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<Domain>> MockTandrelRepository::listDomains()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<Domain>> MockTandrelRepository::domainsOf(QString userId)
{
    throw std::logic_error("not built yet");
}

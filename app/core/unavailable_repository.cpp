#include "core/unavailable_repository.h"

#include "failures.h"

QString UnavailableRepository::unavailableMessage()
{
    return QStringLiteral("Tandrel cannot reach its service from this build yet.");
}

QCoro::Task<> UnavailableRepository::around(RepositoryOperation, Call)
{
    throw ConnectionFailure(unavailableMessage());
    co_return;
}

// The chat stream fails as soon as it is listened to.
std::unique_ptr<MessagesSubscription> UnavailableRepository::watchMessages(QString)
{
    auto subscription = std::make_unique<MessagesSubscription>();
    MessagesSubscription *const raw = subscription.get();
    raw->setStartHook([raw] {
        raw->deliverError(std::make_exception_ptr(ConnectionFailure(unavailableMessage())));
    });
    return subscription;
}

// Nobody is signed in, so the count is 0; connection failures are not delivered on it.
std::unique_ptr<CountSubscription> UnavailableRepository::watchUnreadCount()
{
    auto subscription = std::make_unique<CountSubscription>();
    CountSubscription *const raw = subscription.get();
    raw->setStartHook([raw] { raw->deliver(0); });
    return subscription;
}

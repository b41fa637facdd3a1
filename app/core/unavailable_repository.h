// A repository that cannot reach any backend: nobody is signed in and every operation fails
// with a connection failure. It stands in while the hosted backend is not part of the build.
#pragma once

#include "forwarding_tandrel_repository.h"

class UnavailableRepository : public ForwardingTandrelRepository
{
    Q_OBJECT
public:
    explicit UnavailableRepository(QObject *parent = nullptr)
        : ForwardingTandrelRepository(nullptr, parent)
    {
    }

    static QString unavailableMessage();

    std::optional<Profile> currentUser() const override { return std::nullopt; }
    bool hasRecoverySession() const override { return false; }
    std::unique_ptr<MessagesSubscription> watchMessages(QString sessionId) override;
    std::unique_ptr<CountSubscription> watchUnreadCount() override;

protected:
    // There is nothing to run: every operation fails.
    QCoro::Task<> around(RepositoryOperation operation, Call call) override;
};

// The repository the pages reach: every operation is handed on, and each one that succeeded
// and may have changed stored data is announced, so that a page kept in the stack can tell,
// when it becomes current again, whether what it shows may have changed meanwhile.
#pragma once

#include "forwarding_tandrel_repository.h"

class ChangeCountingRepository : public ForwardingTandrelRepository
{
    Q_OBJECT
public:
    // The inner repository is not owned and must outlive this one.
    explicit ChangeCountingRepository(TandrelRepository *inner, QObject *parent = nullptr);

    // False only for the operations that read: every other one may change what a page shows.
    static bool changesData(RepositoryOperation operation);

Q_SIGNALS:
    // An operation that may change stored data has succeeded.
    void dataChanged();

protected:
    QCoro::Task<> around(RepositoryOperation operation, Call call) override;
};

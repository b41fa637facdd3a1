// A repository that hands every operation to an inner repository. Decorators derive from it
// and override only what they change: single operations, or `around`, which every forwarded
// asynchronous operation passes through.
#pragma once

#include "tandrel_repository.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

class ForwardingTandrelRepository : public TandrelRepository
{
    Q_OBJECT
public:
    // The inner repository is not owned and must outlive this one. Without one, `around` must
    // answer every operation itself, and the other members that would reach it be overridden.
    // The inner repository's profile changes reach `innerAuthChanged`.
    explicit ForwardingTandrelRepository(TandrelRepository *inner, QObject *parent = nullptr);
    ~ForwardingTandrelRepository() override = default;

    std::optional<Profile> currentUser() const override { return inner().currentUser(); }
    bool hasRecoverySession() const override { return inner().hasRecoverySession(); }
    QString sessionEndedText() const override
    {
        return m_inner ? m_inner->sessionEndedText() : QString();
    }
    std::unique_ptr<MessagesSubscription> watchMessages(QString sessionId) override
    {
        return inner().watchMessages(sessionId);
    }
    std::unique_ptr<CountSubscription> watchUnreadCount() override
    {
        return inner().watchUnreadCount();
    }

#define TANDREL_FORWARD_OPERATION(result, name, parameters, arguments)                             \
    QCoro::Task<result> name parameters override                                                   \
    {                                                                                              \
        return forward<result>(                                                                    \
            RepositoryOperation::name, [=, this] { return inner().name arguments; });              \
    }
    TANDREL_REPOSITORY_OPERATIONS(TANDREL_FORWARD_OPERATION)
#undef TANDREL_FORWARD_OPERATION

protected:
    // Starts the inner repository's operation when called, completing once it has.
    using Call = std::function<QCoro::Task<>()>;

    TandrelRepository &inner() const
    {
        if (!m_inner) throw std::logic_error("This repository has no inner repository.");
        return *m_inner;
    }

    // Every forwarded asynchronous operation runs through here: the default simply runs it.
    // An override may run it with work before and after, translate its failure, or answer
    // without running it by throwing.
    virtual QCoro::Task<> around(RepositoryOperation operation, Call call);
    // The inner repository announced a profile change; the default announces it on.
    virtual void innerAuthChanged(const std::optional<Profile> &profile);

private:
    template<typename T>
    QCoro::Task<T> forward(RepositoryOperation operation, std::function<QCoro::Task<T>()> start)
    {
        if constexpr (std::is_void_v<T>) {
            auto task = around(operation, [&start]() -> QCoro::Task<> {
                auto started = start();
                co_await std::move(started);
            });
            co_await std::move(task);
        } else {
            // `around` returns only once the call it was given has finished, so the result
            // and the call can live in this frame.
            std::optional<T> result;
            auto task = around(operation, [&start, &result]() -> QCoro::Task<> {
                auto started = start();
                T value = co_await std::move(started);
                result.emplace(std::move(value));
            });
            co_await std::move(task);
            if (!result)
                throw std::logic_error(std::string(operationName(operation))
                    + " ended without running the inner repository's call.");
            co_return std::move(*result);
        }
    }

    TandrelRepository *m_inner;
};

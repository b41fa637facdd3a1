// A repository for tests whose every operation answers as the test scripted it: at once with
// a value or a failure, or held until the test releases it, so the order of answers is the
// test's to choose. An operation nobody scripted fails with "<name> is not scripted.".
#pragma once

#include "failures.h"
#include "tandrel_repository.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <coroutine>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

// An argument as a test compares it: texts as they are, numbers and truth values in digits,
// enumerations by their number, instants in ISO form, none as "none", lists joined with "|",
// sets by their size; records only as "record".
inline QString describeArgument(const QString &text)
{
    return text;
}
inline QString describeArgument(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
inline QString describeArgument(int value)
{
    return QString::number(value);
}
inline QString describeArgument(const Instant &instant)
{
    return instant.toIso();
}
inline QString describeArgument(const QStringList &texts)
{
    return texts.join(QLatin1Char('|'));
}
template<typename T> QString describeArgument(const std::optional<T> &value)
{
    return value ? describeArgument(*value) : QStringLiteral("none");
}
template<typename T> QString describeArgument(const QSet<T> &values)
{
    return QStringLiteral("%1 values").arg(values.size());
}
template<typename T> QString describeArgument([[maybe_unused]] const T &value)
{
    if constexpr (std::is_enum_v<T>)
        return QString::number(static_cast<int>(value));
    else
        return QStringLiteral("record");
}

template<typename T> class Script
{
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    explicit Script(const char *name)
        : m_name(QString::fromLatin1(name))
    {
    }

    // Every later call answers at once with the value.
    void answer(Value value = {})
    {
        m_mode = Mode::answer;
        m_value = std::move(value);
    }
    // Every later call fails at once.
    void fail(std::exception_ptr error)
    {
        m_mode = Mode::fail;
        m_error = std::move(error);
    }
    template<typename E> void failWith(E error) { fail(std::make_exception_ptr(std::move(error))); }
    // Every later call waits until the test releases it.
    void hold() { m_mode = Mode::hold; }

    int calls() const { return m_calls; }
    // The arguments of the latest call, each as text (see describeArgument).
    QStringList arguments() const { return m_arguments; }
    template<typename... A> void note(const A &...arguments)
    {
        m_arguments = QStringList { describeArgument(arguments)... };
    }
    // Held calls in the order they were made, released ones included.
    int held() const { return int(m_held.size()); }
    int waiting() const
    {
        int count = 0;
        for (const auto &call : m_held)
            count += call->released ? 0 : 1;
        return count;
    }
    // Lets the index-th held call (0 = the first one held) go on with a value or a failure.
    // The caller's continuation runs before this returns.
    void release(int index, Value value = {})
    {
        const std::shared_ptr<Held> call = m_held.at(index);
        Q_ASSERT(!call->released);
        call->released = true;
        call->value = std::move(value);
        call->resume();
    }
    void releaseFailure(int index, std::exception_ptr error)
    {
        const std::shared_ptr<Held> call = m_held.at(index);
        Q_ASSERT(!call->released);
        call->released = true;
        call->error = std::move(error);
        call->resume();
    }

    QCoro::Task<T> call()
    {
        ++m_calls;
        switch (m_mode) {
        case Mode::unscripted:
            throw RepositoryException(m_name + QStringLiteral(" is not scripted."));
        case Mode::fail:
            std::rethrow_exception(m_error);
        case Mode::answer:
            if constexpr (std::is_void_v<T>) {
                co_return;
            } else {
                co_return Value(m_value);
            }
        case Mode::hold:
            break;
        }
        auto held = std::make_shared<Held>();
        m_held.append(held);
        Wait wait { held.get() };
        co_await wait;
        // Only the held call is touched from here: the script may have gone meanwhile.
        if (held->error) std::rethrow_exception(held->error);
        if constexpr (!std::is_void_v<T>) co_return std::move(held->value);
    }

private:
    enum class Mode { unscripted, answer, fail, hold };
    struct Held
    {
        bool released = false;
        Value value {};
        std::exception_ptr error;
        std::coroutine_handle<> waiter;

        // Resumes the waiting caller right here, not later from the event loop.
        void resume()
        {
            if (const auto handle = std::exchange(waiter, {})) handle.resume();
        }
    };
    struct Wait
    {
        Held *held;
        bool await_ready() const noexcept { return held->released; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { held->waiter = handle; }
        void await_resume() const noexcept { }
    };

    QString m_name;
    Mode m_mode = Mode::unscripted;
    Value m_value {};
    std::exception_ptr m_error;
    int m_calls = 0;
    QStringList m_arguments;
    QList<std::shared_ptr<Held>> m_held;
};

// The scripts' coroutines, the constructor and the destructor are compiled once, in
// fake_repository.cpp: compiled in every test that makes one, they cost it most of its build.
class FakeRepository : public TandrelRepository
{
public:
    explicit FakeRepository(QObject *parent = nullptr);
    ~FakeRepository() override;

    // A person with the given id, role and name, active, with a consent time unless told not.
    static Profile profile(
        const QString &id, UserRole role, const QString &name = {}, bool consented = true);
    static Organisation organisation(const QString &id, const QString &name = {});

    // Makes the user (or nobody) current and announces it on authChanges, as a sign-in, a
    // sign-out or a change of the own profile does.
    void announce(const std::optional<Profile> &user);
    // Makes the user current without announcing it (a session kept from an earlier run).
    void setCurrentUser(const std::optional<Profile> &user) { m_user = user; }
    void setRecoverySession(bool recovery) { m_recovery = recovery; }

    std::optional<Profile> currentUser() const override { return m_user; }
    bool hasRecoverySession() const override { return m_recovery; }

    // The streams handed out, for the test to deliver on (a destroyed one reads as null).
    struct WatchedChat
    {
        QString sessionId;
        QPointer<MessagesSubscription> subscription;
    };
    QList<WatchedChat> watchedChats;
    QList<QPointer<CountSubscription>> watchedCounts;

    std::unique_ptr<MessagesSubscription> watchMessages(QString sessionId) override;
    std::unique_ptr<CountSubscription> watchUnreadCount() override;

    // One script per operation, named after it.
    struct Scripts
    {
#define TANDREL_FAKE_SCRIPT(result, name, parameters, arguments) Script<result> name { #name };
        TANDREL_REPOSITORY_OPERATIONS(TANDREL_FAKE_SCRIPT)
#undef TANDREL_FAKE_SCRIPT
    } scripts;

    // Each operation notes its arguments and answers from its script.
#define TANDREL_FAKE_OPERATION(result, name, parameters, arguments)                                \
    QCoro::Task<result> name parameters override                                                   \
    {                                                                                              \
        scripts.name.note arguments;                                                               \
        return answer_##name();                                                                    \
    }
    TANDREL_REPOSITORY_OPERATIONS(TANDREL_FAKE_OPERATION)
#undef TANDREL_FAKE_OPERATION

private:
#define TANDREL_FAKE_ANSWER(result, name, parameters, arguments)                                   \
    QCoro::Task<result> answer_##name();
    TANDREL_REPOSITORY_OPERATIONS(TANDREL_FAKE_ANSWER)
#undef TANDREL_FAKE_ANSWER

    std::optional<Profile> m_user;
    bool m_recovery = false;
};

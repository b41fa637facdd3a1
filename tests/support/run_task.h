// Runs a task to its end in a nested event loop and hands back its value or rethrows its
// failure (QCoro::waitFor would lose the exception and wait forever). A task that ends
// without suspending needs no loop, and gets none: a fuzz target runs many such tasks.
#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <exception>
#include <optional>

namespace testing_detail {

template<typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::optional<T> &value, std::exception_ptr &error,
    bool &done, std::optional<QEventLoop> &loop)
{
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    // A task that suspended resumes only from the loop's events, so the loop exists by then.
    if (loop) loop->quit();
}

inline QCoro::Task<> driveVoid(
    QCoro::Task<> task, std::exception_ptr &error, bool &done, std::optional<QEventLoop> &loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    // A task that suspended resumes only from the loop's events, so the loop exists by then.
    if (loop) loop->quit();
}

} // namespace testing_detail

template<typename T> T runTask(QCoro::Task<T> task)
{
    std::optional<QEventLoop> loop;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    auto driver = testing_detail::drive(std::move(task), value, error, done, loop);
    if (!done) loop.emplace().exec();
    if (error) std::rethrow_exception(error);
    return std::move(*value);
}

inline void runTask(QCoro::Task<> task)
{
    std::optional<QEventLoop> loop;
    std::exception_ptr error;
    bool done = false;
    auto driver = testing_detail::driveVoid(std::move(task), error, done, loop);
    if (!done) loop.emplace().exec();
    if (error) std::rethrow_exception(error);
}

// The failure a task ends with, or none when it returns normally.
template<typename T> std::exception_ptr taskError(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

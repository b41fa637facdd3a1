// Waiting for several tasks that already run: QCoro tasks start eagerly, so every task is
// started before any is awaited; each is awaited to its end, and the first failure is
// rethrown only after all have finished (a running task is never abandoned).
#pragma once

#include <QCoro/QCoroTask>
#include <exception>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace waitall_detail {

template<typename T>
QCoro::Task<> settle(QCoro::Task<T> &task, std::optional<T> &out, std::exception_ptr &first)
{
    try {
        out.emplace(co_await std::move(task));
    } catch (...) {
        if (!first) first = std::current_exception();
    }
}

template<typename... T, std::size_t... I>
QCoro::Task<std::tuple<T...>> waitAllImpl(
    std::tuple<QCoro::Task<T>...> tasks, std::index_sequence<I...>)
{
    std::tuple<std::optional<T>...> results;
    std::exception_ptr first;
    ((co_await settle(std::get<I>(tasks), std::get<I>(results), first)), ...);
    if (first) std::rethrow_exception(first);
    co_return std::tuple<T...>(std::move(*std::get<I>(results))...);
}

} // namespace waitall_detail

// Results in argument order; tasks must return values (use the vector form for void tasks).
template<typename... T> QCoro::Task<std::tuple<T...>> waitAll(QCoro::Task<T>... tasks)
{
    return waitall_detail::waitAllImpl<T...>(
        std::tuple<QCoro::Task<T>...>(std::move(tasks)...), std::index_sequence_for<T...> {});
}

inline QCoro::Task<> waitAll(std::vector<QCoro::Task<>> tasks)
{
    std::exception_ptr first;
    for (auto &task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

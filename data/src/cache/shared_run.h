// One run of work that later callers wait for instead of starting their own: the outbox run,
// the restore of the hosted sign-in after an offline start.
#pragma once

#include <coroutine>
#include <exception>
#include <vector>

struct SharedRun
{
    bool done = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    struct Awaiter
    {
        SharedRun &run;
        bool await_ready() const noexcept { return run.done; }
        void await_suspend(std::coroutine_handle<> waiter) { run.waiters.push_back(waiter); }
        void await_resume() const noexcept { }
    };
    Awaiter wait() { return Awaiter { *this }; }

    void finish(std::exception_ptr failure)
    {
        done = true;
        error = failure;
        const std::vector<std::coroutine_handle<>> resumed = std::move(waiters);
        waiters.clear();
        for (std::coroutine_handle<> waiter : resumed)
            waiter.resume();
    }
};

// Shows which awaits gcc 12 miscompiles, each case in a child process (a miscompiled one may
// crash). Build and run it by hand; it is not part of the build:
//   g++ -std=c++20 -O2 tools/gcc12-coroutine-caveat.cpp -o /tmp/caveat && /tmp/caveat
// With gcc 12.2 a lambda made inside the awaited expression is destroyed twice, and every await
// inside an if or switch condition crashes on resumption, at any depth of parentheses and even
// with no temporary but the task; a plain temporary argument, `co_return co_await f(args)` and a
// task awaited into a local are sound. A braced list inside the awaited expression does not
// compile ("array used as initializer"): build with -DBRACED_LIST_INSIDE to see it. clang 14
// passes every case; so did the while condition here. The exit status is the number of faulty
// cases.
#include <coroutine>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

static int made = 0, gone = 0;
struct Tracked
{
    int v;
    explicit Tracked(int x)
        : v(x)
    {
        ++made;
    }
    Tracked(const Tracked &o)
        : v(o.v)
    {
        ++made;
    }
    Tracked(Tracked &&o) noexcept
        : v(o.v)
    {
        ++made;
    }
    ~Tracked() { ++gone; }
};

// An eager task that suspends at a resumable point, as QCoro's does.
static std::coroutine_handle<> pending;
struct Later
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept { pending = h; }
    void await_resume() const noexcept { }
};

template<typename T> struct Task
{
    struct promise_type
    {
        T value {};
        std::coroutine_handle<> waiter;
        Task get_return_object()
        {
            return Task { std::coroutine_handle<promise_type>::from_promise(*this) };
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct Final
        {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                auto w = h.promise().waiter;
                return w ? w : std::noop_coroutine();
            }
            void await_resume() const noexcept { }
        };
        Final final_suspend() noexcept { return {}; }
        void return_value(T v) { value = std::move(v); }
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> h;
    explicit Task(std::coroutine_handle<promise_type> x)
        : h(x)
    {
    }
    Task(Task &&o) noexcept
        : h(std::exchange(o.h, {}))
    {
    }
    ~Task()
    {
        if (h) h.destroy();
    }
    bool await_ready() const noexcept { return h.done(); }
    void await_suspend(std::coroutine_handle<> w) noexcept { h.promise().waiter = w; }
    T await_resume() { return h.promise().value; }
};

Task<int> byValue(Tracked t)
{
    co_await Later {};
    co_return t.v;
}
Task<int> byRef(const Tracked &t)
{
    int v = t.v;
    co_await Later {};
    co_return v;
}
Task<int> plain(int x, std::string s)
{
    co_await Later {};
    co_return x + int(s.size());
}

Task<int> plainInt(int x)
{
    co_await Later {};
    co_return x + 1;
}
Task<int> sumAll(std::vector<Tracked> v)
{
    co_await Later {};
    int n = 0;
    for (auto &t : v)
        n += t.v;
    co_return n;
}
template<typename F> Task<int> callIt(F f)
{
    co_await Later {};
    co_return f();
}
Task<int> inConditionInt()
{
    if (co_await plainInt(1) == 2) co_return 1;
    co_return 0;
}
Task<int> inConditionNamed()
{
    auto t = plain(1, "a");
    if (co_await std::move(t) == 2) co_return 1;
    co_return 0;
}
Task<int> localThenIf()
{
    const int r = co_await plain(1, "a");
    if (r == 2) co_return 1;
    co_return 0;
}
#ifdef BRACED_LIST_INSIDE
Task<int> bracedList()
{
    co_return co_await sumAll({ Tracked { 1 }, Tracked { 2 } });
}
#else
Task<int> bracedList()
{
    std::vector<Tracked> v { Tracked { 1 }, Tracked { 2 } };
    co_return co_await sumAll(std::move(v));
}
#endif
Task<int> lambdaArg()
{
    Tracked t { 7 };
    co_return co_await callIt([t] { return t.v; });
}
Task<int> memberOfTemp()
{
    co_return co_await plainInt(Tracked { 8 }.v);
}
Task<int> tempInside()
{
    co_return co_await byValue(Tracked { 1 });
}
Task<int> tempRefInside()
{
    co_return co_await byRef(Tracked { 2 });
}
Task<int> namedFirst()
{
    auto task = byValue(Tracked { 3 });
    co_return co_await std::move(task);
}
Task<int> lvalueArgs(Tracked t)
{
    co_return co_await byRef(t);
}
Task<int> noTemporary(int x, std::string s)
{
    co_return co_await plain(x, s);
}
Task<int> inCondition()
{
    if (co_await plain(1, "a") == 2) co_return 1;
    co_return 0;
}
Task<int> inNestedCondition()
{
    if ((co_await plain(1, "a")) == 2) co_return 1;
    co_return 0;
}
Task<int> inWhile()
{
    int n = 0;
    while (co_await plainInt(n) < 2)
        ++n;
    co_return n;
}
Task<int> inSwitch()
{
    switch (co_await plain(1, "a")) {
    case 2:
        co_return 1;
    default:
        co_return 0;
    }
}
Task<int> inConditionTemp()
{
    if (co_await byValue(Tracked { 4 }) == 4) co_return 1;
    co_return 0;
}

template<typename F> int run(const char *name, F make, int expect)
{
    // Each case in a child process: a miscompiled one may crash.
    std::fflush(stdout);
    if (const pid_t child = fork()) {
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        std::printf("%-28s crashed (signal %d)  FAULT\n", name, WTERMSIG(status));
        return 1;
    }
    made = gone = 0;
    int result = -1;
    {
        auto task = make();
        while (pending) {
            auto h = std::exchange(pending, {});
            h.resume();
        }
        result = task.h.promise().value;
    }
    const bool ok = made == gone && result == expect;
    std::printf("%-28s made %d destroyed %d result %d  %s\n", name, made, gone, result,
        ok ? "ok" : "FAULT");
    std::exit(ok ? 0 : 1);
}

int main()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    int faults = 0;
    faults += run("temporary inside co_await", tempInside, 1);
    faults += run("temporary, by reference", tempRefInside, 2);
    faults += run("task named first", namedFirst, 3);
    faults += run(
        "lvalue arguments",
        [] {
            Tracked t { 5 };
            return lvalueArgs(t);
        },
        5);
    faults += run(
        "no temporary object", [] { return noTemporary(1, "ab"); }, 3);
    faults += run("braced list argument", bracedList, 3);
    faults += run("lambda argument", lambdaArg, 7);
    faults += run("member of a temporary", memberOfTemp, 9);
    faults += run("await into a local, then if", localThenIf, 1);
    faults += run("named task in if", inConditionNamed, 1);
    faults += run("await in if, int args", inConditionInt, 1);
    faults += run("await in if", inCondition, 1);
    faults += run("await in while", inWhile, 1);
    faults += run("await in ((...))", inNestedCondition, 1);
    faults += run("await in switch", inSwitch, 1);
    faults += run("temporary in condition", inConditionTemp, 1);
    return faults;
}

// bench_startup: launches the application (signed in as the demo mentee, without the demo's
// simulated wait) and the floor, an empty plain Qt Quick window, several times each as child
// processes on each Qt platform asked for, and prints side by side the median time to the
// first frame (for the application: the first frame of the home showing its data) and the
// peak resident memory of both, with the application's ratio to the floor.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Target
{
    std::string name;
    std::vector<std::string> argv;
    std::vector<std::string> extraEnv;
};

struct Sample
{
    double firstFrameMs = 0;
    double peakRssMb = 0;
};

struct Options
{
    int runs = 31;
    int timeoutMs = 30000;
    std::string appPath = TANDREL_APP_PATH;
    std::string emptyPath = TANDREL_EMPTY_WINDOW_PATH;
    std::string uri = "tandrel://start?demo=mentee";
    // Qt platform plugins, each measured in turn; by default offscreen, and xcb too when there
    // is a display.
    std::vector<std::string> platforms;
    bool verbose = false;
};

long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Reads what the child writes on `fd` into `out`; false at end of file.
bool drain(int fd, std::string &out)
{
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        out.append(buffer, static_cast<size_t>(n));
        return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

std::optional<double> firstFrameIn(const std::string &output)
{
    const std::string key = "first-frame ";
    const size_t at = output.find(key);
    if (at == std::string::npos || (at > 0 && output[at - 1] != '\n')) return std::nullopt;
    char *end = nullptr;
    const double ms = std::strtod(output.c_str() + at + key.size(), &end);
    if (end == output.c_str() + at + key.size()) return std::nullopt;
    return ms;
}

// One run of the target; none (with the reason on stderr) when it did not report a frame.
std::optional<Sample> runOnce(
    const Target &target, const std::string &platform, const Options &options)
{
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        std::perror("pipe");
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    for (int fd : { outPipe[0], outPipe[1], errPipe[0], errPipe[1] })
        posix_spawn_file_actions_addclose(&actions, fd);

    // The first of two equal names is the one a process reads: the platform replaces any set.
    const std::string platformKey = "QT_QPA_PLATFORM=";
    std::vector<std::string> env { platformKey + platform };
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, platformKey.c_str(), platformKey.size()) != 0) env.emplace_back(*e);
    for (const std::string &extra : target.extraEnv)
        env.push_back(extra);
    std::vector<char *> argv;
    for (const std::string &arg : target.argv)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    // The launch time goes last so that it is taken as late as possible before the spawn.
    env.push_back("TANDREL_LAUNCH_NS=" + std::to_string(monotonicNs()));
    std::vector<char *> envp;
    for (const std::string &entry : env)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "Cannot start %s: %s\n", argv[0], std::strerror(spawned));
        close(outPipe[0]);
        close(errPipe[0]);
        return std::nullopt;
    }

    std::string out;
    std::string err;
    bool outOpen = true;
    bool errOpen = true;
    bool timedOut = false;
    const long long deadline = monotonicNs() + static_cast<long long>(options.timeoutMs) * 1000000;
    while (outOpen || errOpen) {
        const long long left = (deadline - monotonicNs()) / 1000000;
        if (left <= 0) {
            timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[2] = { { outPipe[0], POLLIN, 0 }, { errPipe[0], POLLIN, 0 } };
        if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) outOpen = drain(outPipe[0], out);
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) errOpen = drain(errPipe[0], err);
    }
    close(outPipe[0]);
    close(errPipe[0]);

    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }

    const std::optional<double> ms = firstFrameIn(out);
    const bool exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (timedOut || !ms || !exitedWell) {
        std::fprintf(stderr, "%s on %s: %s\n", target.name.c_str(), platform.c_str(),
            timedOut  ? "no first frame before the time-out"
                : !ms ? "did not report a first frame"
                      : "ended with a failure after its first frame");
        if (WIFEXITED(status)) std::fprintf(stderr, "  exit code %d\n", WEXITSTATUS(status));
        if (WIFSIGNALED(status)) std::fprintf(stderr, "  killed by signal %d\n", WTERMSIG(status));
        std::fprintf(stderr, "  stdout: %s\n  stderr: %s\n", out.c_str(), err.c_str());
        return std::nullopt;
    }
    if (options.verbose && !err.empty())
        std::fprintf(
            stderr, "%s on %s, stderr:\n%s\n", target.name.c_str(), platform.c_str(), err.c_str());
    // ru_maxrss is in kibibytes on Linux.
    return Sample { *ms, static_cast<double>(usage.ru_maxrss) / 1024.0 };
}

void usage(const char *self)
{
    std::fprintf(stderr,
        "Usage: %s [--runs N] [--platform NAME]... [--timeout MS] [--app PATH] [--empty PATH]\n"
        "          [--uri URI] [--verbose]\n"
        "Runs the application and the floor (an empty plain Qt Quick window) N times each on\n"
        "each platform (31 by default, after one discarded warm-up run each) and prints the\n"
        "median first-frame time and peak RSS of both. The platforms are offscreen, and xcb\n"
        "too when DISPLAY is set (under xvfb-run -a), unless given with --platform.\n",
        self);
}

std::optional<Options> parse(int argc, char *argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--runs" && hasValue) {
            options.runs = std::atoi(argv[++i]);
        } else if (arg == "--timeout" && hasValue) {
            options.timeoutMs = std::atoi(argv[++i]);
        } else if (arg == "--app" && hasValue) {
            options.appPath = argv[++i];
        } else if (arg == "--empty" && hasValue) {
            options.emptyPath = argv[++i];
        } else if (arg == "--uri" && hasValue) {
            options.uri = argv[++i];
        } else if (arg == "--platform" && hasValue) {
            options.platforms.emplace_back(argv[++i]);
        } else {
            return std::nullopt;
        }
    }
    if (options.runs < 1 || options.timeoutMs < 1) return std::nullopt;
    if (options.platforms.empty()) {
        options.platforms.emplace_back("offscreen");
        const char *display = std::getenv("DISPLAY");
        if (display && *display) options.platforms.emplace_back("xcb");
    }
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<Options> parsed = parse(argc, argv);
    if (!parsed) {
        usage(argv[0]);
        return 2;
    }
    const Options &options = *parsed;

    const Target emptyWindow { "empty window", { options.emptyPath }, {} };
    const Target app { "tandrel", { options.appPath, options.uri },
        { "TANDREL_REPORT_FIRST_FRAME=1", "TANDREL_DEMO_LATENCY_MS=0" } };
    const Target *targets[] = { &emptyWindow, &app };
    const size_t platformCount = options.platforms.size();

    // A first run of each brings its files into the page cache; the measured runs alternate
    // (target, then platform) so that a change in the machine's load falls on all alike.
    for (const std::string &platform : options.platforms)
        for (const Target *target : targets)
            if (!runOnce(*target, platform, options)) return 1;
    // samples[platform][target]
    std::vector<std::vector<Sample>> samples(platformCount * 2);
    for (int run = 0; run < options.runs; ++run)
        for (size_t p = 0; p < platformCount; ++p)
            for (size_t t = 0; t < 2; ++t) {
                const std::string &platform = options.platforms[p];
                const std::optional<Sample> sample = runOnce(*targets[t], platform, options);
                if (!sample) return 1;
                samples[p * 2 + t].push_back(*sample);
                if (options.verbose)
                    std::fprintf(stderr, "%-10s %-13s run %2d: %7.1f ms %7.1f MB\n",
                        platform.c_str(), targets[t]->name.c_str(), run + 1, sample->firstFrameMs,
                        sample->peakRssMb);
            }

    std::printf("%-10s %-13s %10s %8s %8s %12s\n", "platform", "", "median ms", "min ms", "max ms",
        "peak RSS MB");
    std::vector<double> ms(samples.size());
    std::vector<double> mb(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        std::vector<double> times;
        std::vector<double> rss;
        for (const Sample &s : samples[i]) {
            times.push_back(s.firstFrameMs);
            rss.push_back(s.peakRssMb);
        }
        ms[i] = median(times);
        mb[i] = median(rss);
        std::printf("%-10s %-13s %10.1f %8.1f %8.1f %12.1f\n", options.platforms[i / 2].c_str(),
            targets[i % 2]->name.c_str(), ms[i], *std::min_element(times.begin(), times.end()),
            *std::max_element(times.begin(), times.end()), mb[i]);
    }

    std::printf(
        "\n%d runs each, medians; tandrel / empty window (goal: at most 1.5x):\n", options.runs);
    std::printf("%-10s %-30s %-30s\n", "platform", "first frame", "peak RSS");
    bool met = true;
    for (size_t p = 0; p < platformCount; ++p) {
        const double timeRatio = ms[p * 2 + 1] / ms[p * 2];
        const double memoryRatio = mb[p * 2 + 1] / mb[p * 2];
        met = met && timeRatio <= 1.5 && memoryRatio <= 1.5;
        char time[64];
        char memory[64];
        std::snprintf(
            time, sizeof time, "%.1f / %.1f ms = %.2fx", ms[p * 2 + 1], ms[p * 2], timeRatio);
        std::snprintf(
            memory, sizeof memory, "%.1f / %.1f MB = %.2fx", mb[p * 2 + 1], mb[p * 2], memoryRatio);
        std::printf("%-10s %-30s %-30s\n", options.platforms[p].c_str(), time, memory);
    }
    std::printf("goal %s\n", met ? "met" : "not met");
    return 0;
}

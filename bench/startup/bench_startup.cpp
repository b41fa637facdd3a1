// bench_startup: cold start of the application, signed in as the demo mentee (without the demo's
// simulated wait), to the first frame of its home showing its data, against the home's own
// pixels (its visible items as one flat, static scene in a fresh process), a plain window, and
// other Qt Quick applications. Every target runs as a child process with the frame probe
// preloaded, on each Qt platform asked for; the application runs back to back with each
// comparison, the order alternating, and the goals are judged on the ratios pair by pair, whose
// median and range the driver prints, so that a drift in the machine's speed falls on both.
#include "median.h"
#include "paired_runs.h"
#include "process_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Target
{
    std::string name;
    std::vector<std::string> argv;
    std::vector<std::string> extraEnv;
    // The application: its figure is the frame with the home's data ("first-frame"), reported
    // after the probe's; it ends by itself.
    bool reportsData = false;
    // Talks to a service of its own over the session bus, which a desktop session has.
    bool sessionBus = false;
};

struct Sample
{
    double probeFrameMs = 0;
    double dataFrameMs = 0;
    double peakRssMb = 0;
    // Under --phases: the probe's steps to the first frame, by name, in ms since the launch.
    std::map<std::string, double> phases;
    // What the goals compare: the data frame for the application, the first frame otherwise.
    double frameMs() const { return dataFrameMs > 0 ? dataFrameMs : probeFrameMs; }
    double rssMb() const { return peakRssMb; }
};

struct Peer
{
    std::string name;
    std::string package;
    std::string path;
    bool sessionBus = false;
};

// Jami's window is a client of its daemon (jamid), which the session bus starts on demand.
const Peer kPeers[] = {
    { "pentobi", "pentobi", "/usr/games/pentobi" },
    { "ausweisapp2", "ausweisapp2", "/usr/bin/AusweisApp2" },
    { "jami", "jami", "/usr/bin/jami", true },
};

struct Options
{
    int runs = 15;
    int timeoutMs = 30000;
    std::string appPath = TANDREL_APP_PATH;
    std::string floorPath = TANDREL_FLOOR_WINDOW_PATH;
    std::string probePath = TANDREL_FRAME_PROBE_PATH;
    std::string capturePath = TANDREL_FLAT_CAPTURE_PATH;
    std::string uri = "tandrel://start?demo=mentee";
    // A Window QML file to use as the flat floor on every platform instead of a capture.
    std::string flatFile;
    std::vector<std::string> peers;
    // Qt platform plugins, each measured in turn; by default offscreen, and xcb too when there
    // is a display.
    std::vector<std::string> platforms;
    bool phases = false;
    bool verbose = false;
};

// The goals, each judged on the ratios of paired runs (the application's over the other's).
constexpr double kTimeGoal = 1.25; // against the flat floor, on every platform
constexpr double kPeerTimeGoal = 0.8; // against each peer
double memoryGoalFor(const std::string &platform)
{
    return platform == "xcb" ? 1.15 : 1.25;
}

// The number after `key` at the start of a line of `output`.
std::optional<double> reported(const std::string &output, const std::string &key)
{
    for (size_t at = output.find(key); at != std::string::npos; at = output.find(key, at + 1)) {
        if (at > 0 && output[at - 1] != '\n') continue;
        const char *start = output.c_str() + at + key.size();
        char *end = nullptr;
        const double value = std::strtod(start, &end);
        if (end != start) return value;
    }
    return std::nullopt;
}

// The probe's "probe-phases name=ms ..." line; a step not reached is negative.
std::map<std::string, double> phasesIn(const std::string &output)
{
    std::map<std::string, double> phases;
    const std::string key = "\nprobe-phases ";
    const size_t at = output.find(key);
    if (at == std::string::npos) return phases;
    const size_t end = output.find('\n', at + 1);
    const std::string line = output.substr(at + key.size(), end - at - key.size());
    for (size_t start = 0; start < line.size();) {
        const size_t space = std::min(line.find(' ', start), line.size());
        const std::string item = line.substr(start, space - start);
        const size_t equals = item.find('=');
        if (equals != std::string::npos)
            phases[item.substr(0, equals)] = std::strtod(item.c_str() + equals + 1, nullptr);
        start = space + 1;
    }
    return phases;
}

int removeEntry(const char *path, const struct stat *, int, FTW *)
{
    return std::remove(path);
}

void removeTree(const std::string &path)
{
    nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// A folder of the benchmark's own for the runs' throw-away homes and the flat scenes.
struct WorkFolder
{
    std::string path;
    WorkFolder()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_startup-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~WorkFolder()
    {
        if (!path.empty()) removeTree(path);
    }
};

// A throw-away home for one run, so that no run finds what an earlier one left (settings, locks,
// sockets). The cache folder is the target's own across its runs, as a user's is across starts:
// the QML disk cache of an application that compiles its QML when run is kept.
std::vector<std::string> homeEnvironment(
    const std::string &runFolder, const std::string &cacheFolder)
{
    const std::string folders[] = { "home", "config", "data", "state", "runtime" };
    for (const std::string &folder : folders)
        mkdir((runFolder + '/' + folder).c_str(), 0700);
    mkdir(cacheFolder.c_str(), 0700);
    return { "HOME=" + runFolder + "/home", "XDG_CONFIG_HOME=" + runFolder + "/config",
        "XDG_DATA_HOME=" + runFolder + "/data", "XDG_STATE_HOME=" + runFolder + "/state",
        "XDG_RUNTIME_DIR=" + runFolder + "/runtime", "XDG_CACHE_HOME=" + cacheFolder };
}

std::string excerpt(const std::string &text)
{
    constexpr size_t kMost = 1500;
    return text.size() <= kMost ? text : "..." + text.substr(text.size() - kMost);
}

// A private session bus for one run, started before the run's clock, within the run's scope:
// the scope's end takes the bus and the services it started with it.
class SessionBus
{
public:
    explicit SessionBus(const std::vector<std::string> &env)
    {
        const Finished started = run(
            { "/usr/bin/dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1" },
            env, 10000);
        const size_t newline = started.out.find('\n');
        if (!started.started || newline == std::string::npos) return;
        m_address = started.out.substr(0, newline);
        m_pid = std::atoi(started.out.c_str() + newline + 1);
    }

    // Empty when no bus could be started.
    std::string variable() const
    {
        return m_pid > 0 ? "DBUS_SESSION_BUS_ADDRESS=" + m_address : std::string {};
    }

private:
    std::string m_address;
    pid_t m_pid = 0;
};

struct Outcome
{
    std::optional<Sample> sample;
    std::string failure;
};

Outcome runTarget(const Target &target, const std::string &platform, const WorkFolder &work,
    const Options &options)
{
    std::string runFolder = work.path + "/run-XXXXXX";
    if (!mkdtemp(runFolder.data())) return { std::nullopt, "cannot make a home for the run" };
    // Whatever the run starts, its bus and the daemons that bus starts included, ends with it.
    RunScope scope;
    std::string cacheName = target.name;
    std::replace(cacheName.begin(), cacheName.end(), ' ', '-');
    std::vector<std::string> env
        = homeEnvironment(runFolder, work.path + "/cache-" + platform + '-' + cacheName);
    // The bus and what it starts see the same home, without the probe.
    std::optional<SessionBus> bus;
    if (target.sessionBus) {
        bus.emplace(env);
        if (bus->variable().empty()) {
            scope.end();
            removeTree(runFolder);
            return { std::nullopt, "cannot start a session bus (dbus-daemon) for it" };
        }
        env.push_back(bus->variable());
    }
    env.push_back("QT_QPA_PLATFORM=" + platform);
    env.push_back("LD_PRELOAD=" + options.probePath);
    if (target.reportsData) env.push_back("TANDREL_PROBE_PRINT_ONLY=1");
    if (options.phases) env.push_back("TANDREL_PROBE_PHASES=1");
    env.insert(env.end(), target.extraEnv.begin(), target.extraEnv.end());
    const Finished finished = run(target.argv, env, options.timeoutMs);
    const bool ended = scope.end();
    removeTree(runFolder);

    const std::optional<double> probeFrame = reported(finished.out, "probe-frame ");
    const std::optional<double> dataFrame = reported(finished.out, "first-frame ");
    const bool exitedWell = WIFEXITED(finished.status) && WEXITSTATUS(finished.status) == 0;
    std::string failure;
    if (!finished.started)
        failure = finished.err;
    else if (finished.timedOut)
        failure = "no first frame before the time-out";
    else if (!probeFrame)
        failure = "no first frame reported";
    else if (target.reportsData && !dataFrame)
        failure = "no frame with the home's data reported";
    else if (!exitedWell)
        failure = "ended with a failure after its first frame";
    else if (!ended)
        failure = "left a process that could not be ended";
    if (!failure.empty()) {
        if (finished.started && WIFEXITED(finished.status))
            failure += ", exit code " + std::to_string(WEXITSTATUS(finished.status));
        if (finished.started && WIFSIGNALED(finished.status))
            failure += ", killed by signal " + std::to_string(WTERMSIG(finished.status));
        failure += "\n  stdout: " + excerpt(finished.out) + "\n  stderr: " + excerpt(finished.err);
        return { std::nullopt, failure };
    }
    if (options.verbose && !finished.err.empty())
        std::fprintf(stderr, "%s on %s, stderr:\n%s\n", target.name.c_str(), platform.c_str(),
            excerpt(finished.err).c_str());
    // ru_maxrss is in kibibytes on Linux.
    Sample sample { *probeFrame, dataFrame.value_or(0),
        static_cast<double>(finished.usage.ru_maxrss) / 1024.0, phasesIn(finished.out) };
    return { sample, {} };
}

// The home's visible items as one flat scene, captured on `platform`; empty (with the reason on
// standard output) when there is none.
std::string flatSceneFor(
    const std::string &platform, const WorkFolder &work, const Options &options)
{
    if (!options.flatFile.empty()) return options.flatFile;
    if (options.capturePath.empty() || access(options.capturePath.c_str(), X_OK) != 0) {
        std::printf("%s: no flat floor: the capture program (tandrel_flat_capture) is not in "
                    "this build; --flat FILE gives a scene\n",
            platform.c_str());
        return {};
    }
    const std::string out = work.path + "/flat-" + platform;
    std::string runFolder = work.path + "/capture-XXXXXX";
    if (!mkdtemp(runFolder.data())) return {};
    std::vector<std::string> env = homeEnvironment(runFolder, runFolder + "/cache");
    env.push_back("QT_QPA_PLATFORM=" + platform);
    env.push_back("TANDREL_DEMO_LATENCY_MS=0");
    RunScope scope;
    const Finished finished = run(
        { options.capturePath, "--uri", options.uri, "--out", out }, env, options.timeoutMs * 4);
    scope.end();
    removeTree(runFolder);
    const std::string scene = out + "/window.qml";
    const bool exitedWell = WIFEXITED(finished.status) && WEXITSTATUS(finished.status) == 0;
    if (!finished.started || finished.timedOut || !exitedWell || access(scene.c_str(), R_OK) != 0) {
        std::printf("%s: no flat floor: the capture failed\n  stdout: %s\n  stderr: %s\n",
            platform.c_str(), excerpt(finished.out).c_str(),
            excerpt(finished.started ? finished.err : "not started: " + finished.err).c_str());
        return {};
    }
    const std::optional<double> built = reported(finished.out, "items-built ");
    const std::optional<double> drawn = reported(finished.out, "items-drawn ");
    std::printf("%s: flat floor captured: the home builds %.0f items, draws %.0f\n",
        platform.c_str(), built.value_or(-1), drawn.value_or(-1));
    return scene;
}

void usage(const char *self)
{
    std::fprintf(stderr,
        "Usage: %s [--runs N] [--platform NAME]... [--timeout MS] [--uri URI]\n"
        "          [--flat FILE] [--peers LIST|none] [--phases] [--verbose]\n"
        "          [--app PATH] [--floor PATH] [--probe PATH] [--capture PATH]\n"
        "Runs the application (at URI, the demo mentee's home by default) paired with each\n"
        "comparison: its flat floor (the home's visible items as one flat scene, captured on\n"
        "each platform, or the Window QML FILE given) and the peers (a comma-separated LIST of\n"
        "pentobi, ausweisapp2, jami; all by default), back to back, N rounds (15 by default,\n"
        "after one discarded warm-up run of each), which of the two goes first alternating, with\n"
        "a plain window once a round. Prints the median time to the first frame and peak RSS of\n"
        "each, then per comparison the median and range of the per-pair ratios, judged against\n"
        "the goals (met only when the whole range is inside), and the load average at the start\n"
        "and end. The platforms are offscreen, and xcb too when DISPLAY is set, unless given\n"
        "with --platform. --phases adds the median time of each step to the first frame, for\n"
        "every target.\n",
        self);
}

std::vector<std::string> splitList(const std::string &list)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) items.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

std::optional<Options> parse(int argc, char *argv[])
{
    Options options;
    for (const Peer &peer : kPeers)
        options.peers.push_back(peer.name);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--phases") {
            options.phases = true;
        } else if (arg == "--runs" && hasValue) {
            options.runs = std::atoi(argv[++i]);
        } else if (arg == "--timeout" && hasValue) {
            options.timeoutMs = std::atoi(argv[++i]);
        } else if (arg == "--app" && hasValue) {
            options.appPath = argv[++i];
        } else if (arg == "--floor" && hasValue) {
            options.floorPath = argv[++i];
        } else if (arg == "--probe" && hasValue) {
            options.probePath = argv[++i];
        } else if (arg == "--capture" && hasValue) {
            options.capturePath = argv[++i];
        } else if (arg == "--flat" && hasValue) {
            options.flatFile = argv[++i];
        } else if (arg == "--peers" && hasValue) {
            const std::string list = argv[++i];
            options.peers = list == "none" ? std::vector<std::string> {} : splitList(list);
            for (const std::string &name : options.peers)
                if (std::none_of(std::begin(kPeers), std::end(kPeers),
                        [&name](const Peer &peer) { return peer.name == name; }))
                    return std::nullopt;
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

struct Figures
{
    double ms = 0;
    double minMs = 0;
    double maxMs = 0;
    double probeMs = 0;
    double mb = 0;
};

Figures figuresOf(const std::vector<Sample> &samples)
{
    std::vector<double> times;
    std::vector<double> probes;
    std::vector<double> rss;
    for (const Sample &s : samples) {
        times.push_back(s.frameMs());
        probes.push_back(s.probeFrameMs);
        rss.push_back(s.peakRssMb);
    }
    return { median(times), *std::min_element(times.begin(), times.end()),
        *std::max_element(times.begin(), times.end()), median(probes), median(rss) };
}

// Under --phases: per target, the median time of each step to its first frame (from the
// probe's marks; the steps follow each other from the launch to the swap), "-" where a step
// was not seen.
void printPhases(
    const std::vector<Target> &targets, const std::vector<std::vector<Sample>> &samples)
{
    struct Step
    {
        const char *label;
        const char *from; // nullptr: the launch
        const char *to;
    };
    const Step steps[] = { { "load", nullptr, "loaded" }, { "main", "loaded", "application" },
        { "build", "application", "shown" }, { "expose", "shown", "exposed" },
        { "polish", "exposed", "sync-start" }, { "sync", "sync-start", "render-start" },
        { "render", "render-start", "render-end" }, { "swap", "render-end", "swapped" } };
    std::printf("%-14s", "steps, ms");
    for (const Step &step : steps)
        std::printf(" %7s", step.label);
    std::printf(" %7s %8s %8s\n", "frame", "anon MB", "file MB");
    for (size_t t = 0; t < targets.size(); ++t) {
        if (samples[t].empty() || samples[t].front().phases.empty()) continue;
        std::printf("%-14s", targets[t].name.c_str());
        for (const Step &step : steps) {
            std::vector<double> durations;
            for (const Sample &sample : samples[t]) {
                const auto to = sample.phases.find(step.to);
                const auto from = step.from ? sample.phases.find(step.from) : sample.phases.end();
                if (to == sample.phases.end() || to->second < 0) continue;
                if (step.from && (from == sample.phases.end() || from->second < 0)) continue;
                durations.push_back(to->second - (step.from ? from->second : 0));
            }
            if (durations.empty())
                std::printf(" %7s", "-");
            else
                std::printf(" %7.1f", median(durations));
        }
        std::vector<double> frames;
        std::vector<double> anon;
        std::vector<double> file;
        for (const Sample &sample : samples[t]) {
            frames.push_back(sample.probeFrameMs);
            const auto a = sample.phases.find("rss-anon");
            const auto f = sample.phases.find("rss-file");
            if (a != sample.phases.end() && f != sample.phases.end()) {
                anon.push_back(a->second);
                file.push_back(f->second);
            }
        }
        std::printf(" %7.1f", median(frames));
        if (anon.empty())
            std::printf(" %8s %8s\n", "-", "-");
        else
            std::printf(" %8.1f %8.1f\n", median(anon), median(file));
    }
    std::printf(
        "(load: to the end of library loading; main: to the application object; build: to "
        "the window shown; polish: from its exposure to the sync; sync: to the render; anon, file: "
        "resident memory at the first frame, private and mapped from files)\n");
}

// A paired run: the application's and a comparison's, back to back.
struct Pair
{
    Sample app;
    Sample other;
};

PairedRatio ratioOf(const std::vector<Pair> &pairs, double (Sample::*figure)() const)
{
    std::vector<std::pair<double, double>> figures;
    for (const Pair &pair : pairs)
        figures.emplace_back((pair.app.*figure)(), (pair.other.*figure)());
    return pairedRatio(figures);
}

// The targets the application is paired with: all but itself and the plain window, which is
// a reference row.
bool isCompared(const Target &target)
{
    return !target.reportsData && target.name != "plain window";
}

size_t appIndex(const std::vector<Target> &targets)
{
    const auto app = std::find_if(
        targets.begin(), targets.end(), [](const Target &target) { return target.reportsData; });
    return size_t(app - targets.begin());
}

// The machine's load, from the kernel: the 1, 5 and 15 minute averages.
struct LoadAverage
{
    double averages[3] = { -1, -1, -1 };
    std::string text() const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f", averages[0], averages[1], averages[2]);
        return text;
    }
};

LoadAverage loadAverage()
{
    LoadAverage load;
    if (FILE *file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(
                file, "%lf %lf %lf", &load.averages[0], &load.averages[1], &load.averages[2])
            != 3)
            load = {};
        std::fclose(file);
    }
    return load;
}

std::string verdict(bool met)
{
    return met ? "met" : "not met";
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
    const WorkFolder work;
    if (work.path.empty()) {
        std::perror("bench_startup: cannot make its work folder");
        return 1;
    }
    if (access(options.probePath.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "bench_startup: no frame probe at %s\n", options.probePath.c_str());
        return 1;
    }

    // targets[platform]: the plain window, the flat floor when there is one, the application,
    // then the peers that are installed. The first run of each brings its files into the page
    // cache and is not counted; one that fails there is left out, with the reason.
    const size_t platformCount = options.platforms.size();
    std::vector<std::vector<Target>> targets(platformCount);
    for (size_t p = 0; p < platformCount; ++p) {
        const std::string &platform = options.platforms[p];
        std::vector<Target> candidates;
        candidates.push_back({ "plain window", { options.floorPath }, {} });
        const std::string scene = flatSceneFor(platform, work, options);
        if (!scene.empty())
            candidates.push_back({ "flat floor", { options.floorPath, scene }, {} });
        candidates.push_back({ "tandrel", { options.appPath, options.uri },
            { "TANDREL_REPORT_FIRST_FRAME=1", "TANDREL_DEMO_LATENCY_MS=0" }, true });
        for (const Peer &peer : kPeers) {
            if (std::find(options.peers.begin(), options.peers.end(), peer.name)
                == options.peers.end())
                continue;
            if (access(peer.path.c_str(), X_OK) != 0) {
                std::printf("%s: %s left out: not installed (%s, from the Debian package %s)\n",
                    platform.c_str(), peer.name.c_str(), peer.path.c_str(), peer.package.c_str());
                continue;
            }
            candidates.push_back({ peer.name, { peer.path }, {}, false, peer.sessionBus });
        }
        for (size_t t = 0; t < candidates.size(); ++t) {
            const Outcome warmUp = runTarget(candidates[t], platform, work, options);
            if (warmUp.sample) {
                targets[p].push_back(candidates[t]);
                continue;
            }
            if (candidates[t].name == "plain window" || candidates[t].reportsData) {
                std::fprintf(stderr, "%s on %s: %s\n", candidates[t].name.c_str(), platform.c_str(),
                    warmUp.failure.c_str());
                return 1;
            }
            std::printf("%s: %s left out: it cannot run here: %s\n", platform.c_str(),
                candidates[t].name.c_str(), warmUp.failure.c_str());
        }
    }
    std::fflush(stdout);

    // The measured runs: in each round, on each platform in turn, the round's schedule (the
    // plain window once, the application back to back with each comparison). A failed run is
    // reported, and its pair not counted.
    const LoadAverage loadAtStart = loadAverage();
    std::vector<std::vector<std::vector<Sample>>> samples(platformCount);
    std::vector<std::vector<std::vector<Pair>>> pairs(platformCount);
    for (size_t p = 0; p < platformCount; ++p) {
        samples[p].resize(targets[p].size());
        pairs[p].resize(targets[p].size());
    }
    for (int round = 0; round < options.runs; ++round)
        for (size_t p = 0; p < platformCount; ++p) {
            const std::string &platform = options.platforms[p];
            const auto measure = [&](size_t t) -> std::optional<Sample> {
                const Target &target = targets[p][t];
                const Outcome outcome = runTarget(target, platform, work, options);
                if (!outcome.sample) {
                    std::fprintf(stderr, "%s on %s, round %d: %s\n", target.name.c_str(),
                        platform.c_str(), round + 1, outcome.failure.c_str());
                    return std::nullopt;
                }
                samples[p][t].push_back(*outcome.sample);
                if (options.verbose)
                    std::fprintf(stderr, "%-10s %-13s round %2d: %7.1f ms %7.1f MB\n",
                        platform.c_str(), target.name.c_str(), round + 1, outcome.sample->frameMs(),
                        outcome.sample->peakRssMb);
                return outcome.sample;
            };
            const size_t app = appIndex(targets[p]);
            std::vector<bool> compared;
            for (const Target &target : targets[p])
                compared.push_back(isCompared(target));
            const std::vector<ScheduledRun> runs
                = roundSchedule(targets[p].size(), app, compared, round);
            for (size_t i = 0; i < runs.size(); ++i) {
                const std::optional<Sample> sample = measure(runs[i].target);
                if (!runs[i].pairFor) continue;
                // The pair's second run follows at once.
                const bool appFirst = runs[i].target == app;
                const std::optional<Sample> partner = measure(runs[++i].target);
                if (!sample || !partner) continue;
                pairs[p][*runs[i].pairFor].push_back(
                    appFirst ? Pair { *sample, *partner } : Pair { *partner, *sample });
            }
        }
    const LoadAverage loadAtEnd = loadAverage();

    bool allMet = true;
    for (size_t p = 0; p < platformCount; ++p) {
        const std::string &platform = options.platforms[p];
        std::map<std::string, Figures> figures;
        std::printf("\n%s: first frame (ms since the launch) and peak RSS, medians of every run\n",
            platform.c_str());
        std::printf("%-26s %5s %9s %8s %8s %9s %9s %9s\n", "target", "runs", "median", "min", "max",
            "RSS MB", "/plain", "RSS/plain");
        for (size_t t = 0; t < targets[p].size(); ++t) {
            const Target &target = targets[p][t];
            if (samples[p][t].empty()) continue;
            const Figures f = figuresOf(samples[p][t]);
            figures[target.name] = f;
            const Figures &plain = figures.count("plain window") ? figures["plain window"] : f;
            if (target.reportsData)
                std::printf("%-26s %5zu %9.1f\n", (target.name + ", first frame").c_str(),
                    samples[p][t].size(), f.probeMs);
            const std::string label
                = target.reportsData ? target.name + ", home with data" : target.name;
            std::printf("%-26s %5zu %9.1f %8.1f %8.1f %9.1f %8.2fx %8.2fx\n", label.c_str(),
                samples[p][t].size(), f.ms, f.minMs, f.maxMs, f.mb, f.ms / plain.ms,
                f.mb / plain.mb);
        }

        if (options.phases) printPhases(targets[p], samples[p]);
        if (!figures.count("tandrel")) continue;
        std::printf("\n%s: the application (home with data) over each comparison, the median of "
                    "the paired runs' ratios (min-max)\n",
            platform.c_str());
        std::vector<std::pair<std::string, bool>> goals;
        const auto judge = [&goals](const std::string &goal, const PairedRatio &ratio,
                               double most) { goals.emplace_back(goal, ratio.within(most)); };
        char goal[96];
        for (size_t t = 0; t < targets[p].size(); ++t) {
            const Target &target = targets[p][t];
            if (!isCompared(target)) continue;
            const PairedRatio time = ratioOf(pairs[p][t], &Sample::frameMs);
            const PairedRatio memory = ratioOf(pairs[p][t], &Sample::rssMb);
            std::printf("  / %-12s %3zu pairs: time %s, memory %s\n", target.name.c_str(),
                time.count, time.text().c_str(), memory.text().c_str());
            if (target.name == "flat floor") {
                std::snprintf(goal, sizeof goal, "time at most %.2fx the flat floor", kTimeGoal);
                judge(goal, time, kTimeGoal);
                std::snprintf(goal, sizeof goal, "memory at most %.2fx the flat floor",
                    memoryGoalFor(platform));
                judge(goal, memory, memoryGoalFor(platform));
            } else {
                std::snprintf(
                    goal, sizeof goal, "time at most %.2fx %s", kPeerTimeGoal, target.name.c_str());
                judge(goal, time, kPeerTimeGoal);
            }
        }
        if (!figures.count("flat floor")) {
            std::printf("  no flat floor: its goals are not judged\n");
            allMet = false;
        }
        for (const Peer &peer : kPeers) {
            const bool asked = std::find(options.peers.begin(), options.peers.end(), peer.name)
                != options.peers.end();
            if (asked && !figures.count(peer.name)) {
                std::printf("  / %s: not judged, left out (above)\n", peer.name.c_str());
                allMet = false;
            }
        }
        for (const auto &[text, met] : goals) {
            std::printf("  goal %s: %s\n", text.c_str(), verdict(met).c_str());
            allMet = allMet && met;
        }
    }
    std::printf("\n%d round%s; load average (1, 5, 15 min) %s at the start, %s at the end\n",
        options.runs, options.runs == 1 ? "" : "s", loadAtStart.text().c_str(),
        loadAtEnd.text().c_str());
    std::printf("\ngoals %s\n", allMet ? "all met" : "not all met (or not all judged)");
    return 0;
}

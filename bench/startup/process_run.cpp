/*
 * Starts a child with its output on two pipes, collects both until they close or time runs out,
 * then reaps it for its status and resource use. A scope object around such runs finds leftover
 * processes through /proc, where an adopted orphan shows up as a child of this process, and kills
 * and reaps them in rounds. The scope must be made before the runs it covers, since it spares the
 * children it finds at that moment.
 */
#include "process_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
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
    // An interrupted read is not the end, so the caller keeps the pipe open and polls again.
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

// The processes whose parent is `parent`, zombies included.
std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    DIR *proc = opendir("/proc");
    if (!proc) return children;
    while (const dirent *entry = readdir(proc)) {
        // Names that are not numbers, such as "self", become 0 here and are skipped.
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        FILE *stat = std::fopen(("/proc/" + std::string(entry->d_name) + "/stat").c_str(), "r");
        // A process can end between the listing and this open; it is then simply left out.
        if (!stat) continue;
        char line[1024] = {};
        const size_t n = std::fread(line, 1, sizeof line - 1, stat);
        std::fclose(stat);
        // The fourth field, after the command name in parentheses (which may hold spaces).
        const char *close = std::strrchr(line, ')');
        int ppid = 0;
        // The last parenthesis is the one that closes the name, so for "12 (a) b) S 7" the scan
        // starts at " S 7", skips the state letter and reads 7.
        if (n > 0 && close && std::sscanf(close + 1, " %*c %d", &ppid) == 1 && ppid == parent)
            children.push_back(pid);
    }
    closedir(proc);
    return children;
}

} // namespace

Finished run(
    const std::vector<std::string> &argvStrings, std::vector<std::string> env, int timeoutMs)
{
    Finished result;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        result.err = std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // File actions run in the order they were added, so the child closes the original ends only
    // after they are duplicated onto its standard output and error.
    for (int fd : { outPipe[0], outPipe[1], errPipe[0], errPipe[1] })
        posix_spawn_file_actions_addclose(&actions, fd);

    // Taken before the loop appends to env, so that inherited entries are compared with the
    // caller's entries only.
    const size_t own = env.size();
    for (char **e = environ; *e; ++e) {
        const char *equals = std::strchr(*e, '=');
        // The length includes the equals sign: "PATH=" is replaced by a caller's "PATH=/x" but not
        // by "PATHS=/x".
        const size_t keyLength = equals ? size_t(equals - *e) + 1 : std::strlen(*e);
        bool replaced = false;
        for (size_t i = 0; i < own && !replaced; ++i)
            replaced = env[i].compare(0, keyLength, *e, keyLength) == 0;
        if (!replaced) env.emplace_back(*e);
    }
    std::vector<char *> argv;
    for (const std::string &arg : argvStrings)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    // The launch time goes last so that it is taken as late as possible before the spawn.
    env.push_back("TANDREL_LAUNCH_NS=" + std::to_string(monotonicNs()));
    // The pointers refer to the strings inside env, so env must not change from here until the
    // spawn.
    std::vector<char *> envp;
    for (const std::string &entry : env)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, the reads would never reach end of file and the loop
    // would run to its deadline.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        result.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }
    result.started = true;

    bool outOpen = true;
    bool errOpen = true;
    const long long deadline = monotonicNs() + static_cast<long long>(timeoutMs) * 1000000;
    while (outOpen || errOpen) {
        const long long left = (deadline - monotonicNs()) / 1000000;
        if (left <= 0) {
            result.timedOut = true;
            // What was read so far is kept, and the child is still reaped below, so its status
            // tells of the signal.
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[2] = { { outPipe[0], POLLIN, 0 }, { errPipe[0], POLLIN, 0 } };
        if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP)))
            outOpen = drain(outPipe[0], result.out);
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP)))
            errOpen = drain(errPipe[0], result.err);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    // wait4 also fills in the usage of this one child, which waitpid cannot.
    while (wait4(pid, &result.status, 0, &result.usage) < 0 && errno == EINTR) { }
    return result;
}

// The children are listed before the process becomes a subreaper, so orphans adopted from then on
// are not among those spared.
RunScope::RunScope()
    : m_before(childrenOf(getpid()))
{
    prctl(PR_SET_CHILD_SUBREAPER, 1L, 0L, 0L, 0L);
}

bool RunScope::end()
{
    // One limit of five seconds for all rounds together, not for each process.
    const long long deadline = monotonicNs() + 5000LL * 1000000;
    for (;;) {
        std::vector<pid_t> strays = childrenOf(getpid());
        std::erase_if(strays, [this](pid_t pid) {
            return std::find(m_before.begin(), m_before.end(), pid) != m_before.end();
        });
        if (strays.empty()) return true;
        // Killing one hands its own children to this process: the next round finds them.
        for (pid_t pid : strays)
            kill(pid, SIGKILL);
        for (pid_t pid : strays) {
            // A killed child stays listed as a zombie until it is reaped, so the scope could not
            // end without this. WNOHANG keeps a process that does not die from blocking past the
            // deadline.
            while (waitpid(pid, nullptr, WNOHANG) == 0 && monotonicNs() < deadline)
                usleep(1000);
        }
        if (monotonicNs() >= deadline) return false;
    }
}

// Runs the start-up benchmark's processes: one to its end, with what it wrote, and every
// process a run started, down to the daemons that left it, ended with the run.
#pragma once

#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

struct Finished
{
    std::string out;
    std::string err;
    int status = 0;
    rusage usage {};
    bool started = false;
    bool timedOut = false;
};

// Starts `argv` with the inherited environment, less what `env` sets (the first of two equal
// names is the one a process reads), plus `env`; waits for its end, at most `timeoutMs`.
Finished run(
    const std::vector<std::string> &argvStrings, std::vector<std::string> env, int timeoutMs);

// Every process started while a scope lives ends with it, and so does whatever those start:
// a service that a private session bus starts on demand (Jami's daemon), and a daemon that
// forks away into a session of its own. This process becomes the subreaper of its descendants
// (Linux), so that each orphan among them becomes its child; `end` kills and reaps its children
// until none is left but those that were there before the scope.
class RunScope
{
public:
    RunScope();
    ~RunScope() { end(); }
    RunScope(const RunScope &) = delete;
    RunScope &operator=(const RunScope &) = delete;

    // False when a process remains after a few seconds (one the kernel cannot end yet).
    bool end();

private:
    std::vector<pid_t> m_before;
};

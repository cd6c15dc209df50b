#pragma once
// The keepwatch program stopped from outside, as a session manager or a terminal's Ctrl-C
// stops it: started with its output in files, sent a signal once its output shows that
// the game runs, and waited for.

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/KeepwatchProcess.h"
#include "support/TextFiles.h"

namespace kw::test {

struct SignalledRun {
    bool signalSent = false;  // the ready text showed up and the signal went out
    int status = -1;          // the exit status, or -1 if a signal ended the process
    std::string out;
    std::string err;
};

// Runs `args` (args[0] the program) with stdout and stderr in `dir`; once stdout holds
// `ready`, sends `signal` and waits for the end. Without the ready text within `patience`,
// the process is killed.
inline SignalledRun RunAndSignal(std::vector<std::string> args, const std::filesystem::path& dir,
                                 const std::string& ready, int signal,
                                 std::chrono::seconds patience = std::chrono::seconds(90)) {
    const std::filesystem::path out = dir / "signalled.out", err = dir / "signalled.err";
    SignalledRun r;
    const pid_t pid = Spawn(std::move(args), out, err);
    if (pid < 0) return r;
    const auto end = std::chrono::steady_clock::now() + patience;
    int wstatus = 0;
    bool exited = false;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &wstatus, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (ReadAll(out).find(ready) != std::string::npos) {
            r.signalSent = kill(pid, signal) == 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!exited) {
        if (!r.signalSent) kill(pid, SIGKILL);
        while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
        }
    }
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

}  // namespace kw::test

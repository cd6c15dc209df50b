#pragma once
// The keepwatch program run as a user runs it: a temporary folder for its data dir,
// scripts and traces, and the program started there as a child process with its stdout
// and stderr going to files of the folder (so neither pipe can fill up and no reader
// thread is needed).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/TextFiles.h"

extern char** environ;

namespace kw::test {

// Starts ARGS (ARGS[0] the program's path) with stdout and stderr written to the files
// `out` and `err`; returns the child's pid, or -1 if it could not start.
inline pid_t Spawn(std::vector<std::string> args, const std::filesystem::path& out,
                   const std::filesystem::path& err) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

class KeepwatchProcess {
public:
    // What a run that was waited for left behind.
    struct Result {
        int status = -1;  // the exit status, or -1 if it did not exit normally
        std::string out;  // all of stdout
        std::string err;  // all of stderr
    };

    KeepwatchProcess() : dir_(FreshTempDir("app")) {}
    ~KeepwatchProcess() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    KeepwatchProcess(const KeepwatchProcess&) = delete;
    KeepwatchProcess& operator=(const KeepwatchProcess&) = delete;

    // The folder, removed with the object.
    const std::filesystem::path& dir() const { return dir_; }

    // Writes a file into the folder and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Starts `keepwatch ARGS...` with stdout and stderr into NAME.out and NAME.err of the
    // folder; returns the child's pid (or -1, with a test failure).
    pid_t Start(std::vector<std::string> args, const std::string& name = "run") const {
        args.insert(args.begin(), KW_TEST_KEEPWATCH);
        const pid_t pid = Spawn(args, dir_ / (name + ".out"), dir_ / (name + ".err"));
        if (pid < 0) ADD_FAILURE() << "cannot start " << args[0];
        return pid;
    }

    // The child's wait status once it has ended.
    static int Wait(pid_t pid) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }

    // Runs `keepwatch ARGS...` to its end: its exit status and everything it wrote.
    Result Run(std::vector<std::string> args, const std::string& name = "run") const {
        Result r;
        const pid_t pid = Start(std::move(args), name);
        if (pid < 0) return r;
        const int status = Wait(pid);
        if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
        r.out = ReadAll(dir_ / (name + ".out"));
        r.err = ReadAll(dir_ / (name + ".err"));
        return r;
    }

    // Marks the first-run tutorial finished in the data dir's store, as a returning player's
    // game has it, so that a run's play button starts play; true when that worked.
    bool PastTheTutorial(const std::filesystem::path& data) const {
        const Result r =
            Run({"--data-dir", data.string(), "store", "set", "TutorialUI", "int", "1"},
                "seed-" + data.filename().string());
        if (r.status != 0) ADD_FAILURE() << "cannot seed the store in " << data << ": " << r.err;
        return r.status == 0;
    }

    // Runs `keepwatch --data-dir DATA sim --seed SEED --script SCRIPT --trace TRACE` with
    // the extra arguments to its end; true when it exited with status 0.
    bool RunSim(const std::filesystem::path& data, const std::filesystem::path& script,
                const std::filesystem::path& trace, int seed,
                std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {
            "--log-level",   "warning", "--data-dir",         data.string(),
            "sim",           "--seed",  std::to_string(seed), "--script",
            script.string(), "--trace", trace.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const pid_t pid = Start(args, trace.stem().string());
        if (pid < 0) return false;
        const int status = Wait(pid);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace kw::test

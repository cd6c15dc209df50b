#pragma once
// The keepwatch program run as a user runs it, on the default content: a temporary folder
// for its data dir, scripts and traces, the sim started as a child process, and the trace
// it wrote read back as JSON events.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace kw::test {

// One line of a --trace file, with the line's own text for the numbers that must be read
// as floats (a 32-bit float written in its shortest form reads back exactly with strtof).
struct TraceEvent {
    nlohmann::json json;
    std::string line;

    const std::string& event() const { return json["event"].get_ref<const std::string&>(); }
    double t() const { return json["t"].get<double>(); }
    // The string field `key`, or "" when absent.
    std::string Text(const char* key) const {
        auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    // The number field `key` as the float it was written from (NaN when absent).
    float Float(const char* key) const {
        const std::string marker = std::string("\"") + key + "\":";
        const size_t at = line.find(marker);
        if (at == std::string::npos) return std::nanf("");
        return std::strtof(line.c_str() + at + marker.size(), nullptr);
    }
};

class SimProcess {
public:
    SimProcess() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("kw-app-" + std::to_string(::getpid()) + "-" +
                (info ? info->test_suite_name() + std::string(".") + info->name() : "x"));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~SimProcess() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    // Writes a file into the folder and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Starts `keepwatch ARGS...` with stdout and stderr into files of the folder; returns
    // the child's pid (or -1, with a test failure).
    pid_t Start(std::vector<std::string> args, const std::string& name = "run") const {
        args.insert(args.begin(), KW_TEST_KEEPWATCH);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::filesystem::path out = dir_ / (name + ".out"), err = dir_ / (name + ".err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return -1;
        }
        return pid;
    }

    // The child's wait status once it has ended.
    static int Wait(pid_t pid) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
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

    // The file's whole text.
    static std::string ReadAll(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Every line of a trace file as an event; a line that is not JSON fails the test.
    static std::vector<TraceEvent> ReadTrace(const std::filesystem::path& file) {
        std::vector<TraceEvent> events;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded() || !j.contains("event") || !j.contains("t")) {
                ADD_FAILURE() << file << ": not a trace line: " << line;
                continue;
            }
            events.push_back({std::move(j), line});
        }
        return events;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace kw::test

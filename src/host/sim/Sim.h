#pragma once
// The headless run: fixed frames of 1/60 s as fast as the CPU allows, driven by a script,
// printing what it asks to print, with an optional event trace and frame statistics.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace kw {

struct SimOptions {
    std::optional<std::filesystem::path> script;  // none: run to `until` with no commands
    std::string scene;                            // name or build index; empty: index 0
    uint64_t seed = 0;
    std::optional<double> until;                 // stop at this unscaled time
    std::optional<std::filesystem::path> trace;  // JSON lines of the run's events
    bool stats = false;                          // print the step_ms line at the end
    bool dev = false;                            // --dev: the developer buttons are built
    std::filesystem::path dataDir;               // prepared and writable
    std::filesystem::path contentDir;
    std::string clock;  // start of the local clock, MM/dd/yyyy HH:mm:ss
};

// The local clock's start when none is given, so that runs repeat exactly.
inline constexpr const char* kDefaultSimClock = "01/01/2026 12:00:00";

// Runs the sim; returns the exit status (0 done, 1 data dir, store or trace file unusable,
// 2 bad script, option or content). Messages go to the log.
int RunSim(const SimOptions& options, std::ostream& out);

}  // namespace kw

#pragma once
// The house rules for include lines: which folder of the source tree may include which.
// The engine's subsystem folders are ranked lowest first and each includes only its own
// rank or lower; the engine knows no game folder, no front end and no test bed; game code
// never includes the front end or the sim; each outside library is reached from the one
// folder that wraps it.

#include <filesystem>
#include <string>
#include <vector>

namespace kw::structure {

// One include line that breaks a rule.
struct IncludeViolation {
    std::string file;  // path relative to the checked root, with forward slashes
    int line = 0;      // 1-based
    std::string message;
};

// The engine's subsystem folders under src/host/, lowest first.
const std::vector<std::string>& EngineFolders();

// Checks the include lines of one file; `path` is relative to the root (e.g.
// "src/host/core/World.cpp"), `text` its contents.
std::vector<IncludeViolation> CheckFile(const std::string& path, const std::string& text);

// Checks every .h and .cpp under root/src and root/bench/testbed.
std::vector<IncludeViolation> CheckTree(const std::filesystem::path& root);

}  // namespace kw::structure

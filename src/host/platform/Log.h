#pragma once
// The platform log: one line per message to stderr and, once a data dir is known, to
// keepwatch.log inside it. Game code logs through these and never prints directly.

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace kw::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Lines below this level are dropped (default Info).
void SetLevel(Level level);
Level GetLevel();
// Parses "debug", "info", "warning", "error", "off"; false for anything else.
bool ParseLevel(std::string_view text, Level& out);

// Appends every later line to this file too (created if missing). False if it cannot be opened.
bool OpenFile(const std::filesystem::path& file);
void CloseFile();

void Write(Level level, std::string_view message);

inline void Debug(std::string_view m) {
    Write(Level::Debug, m);
}
inline void Info(std::string_view m) {
    Write(Level::Info, m);
}
inline void Warning(std::string_view m) {
    Write(Level::Warning, m);
}
inline void Error(std::string_view m) {
    Write(Level::Error, m);
}

// Builds a message from streamable parts: log::Info(log::Cat("spawned ", n, " enemies")).
template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

}  // namespace kw::log

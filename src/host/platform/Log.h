#pragma once
// The platform log: one line per message to stderr and, once a data dir is known, to
// keepwatch.log inside it. Game code logs through these and never prints directly.
// Messages often echo text from outside (a saved value, a script line, a file name), so
// every line is made safe here, once: control bytes and invalid UTF-8 are escaped (\n, \r,
// \t, \xHH, \u0085), a quoted value ("..." or '...') is cut after kMaxQuotedBytes and the
// whole message after kMaxMessageBytes, each cut saying how much was left out. A line in
// the log is therefore always one line, and a terminal shows it as text.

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

// How much of one quoted value a log line keeps.
inline constexpr size_t kMaxQuotedBytes = 300;
// How much of a whole message a log line keeps.
inline constexpr size_t kMaxMessageBytes = 2000;
// The message as Write prints it (without the level prefix and newline).
std::string OneLine(std::string_view message);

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

#include "host/platform/Log.h"

#include <cstdio>
#include <fstream>

namespace kw::log {
namespace {

Level g_level = Level::Info;
std::ofstream g_file;

const char* Name(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
        case Level::Off:
            break;
    }
    return "off";
}

}  // namespace

void SetLevel(Level level) {
    g_level = level;
}
Level GetLevel() {
    return g_level;
}

bool ParseLevel(std::string_view text, Level& out) {
    for (Level l : {Level::Debug, Level::Info, Level::Warning, Level::Error, Level::Off}) {
        if (text == Name(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

bool OpenFile(const std::filesystem::path& file) {
    CloseFile();
    g_file.open(file, std::ios::app);
    return g_file.is_open();
}

void CloseFile() {
    if (g_file.is_open()) g_file.close();
}

void Write(Level level, std::string_view message) {
    if (level < g_level || g_level == Level::Off) return;
    std::fprintf(stderr, "[%s] %.*s\n", Name(level), static_cast<int>(message.size()),
                 message.data());
    if (g_file.is_open()) {
        g_file << '[' << Name(level) << "] " << message << '\n';
        g_file.flush();
    }
}

}  // namespace kw::log

#pragma once
// The events of a --trace file read back: each line as JSON, with the line's own text
// kept for the numbers that must be read as floats.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kw::test {

// One line of a --trace file (a 32-bit float written in its shortest form reads back
// exactly with strtof, not through the double the JSON parser makes of it).
struct TraceEvent {
    nlohmann::json json;  // the parsed line
    std::string line;     // the line as written

    // The event's name ("store", "spawn", ...).
    const std::string& event() const { return json["event"].get_ref<const std::string&>(); }
    // The game time it happened at, in seconds.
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

// Every line of a trace file as an event; a line that is not JSON fails the test.
inline std::vector<TraceEvent> ReadTrace(const std::filesystem::path& file) {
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

}  // namespace kw::test

/*
 * Judges include lines by giving both ends, the including file and the included header, a place in
 * the source tree and comparing the two. CheckTree gathers sources and hands each path and text to
 * CheckFile, which finds the file's own place once, then tests its include lines one by one.
 * Angle-bracket targets go to CheckLibrary; quoted ones go to CheckProject and, if that finds
 * nothing, to CheckLibrary as well. Both return a message for a broken rule and nullopt otherwise.
 */
#include "structure/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace kw::structure {
namespace {

// Where a file or an include target sits. `engine` names the subsystem folder.
enum class Area { Engine, Game, Render, App, TestBed, Unknown };

struct Place {
    Area area = Area::Unknown;
    std::string engine;  // the subsystem folder, for Area::Engine; empty for a loose file
};

// A game folder missing from this list counts as Unknown, and CheckFile then reports nothing for
// its files.
const std::vector<std::string> kGameFolders = {"battle", "economy", "spells", "flow", "services"};

bool IsGameFolder(const std::string& name) {
    return std::find(kGameFolders.begin(), kGameFolders.end(), name) != kGameFolders.end();
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    return parts;
}

// `parts` as written after `src/` (for a file) or in a quoted include (which is relative
// to src/, or to bench/ for the test bed).
Place PlaceOf(const std::vector<std::string>& parts) {
    if (parts.empty()) return {};
    const std::string& top = parts[0];
    // A subsystem needs three parts: host/core/Time.h gives "core", while host/Loose.h has two and
    // leaves the name empty, which EngineRank turns into -1.
    if (top == "host") return {Area::Engine, parts.size() > 2 ? parts[1] : std::string()};
    if (IsGameFolder(top)) return {Area::Game, {}};
    if (top == "render") return {Area::Render, {}};
    if (top == "app") return {Area::App, {}};
    if (top == "testbed") return {Area::TestBed, {}};
    return {};
}

// Drops the leading src, so src/host/core/World.cpp gets the same form as an include target. The
// test bed lies outside src and has its own test.
Place PlaceOfFile(const std::string& path) {
    auto parts = Split(path);
    if (parts.size() >= 2 && parts[0] == "src") return PlaceOf({parts.begin() + 1, parts.end()});
    if (parts.size() >= 2 && parts[0] == "bench" && parts[1] == "testbed")
        return {Area::TestBed, {}};
    return {};
}

// The index in EngineFolders: platform is 0, core 1, sim 8. Unlisted names give -1, which callers
// must rule out before comparing ranks.
int EngineRank(const std::string& folder) {
    const auto& folders = EngineFolders();
    auto it = std::find(folders.begin(), folders.end(), folder);
    return it == folders.end() ? -1 : static_cast<int>(it - folders.begin());
}

std::string Describe(const Place& place) {
    switch (place.area) {
        case Area::Engine:
            return "the engine's " + place.engine + "/";
        case Area::Game:
            return "game code";
        case Area::Render:
            return "the front end (render/)";
        case Area::App:
            return "the program (app/)";
        case Area::TestBed:
            return "the test bed";
        case Area::Unknown:
            break;
    }
    return "an unknown folder";
}

// The folders that may include an outside library's headers, by the header's first
// path word or file name prefix.
struct Wrapper {
    // Compared with the start of the header as written, case included, so "bt" covers
    // btBulletCollisionCommon.h.
    std::string prefix;
    Area area;
    std::string engine;
    std::string what;
};

const std::vector<Wrapper> kWrappers = {
    {"SDL", Area::Render, "", "SDL"},
    {"GL/", Area::Render, "", "OpenGL"},
    {"imgui", Area::Render, "", "Dear ImGui"},
    {"backends/imgui", Area::Render, "", "Dear ImGui"},
    {"stb_", Area::Render, "", "stb"},
    {"bt", Area::Engine, "physics", "Bullet"},
    {"BulletCollision/", Area::Engine, "physics", "Bullet"},
    {"BulletDynamics/", Area::Engine, "physics", "Bullet"},
    {"LinearMath/", Area::Engine, "physics", "Bullet"},
    {"Recast", Area::Engine, "nav", "Recast"},
    {"Detour", Area::Engine, "nav", "Detour"},
    {"sqlite3", Area::Engine, "platform", "SQLite"},
    {"CLI/", Area::App, "", "CLI11"},
};

// The first entry whose prefix fits decides, so order matters if prefixes ever overlap. A header
// that fits none, such as vector, passes.
std::optional<std::string> CheckLibrary(const Place& from, const std::string& header) {
    for (const Wrapper& w : kWrappers) {
        if (header.rfind(w.prefix, 0) != 0) continue;
        // The program may use any library. An engine library also needs the right folder: Recast.h
        // from physics/ has the right area but fails, because its home is nav/.
        bool allowed = from.area == Area::App ||
                       (from.area == w.area && (w.area != Area::Engine || from.engine == w.engine));
        if (allowed) return std::nullopt;
        std::string home = w.area == Area::Engine ? "host/" + w.engine + "/"
                           : w.area == Area::App  ? "app/"
                                                  : "render/";
        return Describe(from) + " includes <" + header + ">: " + w.what + " is reached only from " +
               home;
    }
    return std::nullopt;
}

std::optional<std::string> CheckProject(const Place& from, const std::string& header) {
    Place to = PlaceOf(Split(header));
    if (to.area == Area::Unknown) return std::nullopt;  // a header beside the file, or outside
    std::string said = Describe(from) + " includes \"" + header + "\": ";
    // Must come before the rank comparison: -1 is never above the includer's rank, so an unlisted
    // folder would pass as a lower one.
    if (to.area == Area::Engine && EngineRank(to.engine) < 0)
        return said + "engine headers live in a subsystem folder (" + to.engine + ")";
    switch (from.area) {
        case Area::Engine:
            if (to.area != Area::Engine)
                return said + "the engine knows no game code, front end or test bed";
            // Equal ranks pass, so a folder may include itself. core (1) including services (2) is
            // refused; sim (8) including scene (7) is fine.
            if (EngineRank(to.engine) > EngineRank(from.engine))
                return said + "an engine folder includes only folders below it";
            return std::nullopt;
        case Area::Game:
        case Area::TestBed:
            if (to.area == Area::Render) return said + "game code never includes the front end";
            if (to.area == Area::App) return said + "game code never includes the program";
            if (to.area == Area::Engine && to.engine == "sim")
                return said + "game code never includes the sim";
            if (to.area == Area::TestBed && from.area == Area::Game)
                return said + "game code never includes the test bed";
            // Game code and the test bed share this branch; this test and the one before keep them
            // apart while letting each include its own kind.
            if (to.area == Area::Game && from.area == Area::TestBed)
                return said + "the test bed uses the engine only";
            return std::nullopt;
        case Area::Render:
            if (to.area != Area::Engine && to.area != Area::Render)
                return said + "the front end draws the engine's objects and knows no game code";
            return std::nullopt;
        case Area::App:
        case Area::Unknown:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Position is rank, so moving or inserting a name changes which includes are allowed.
const std::vector<std::string>& EngineFolders() {
    static const std::vector<std::string> folders = {
        "platform", "core", "services", "physics", "nav", "media", "ui", "scene", "sim"};
    return folders;
}

std::vector<IncludeViolation> CheckFile(const std::string& path, const std::string& text) {
    // Group 1 is the opening mark, group 2 the target. Only white space may precede the #, so a
    // line starting with // does not match.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<IncludeViolation> found;
    Place from = PlaceOfFile(path);
    if (from.area == Area::Unknown) return found;
    if (from.area == Area::Engine && EngineRank(from.engine) < 0) {
        found.push_back({path, 1, "engine files live in a subsystem folder of src/host/"});
        return found;
    }
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        std::string header = m[2];
        auto broken = m[1] == "<" ? CheckLibrary(from, header) : CheckProject(from, header);
        // A quoted library header such as "SDL.h" has no known place and passes CheckProject, so
        // the prefix table is tried too. The guard keeps it to one violation per line.
        if (!broken && m[1] == "\"") broken = CheckLibrary(from, header);
        if (broken) found.push_back({path, number, *broken});
    }
    return found;
}

std::vector<IncludeViolation> CheckTree(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    for (const char* top : {"src", "bench/testbed"}) {
        // Iterating a folder that does not exist would throw, so a root with only one of the two
        // still works.
        if (!std::filesystem::exists(root / top)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(entry.path());
        }
    }
    // Directory iteration order is unspecified; sorting keeps the report order stable.
    std::sort(files.begin(), files.end());
    std::vector<IncludeViolation> found;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // generic_string gives forward slashes on any platform, which Split relies on.
        auto more = CheckFile(std::filesystem::relative(file, root).generic_string(), text.str());
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

}  // namespace kw::structure

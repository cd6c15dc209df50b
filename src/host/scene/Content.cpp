/*
 * Reads build.json when a Content is made and checks it to the end, so an object that exists holds
 * at least one scene name, and each name had a scene file at that moment. The list is not read
 * again afterwards. Faults in the list leave as ContentError, located by file and key. The static
 * helpers that read, measure and quote JSON keep no state and also serve SceneLoader.cpp.
 */
#include "host/scene/Content.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "host/scene/ContentError.h"

#ifndef KW_SOURCE_CONTENT_DIR
#define KW_SOURCE_CONTENT_DIR "content"
#endif

namespace kw {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// nlohmann prefixes its messages with "[json.exception.parse_error.101] ".
std::string StripJsonPrefix(const std::string& what) {
    if (what.rfind("[json.exception.", 0) == 0) {
        size_t close = what.find("] ");
        if (close != std::string::npos) return what.substr(close + 2);
    }
    return what;
}

}  // namespace

Content::Content(fs::path dir) : dir_(std::move(dir)) {
    const fs::path buildFile = BuildPath();
    const std::string shown = DisplayPath(buildFile);
    const json build = ReadJson(buildFile);
    if (!build.is_object()) {
        throw ContentError(shown, "", "", "", "expected an object like {\"scenes\": [...]}");
    }
    // Checked before the lookup below, so a misspelt {"scene": [...]} is reported as an unknown
    // key and not as a missing one.
    for (auto it = build.begin(); it != build.end(); ++it) {
        if (it.key() != "scenes") throw ContentError(shown, "", "", it.key(), "unknown key");
    }
    auto list = build.find("scenes");
    if (list == build.end()) throw ContentError(shown, "", "", "scenes", "missing");
    if (!list->is_array() || list->empty()) {
        throw ContentError(shown, "", "", "scenes",
                           "expected a non-empty array of scene names, got " + Excerpt(*list));
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string where = "scenes[" + std::to_string(i) + "]";
        if (!entry.is_string() || !IsValidName(entry.get_ref<const std::string&>())) {
            throw ContentError(shown, "", "", where,
                               "expected a scene name, got " + Excerpt(entry));
        }
        const std::string& name = entry.get_ref<const std::string&>();
        // With an error code, a failed file query counts as no file and takes the ContentError
        // below instead of throwing a filesystem error.
        std::error_code ec;
        if (!fs::is_regular_file(ScenePath(name), ec)) {
            throw ContentError(shown, "", "", where,
                               "no scene file " + DisplayPath(ScenePath(name)));
        }
        // Duplicates stay, so a build index is the position in the file.
        scenes_.push_back(name);
    }
}

fs::path Content::DefaultDir() {
    return fs::path(KW_SOURCE_CONTENT_DIR);
}

const std::string& Content::SceneName(int index) const {
    // Static, so the reference returned for a bad index outlives the call.
    static const std::string none;
    if (index < 0 || index >= SceneCount()) return none;
    return scenes_[static_cast<size_t>(index)];
}

int Content::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

fs::path Content::BuildPath() const {
    return dir_ / "build.json";
}

fs::path Content::ScenePath(std::string_view name) const {
    return dir_ / "scenes" / (std::string(name) + ".json");
}

fs::path Content::TemplatePath(std::string_view name) const {
    return dir_ / "templates" / (std::string(name) + ".json");
}

json Content::ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(DisplayPath(file), "", "", "", "cannot open the file");
    std::ostringstream text;
    // An empty file gives an empty text, which the parser then refuses like other bad syntax.
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::exception& e) {
        throw ContentError(DisplayPath(file), "", "", "", StripJsonPrefix(e.what()));
    }
}

// Works on the text of the path, so the file need not exist. With /game as the working directory,
// /game/content/build.json shows as content/build.json, while /data/x.json would start with ".."
// and is shown whole.
std::string Content::DisplayPath(const fs::path& file) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec || file.is_relative()) return file.lexically_normal().generic_string();
    const fs::path rel = file.lexically_normal().lexically_relative(cwd);
    if (rel.empty() || *rel.begin() == "..") return file.lexically_normal().generic_string();
    return rel.generic_string();
}

bool Content::IsValidName(std::string_view name) {
    return !name.empty() && name.front() != '.' &&
           name.find_first_of("/\\") == std::string_view::npos;
}

int Content::Depth(const json& value, int atMost) {
    // Depth first with a stack of our own: a file may nest a hundred thousand levels.
    std::vector<std::pair<const json*, int>> todo{{&value, 0}};
    int deepest = 0;
    while (!todo.empty()) {
        // Copied out, since the pop and the pushes below would invalidate a reference.
        const auto [j, level] = todo.back();
        todo.pop_back();
        if (!j->is_structured()) continue;
        const int inside = level + 1;
        deepest = std::max(deepest, inside);
        // For [[[1]]] with atMost 1, the second array makes deepest 2 and the walk stops there;
        // the answer 2 only means more than 1.
        if (deepest > atMost) return atMost + 1;
        for (const json& child : *j) todo.emplace_back(&child, inside);
    }
    return deepest;
}

std::string Content::Excerpt(const json& value) {
    // Printing recurses once per level, so a deep value is named, not printed.
    constexpr int kPrintable = 16;
    if (Depth(value, kPrintable) > kPrintable) {
        return value.is_array() ? "[...] (nested too deep to show)"
                                : "{...} (nested too deep to show)";
    }
    std::string s = value.dump();
    // 57 bytes and the dots make 60; a text of exactly 60 stays whole.
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

}  // namespace kw

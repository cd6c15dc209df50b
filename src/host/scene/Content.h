#pragma once
// The game's content folder: the build list (build.json), the scenes (scenes/NAME.json) and
// the templates (templates/NAME.json). It reads the build list when made; scenes and
// templates are read by the SceneLoader when they are loaded.
//
//     build.json   {"scenes": ["base", "battle"]}     index 0 is the first scene

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class Content {
public:
    // Reads `dir`/build.json; throws ContentError if it is missing or broken, or names a
    // scene that has no file.
    explicit Content(std::filesystem::path dir = DefaultDir());

    // The content folder of the source tree (KW_SOURCE_CONTENT_DIR), used without --content.
    static std::filesystem::path DefaultDir();

    const std::filesystem::path& dir() const { return dir_; }
    // Number of scenes in the build list (entries may repeat a scene).
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    // The scene name at that build index, or "" when out of range.
    const std::string& SceneName(int index) const;
    // The first build index of that scene, or -1.
    int IndexOf(std::string_view name) const;

    std::filesystem::path BuildPath() const;
    std::filesystem::path ScenePath(std::string_view name) const;
    std::filesystem::path TemplatePath(std::string_view name) const;

    // The file parsed as JSON; throws ContentError naming the file (and the line and column
    // of a syntax error).
    static nlohmann::json ReadJson(const std::filesystem::path& file);
    // How messages name a file: relative to the working directory when inside it.
    static std::string DisplayPath(const std::filesystem::path& file);
    // A scene or template name: not empty, no path separators, not starting with a dot.
    static bool IsValidName(std::string_view name);
    // How deeply a value nests (a number 0, [1] 1, [[1]] 2, ...), counted without recursion
    // and only up to `atMost` + 1, so any file can be measured.
    static int Depth(const nlohmann::json& value, int atMost);
    // A value as messages quote it: its JSON text cut to 60 characters; one nested too deep
    // to print safely is only named by its kind.
    static std::string Excerpt(const nlohmann::json& value);

private:
    std::filesystem::path dir_;
    std::vector<std::string> scenes_;
};

}  // namespace kw

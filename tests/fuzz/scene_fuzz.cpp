// Scene and template files as a level designer's editor or a bad merge may leave them: the
// bytes become scenes/fuzz.json of a content folder that also holds the test and the game
// templates, and the scene is loaded into a fresh world with every registered component
// type. Text after a line `//template` becomes templates/Fuzz.json, which the scene may name.
// A load either builds and commits the scene (its components wake) or throws ContentError,
// never anything worse.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/scene/Content.h"
#include "host/scene/ContentError.h"
#include "host/scene/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

fs::path g_dir;

void WriteFile(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kw::log::SetLevel(kw::log::Level::Off);
    g_dir = fs::temp_directory_path() / ("kw-fuzz-scene-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    fs::create_directories(g_dir / "scenes");
    fs::create_directories(g_dir / "templates");
    const fs::path source(KW_FUZZ_SOURCE_DIR);
    for (const fs::path& from :
         {source / "tests/host/content/templates", source / "content/templates"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            fs::copy_file(entry.path(), g_dir / "templates" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
    std::ofstream(g_dir / "build.json") << R"({"scenes": ["fuzz"]})";
    std::atexit([] {
        std::error_code removed;
        fs::remove_all(g_dir, removed);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kMarker = "\n//template\n";
    const size_t split = input.find(kMarker);
    const fs::path templateFile = g_dir / "templates/Fuzz.json";
    if (split == std::string_view::npos) {
        WriteFile(g_dir / "scenes/fuzz.json", input);
        std::error_code ec;
        fs::remove(templateFile, ec);
    } else {
        WriteFile(g_dir / "scenes/fuzz.json", input.substr(0, split));
        WriteFile(templateFile, input.substr(split + kMarker.size()));
    }
    kw::World world;
    try {
        const kw::Content content(g_dir);
        kw::SceneLoader::Load(content, "fuzz");
    } catch (const kw::ContentError&) {
        // Refused, naming the file and the field: the program exits 2.
    }
    return 0;
}

// Scene files as a level designer's editor or a bad merge may leave them: the bytes become
// scenes/fuzz.json of a content folder that also holds the test and the game templates, and
// the scene is loaded into a fresh world with every registered component type. A load
// either builds and commits the scene (its components wake) or throws ContentError, never anything
// worse.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/scene/Content.h"
#include "host/scene/ContentError.h"
#include "host/scene/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

fs::path g_dir;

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
    {
        std::ofstream out(g_dir / "scenes/fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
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

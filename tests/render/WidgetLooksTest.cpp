// Font files named by ui.json: only a font the atlas can bake is handed on; anything else
// leaves the face empty (the widget library's own font) with one warning.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "render/WidgetLooks.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Content whose ui.json names fonts/face.ttf, holding `bytes`.
fs::path ContentWithFont(const std::string& bytes) {
    const fs::path dir = fs::temp_directory_path() / ("kw-looks-font-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "fonts");
    std::ofstream(dir / "ui.json") << R"({"fonts": {"regular": "face.ttf", "sizes": [20]}})";
    std::ofstream(dir / "fonts" / "face.ttf", std::ios::binary) << bytes;
    return dir;
}

TEST(WidgetLooksTest, AFileThatIsNotAUsableFontFallsBackToTheDefault) {
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "no " << kDejaVu;
    const std::string real = ReadAll(kDejaVu);
    std::string junk(300, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) % 256);
    std::string lyingDirectory = real.substr(0, 12);  // a font's header claiming 4,000 tables
    lyingDirectory[4] = '\x0f';
    lyingDirectory[5] = '\xa0';
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"junk", junk},
        {"empty", ""},
        {"text", "This is not a font, only a note about one.\n"},
        {"cut short", real.substr(0, 4096)},
        {"directory past the end", lyingDirectory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = ContentWithFont(c.bytes);
        EXPECT_EQ(WidgetLooks::Load(dir).fonts.regularFile, "");
        fs::remove_all(dir);
    }
    const fs::path dir = ContentWithFont(real);
    EXPECT_EQ(WidgetLooks::Load(dir).fonts.regularFile, (dir / "fonts" / "face.ttf").string());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kw

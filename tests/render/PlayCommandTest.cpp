// How `keepwatch play` ends before any window opens: without a display it says so in one
// line that names xvfb-run and keepwatch sim, a bad script is exit 2.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kw {
namespace {

struct PlayRun {
    int status = -1;
    std::string err;
};

PlayRun Play(const std::string& args) {
    // Each test its own folder: CTest runs them side by side.
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("kw-play-command-") +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    const auto errFile = dir / "err.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                std::string(KW_TEST_KEEPWATCH) + "' play --data-dir '" +
                                (dir / "data").string() + "' " + args + " > /dev/null 2> '" +
                                errFile.string() + "'";
    PlayRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    r.err = text.str();
    return r;
}

TEST(PlayCommandTest, WithoutADisplayOneLineNamesTheWaysOut) {
    PlayRun r = Play("");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("keepwatch sim"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
}

TEST(PlayCommandTest, ABadScriptEndsTheRunWithStatus2) {
    const auto script = std::filesystem::temp_directory_path() / "kw-play-bad.kws";
    std::ofstream(script) << "at 1 jump 3\n";
    PlayRun r = Play("--script '" + script.string() + "'");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("kw-play-bad.kws:1"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kw

// How `keepwatch play` ends before any window opens: without a display it says so in one
// line that names xvfb-run and keepwatch sim, a bad script is exit 2; and how a window that
// runs ends when a signal asks it to (this needs a display: CTest runs it under Xvfb as
// window.quit-signals).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/SignalledRun.h"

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

// A window closed by the session manager (SIGTERM) or by Ctrl-C in its terminal (SIGINT)
// quits as the game's own quit does: the leave time is saved and the exit status is 0.
TEST(PlayCommandTest, TerminationSignalsEndTheWindowThroughItsQuitPath) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (window.quit-signals runs it)";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto dir =
        std::filesystem::temp_directory_path() / ("kw-play-signals-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "long.kws";
    std::ofstream(script) << "at 0.5 print static MenuUI IsGame\nat 600 until 600\n";
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const auto data = dir / "data";
        std::filesystem::remove_all(data);
        test::SignalledRun r =
            test::RunAndSignal({KW_TEST_KEEPWATCH, "play", "--scene", "0", "--data-dir",
                                data.string(), "--script", script.string()},
                               dir, "t=0.5", signal);
        ASSERT_TRUE(r.signalSent) << r.err;
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string command = "'" + std::string(KW_TEST_KEEPWATCH) + "' --data-dir '" +
                                    data.string() + "' store get LastSession > '" +
                                    (dir / "left.txt").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string left = test::ReadAll(dir / "left.txt");
        EXPECT_TRUE(std::regex_search(left, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")))
            << left;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kw

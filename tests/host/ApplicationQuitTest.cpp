// A quit the game asks for (Application::Quit, the back key) ends the session's run after
// the frame that asked, with one OnApplicationQuit, as the script's `app quit` does; a
// request left from before the session started is not the new session's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "host/core/Component.h"
#include "host/platform/Application.h"
#include "host/sim/Sim.h"
#include "support/TempDir.h"

namespace kw {
namespace {

int g_quitHooks = 0;

// Asks to quit in its `askAt`-th Update (0: never), or when called.
class QuitAsker : public Component {
public:
    int32_t askAt = 0;
    int32_t updates = 0;

    void Update() override {
        if (++updates == askAt) Application::Quit();
    }
    void AskNow() { Application::Quit(); }
    void OnApplicationQuit() override { ++g_quitHooks; }

    static void Reflect(TypeBuilder& t) {
        t.Field("askAt", &QuitAsker::askAt);
        t.Field("updates", &QuitAsker::updates);
        t.Method("AskNow", &QuitAsker::AskNow);
    }
};
KW_COMPONENT(QuitAsker)

class ApplicationQuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshTempDir("appquit");
        std::filesystem::create_directories(dir_ / "content/scenes");
        std::filesystem::create_directories(dir_ / "data");
        std::ofstream(dir_ / "content/build.json") << R"({"scenes": ["asker"]})";
        g_quitHooks = 0;
        Application::ClearQuitRequest();
    }
    void TearDown() override {
        Application::ClearQuitRequest();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Runs `script` on a scene whose asker quits in its `askAt`-th Update; the print lines,
    // and the number of frames run in `frames`.
    std::string Run(int askAt, const std::string& script, int& frames) {
        std::ofstream(dir_ / "content/scenes/asker.json")
            << R"({"objects": [{"name": "Asker", "components": [{"type": "QuitAsker", "askAt": )"
            << askAt << "}]}]}";
        std::ofstream(dir_ / "script.kws") << script;
        SimOptions o;
        o.dataDir = dir_ / "data";
        o.contentDir = dir_ / "content";
        o.script = dir_ / "script.kws";
        o.stats = true;
        std::ostringstream out;
        EXPECT_EQ(RunSim(o, out), 0);
        std::string text = out.str();
        std::smatch m;
        frames = std::regex_search(text, m, std::regex(" frames=([0-9]+) ")) ? std::stoi(m[1]) : -1;
        return text.substr(0, text.find("step_ms"));
    }

    std::filesystem::path dir_;
};

TEST_F(ApplicationQuitTest, AQuitAskedInAFrameEndsTheRunAfterThatFrame) {
    int frames = 0;
    const std::string out = Run(10,
                                "at 0.1 print field QuitAsker updates\n"
                                "at 1 print field QuitAsker updates\n",
                                frames);
    EXPECT_EQ(out, "t=0.100 field QuitAsker updates = 6\n");
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(g_quitHooks, 1);
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(ApplicationQuitTest, AQuitAskedBetweenFramesStopsTheRestOfTheScript) {
    int frames = 0;
    const std::string out = Run(0,
                                "at 0.5 call QuitAsker AskNow\n"
                                "at 0.5 print field QuitAsker updates\n"
                                "at 1 print field QuitAsker updates\n",
                                frames);
    EXPECT_EQ(out, "");
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(g_quitHooks, 1);
}

TEST_F(ApplicationQuitTest, ARequestFromBeforeTheSessionIsNotItsOwn) {
    Application::Quit();
    int frames = 0;
    const std::string out = Run(0, "at 0.5 print field QuitAsker updates\nat 1 until 1\n", frames);
    EXPECT_EQ(out, "t=0.500 field QuitAsker updates = 30\n");
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(g_quitHooks, 1);  // the ordinary quit at the end of the run
}

}  // namespace
}  // namespace kw

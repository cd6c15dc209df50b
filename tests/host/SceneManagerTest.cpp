// Scene changes as game code asks for them: by build index or name, at the end of the
// frame, asynchronously with a rising progress, and the errors (bad build lists, bad
// indices, broken scene files).

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/scene/Content.h"
#include "host/scene/ContentError.h"
#include "host/scene/SceneManager.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Runs a piece of test code once, from inside a frame's Update.
class SceneManagerTestTrigger : public Component {
public:
    // Work for the next Update. An empty function means there is nothing to run, so the component
    // can stay alive idle between uses.
    std::function<void()> once;
    void Update() override {
        if (!once) return;
        // The function is moved out and the member cleared before the call, so that a call which
        // sets `once` again keeps its new value for a later frame. The explicit null is needed
        // because a moved-from std::function is left in an unspecified state.
        auto f = std::move(once);
        once = nullptr;
        f();
    }
};
KW_COMPONENT(SceneManagerTestTrigger)

std::vector<std::string> RootNames() {
    std::vector<std::string> out;
    // Keeps the order of the world's roots, so the comparisons below check the order of the root
    // objects as well as their presence.
    for (const auto& r : World::Current().roots()) out.push_back(r->name);
    return out;
}

// SceneManager is static state shared by all tests in the process, so the fixture clears it on
// both sides of each test and lends it its own content and callback in between.
class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Reset();
        SceneManager::SetContent(&content);
        SceneManager::SetLoadedCallback(
            [this](int index, const std::string& name) { loads.emplace_back(index, name); });
    }
    void TearDown() override {
        // The manager holds a pointer to `content` and a callback that captures `this`. Both must
        // be taken back here, before the fixture is destroyed.
        SceneManager::Reset();
        SceneManager::SetContent(nullptr);
        SceneManager::SetLoadedCallback(nullptr);
    }
    void Frame() { world.Frame(1.0 / 60, 0); }
    // A keep-alive object whose Update runs `f` in the next frame.
    void DuringNextFrame(std::function<void()> f) {
        // The driver is made on first use and then reused. It becomes a root at that moment, so it
        // follows the roots already there and precedes those of a scene loaded later.
        if (!driver) {
            GameObject* o = GameObject::Create("Driver");
            // Without this the first scene change would destroy the driver, and a test could not
            // start a second piece of work through it.
            o->KeepAlive();
            driver = o->AddComponent<SceneManagerTestTrigger>();
        }
        driver->once = std::move(f);
    }

    World world;
    Content content{fs::path(KW_TEST_SOURCE_DIR) / "tests/host/content"};
    std::vector<std::pair<int, std::string>> loads;
    Ref<SceneManagerTestTrigger> driver;
};

using Loads = std::vector<std::pair<int, std::string>>;

TEST_F(SceneManagerTest, LoadsByIndexAndByNameAtTheEndOfTheFrame) {
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), -1);
    SceneManager::LoadScene(0);  // no frame runs: at once
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"First", "Shared", "Persistent"}));
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "first");

    bool firstStillThere = false;
    DuringNextFrame([&] {
        // Inside a frame this call only records the request. The lookup on the next line therefore
        // still finds the old scene, and the swap has happened once Frame() returns.
        SceneManager::LoadScene("second");
        firstStillThere = GameObject::Find("/First/Inner") != nullptr;
    });
    Frame();
    EXPECT_TRUE(firstStillThere);
    // "First" and "Shared" went with their scene, while the two kept objects stay ahead of the
    // newly loaded root.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Persistent", "Driver", "Second"}));
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "second");

    // The build list names "first" twice: by index each entry counts, by name the first.
    SceneManager::LoadScene(2);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 2);
    SceneManager::LoadScene("first");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(loads, (Loads{{0, "first"}, {1, "second"}, {2, "first"}, {0, "first"}}));
}

TEST_F(SceneManagerTest, ABadIndexOrNameLogsOneErrorAndLoadsNothing) {
    // A good scene goes in first, so the test can show at the end that the bad requests left it in
    // place. Its own callback entry is then cleared from `loads`.
    SceneManager::LoadScene(1);
    loads.clear();
    // With four entries the valid indices are 0 to 3, so 4 is the first one past the end. The
    // async forms must hand back a finished, failed handle at once instead of throwing.
    for (auto request : std::vector<std::function<void()>>{
             [] { SceneManager::LoadScene(-1); },
             [] { SceneManager::LoadScene(4); },
             [] { SceneManager::LoadScene("nope"); },
             [] { SceneManager::LoadScene("bad_enum"); },  // a file, but not in the build list
             [] { EXPECT_TRUE(SceneManager::LoadSceneAsync(99).failed()); },
             [] { EXPECT_TRUE(SceneManager::LoadSceneAsync("nope").isDone()); },
         }) {
        testing::internal::CaptureStderr();
        request();
        // A frame runs inside the capture, so an error logged late, or a second time at the end of
        // the frame, would be counted too.
        Frame();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("[error]"), std::string::npos) << err;
    }
    testing::internal::CaptureStderr();
    SceneManager::LoadScene(4);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no scene at build index 4 (the build "
                                                          "list has 4)"),
              std::string::npos);
    // With no content set, even index 0 loads nothing and the current scene stays.
    SceneManager::SetContent(nullptr);
    SceneManager::LoadScene(0);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Second"}));
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_TRUE(loads.empty());
}

TEST_F(SceneManagerTest, AsyncProgressRisesOverSeveralFramesThenTheSceneSwaps) {
    SceneManager::LoadScene(0);
    Time::SetTimeScale(0);  // a paused game still loads: streaming runs on unscaled time
    std::vector<float> seen;
    AsyncLoad load;
    DuringNextFrame([&] { load = SceneManager::LoadSceneAsync(1); });
    int frames = 0;
    // `load` is still a default handle until the trigger runs inside the first Frame(), so its
    // state means nothing yet. The `frames == 0` part forces that first frame.
    while (!load.isDone() || frames == 0) {
        Frame();
        ++frames;
        // Ends the test if the load never finishes, instead of looping forever.
        ASSERT_LT(frames, 200);
        // Leaves before the checks below, which hold only while the load is pending. `seen`
        // therefore never contains the final 1.0.
        if (load.isDone()) break;
        seen.push_back(load.progress());
        EXPECT_NE(GameObject::Find("/First"), nullptr) << frames;  // the old scene runs on
        EXPECT_EQ(GameObject::Find("/Second"), nullptr) << frames;
    }
    // The fixture's TearDown does not touch the time scale, so it is put back here.
    Time::SetTimeScale(1);
    EXPECT_FALSE(load.failed());
    EXPECT_EQ(load.progress(), 1.0f);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Persistent", "Driver", "Second"}));
    EXPECT_EQ(loads, (Loads{{0, "first"}, {1, "second"}}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "second");

    // Read and checked in the first frame, about 0.5 s of streaming, then the swap.
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(seen.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Progress stops at 0.9 while the new scene waits, and reads 1.0 only after the swap.
    EXPECT_EQ(seen.back(), 0.9f);
    // At 1/60 s a frame, 0.5 s is 30 frames. The upper bound leaves four more for the reading, the
    // swap and rounding.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 34);
}

TEST_F(SceneManagerTest, ABrokenSceneFileThrowsOutOfTheFrameAndKeepsTheScene) {
    SceneManager::LoadScene(0);
    EXPECT_THROW(SceneManager::LoadScene(3), ContentError);  // no frame runs: at once
    DuringNextFrame([] { SceneManager::LoadScene("bad_syntax"); });
    // The request itself does not throw inside Update. The file is read when the frame carries out
    // the load, so the error comes out of Frame().
    EXPECT_THROW(Frame(), ContentError);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"First", "Shared", "Persistent", "Driver"}));
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(SceneManagerTest, ABrokenSceneFileLoadedAsynchronouslyThrowsOutOfTheFrame) {
    SceneManager::LoadScene(0);
    AsyncLoad load = SceneManager::LoadSceneAsync(3);
    // Unlike LoadScene(3), the async form does not read the file on the spot even outside a frame,
    // so the handle is still pending and nothing has been thrown.
    EXPECT_FALSE(load.isDone());
    EXPECT_THROW(Frame(), ContentError);
    // The exception must also settle the handle, or code polling isDone() would wait forever.
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(load.failed());
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"First", "Shared", "Persistent"}));
}

TEST_F(SceneManagerTest, AResetForgetsTheSceneAndDropsPendingLoads) {
    SceneManager::LoadScene(0);
    const uint32_t live = Object::LiveCount();
    AsyncLoad load = SceneManager::LoadSceneAsync(1);
    Frame();  // read, checked and built, not yet live
    // The count rises because the objects of the second scene already exist, although none of them
    // is a root yet.
    EXPECT_GT(Object::LiveCount(), live);
    StaticRegistry::ResetAll();  // what a relaunch does
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), -1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    EXPECT_TRUE(load.failed());
    // Dropping the load must also destroy those prebuilt objects. The count returns to the level
    // of the first scene, whose objects stay in the world.
    EXPECT_EQ(Object::LiveCount(), live);
    // Sixty frames are one second, about twice the streaming time, so a load that had survived the
    // reset would have swapped by now.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"First", "Shared", "Persistent"}));
    // The content and the callback stay for the next world.
    SceneManager::LoadScene(1);
    EXPECT_EQ(loads.back(), (std::pair<int, std::string>{1, "second"}));
}

TEST(ContentTest, ReadsTheBuildListAndNamesEveryFaultInIt) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("kw_content_" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/a.json") << "{\"objects\": []}";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // Content reads it. Opening it again replaces the old text.
    auto write = [&](const std::string& text) { std::ofstream(dir / "build.json") << text; };

    write("{\"scenes\": [\"a\", \"a\"]}");
    Content good(dir);
    EXPECT_EQ(good.SceneCount(), 2);
    EXPECT_EQ(good.SceneName(1), "a");
    EXPECT_EQ(good.SceneName(2), "");
    // The list names "a" twice and the lookup gives the first entry. An unknown name gives -1, and
    // an index past the end gives an empty name.
    EXPECT_EQ(good.IndexOf("a"), 0);
    EXPECT_EQ(good.IndexOf("b"), -1);
    EXPECT_EQ(good.ScenePath("a"), dir / "scenes/a.json");

    struct Case {
        const char* text;  // null: no build.json at all
        // The path of the faulty value inside the JSON, such as "scenes[1]". It is empty when the
        // file as a whole is at fault.
        const char* field;
        const char* message;  // the start of it
    };
    for (const Case& c : {
             Case{nullptr, "", "cannot open the file"},
             Case{"{\"scenes\": [\"a\"]", "", "parse error at line 1"},
             Case{"[\"a\"]", "", "expected an object"},
             Case{"{}", "scenes", "missing"},
             Case{"{\"scenes\": [\"a\"], \"first\": 0}", "first", "unknown key"},
             Case{"{\"scenes\": []}", "scenes", "expected a non-empty array"},
             Case{"{\"scenes\": [\"a\", 2]}", "scenes[1]", "expected a scene name, got 2"},
             Case{"{\"scenes\": [\"../a\"]}", "scenes[0]", "expected a scene name"},
             Case{"{\"scenes\": [\"ghost\"]}", "scenes[0]", "no scene file"},
         }) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        // Removed on every pass, so the null case really finds no file instead of the text of an
        // earlier case.
        fs::remove(dir / "build.json");
        if (c.text) write(c.text);
        try {
            Content content(dir);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), Content::DisplayPath(dir / "build.json"));
            EXPECT_EQ(e.field(), c.field);
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(e.message().rfind(c.message, 0), 0u) << e.message();
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kw

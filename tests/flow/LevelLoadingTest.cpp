// The loading screen: the bar fills with the background load's progress / 0.9 until the
// new scene replaces the loading one; a load that is over at once leaves the bar as drawn;
// a build index outside the build list is a content error.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/LevelLoading.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/scene/Content.h"
#include "host/scene/SceneManager.h"
#include "host/sim/Sim.h"
#include "host/ui/Image.h"
#include "support/TempDir.h"

namespace kw {
namespace {

class LevelLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshTempDir("loading");
        std::filesystem::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "build.json") << R"({"scenes": ["target", "loading"]})";
        std::ofstream(dir_ / "scenes/target.json") << R"({"objects": [{"name": "Arrived"}]})";
        std::ofstream(dir_ / "scenes/loading.json") << R"({"objects": []})";
        content_.emplace(dir_);
    }
    void TearDown() override {
        SceneManager::Reset();
        SceneManager::SetContent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // The loading screen as the designer draws it: the bar at `drawnFill`.
    LevelLoading* Make(int sceneID, float drawnFill) {
        World::AwakeBatch batch(world_);
        GameObject* loader = GameObject::Create("Loader");
        auto* loading = loader->AddComponent<LevelLoading>();
        bar_ = GameObject::Create("Fill", loader)->AddComponent<Image>();
        bar_->fillMethod = FillMethod::Horizontal;
        bar_->SetFillAmount(drawnFill);
        loading->sceneID = sceneID;
        loading->sceneProgress = bar_;
        return loading;
    }
    void Frame() { world_.Frame(1.0 / 60.0, 0); }

    std::filesystem::path dir_;
    std::optional<Content> content_;
    World world_;
    Image* bar_ = nullptr;
};

TEST_F(LevelLoadingTest, TheBarFillsWithProgressOverNineTenthsUntilTheSceneIsIn) {
    SceneManager::SetContent(&*content_);
    Ref<LevelLoading> loading = Make(0, 0.5f);
    Ref<Image> bar = bar_;
    std::vector<float> fills;
    for (int frame = 0; frame < 120 && loading.Get(); ++frame) {
        Frame();
        if (Image* b = bar.Get()) fills.push_back(b->FillAmount());
    }
    EXPECT_EQ(loading.Get(), nullptr);  // gone with the loading scene
    EXPECT_NE(GameObject::Find("/Arrived"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "target");
    ASSERT_GE(fills.size(), 4u);
    // Asked: progress 0; read and checked: 0.1; then streaming towards 0.9, which the bar
    // shows nearly full (the scene swaps in at the end of the frame that reaches it).
    EXPECT_EQ(fills[0], 0.0f);
    EXPECT_FLOAT_EQ(fills[1], 0.1f / 0.9f);
    EXPECT_GT(fills.back(), 0.9f);
    EXPECT_LE(fills.back(), 1.0f);
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << i;
}

TEST_F(LevelLoadingTest, ALoadOverAtOnceLeavesTheBarAsDrawn) {
    // Without a build list the load fails as it is asked for: done before the first look.
    Make(0, 0.25f);
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(bar_->FillAmount(), 0.25f);
    EXPECT_NE(GameObject::Find("/Loader"), nullptr);  // nothing replaced it
}

TEST_F(LevelLoadingTest, ABuildIndexOutsideTheBuildListIsAContentError) {
    SceneManager::SetContent(&*content_);
    struct Case {
        int sceneID;
        bool problem;
    } cases[] = {{0, false}, {1, false}, {2, true}, {-1, true}};
    for (const Case& c : cases) {
        LevelLoading loading;
        loading.sceneID = c.sceneID;
        auto problem = loading.CheckContent();
        EXPECT_EQ(problem.has_value(), c.problem) << c.sceneID;
        if (problem) {
            EXPECT_EQ(problem->field, "sceneID");
        }
    }
}

// The game's own loading screen, run as the window starts the game: it ends in the battle
// with its menu, and its back key closes the game before the battle is in.
TEST(LoadingSceneTest, TheShippedLoadingScreenLeadsToTheBattleOrClosesOnTheBackKey) {
    const struct {
        const char* what;
        const char* script;
        const char* out;
    } cases[] = {
        {"loads the battle",
         "at 0.1 print field /Canvas/Bar/Fill Image sprite\n"
         "at 1 print count MenuUI\n"
         "at 1 print count LevelLoading\n",
         "t=0.100 field /Canvas/Bar/Fill Image sprite = \"bar_fill\"\n"
         "t=1.000 count MenuUI = 1\n"
         "t=1.000 count LevelLoading = 0\n"},
        {"back key",
         "at 0.1 key Escape\n"
         "at 0.2 print count LevelLoading\n"
         "at 1 print count MenuUI\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path dir = test::FreshTempDir("loadingscene");
        std::ofstream(dir / "script.kws") << c.script;
        SimOptions o;
        o.dataDir = dir / "data";
        std::filesystem::create_directories(o.dataDir);
        o.contentDir = std::filesystem::path(KW_TEST_SOURCE_DIR) / "content";
        o.scene = "loading";
        o.script = dir / "script.kws";
        std::ostringstream out;
        EXPECT_EQ(RunSim(o, out), 0);
        EXPECT_EQ(out.str(), c.out);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

}  // namespace
}  // namespace kw

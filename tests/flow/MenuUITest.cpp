// The menu: play starts only from StartGame and only once the tutorial is over, the record
// level and the saved name, and the name field's binding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/FlowTestScene.h"
#include "host/core/Time.h"
#include "host/platform/Prefs.h"
#include "support/TempStore.h"

namespace kw {
namespace {

void Frame(World& world) {
    world.Frame(1.0 / 60.0, 0);
}

TEST(MenuUITest, PlayStartsOnlyAfterStartGameAndOnceTheTutorialIsOver) {
    struct Case {
        const char* what;
        bool storedFinished;  // "TutorialUI" in the store beforehand
        bool withTutorial;    // a Tutorial component in the scene
        bool playing;         // MenuUI::IsGame after StartGame
    } cases[] = {
        {"fresh store, no tutorial in the scene", false, false, false},
        {"tutorial finished earlier", true, false, true},
        {"fresh store: the tutorial runs and play waits for its end", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempStore store;
        World world;
        Tutorial::isTutorial = false;
        if (c.storedFinished) Prefs::SetInt("TutorialUI", 1);
        MenuUI::IsGame = true;  // left over from an earlier scene: the menu clears it
        test::FlowTestScene s = test::FlowTestScene::Build(world, c.withTutorial);
        Time::SetTimeScale(0);
        Frame(world);
        EXPECT_FALSE(MenuUI::IsGame);
        EXPECT_TRUE(s.menuWrapper->activeSelf());
        EXPECT_FALSE(s.hud->activeSelf());
        EXPECT_TRUE(s.infoLevel[0]->activeSelf());
        EXPECT_FALSE(s.infoLevel[1]->activeSelf());
        for (Label* l : s.recordLabels) EXPECT_EQ(l->text, "1");  // record 0, shown as 1
        EXPECT_EQ(Prefs::HasKey("TutorialUI"), c.storedFinished);

        s.menu->StartGame();
        EXPECT_EQ(MenuUI::IsGame, c.playing);
        EXPECT_FALSE(s.menuWrapper->activeSelf());
        EXPECT_TRUE(s.hud->activeSelf());
        EXPECT_TRUE(s.pauseButton->activeSelf());
        EXPECT_FALSE(s.infoLevel[0]->activeSelf());
        EXPECT_TRUE(s.infoLevel[1]->activeSelf());
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        std::vector<size_t> plays(AudioManager::kSfxCount, 0);
        plays[7] = 1;  // the start sound
        EXPECT_EQ(s.SfxPlays(), plays);
        if (c.withTutorial) {
            EXPECT_FALSE(Tutorial::isTutorial);
            EXPECT_TRUE(s.hand->activeSelf());
            s.tutorial->SkipTutorial();  // its end turns play on
            EXPECT_TRUE(MenuUI::IsGame);
            EXPECT_EQ(Prefs::GetInt("TutorialUI"), 1);
        }
    }
    Tutorial::isTutorial = false;
}

TEST(MenuUITest, TheMenuShowsTheRecordAndKeepsThePlayersName) {
    test::TempStore store;
    World world;
    Prefs::SetInt("recordLevel", 4);
    Prefs::SetString("username", "Robin");
    test::FlowTestScene s = test::FlowTestScene::Build(world, false);
    Frame(world);
    for (Label* l : s.recordLabels) EXPECT_EQ(l->text, "5");
    EXPECT_EQ(s.name->text, "Robin");

    // The name field hands its text to the menu when editing ends.
    s.name->target = Ref<GameObject>(&s.menu->gameObject());
    s.name->component = "MenuUI";
    s.name->method = "SaveUserName";
    s.name->SetText("");
    s.name->TypeText("Tuck");
    s.name->EndEdit();
    EXPECT_EQ(Prefs::GetString("username"), "Tuck");
    s.name->SetText("Marian");
    s.menu->SaveUserName();
    EXPECT_EQ(Prefs::GetString("username"), "Marian");
}

}  // namespace
}  // namespace kw

// The loop's scene changes on the battle scene of tests/flow/content (build indices 0 and 1
// both hold it): restart with and without the menu, next level, back to the base, and a
// delete-all followed by a restart.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "battle/PlayerData.h"
#include "economy/Wallet.h"
#include "flow/AudioManager.h"
#include "flow/GameUI.h"
#include "flow/MenuUI.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "host/platform/Prefs.h"
#include "host/scene/Content.h"
#include "host/scene/SceneManager.h"
#include "host/ui/InputField.h"
#include "host/ui/Label.h"
#include "support/TempStore.h"

namespace kw {
namespace {

// Runs a piece of test code once, from inside a frame (where the game's controls run).
class FlowSceneTestDriver : public Component {
public:
    std::function<void()> once;
    void Update() override {
        if (auto f = std::exchange(once, nullptr)) f();
    }
};
KW_COMPONENT(FlowSceneTestDriver)

bool Active(const char* path) {
    GameObject* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
}

std::string Text(const char* path) {
    GameObject* o = GameObject::Find(path);
    Label* l = o ? o->GetComponent<Label>() : nullptr;
    return l ? l->text : "<no label>";
}

class FlowSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Reset();
        SceneManager::SetContent(&content_);
        Prefs::SetInt("TutorialUI", 1);  // a returning player: play starts at the play button
        SceneManager::LoadScene(0);
        GameObject* driver = GameObject::Create("Driver");
        driver->KeepAlive();
        driver_ = driver->AddComponent<FlowSceneTestDriver>();
        Frame();
    }
    void TearDown() override {
        SceneManager::Reset();
        SceneManager::SetContent(nullptr);
        Time::SetTimeScale(1);
    }
    void Frame() { world_.Frame(1.0 / 60.0, 0); }
    // Runs `f` inside the next frame, then one more frame so that a new scene starts.
    void Press(std::function<void()> f) {
        driver_->once = std::move(f);
        Frame();
        Frame();
    }
    static GameUI& Ui() { return *FindObjectOfType<GameUI>(); }
    static MenuUI& Menu() { return *FindObjectOfType<MenuUI>(); }
    static Wallet& Purse() { return *FindObjectOfType<Wallet>(); }
    static PlayerData& Player() { return *FindObjectOfType<PlayerData>(); }

    test::TempStore store_;
    World world_;
    Content content_{std::filesystem::path(KW_TEST_SOURCE_DIR) / "tests/flow/content"};
    Ref<FlowSceneTestDriver> driver_;
};

TEST_F(FlowSceneTest, ARestartReloadsTheBattleWithTheMenuOrStraightIntoPlay) {
    struct Case {
        int id;
        bool playing;
    } cases[] = {{0, false}, {1, true}, {0, false}};
    int counter = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* name = GameObject::Find("/Canvas/MenuWrapper/Name")->GetComponent<InputField>();
        name->SetText("");
        name->TypeText("Robin");
        name->EndEdit();
        Menu().StartGame();
        ASSERT_TRUE(MenuUI::IsGame);
        Player().SetLevel();
        Player().SetLevel();
        FindObjectOfType<AudioManager>()->MuteAudio(true);
        Ui().PauseActive();
        const Ref<GameUI> before(&Ui());

        Press([&] { Ui().RestartGame(c.id); });
        EXPECT_FALSE(before);  // the scene was loaded again
        EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
        ++counter;
        EXPECT_EQ(GameUI::gameCouner, counter);
        EXPECT_EQ(Prefs::GetInt("gameCouner"), counter);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_EQ(Text("/Canvas/HUD/Level"), "1");  // a run starts over at level 0
        EXPECT_EQ(MenuUI::IsGame, c.playing);
        EXPECT_EQ(Active("/Canvas/HUD"), c.playing);
        EXPECT_EQ(Active("/Canvas/MenuWrapper"), !c.playing);
        EXPECT_FALSE(Prefs::HasKey("NextLevel"));  // consumed by the reloaded menu
        auto* start = GameObject::Find("/Menu/Sfx7")->GetComponent<SoundSource>();
        EXPECT_EQ(start->Plays().size(), c.playing ? 1u : 0u);
        EXPECT_FALSE(start->mute);  // the new scene's sounds are audible again
        name = GameObject::Find("/Canvas/MenuWrapper/Name")->GetComponent<InputField>();
        EXPECT_EQ(name->text, "Robin");
    }
}

TEST_F(FlowSceneTest, NextLevelPaysTheRewardAndGoesStraightIntoPlay) {
    ASSERT_EQ(Purse()._money, 1500.0f);  // the first-run grant of a fresh store
    Menu().StartGame();
    Ui().PlayerWinner(40, 2);
    Press([] {
        Ui().NextLevel();
        EXPECT_FALSE(Active("/Canvas/GameUI/WinnerWindow/Buttons"));
        EXPECT_TRUE(Active("/Canvas/GameUI/WinnerWindow/Loading"));
        EXPECT_EQ(Purse()._money, 1540.0f);
        EXPECT_EQ(Purse().GetGems(), 12);
        EXPECT_EQ(Player().level, 1);
        EXPECT_TRUE(Prefs::HasKey("NextLevel"));
    });
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_TRUE(MenuUI::IsGame);
    EXPECT_FALSE(Active("/Canvas/MenuWrapper"));
    EXPECT_EQ(Text("/Canvas/HUD/Money"), "1540");
    EXPECT_EQ(Text("/Canvas/HUD/Gems"), "12");
    EXPECT_EQ(Player().recordLevel, 1);
    EXPECT_EQ(Text("/Canvas/MenuWrapper/Record"), "2");
    EXPECT_EQ(GameUI::gameCouner, 1);  // not a restart
}

TEST_F(FlowSceneTest, BackToTheBasePaysOnlyFromIdOne) {
    struct Case {
        int id;
        float money;
        int record;
    } cases[] = {{0, 1500, 0}, {1, 1540, 1}, {2, 1580, 1}};  // each run starts at level 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Ui().PlayerWinner(40, 0);
        Press([&] { Ui().BackToBuildWinner(c.id); });
        EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
        EXPECT_EQ(Purse()._money, c.money);
        EXPECT_EQ(Player().recordLevel, c.record);
        EXPECT_FALSE(MenuUI::IsGame);
        EXPECT_TRUE(Active("/Canvas/MenuWrapper"));
    }
}

TEST_F(FlowSceneTest, DeleteAllThenARestartStartsLikeAFreshInstall) {
    EXPECT_EQ(Purse()._money, 1500.0f);
    Press([] { Ui().RestartGame(0); });
    EXPECT_EQ(Purse()._money, 1500.0f);  // the grant is once per store
    Purse().SetMoney(-500);
    Ui().DeleteAllSaves();
    EXPECT_EQ(Purse()._money, 1000.0f);
    Press([] { Ui().RestartGame(0); });
    EXPECT_EQ(Purse()._money, 1500.0f);  // nothing saved, then the grant again
    EXPECT_EQ(Purse().GetGems(), 10);
    EXPECT_EQ(GameUI::gameCouner, 3);  // kept in memory, stored again by the restart
    EXPECT_EQ(Prefs::GetInt("gameCouner"), 3);
    Menu().StartGame();
    EXPECT_FALSE(MenuUI::IsGame);  // the finished-tutorial mark went with the rest
}

}  // namespace
}  // namespace kw

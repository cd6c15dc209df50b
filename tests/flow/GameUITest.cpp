// The HUD and its windows: creation keys and the restart counter, pause, the death window
// when the base falls, the level, money and gem labels, the reward window and delete-all.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "battle/Boss.h"
#include "battle/MainBuild.h"
#include "battle/Quest.h"
#include "battle/QuestManager.h"
#include "flow/FlowTestScene.h"
#include "host/core/Time.h"
#include "host/physics/BoxCollider.h"
#include "host/platform/Prefs.h"
#include "host/ui/Label.h"
#include "support/TempStore.h"

namespace kw {
namespace {

// Each test starts with its own store and world and calls Build itself, so it can first write the
// keys that the components read on waking.
class GameUITest : public ::testing::Test {
protected:
    // With this key present the wallet starts without the 1500 money and 10 gems of a first run,
    // so tests can count from zero or from their own saved values.
    void SetUp() override { Prefs::SetInt("firstStart", 1); }  // no first-run grant
    // The time scale is static and outlives the world; a test that leaves it at 2 would speed up
    // the next one.
    void TearDown() override { Time::SetTimeScale(1); }
    test::FlowTestScene Build() { return test::FlowTestScene::Build(world_, false); }
    // Frames of 1/60 s until `seconds` of unscaled time have passed.
    void Run(double seconds) {
        // Rounded because the product can land just below a whole number, and truncation would
        // then lose a frame: 0.1 s is 6 frames, 1.9 s is 114.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            world_.Frame(1.0 / 60.0, 0);
        }
    }

    // Declared before world_, so it is destroyed after it and the store is still there while the
    // world is torn down.
    test::TempStore store_;
    World world_;
};

// Each case adds a GameUI with no labels or windows assigned, so waking has to cope with empty
// references. An empty store yields 1 for both values; saved values 5 and 7 are kept.
TEST_F(GameUITest, CreationStoresTheTutorialKeyAndReadsTheRestartCounter) {
    struct Case {
        const char* what;
        int storedCounter;   // 0: absent
        int storedTutorial;  // 0: absent
        int counter;
        int tutorial;
    } cases[] = {
        {"fresh store", 0, 0, 1, 1},
        {"saved values", 5, 7, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::DeleteAll();
        if (c.storedCounter) Prefs::SetInt("gameCouner", c.storedCounter);
        if (c.storedTutorial) Prefs::SetInt("tutorial", c.storedTutorial);
        // The counter is static, so it is set to a value that neither case expects; a stale number
        // cannot pass.
        GameUI::gameCouner = 99;
        GameObject::Create("HUD")->AddComponent<GameUI>();
        EXPECT_EQ(GameUI::gameCouner, c.counter);
        EXPECT_EQ(Prefs::GetInt("tutorial"), c.tutorial);
        EXPECT_EQ(Prefs::HasKey("gameCouner"), c.storedCounter != 0);  // read, not written
    }
    // Both cases left a GameUI behind, but whichever is found works on the same static counter: 5
    // + 1 = 6.
    FindObjectOfType<GameUI>()->AddGameCounter(1);
    EXPECT_EQ(GameUI::gameCouner, 6);
    EXPECT_EQ(Prefs::GetInt("gameCouner"), 6);
}

TEST_F(GameUITest, PauseStopsGameTimeAndResumeOrDeathBringsItBack) {
    test::FlowTestScene s = Build();
    Run(0.1);
    s.ui->PauseActive();
    EXPECT_TRUE(s.ui->_isPause);
    EXPECT_TRUE(s.pauseWindow->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    s.ui->PauseActive();
    EXPECT_FALSE(s.ui->_isPause);
    EXPECT_FALSE(s.pauseWindow->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    Time::SetTimeScale(2);  // a speed bonus runs when the base falls
    s.ui->PlayerDeath();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // One pause and one resume. Resuming sets the scale to 1 and does not bring back the 2 that
    // ran before the death.
    s.ui->PauseActive();
    s.ui->PauseActive();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// The trigger is called by hand, so no physics step is involved. Levels count from 0 but are shown
// from 1: two SetLevel calls give level 2 and the text "Level 3".
TEST_F(GameUITest, TheDeathWindowOpensOnceWhenTheBaseFalls) {
    test::FlowTestScene s = Build();
    auto* base = GameObject::Create("Base")->AddComponent<MainBuild>();
    base->health = 30;
    // A boss at the gate (its object inactive: it only has to be recognised).
    GameObject* intruder = test::FlowTestScene::Panel("Intruder", nullptr, false);
    intruder->AddComponent<Boss>();
    auto* contact = intruder->AddComponent<BoxCollider>();
    Run(0.1);
    s.player->SetLevel();
    s.player->SetLevel();
    Time::SetTimeScale(2);

    base->OnTriggerEnter(*contact);  // 50 damage: 30 → 0
    EXPECT_TRUE(MainBuild::Isdead);
    EXPECT_TRUE(s.deadWindow->activeSelf());
    EXPECT_EQ(s.deadLevelLabel->text, "Level 3");
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    // Closed and cleared by hand, so a second opening would show up in the window or in the text.
    s.deadWindow->SetActive(false);
    s.deadLevelLabel->text.clear();
    base->OnTriggerEnter(*contact);  // the fallen base takes nothing and opens nothing
    EXPECT_FALSE(s.deadWindow->activeSelf());
    EXPECT_EQ(s.deadLevelLabel->text, "");
}

TEST_F(GameUITest, TheHudFollowsLevelMoneyAndGems) {
    // Both keys must be stored before Build, since the wallet loads them when it wakes.
    Prefs::SetFloat("_money", 12.6f);
    Prefs::SetInt("_gems", 10);
    test::FlowTestScene s = Build();
    Run(0.1);
    EXPECT_EQ(s.levelLabel->text, "1");
    EXPECT_EQ(s.moneyLabel->text, "12");  // truncated at start
    EXPECT_EQ(s.gemLabel->text, "10");

    s.player->SetLevel();
    EXPECT_EQ(s.levelLabel->text, "2");
    s.wallet->SetGems(3);
    EXPECT_EQ(s.gemLabel->text, "13");
    s.wallet->SetMoney(0.4f);  // 13.0
    EXPECT_EQ(s.moneyLabel->text, "13");
    s.wallet->SetMoney(0.6f);  // 13.6: a change rounds
    EXPECT_EQ(s.moneyLabel->text, "14");

    // The refresh comes two seconds after the call: at 1.9 s the labels are unchanged, 0.1 s later
    // they are rewritten. The gem label is emptied so that its refill can be seen, and 13.6 now
    // reads 13 instead of 14.
    s.ui->UpdateCurrencyText();
    s.gemLabel->text.clear();
    Run(1.9);
    EXPECT_EQ(s.moneyLabel->text, "14");
    EXPECT_EQ(s.gemLabel->text, "");
    Run(0.1);
    EXPECT_EQ(s.moneyLabel->text, "13");  // the refresh truncates
    EXPECT_EQ(s.gemLabel->text, "13");
}

// Rounding takes halves away from zero (12.5 to 13, -0.5 to -1), while the refresh cuts toward
// zero (-1.6 to -1). Beyond the int range, finite amounts are rounded in full but held at the int
// limits by the refresh. Infinities stop at those limits in both, NaN reads 0, and -0.4 gives "0"
// without a sign.
TEST_F(GameUITest, MoneyTextsRoundOnAChangeAndTruncateOnARefresh) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float money;
        const char* rounded;    // after a money change
        const char* truncated;  // at start and after the currency refresh
    } cases[] = {
        {12.5f, "13", "12"},
        {13.5f, "14", "13"},
        {0.49f, "0", "0"},
        {-0.4f, "0", "0"},
        {-0.5f, "-1", "0"},
        {-1.6f, "-2", "-1"},
        {99.9f, "100", "99"},
        {1e10f, "10000000000", "2147483647"},
        {-3e9f, "-3000000000", "-2147483648"},
        {inf, "2147483647", "2147483647"},
        {-inf, "-2147483648", "-2147483648"},
        {nan, "0", "0"},
    };
    test::FlowTestScene s = Build();
    Run(0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        EXPECT_EQ(GameUI::RoundedMoneyText(c.money), c.rounded);
        // Written straight to the field, not added through SetMoney, so each case starts from its
        // exact amount and the label is left to the refresh. The full two seconds must pass before
        // it is read.
        s.wallet->_money = c.money;
        s.ui->UpdateCurrencyText();
        Run(2.0);
        EXPECT_EQ(s.moneyLabel->text, c.truncated);
    }
}

// Two separate amounts are doubled: the window's own 10.5 becomes 21, which is what gets paid, and
// the quest's 25 becomes the 50 shown in the reward text.
TEST_F(GameUITest, TheRewardWindowKeepsItsAmountsAndTheAdvertDoublesTheMoney) {
    test::FlowTestScene s = Build();
    GameObject* director = GameObject::Create("Quests");
    auto* quests = director->AddComponent<QuestManager>();
    auto* level = GameObject::Create("Level1", director)->AddComponent<Quest>();
    level->Wave = 1;
    level->money = 25;
    quests->_quest.emplace_back(level);
    auto* rewardText = GameObject::Create("Reward", s.winnerWindow)->AddComponent<Label>();
    quests->_moneyReward = rewardText;
    Run(0.1);

    s.ui->PlayerWinner(10.5f, 3);
    EXPECT_TRUE(s.winnerWindow->activeSelf());
    EXPECT_EQ(s.ui->_money, 10.5f);
    EXPECT_EQ(s.ui->_gems, 3);
    s.ui->AdsWinnerX2Money();
    EXPECT_EQ(s.ui->_money, 21.0f);
    EXPECT_EQ(rewardText->text, "50");  // twice the level's money, by the wave director
    EXPECT_FALSE(s.x2Button->activeSelf());
    // Read after the advert, so the difference checked below is the payout alone: 21 money. The
    // payout also raises the level to 1 and stores it as the record.
    const float money = s.wallet->_money;
    s.ui->WinnewSetMoneyGems();
    EXPECT_EQ(s.wallet->_money, money + 21.0f);
    EXPECT_EQ(s.wallet->GetGems(), 3);
    EXPECT_EQ(s.player->level, 1);
    EXPECT_EQ(Prefs::GetInt("recordLevel"), 1);
}

TEST_F(GameUITest, DeleteAllEmptiesTheStoreButNotTheGameAndTheNextChangeWritesAgain) {
    // Also removes the firstStart key written in SetUp; without this the wallet would get no
    // grant.
    Prefs::DeleteAll();  // a fresh install: the first-run grant
    test::FlowTestScene s = Build();
    Run(0.1);
    s.player->SetLevel();
    s.ui->AddGameCounter(1);
    ASSERT_EQ(s.wallet->_money, 1500.0f);
    // Makes sure there is something to delete, or the empty store checked below would prove
    // nothing.
    ASSERT_FALSE(store_.store().Entries().empty());

    // Only the stored keys go. Wallet, record and counter keep their values in memory, the counter
    // at 2 after starting from 1.
    s.ui->DeleteAllSaves();
    EXPECT_TRUE(store_.store().Entries().empty());
    EXPECT_EQ(s.wallet->_money, 1500.0f);
    EXPECT_EQ(s.wallet->GetGems(), 10);
    EXPECT_EQ(s.player->recordLevel, 1);
    EXPECT_EQ(GameUI::gameCouner, 2);
    EXPECT_EQ(s.moneyLabel->text, "1500");

    // The new value builds on the amount in memory, 1500 + 1, not on the emptied store; the
    // counter likewise goes from 2 to 3.
    s.wallet->SetMoney(1);
    EXPECT_EQ(Prefs::GetFloat("_money"), 1501.0f);
    EXPECT_FALSE(Prefs::HasKey("_gems"));  // only what changed
    s.ui->AddGameCounter(1);
    EXPECT_EQ(Prefs::GetInt("gameCouner"), 3);
}

}  // namespace
}  // namespace kw

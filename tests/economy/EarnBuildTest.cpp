// The idle-income building: income per minute of game time, the income level and its
// research step, and the offline earnings window of the time away, once per run.

#include <gtest/gtest.h>

#include "economy/EarnBuild.h"
#include "economy/TimeLastSession.h"
#include "economy/Wallet.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "support/TempStore.h"

namespace kw {
namespace {

class EarnBuildTest : public ::testing::Test {
protected:
    EarnBuildTest() { store().SetInt("firstStart", 1); }
    ~EarnBuildTest() override {
        StaticRegistry::ResetAll();
        Time::SetTimeScale(1);
    }

    Store& store() { return store_.store(); }
    void Frame() { world_.Frame(1.0 / 60.0, 0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The building with its labels, bar and window, started with `away` seconds of time away.
    EarnBuild* Build(double away = 0) {
        TimeLastSession::ts = away;
        if (!wallet) wallet = GameObject::Create("Wallet")->AddComponent<Wallet>();
        window = GameObject::Create("EarnWindow");
        window->SetActive(false);
        onBuilding = GameObject::Create("Income")->AddComponent<Label>();
        inWindow = GameObject::Create("IncomeWindow")->AddComponent<Label>();
        offline = GameObject::Create("Offline")->AddComponent<Label>();
        bar = GameObject::Create("Bar")->AddComponent<Image>();
        GameObject* o = GameObject::Create("GoldMine");
        o->SetActive(false);
        auto* mine = o->AddComponent<EarnBuild>();
        mine->_earnDisplayText = onBuilding;
        mine->_earnDisplayTextWindow = inWindow;
        mine->_earnOfflineDisplayText = offline;
        mine->_progress = bar;
        mine->EarnWindow = window;
        o->SetActive(true);
        Frame();
        return mine;
    }

    test::TempStore store_;
    World world_;
    Wallet* wallet = nullptr;
    GameObject* window = nullptr;
    Label* onBuilding = nullptr;
    Label* inWindow = nullptr;
    Label* offline = nullptr;
    Image* bar = nullptr;
};

TEST_F(EarnBuildTest, AnEmptyStorePaysOnePerMinuteOfGameTime) {
    EarnBuild* mine = Build();
    EXPECT_EQ(mine->level, 1);
    EXPECT_EQ(onBuilding->text, "+1/min");
    EXPECT_EQ(inWindow->text, "+1/min");
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(store().HasKey("earnLevel"));

    Frames(1800);
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(wallet->_money, 0);
    Frames(1802);  // the minute, and the frame that pays it
    EXPECT_EQ(wallet->_money, 1);
    EXPECT_EQ(store().GetFloat("_money"), 1);
    EXPECT_LT(mine->timer, 0.1f);  // the next minute starts from 0

    Time::SetTimeScale(0);  // paused: the minute stands
    Frames(4000);
    EXPECT_EQ(wallet->_money, 1);
}

TEST_F(EarnBuildTest, AnUpgradeAddsALevelToTheSavedOneAndSavesIt) {
    store().SetInt("earnLevel", 4);
    GameObject* o = GameObject::Create("GoldMine");
    o->SetActive(false);
    auto* mine = o->AddComponent<EarnBuild>();
    mine->Upgrade();  // the research completing while the scene is created
    EXPECT_EQ(mine->level, 6);
    EXPECT_EQ(store().GetInt("earnLevel"), 5);
    o->SetActive(true);
    EXPECT_EQ(mine->level, 6);

    // One upgrade on an empty store survives a restart.
    store().DeleteAll();
    EarnBuild* fresh = Build();
    fresh->Upgrade();
    EXPECT_EQ(fresh->level, 2);
    EXPECT_EQ(store().GetInt("earnLevel"), 1);
    EXPECT_EQ(onBuilding->text, "+2/min");
    EarnBuild* again = Build();
    EXPECT_EQ(again->level, 2);

    store().SetInt("earnLevel", -5);  // never an income that takes money
    EXPECT_EQ(Build()->level, 1);
}

TEST(EarnBuildOffline, EarningsOfATimeAway) {
    const struct {
        double away;
        int level;
        int earn;
    } cases[] = {
        {479 * 60, 3, 1437},       // 479 minutes still pays per minute
        {479 * 60 + 59, 3, 1437},  // 7 h 59 min: whole minutes times the level
        {480 * 60 - 0.001, 3, 1437},
        {8 * 3600, 3, 1000},  // 8 hours or more: the flat sum, whatever the level
        {30 * 86400, 50, 1000},
        {60.5, 4, 4},  // one whole minute
        {0, 4, 0},
        {-3600, 4, 0},                       // a clock set back pays nothing
        {479 * 60, 2147483647, 2147483647},  // saturates
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EarnBuild::OfflineEarnings(c.away, c.level), c.earn) << c.away << " s";
    }
}

TEST_F(EarnBuildTest, TheWindowOpensOnlyForMoreThanAMinuteAway) {
    for (double away : {59.0, 60.0}) {
        EarnBuild::_inGame = false;
        EarnBuild* mine = Build(away);
        EXPECT_FALSE(window->activeSelf()) << away;
        EXPECT_EQ(mine->OfflineEarn, 0);
    }
    EarnBuild::_inGame = false;
    store().SetInt("earnLevel", 2);
    EarnBuild* mine = Build(60.5);
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(mine->OfflineEarn, 3);
    EXPECT_EQ(offline->text, "+3");
}

TEST_F(EarnBuildTest, CollectDoubleCollectAndClose) {
    const struct {
        void (EarnBuild::*button)();
        float paid;
    } cases[] = {
        {&EarnBuild::CloseWindow, 1437}, {&EarnBuild::AdsCollectX2, 2874}, {&EarnBuild::Close, 0}};
    store().SetInt("earnLevel", 2);
    for (const auto& c : cases) {
        EarnBuild::_inGame = false;
        EarnBuild* mine = Build(479 * 60 + 1);
        ASSERT_TRUE(window->activeSelf());
        const float before = wallet->_money;
        (mine->*c.button)();
        EXPECT_EQ(wallet->_money - before, c.paid);
        EXPECT_FALSE(window->activeSelf());
        EXPECT_EQ(mine->OfflineEarn, 0);
        mine->CloseWindow();  // a second press pays nothing more
        EXPECT_EQ(wallet->_money - before, c.paid);
    }
}

TEST_F(EarnBuildTest, TheWindowOpensAtMostOncePerRun) {
    Build(3600);
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(EarnBuild::_inGame);
    Build(3600);  // the next scene of the same run
    EXPECT_FALSE(window->activeSelf());

    // A run whose first scene had less than a minute away never opens it either.
    EarnBuild::_inGame = false;
    Build(30);
    Build(3600);
    EXPECT_FALSE(window->activeSelf());
}

}  // namespace
}  // namespace kw

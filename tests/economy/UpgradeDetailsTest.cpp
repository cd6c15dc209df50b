// Timed research: starting for money, the countdown in game time, completing with its
// effect, resuming after time away, the gem and advert rushes, the top level, and the
// bulk save of the countdowns before a scene change.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/ButtonInfo.h"
#include "economy/IncomeMoney.h"
#include "economy/SaveTimers.h"
#include "economy/TapDamage.h"
#include "economy/TimeLastSession.h"
#include "economy/UpgradeDetails.h"
#include "economy/Wallet.h"
#include "flow/WindowsUI.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "host/platform/LocalClock.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "support/TempStore.h"

namespace kw {
namespace {

constexpr int kId = 4;

class UpgradeDetailsTest : public ::testing::Test {
protected:
    UpgradeDetailsTest() {
        LocalClock::UseVirtualClock(*DateTime::FromCivil(2026, 1, 1, 12));
        store().SetInt("firstStart", 1);
    }
    ~UpgradeDetailsTest() override {
        StaticRegistry::ResetAll();
        Time::SetTimeScale(1);
        LocalClock::UseRealClock();
    }

    Store& store() { return store_.store(); }
    void Frame() { world_.Frame(1.0 / 60.0, 0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The saved game of research kId before the scene is built.
    void SaveRunning(int level, float remaining) {
        store().SetInt("Level4", level);
        store().SetInt("_isprocess4", 1);
        store().SetFloat("timer4", remaining);
    }
    // "LastSession" as the player would have left `seconds` ago (negative: in the future).
    void LeftAgo(double seconds) {
        store().SetString("LastSession", FormatDateTime(LocalClock::Now().AddSeconds(-seconds)));
    }

    // Builds the scene in the order a scene file would: the time away, the wallet, the
    // upgrade windows with their click, the research, and last the tap damage it raises
    // (so a research that completes while created meets a target not yet loaded).
    void Build(float money = 0, int gems = 0) {
        store().SetFloat("_money", money);
        store().SetInt("_gems", gems);
        GameObject::Create("Session")->AddComponent<TimeLastSession>();
        wallet = GameObject::Create("Wallet")->AddComponent<Wallet>();
        GameObject* windows = GameObject::Create("Windows");
        click = windows->AddComponent<SoundSource>();
        click->clip = "click";
        windows->AddComponent<WindowsUI>();
        idleView = GameObject::Create("IdleView");
        busyView = GameObject::Create("BusyView");
        priceLabel = GameObject::Create("Price")->AddComponent<Label>();
        gemLabel = GameObject::Create("Gems")->AddComponent<Label>();
        levelLabel = GameObject::Create("LevelLabel")->AddComponent<Label>();
        timerLabel = GameObject::Create("Timer")->AddComponent<Label>();
        progress = GameObject::Create("Progress")->AddComponent<Image>();
        GameObject* target = GameObject::Create("Tap");
        target->SetActive(false);
        tap = target->AddComponent<TapDamage>();
        GameObject* o = GameObject::Create("Research");
        o->SetActive(false);
        research = o->AddComponent<UpgradeDetails>();
        research->Id = kId;
        research->TimeResearch = {600, 7200, 36000};
        research->Price = {400, 500, 600};
        research->gemPrice = {3, 5, 7};
        research->activeObjects = {idleView, busyView};
        research->priceDisplayText = priceLabel;
        research->gemPriceDisplayText = gemLabel;
        research->LevelDisplayText = levelLabel;
        research->timerDisplayText = timerLabel;
        research->researchProgressDisplay = progress;
        research->ActiveElemeny = target;
        GameObject* start = GameObject::Create("Start");
        startTag = start->AddComponent<ButtonInfo>();
        startBlock = GameObject::Create("Block");
        startTag->_blockImage = startBlock;
        research->startPriceTag = startTag;
        o->SetActive(true);
        target->SetActive(true);
        Frame();
    }

    test::TempStore store_;
    World world_;
    Wallet* wallet = nullptr;
    SoundSource* click = nullptr;
    UpgradeDetails* research = nullptr;
    ButtonInfo* startTag = nullptr;
    GameObject* startBlock = nullptr;
    TapDamage* tap = nullptr;
    GameObject* idleView = nullptr;
    GameObject* busyView = nullptr;
    Label* priceLabel = nullptr;
    Label* gemLabel = nullptr;
    Label* levelLabel = nullptr;
    Label* timerLabel = nullptr;
    Image* progress = nullptr;
};

TEST_F(UpgradeDetailsTest, AStartChargesByTheLevelNotByThePriceLabel) {
    Build(/*money=*/249.9f);
    EXPECT_EQ(priceLabel->text, "400");
    EXPECT_EQ(gemLabel->text, "3");
    EXPECT_EQ(levelLabel->text, "1");
    EXPECT_TRUE(idleView->activeSelf());
    EXPECT_FALSE(busyView->activeSelf());

    research->Upgrade();  // 249 after truncation: refused, nothing written, no click
    EXPECT_EQ(research->_isprocess, 0);
    EXPECT_EQ(wallet->_money, 249.9f);
    EXPECT_FALSE(store().HasKey("_isprocess4"));
    EXPECT_FALSE(store().HasKey("timer4"));
    EXPECT_TRUE(click->Plays().empty());

    wallet->SetMoney(0.1f);
    research->Upgrade();
    EXPECT_NEAR(wallet->_money, 0, 1e-4);
    EXPECT_EQ(research->_isprocess, 1);
    EXPECT_EQ(research->timer, 600);
    EXPECT_EQ(store().GetInt("_isprocess4"), 1);
    EXPECT_EQ(store().GetFloat("timer4"), 600);
    EXPECT_FALSE(idleView->activeSelf());
    EXPECT_TRUE(busyView->activeSelf());
    EXPECT_EQ(click->Plays().size(), 1u);
}

TEST_F(UpgradeDetailsTest, TheCountdownRunsInGameTimeAndCompletesWithItsEffect) {
    store().SetInt("TapDamageValue", 12);
    Build();
    research->UseUpgrade();
    EXPECT_EQ(wallet->_money, 0);  // free start

    Frames(30);
    EXPECT_EQ(timerLabel->text, "0:09:59");
    Frames(30);
    EXPECT_NEAR(research->timer, 599, 1e-3);
    EXPECT_NEAR(progress->FillAmount(), 1.0f / 600, 1e-5);
    Time::SetTimeScale(0);  // paused: the countdown stands
    Frames(60);
    EXPECT_NEAR(research->timer, 599, 1e-3);
    Time::SetTimeScale(2);  // the speed bonus: twice as fast
    Frames(60);
    EXPECT_NEAR(research->timer, 597, 1e-3);

    research->timer = 0.01f;
    Frame();  // reaches 0 or below
    EXPECT_EQ(research->_isprocess, 1);
    Frame();  // completes
    EXPECT_EQ(research->_isprocess, 0);
    EXPECT_EQ(research->tempTimer, 0);
    EXPECT_EQ(research->Level, 1);
    EXPECT_EQ(store().GetInt("Level4"), 1);
    EXPECT_EQ(store().GetInt("_isprocess4"), 0);
    EXPECT_EQ(TapDamage::TapDamageValue, 17);
    EXPECT_EQ(store().GetInt("TapDamageValue"), 17);
    EXPECT_TRUE(idleView->activeSelf());
    EXPECT_FALSE(busyView->activeSelf());
    EXPECT_EQ(priceLabel->text, "500");
    EXPECT_EQ(gemLabel->text, "5");
    EXPECT_EQ(levelLabel->text, "2");
    EXPECT_EQ(research->GetCurrentPrice(), 500);
}

// What the scene creation makes of a saved running research after a time away.
struct ResumeCase {
    const char* what;
    int level;
    float savedRemaining;
    double away;
    bool completesAtCreation;
    float remaining;  // after creation, when it did not complete there
};

class UpgradeDetailsResumeTest : public UpgradeDetailsTest,
                                 public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(UpgradeDetailsResumeTest, TheTimeAwayIsTakenOffWhenTheSceneIsCreated) {
    const ResumeCase& c = GetParam();
    store().SetInt("TapDamageValue", 12);
    store().SetFloat("MoneyForKill", 1.0f);
    SaveRunning(c.level, c.savedRemaining);
    LeftAgo(c.away);
    // The research is created before its targets have loaded and before the first frame.
    GameObject* target = GameObject::Create("Tap");
    target->SetActive(false);
    tap = target->AddComponent<TapDamage>();
    target->AddComponent<IncomeMoney>();
    GameObject::Create("Session")->AddComponent<TimeLastSession>();
    GameObject* o = GameObject::Create("Research");
    o->SetActive(false);
    research = o->AddComponent<UpgradeDetails>();
    research->Id = kId;
    research->TimeResearch = {600, 7200, 36000};
    research->Price = {400, 500, 600};
    research->gemPrice = {3, 5, 7};
    research->ActiveElemeny = target;
    o->SetActive(true);

    if (c.completesAtCreation) {
        EXPECT_EQ(research->_isprocess, 0);
        EXPECT_EQ(research->Level, c.level + 1);
        EXPECT_EQ(store().GetInt("_isprocess4"), 0);
        EXPECT_EQ(TapDamage::TapDamageValue, 17);          // the saved 12, raised once
        EXPECT_FLOAT_EQ(IncomeMoney::MoneyForKill, 1.3f);  // the saved 1.0, raised once
    } else {
        EXPECT_EQ(research->_isprocess, 1);
        EXPECT_EQ(research->Level, c.level);
        EXPECT_NEAR(research->timer, c.remaining, 1e-3);
        EXPECT_NEAR(research->tempTimer, research->TimeResearch[c.level] - c.remaining, 1e-3);
    }
    target->SetActive(true);
    Frame();
    if (!c.completesAtCreation && c.remaining <= 0) {
        EXPECT_EQ(research->_isprocess, 0) << "a countdown at or below 0 completes at once";
        EXPECT_EQ(TapDamage::TapDamageValue, 17);
    }
    EXPECT_EQ(store().GetInt("TapDamageValue"), TapDamage::TapDamageValue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeDetailsResumeTest,
    ::testing::Values(
        // Closed 5 minutes into a 600 s level, back 10 minutes after leaving: the time away
        // reaches the whole duration.
        ResumeCase{"awayTheWholeDuration", 0, 600, 600, true, 0},
        // A 2-hour level with 30 minutes saved and an hour away: under the duration, so it
        // is taken off the saved time and the level completes on the first frame.
        ResumeCase{"pastZeroOnTheFirstFrame", 1, 1800, 3600, false, -1800},
        ResumeCase{"partOfTheWay", 0, 600, 100, false, 500},
        // A clock set back between launches neither rewinds nor completes the countdown.
        ResumeCase{"clockSetBack", 0, 300, -3600, false, 300}),
    [](const ::testing::TestParamInfo<ResumeCase>& each) { return each.param.what; });

TEST_F(UpgradeDetailsTest, AGemRushCompletesForExactlyItsPriceAndClicksEvenWhenRefused) {
    Build(0, /*gems=*/2);
    research->UseUpgrade();
    const size_t clicks = click->Plays().size();
    research->GemUpgradeProcess();  // 2 gems of 3: nothing changes but the click
    EXPECT_EQ(wallet->GetGems(), 2);
    EXPECT_EQ(research->timer, 600);
    EXPECT_EQ(click->Plays().size(), clicks + 1);

    wallet->SetGems(1);
    research->GemUpgradeProcess();
    EXPECT_EQ(wallet->GetGems(), 0);
    EXPECT_EQ(research->timer, 0.1f);  // a gem rush leaves a tenth of a second to run
    Frames(8);                         // 0.1 s of game time and the completing frame
    EXPECT_EQ(research->_isprocess, 0);
    EXPECT_EQ(research->Level, 1);
}

TEST_F(UpgradeDetailsTest, AnAdvertRushTakesFiveHoursOffAndSavesAtOnce) {
    SaveRunning(2, 7 * 3600);
    Build();
    const float left = research->timer;
    research->AdsUpgradeProcess();
    EXPECT_EQ(research->timer, left - 5 * 3600);
    EXPECT_EQ(store().GetFloat("timer4"), research->timer);
    EXPECT_EQ(research->_isprocess, 1);

    research->timer = 3 * 3600;
    research->AdsUpgradeProcess();
    Frame();
    EXPECT_EQ(research->_isprocess, 0);
    EXPECT_EQ(research->Level, 3);
}

TEST_F(UpgradeDetailsTest, PastTheLastRowTheResearchIsAtItsTop) {
    store().SetInt("Level4", 3);
    Build(/*money=*/100000, /*gems=*/100);
    EXPECT_TRUE(research->IsMaxed());
    // No next level to number or price, and a start button blocked whatever the money.
    EXPECT_EQ(priceLabel->text, "Max");
    EXPECT_EQ(levelLabel->text, "Max");
    EXPECT_TRUE(startBlock->activeSelf());
    wallet->SetMoney(0);  // a money change does not lift the block
    EXPECT_TRUE(startBlock->activeSelf());

    research->Upgrade();
    research->UseUpgrade();
    research->GemUpgradeProcess();
    research->AdsUpgradeProcess();
    Frame();
    EXPECT_EQ(wallet->_money, 100000);
    EXPECT_EQ(wallet->GetGems(), 100);
    EXPECT_EQ(research->_isprocess, 0);
    EXPECT_EQ(research->Level, 3);
    EXPECT_FALSE(store().HasKey("_isprocess4"));
    EXPECT_TRUE(click->Plays().empty());
}

TEST_F(UpgradeDetailsTest, ASavedRunningResearchPastTheLastRowStaysIdle) {
    SaveRunning(5, 10);
    LeftAgo(100000);
    Build();
    EXPECT_EQ(research->_isprocess, 0);
    EXPECT_EQ(research->Level, 5);
    EXPECT_EQ(TapDamage::TapDamageValue, 2);
    EXPECT_TRUE(idleView->activeSelf());
}

TEST_F(UpgradeDetailsTest, ANegativeSavedLevelUsesTheFirstRowAndIsChargedAsLevelZero) {
    store().SetInt("Level4", -3);
    Build(/*money=*/1000);
    EXPECT_EQ(priceLabel->text, "400");
    EXPECT_EQ(research->GetCurrentPrice(), 250);
    research->Upgrade();
    EXPECT_EQ(wallet->_money, 750);
    EXPECT_EQ(research->timer, 600);
}

TEST_F(UpgradeDetailsTest, AHugeSavedLevelSaturatesThePrice) {
    research = GameObject::Create("R")->AddComponent<UpgradeDetails>();
    research->Level = 2147483647;
    EXPECT_EQ(research->GetCurrentPrice(), 2147483647);
}

TEST_F(UpgradeDetailsTest, TheBulkSaveWritesEveryCountdownAndNeverAnUnloadedOne) {
    SaveRunning(0, 450);
    auto make = [](int id) {
        GameObject* o = GameObject::Create("Research" + std::to_string(id));
        o->SetActive(false);
        auto* r = o->AddComponent<UpgradeDetails>();
        r->Id = id;
        r->TimeResearch = {600};
        return r;
    };
    research = make(kId);
    UpgradeDetails* second = make(7);
    UpgradeDetails* asleep = make(9);  // on an object not yet shown: not loaded
    store().SetInt("_isprocess9", 1);
    store().SetFloat("timer9", 1000);
    research->gameObject().SetActive(true);
    second->gameObject().SetActive(true);
    auto* timers = GameObject::Create("Timers")->AddComponent<SaveTimers>();
    second->UseUpgrade();
    Frames(30);
    EXPECT_EQ(timers->_count, 2);
    timers->SaveTimerEvent();
    EXPECT_LT(research->timer, 450);
    EXPECT_EQ(store().GetFloat("timer4"), research->timer);
    EXPECT_LT(second->timer, 600);
    EXPECT_EQ(store().GetFloat("timer7"), second->timer);
    asleep->SaveTimer();
    EXPECT_EQ(store().GetFloat("timer9"), 1000);
}

TEST(UpgradeDetailsTimerText, HoursMinutesAndTruncatedSeconds) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{3725.5f, "1:02:05"}, {59.9f, "0:00:59"}, {0, "0:00:00"},      {36000, "10:00:00"},
                 {-5, "0:00:00"},      {NAN, "0:00:00"},   {129600, "36:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(UpgradeDetails::TimerText(c.seconds), c.text) << c.seconds;
}

TEST(UpgradeDetailsContent, EveryLevelNeedsItsRowsAndTheTwoViews) {
    World world;
    auto* r = GameObject::Create("R")->AddComponent<UpgradeDetails>();
    r->activeObjects = {Ref<GameObject>(), Ref<GameObject>()};
    EXPECT_EQ(r->CheckContent()->field, "TimeResearch");
    r->TimeResearch = {60, 120};
    r->Price = {1, 2};
    r->gemPrice = {1};
    EXPECT_EQ(r->CheckContent()->field, "gemPrice");
    r->gemPrice = {1, 2};
    EXPECT_FALSE(r->CheckContent());
    r->TimeResearch = {60, -1};
    EXPECT_EQ(r->CheckContent()->field, "TimeResearch");
    r->TimeResearch = {60, 120};
    r->activeObjects.pop_back();
    EXPECT_EQ(r->CheckContent()->field, "activeObjects");
}

}  // namespace
}  // namespace kw

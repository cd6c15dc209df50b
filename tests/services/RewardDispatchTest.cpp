// The rewarded-video controller: a button's show request remembers its reward, the network's
// reward report grants it once through the component that owns it and reports its name to
// both analytics services; a reward with no target, an unknown id or a second report of the
// same view grants and reports nothing; the controller's handlers end with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "economy/Wallet.h"
#include "host/core/GameObject.h"
#include "host/core/Reflection.h"
#include "host/core/World.h"
#include "host/services/LocalAdNetwork.h"
#include "host/services/ServiceSettings.h"
#include "host/services/Services.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "services/ATController.h"
#include "services/FirebaseManager.h"
#include "services/LevelAnalytics.h"
#include "services/vidoeScenes.h"
#include "spells/AdsButton.h"
#include "spells/RandomChest.h"
#include "support/TempStore.h"

namespace kw {
namespace {

// Both analytics services, keeping the ad reports they were sent.
class RecordingAppAnalytics : public AppAnalytics {
public:
    std::vector<std::string> adUnits;
    void CheckDependencies(std::function<void(DependencyStatus)>) override {}
    void SetUserId(const std::string&) override {}
    void SetCollectionEnabled(bool) override {}
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
        if (name != analytics::kEventAdImpression) return;
        for (const AnalyticsParam& p : params) {
            if (p.name == analytics::kParamAdUnitName) {
                adUnits.push_back(std::get<std::string>(p.value));
            }
        }
    }
    void SetUncaughtExceptionsFatal(bool) override {}
    void SetCrashUserId(const std::string&) override {}
    int OnTokenReceived(std::function<void(const std::string&)>) override { return 1; }
    int OnMessageReceived(std::function<void(const AppMessage&)>) override { return 1; }
    void RemoveHandler(int) override {}
};

class RecordingEngineAnalytics : public EngineAnalytics {
public:
    std::vector<std::string> placements;
    void Initialize(std::function<void(bool, const std::string&)>) override {}
    void StartDataCollection() override {}
    void CustomEvent(const std::string&, const std::vector<AnalyticsParam>&) override {}
    void AdImpression(const AdImpressionRecord& record) override {
        EXPECT_EQ(record.placementName, record.placementId);
        placements.push_back(record.placementId);
    }
};

class RewardDispatchTest : public ::testing::Test {
public:
    RewardDispatchTest() {
        StaticRegistry::ResetAll();
        Services::Install(&ads_, &app_, &engine_);
        // Both analytics services up, as the scene's managers bring them at its start.
        FirebaseManager::isInitialised = true;
        LevelAnalytics::BInit = true;
    }
    ~RewardDispatchTest() override {
        Services::Install(nullptr, nullptr, nullptr);
        StaticRegistry::ResetAll();
    }

    // The controller and the targets of the cheap rewards: wallet, bonuses, chest, label.
    void Build(bool withBoosts = true) {
        wallet_ = GameObject::Create("Wallet")->AddComponent<Wallet>();
        if (withBoosts) {
            boosts_ = GameObject::Create("AdsBonus")->AddComponent<AdsButton>();
            boosts_->generalSpellTimers = {60, 45};
            boosts_->Awake();
        }
        chest_ = GameObject::Create("GoldChest")->AddComponent<RandomChest>();
        label_ = GameObject::Create("FreeGold")->AddComponent<Label>();
        label_->text = "+1K";
        ads = GameObject::Create("Adverts")->AddComponent<vidoeScenes>();
        ads->_boosts = Ref<AdsButton>(boosts_);
        ads->_rewardMoneyDisplayText = Ref<Label>(label_);
        // The network's start-up, as the start-up controller runs it: its answer registers
        // the placement that the controller handed over at its start.
        ads_.Init(settings::kAdAppId, settings::kAdAppKey,
                  std::make_shared<ATController::InitListener>());
        Frames(3);
        wallet_->_money = 0;  // a new game's starting purse, emptied
        wallet_->_gems = 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Frame(1 / 60.0, 0);
    }
    // One advert for reward `id`, watched to its reward (`reports` times), then closed.
    void Watch(int id, int reports = 1) {
        ads->ShowRewardedAd(id);
        Frames(1);
        for (int i = 0; i < reports; ++i) {
            ads_.GrantReward();
            Frames(1);
        }
        ads_.CloseAdvert();
        Frames(2);  // the automatic loader fills the placement again
    }
    std::vector<std::string> Reported() const {
        EXPECT_EQ(app_.adUnits, engine_.placements);
        return app_.adUnits;
    }

    test::TempStore store_;
    // The services outlive the scene, as a session's do.
    LocalAdNetwork ads_;
    RecordingAppAnalytics app_;
    RecordingEngineAnalytics engine_;
    World world_;
    Wallet* wallet_ = nullptr;
    AdsButton* boosts_ = nullptr;
    RandomChest* chest_ = nullptr;
    Label* label_ = nullptr;
    vidoeScenes* ads = nullptr;
};

TEST_F(RewardDispatchTest, EachRewardIsGrantedThroughItsOwnerAndReportedByName) {
    Build();
    struct Case {
        int id;
        const char* name;
        std::function<bool(RewardDispatchTest&)> granted;
    };
    const Case cases[] = {
        {1, "get_timeX2", [](RewardDispatchTest& t) { return t.boosts_->_isTimeBonus; }},
        {2, "get_goldx3", [](RewardDispatchTest& t) { return t.boosts_->_isMoneyBonus; }},
        {3, "get_Free_gold", [](RewardDispatchTest& t) { return t.wallet_->_money == 1000; }},
        {4, "get_10_gems", [](RewardDispatchTest& t) { return t.wallet_->_gems == 10; }},
        {32, "get_pickUp_ChestOfGold",
         [](RewardDispatchTest& t) { return t.wallet_->_money >= 1000 + 800; }},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Watch(c.id);
        EXPECT_TRUE(c.granted(*this));
        names.push_back(c.name);
        EXPECT_EQ(Reported(), names);
        EXPECT_EQ(ads->_idRewardButton, 0);
    }
}

TEST_F(RewardDispatchTest, EveryRewardIdHasItsAnalyticsName) {
    const std::pair<int, const char*> names[] = {
        {5, "get_spell_heal"},
        {6, "get_spell_mines"},
        {11, "get_spell_ice"},
        {12, "get_rampage_1stLine"},
        {14, "get_continueGame"},
        {16, "get_freeUpgrade_2ndLine"},
        {17, "get_freeUpgrade_offlineEarn"},
        {18, "get_-1hr_offlineEarn"},
        {26, "get_-1hr_tapDamage"},
        {27, "get_X2_earnOffline"},
        {28, "get_tower_heal"},
        {31, "get_add_warrior"},
        {33, "get_random_boost"},
        {0, ""},
        {34, ""},
    };
    for (auto [id, name] : names) EXPECT_STREQ(vidoeScenes::RewardName(id), name) << id;
}

TEST_F(RewardDispatchTest, FreeGoldGrowsByAThousandUpToElevenThousand) {
    Build();
    float paid = 0;
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        const float before = wallet_->_money;
        Watch(vidoeScenes::kFreeGold);
        paid = wallet_->_money - before;
        EXPECT_EQ(paid, 1000.0f * static_cast<float>(std::min(i, 11)));
        EXPECT_EQ(label_->text, "+" + std::to_string(std::min(i + 1, 11)) + "K");
    }
}

TEST_F(RewardDispatchTest, OneAdvertGrantsOnceWhateverItReports) {
    Build();
    Watch(4, /*reports=*/2);
    EXPECT_EQ(wallet_->_gems, 10);
    EXPECT_EQ(Reported(), std::vector<std::string>{"get_10_gems"});

    // Two requests before the reward: the later one is granted.
    ads->ShowRewardedAd(3);
    Watch(4);
    EXPECT_EQ(wallet_->_gems, 20);
    EXPECT_EQ(wallet_->_money, 0);
}

TEST_F(RewardDispatchTest, NoRewardWithoutAWatchedAdvertOrAKnownId) {
    Build();
    // Closed early, or a show that fails: no reward report, nothing granted.
    ads->ShowRewardedAd(4);
    Frames(1);
    ads_.CloseAdvert();
    Frames(2);
    ads_.FailNextShow();
    ads->ShowRewardedAd(4);
    Frames(2);
    // Unknown ids show the advert but grant nothing.
    Watch(0);
    Watch(34);
    EXPECT_EQ(wallet_->_gems, 0);
    EXPECT_TRUE(Reported().empty());
}

TEST_F(RewardDispatchTest, AMissingTargetFailsOnlyItsOwnReward) {
    Build(/*withBoosts=*/false);
    Watch(1);
    Watch(15);  // no warrior lines set
    EXPECT_TRUE(Reported().empty());
    Watch(4);
    EXPECT_EQ(wallet_->_gems, 10);
    EXPECT_EQ(Reported(), std::vector<std::string>{"get_10_gems"});
}

TEST_F(RewardDispatchTest, ADestroyedControllerLeavesNoHandlerBehind) {
    Build();
    AdEvents& automatic = ads_.Events(AdUnit::AutoRewarded);
    AdEvents& manual = ads_.Events(AdUnit::Rewarded);
    EXPECT_EQ(automatic.Count(AdEventKind::Reward), 1u);
    EXPECT_EQ(manual.Count(AdEventKind::Reward), 1u);
    ads->ShowRewardedAd(4);
    Frames(1);
    Destroy(ads->gameObject());
    Frames(1);
    EXPECT_EQ(automatic.Count(AdEventKind::Reward), 0u);
    EXPECT_EQ(manual.Count(AdEventKind::Reward), 0u);
    ads_.GrantReward();
    Frames(1);
    EXPECT_EQ(wallet_->_gems, 0);
    EXPECT_TRUE(Reported().empty());
}

}  // namespace
}  // namespace kw

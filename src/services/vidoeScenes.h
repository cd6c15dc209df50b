#pragma once
// The game's one rewarded-video controller. Every watch-an-advert button passes the id of
// the reward it offers to ShowRewardedAd; the controller remembers the id and asks the ad
// network to show its automatically loaded rewarded video. When the network reports the
// reward earned, the controller grants the reward of the remembered id through the
// component that owns it, then reports the grant to analytics. It also owns the growing
// free-gold amount.
//
// The controller's handlers live exactly as long as it does: a scene reload makes a new
// controller, and the old one's handlers are gone with it. A grant happens once per shown
// advert: the remembered id is cleared by its grant, so a second reward report of the same
// view grants nothing.

#include <string>
#include <vector>

#include "host/core/Ref.h"
#include "host/core/Singleton.h"
#include "host/services/AdNetwork.h"

namespace kw {

class AddWarriors;
class AdsButton;
class ButtonInfo;
class EarnBuild;
class Label;
class QuestManager;
class Rampage;
class RandomChest;
class RandomSpell;
class SpellsWrapper;
class TowerWrapper;
class UpgradeDetails;
class Wallet;
class WarriorsCoreUpgrade;

class vidoeScenes : public MonoSingleton<vidoeScenes> {
public:
    // The reward ids the buttons pass.
    static constexpr int kFirstReward = 1;
    static constexpr int kLastReward = 33;
    static constexpr int kFreeGold = 3;
    static constexpr int kChestGold = 32;
    // Free gold pays 1000 x (counter + 1); the counter stops here.
    static constexpr int kFreeGoldStep = 1000;
    static constexpr int kFreeGoldCounterMax = 10;

    // The rewarded placement and its scenario (the build's settings).
    static std::string mPlacementId_rewardvideo_all;
    static std::string showingScenario;
    // Free-gold rewards that have raised the next amount in this launch (at most 10).
    static int rewardMoneyCounter;

    // The reward id of the latest show request; 0 once it has been granted.
    int _idRewardButton = 0;

    // Designer: the two advert bonuses.
    Ref<AdsButton> _boosts;
    // Designer: element 0 the mine spell's price button, element 1 the poison spell's.
    std::vector<Ref<ButtonInfo>> _buttonInfo;
    // Designer: the tower builder.
    Ref<TowerWrapper> _towerWrapper;
    // Designer: element 0 the first warrior line, element 1 the second.
    std::vector<Ref<WarriorsCoreUpgrade>> _warriorsUpgrades;
    // Designer: the five researches: offline earnings, gold per kill, rampage duration,
    // damage boost, tap damage.
    std::vector<Ref<UpgradeDetails>> _upgradesDetails;
    // Designer: the free-gold button's amount label.
    Ref<Label> _rewardMoneyDisplayText;
    // Designer: the recruit panel.
    Ref<AddWarriors> _addWarriors;
    // Designer: the spell wheel.
    Ref<RandomSpell> _randomSpell;

    // A watch-an-advert button: remembers the reward and shows the rewarded video.
    void ShowRewardedAd(int idRewardButton);
    // The network has started: the rewarded placement is kept loaded from now on.
    void addAutoLoadAdPlacementID();
    // The network's reward report: grants the remembered reward.
    void onReward(const AdEvents& sender, const AdEvent& event);

    // The analytics name of a reward id (empty outside 1..33).
    static const char* RewardName(int id);

    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder& t);

private:
    // Grants the reward of _idRewardButton and reports it; false when nothing was granted.
    bool OnRewardedAdReceivedRewardEvent();
    // The grant of one id; false when its target is missing.
    bool Grant(int id);
    bool GrantFreeGold();
    // Reports a granted reward to the analytics services.
    static void ReportAdReward(const std::string& name);
    void Subscribe(AdUnit unit, AdEventKind kind);

    Ref<Wallet> _wallet;
    Ref<SpellsWrapper> _spellWrapper;
    Ref<Rampage> _rampage;
    Ref<QuestManager> _questManager;
    Ref<EarnBuild> _earnOffline;
    Ref<RandomChest> _randomChest;
    bool _autoLoadAdded = false;
    // Handlers this controller holds, removed when it is destroyed. They are removed
    // through the network found then, and only when it is still the one they were added
    // to: a network taken away meanwhile has taken its handlers with it.
    struct Subscription {
        AdUnit unit;
        int token;
    };
    AdNetwork* _subscribedTo = nullptr;
    std::vector<Subscription> _subscriptions;
};

}  // namespace kw

/*
 * Shows rewarded adverts and pays out the reward that was asked for. ShowRewardedAd stores a
 * reward id and requests the advert; the reward event later reaches
 * OnRewardedAdReceivedRewardEvent, which takes the id, lets Grant call the matching game object
 * and reports the reward's name to two analytics services. Only one id is pending at a time, so a
 * new request replaces the old one. Start finds scene objects and subscribes the handlers, and the
 * automatic placement is added at once or when the network becomes ready. Tokens belong to the
 * network that issued them.
 */
#include "services/vidoeScenes.h"

#include <memory>

#include "battle/QuestManager.h"
#include "economy/AddWarriors.h"
#include "economy/ButtonInfo.h"
#include "economy/EarnBuild.h"
#include "economy/Rampage.h"
#include "economy/TowerWrapper.h"
#include "economy/UpgradeDetails.h"
#include "economy/Wallet.h"
#include "economy/WarriorsCoreUpgrade.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/services/ServiceSettings.h"
#include "host/services/Services.h"
#include "host/ui/Label.h"
#include "services/ATController.h"
#include "services/AdSourceLog.h"
#include "services/FirebaseAnalyticsController.h"
#include "services/LevelAnalytics.h"
#include "spells/AdsButton.h"
#include "spells/RandomChest.h"
#include "spells/RandomSpell.h"
#include "spells/SpellsWrapper.h"

namespace kw {

std::string vidoeScenes::mPlacementId_rewardvideo_all = settings::kRewardedPlacement;
KW_STATIC(vidoeScenes, mPlacementId_rewardvideo_all)
std::string vidoeScenes::showingScenario = settings::kRewardedScenario;
KW_STATIC(vidoeScenes, showingScenario)
int vidoeScenes::rewardMoneyCounter = 0;
KW_STATIC(vidoeScenes, rewardMoneyCounter)

namespace {

// The analytics names, by reward id (index 0 unused).
constexpr const char* kRewardNames[] = {
    "",
    "get_timeX2",
    "get_goldx3",
    "get_Free_gold",
    "get_10_gems",
    "get_spell_heal",
    "get_spell_mines",
    "get_spell_meteor",
    "get_spell_bomber",
    "get_spell_stun",
    "get_spell_poison",
    "get_spell_ice",
    "get_rampage_1stLine",
    "get_rampage_2ndLine",
    "get_continueGame",
    "get_freeUpgrade_1stLine",
    "get_freeUpgrade_2ndLine",
    "get_freeUpgrade_offlineEarn",
    "get_-1hr_offlineEarn",
    "get_freeUpgrade_goldForKill",
    "get_-1hr_goldForKill",
    "get_freeUpgrade_durationRampage",
    "get_-1hr_durationRampage",
    "get_freeUpgrade_damageBoosts",
    "get_-1hr_damageBoosts",
    "get_freeUpgrade_tapDamage",
    "get_-1hr_tapDamage",
    "get_X2_earnOffline",
    "get_tower_heal",
    "get_tower_attack",
    "get_tower_money",
    "get_add_warrior",
    "get_pickUp_ChestOfGold",
    "get_random_boost",
};
// The names are read by reward id, so a new id needs its name at the same position. This check
// stops the build when the count is off, but it cannot notice two names in the wrong order.
static_assert(std::size(kRewardNames) == vidoeScenes::kLastReward + 1);

// Gives null both for an index past the end and for an empty reference, so callers need a single
// test.
template <class T>
T* At(const std::vector<Ref<T>>& list, size_t index) {
    return index < list.size() ? list[index].Get() : nullptr;
}

}  // namespace

// The range test keeps the index inside the table. Id 3, for example, gives "get_Free_gold".
const char* vidoeScenes::RewardName(int id) {
    if (id < kFirstReward || id > kLastReward) return "";
    return kRewardNames[id];
}

void vidoeScenes::Start() {
    // These six targets are looked up by type, once. One that is not found does not stop the
    // start; only the rewards that need it fail later, in Grant.
    _wallet = FindObjectOfType<Wallet>();
    _spellWrapper = FindObjectOfType<SpellsWrapper>();
    _rampage = FindObjectOfType<Rampage>();
    _questManager = FindObjectOfType<QuestManager>();
    _earnOffline = FindObjectOfType<EarnBuild>();
    _randomChest = FindObjectOfType<RandomChest>();

    // These kinds are for the Rewarded unit. The automatic unit, which ShowRewardedAd uses, gets
    // its own list in addAutoLoadAdPlacementID.
    for (AdEventKind kind :
         {AdEventKind::Reward, AdEventKind::Close, AdEventKind::VideoEnd, AdEventKind::VideoStart,
          AdEventKind::Click, AdEventKind::AgainStart, AdEventKind::AgainFail,
          AdEventKind::AgainEnd, AdEventKind::AgainClick, AdEventKind::AgainReward,
          AdEventKind::SourceAttempt, AdEventKind::SourceFilled, AdEventKind::SourceFail,
          AdEventKind::BiddingAttempt, AdEventKind::BiddingFilled, AdEventKind::BiddingFail}) {
        Subscribe(AdUnit::Rewarded, kind);
    }

    // The automatic placement is registered once the network is ready: at once when it
    // already said so (a later scene of the launch), otherwise when the start-up reports it.
    if (ATController::sdkReady) {
        addAutoLoadAdPlacementID();
    } else {
        // The callback may run much later, so it holds a Ref and does nothing when the component
        // can no longer be found.
        ATController::SetRewardedRegistration([self = Ref<vidoeScenes>(this)] {
            if (vidoeScenes* v = self.Get()) v->addAutoLoadAdPlacementID();
        });
    }
}

void vidoeScenes::OnDestroy() {
    AdNetwork& network = Services::Ads();
    // A token means something only to the network that issued it. If the current network is
    // another one, the list is dropped without any call.
    if (&network == _subscribedTo) {
        for (const Subscription& s : _subscriptions) network.Events(s.unit).Unsubscribe(s.token);
    }
    _subscriptions.clear();
}

void vidoeScenes::addAutoLoadAdPlacementID() {
    // The flag guards only the subscriptions: a repeated call registers the placement again but
    // adds no second set of handlers, which would handle each event twice.
    if (!_autoLoadAdded) {
        _autoLoadAdded = true;
        for (AdEventKind kind : {AdEventKind::Load, AdEventKind::LoadFail, AdEventKind::VideoStart,
                                 AdEventKind::VideoEnd, AdEventKind::VideoFail, AdEventKind::Click,
                                 AdEventKind::Reward, AdEventKind::Close}) {
            Subscribe(AdUnit::AutoRewarded, kind);
        }
    }
    Services::Ads().AddAutoLoad(AdUnit::AutoRewarded, {mPlacementId_rewardvideo_all});
}

// One lambda serves all kinds by capturing its kind and switching on it. The unit is stored beside
// the token, because OnDestroy has to return the token to that unit's events.
void vidoeScenes::Subscribe(AdUnit unit, AdEventKind kind) {
    AdNetwork& network = Services::Ads();
    if (_subscribedTo != &network) {
        // Another network since the last subscription: the old one's handlers went with it.
        _subscriptions.clear();
        _subscribedTo = &network;
    }
    Ref<vidoeScenes> self(this);
    const int token = network.Events(unit).Subscribe(
        kind, [self, kind](const AdEvents& sender, const AdEvent& e) {
            vidoeScenes* v = self.Get();
            if (!v) return;
            const std::string json = e.info.ToJson();
            switch (kind) {
                case AdEventKind::Reward:
                    v->onReward(sender, e);
                    return;
                case AdEventKind::Load:
                    log::Info("Developer callback onAdLoad :" + e.placementId);
                    return;
                case AdEventKind::LoadFail:
                    log::Info("Developer callback onAdLoadFail : : " + e.placementId +
                              "--erg.errorCode:" + e.errorCode + "--msg:" + e.errorMessage);
                    return;
                case AdEventKind::Click:
                    log::Info("Developer callback onAdClick :" + e.placementId + "->" + json);
                    return;
                case AdEventKind::VideoStart:
                    log::Info("Developer onAdVideoStartEvent------->" + json);
                    return;
                case AdEventKind::VideoEnd:
                    log::Info("Developer onAdVideoEndEvent------->" + json);
                    return;
                case AdEventKind::Close:
                    log::Info("Developer onAdVideoClosedEvent------->" + json);
                    return;
                case AdEventKind::VideoFail:
                    log::Info("\"" + e.errorMessage + "\"");
                    return;
                case AdEventKind::AgainStart:
                    log::Info("Developer onRewardedVideoAdAgainPlayStart------->" + json);
                    return;
                case AdEventKind::AgainEnd:
                    log::Info("Developer onRewardedVideoAdAgainPlayEnd------->" + json);
                    return;
                case AdEventKind::AgainFail:
                    log::Info("Developer onRewardedVideoAdAgainPlayFail------code:" + e.errorCode +
                              "---message:" + e.errorMessage);
                    return;
                case AdEventKind::AgainClick:
                    log::Info("Developer onRewardedVideoAdAgainPlayClicked------->" + json);
                    return;
                // A reward for playing the advert again is only logged; it does not reach
                // onReward, so it grants nothing.
                case AdEventKind::AgainReward:
                    log::Info("Developer onAgainReward------->" + json);
                    return;
                // The six source and bidding kinds subscribed in Start end up here, as would a new
                // kind without a case of its own.
                default:
                    LogAdSourceEvent(kind, e);
                    return;
            }
        });
    _subscriptions.push_back({unit, token});
}

void vidoeScenes::ShowRewardedAd(int idRewardButton) {
    // Stored before the request, so that the reward event finds it. The id is not checked here:
    // one out of range is refused when the reward arrives. An advert that ends without a reward
    // leaves it in place until the next request replaces it.
    _idRewardButton = idRewardButton;
    Services::Ads().Show(AdUnit::AutoRewarded, mPlacementId_rewardvideo_all, {});
}

void vidoeScenes::onReward(const AdEvents&, const AdEvent& event) {
    OnRewardedAdReceivedRewardEvent();
    log::Info("Developer onReward------->" + event.info.ToJson());
}

// Returns true only when something was granted and reported.
bool vidoeScenes::OnRewardedAdReceivedRewardEvent() {
    // Copied because the field is cleared before Grant and the log still need the value.
    const int id = _idRewardButton;
    if (id < kFirstReward || id > kLastReward) return false;
    // One advert, one grant: a repeated report of the same view finds nothing to grant.
    _idRewardButton = 0;
    // The id is already used up here, so a missing target is not tried again, and no analytics
    // report is sent for it.
    if (!Grant(id)) {
        log::Warning(log::Cat("vidoeScenes on ", gameObject().Path(), ": reward ", id, " (",
                              RewardName(id), ") has no target in the scene, nothing granted"));
        return false;
    }
    ReportAdReward(RewardName(id));
    return true;
}

// Turns the id into a call on a scene object and returns whether that object was there; true does
// not tell what the object did with the call. Ids that share a target are turned into a zero-based
// index by subtracting the first of them. The caller has already checked the range.
bool vidoeScenes::Grant(int id) {
    switch (id) {
        case 1:
        case 2:
            if (AdsButton* b = _boosts.Get()) {
                b->UseAdsSpell(id - 1);
                return true;
            }
            return false;
        case kFreeGold:
            return GrantFreeGold();
        case 4:
            if (Wallet* w = _wallet.Get()) {
                w->SetGems(10);
                return true;
            }
            return false;
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11: {
            // Reward ids 5..11 are the spells heal, mine, meteor, bomber, stun, poison, ice.
            static constexpr int kSpell[] = {0, 1, 2, 4, 6, 7, 8};
            SpellsWrapper* spells = _spellWrapper.Get();
            // Tested before the overlay is touched, so a failed grant leaves the buttons as they
            // were.
            if (!spells) return false;
            if (id == 6 || id == 10) {
                // The spell's advert overlay is switched off while its free charge is used.
                if (ButtonInfo* info = At(_buttonInfo, id == 6 ? 0 : 1)) {
                    info->AdsButtonChecker(false);
                }
            }
            // Id 8 reads table entry 3 and passes 4. The passed numbers leave out 3 and 5, so a
            // plain subtraction could not replace the table.
            spells->AdsSpells(kSpell[id - 5]);
            return true;
        }
        case 12:
        case 13:
            if (Rampage* r = _rampage.Get()) {
                // Id 12 passes 0 and id 13 passes 1.
                r->AdsRampage(id - 12);
                return true;
            }
            return false;
        case 14:
            if (QuestManager* q = _questManager.Get()) {
                q->AdsPlayerContinue();
                return true;
            }
            return false;
        case 15:
        case 16:
            // Id 15 takes entry 0 and id 16 entry 1; a list too short for the index gives null and
            // no grant.
            if (WarriorsCoreUpgrade* line = At(_warriorsUpgrades, static_cast<size_t>(id - 15))) {
                line->UseUpgrade();
                return true;
            }
            return false;
        case 27:
            if (EarnBuild* earn = _earnOffline.Get()) {
                earn->AdsCollectX2();
                return true;
            }
            return false;
        case 28:
        case 29:
        case 30:
            if (TowerWrapper* towers = _towerWrapper.Get()) {
                // Ids 28, 29 and 30 pass 0, 1 and 2.
                towers->UseTower(id - 28);
                return true;
            }
            return false;
        case 31:
            if (AddWarriors* add = _addWarriors.Get()) {
                add->AdsAddRecruit();
                return true;
            }
            return false;
        case kChestGold:
            if (RandomChest* chest = _randomChest.Get()) {
                chest->AdsChestGoldReward();
                return true;
            }
            return false;
        case 33:
            if (RandomSpell* wheel = _randomSpell.Get()) {
                wheel->AdsUpdateSpell();
                return true;
            }
            return false;
        default:
            break;
    }
    // 17..26: the five researches, each a free start (odd id) and a rush (even id).
    UpgradeDetails* research = At(_upgradesDetails, static_cast<size_t>((id - 17) / 2));
    // Halving the offset pairs the ids: 17 and 18 share entry 0, 19 and 20 entry 1, and so on to
    // 25 and 26 with entry 4.
    if (!research) return false;
    // An even offset belongs to an odd id: 19 has offset 2 and starts the research, 20 has offset
    // 3 and rushes it.
    if ((id - 17) % 2 == 0) {
        research->UseUpgrade();
    } else {
        research->AdsUpgradeProcess();
    }
    return true;
}

bool vidoeScenes::GrantFreeGold() {
    Wallet* wallet = _wallet.Get();
    if (!wallet) return false;
    // The amount uses the counter before it is raised: at 0 it is one kFreeGoldStep, at 2 it is
    // three.
    wallet->SetMoney(static_cast<float>(kFreeGoldStep * rewardMoneyCounter + kFreeGoldStep));
    // The counter stops at kFreeGoldCounterMax, so the amount grows to kFreeGoldCounterMax + 1
    // steps and then stays there. Being static, the counter is not tied to one component.
    if (rewardMoneyCounter < kFreeGoldCounterMax) ++rewardMoneyCounter;
    if (Label* label = _rewardMoneyDisplayText.Get()) {
        // Written after the increase, so it announces the next grant: when the counter has just
        // gone from 0 to 1, the text is "+2K". It is built from the counter alone, so a different
        // kFreeGoldStep would not show in it.
        label->text = "+" + std::to_string(rewardMoneyCounter + 1) + "K";
    }
    return true;
}

void vidoeScenes::ReportAdReward(const std::string& name) {
    // Both services get the same name, so a reward can be matched between them.
    FirebaseAnalyticsController::Instance().EventsAdReawrd(name);
    LevelAnalytics::EventsAdReawrd(name);
}

// The object references registered here are the ones Start does not look up; those it finds by
// type are left out.
void vidoeScenes::Reflect(TypeBuilder& t) {
    t.Field("_idRewardButton", &vidoeScenes::_idRewardButton);
    t.Field("_boosts", &vidoeScenes::_boosts);
    t.Field("_buttonInfo", &vidoeScenes::_buttonInfo);
    t.Field("_towerWrapper", &vidoeScenes::_towerWrapper);
    t.Field("_warriorsUpgrades", &vidoeScenes::_warriorsUpgrades);
    t.Field("_upgradesDetails", &vidoeScenes::_upgradesDetails);
    t.Field("_rewardMoneyDisplayText", &vidoeScenes::_rewardMoneyDisplayText);
    t.Field("_addWarriors", &vidoeScenes::_addWarriors);
    t.Field("_randomSpell", &vidoeScenes::_randomSpell);
    t.Method("ShowRewardedAd", &vidoeScenes::ShowRewardedAd);
    t.Method("addAutoLoadAdPlacementID", &vidoeScenes::addAutoLoadAdPlacementID);
}

KW_COMPONENT(vidoeScenes)

}  // namespace kw

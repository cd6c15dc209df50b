/*
 * Brings chests onto the field on an endless timer and runs the window that offers their gold.
 * Start plants the burst and a reference back to this object in the chest template, so it has to
 * run before the first copy is made. All chests share one amount, RandomChestOfGold: the window
 * shows it, AdsChestGoldReward pays it and then draws the next.
 */
#include "spells/RandomChest.h"

#include <string>

#include "economy/Wallet.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/ParticleEffect.h"
#include "host/platform/Log.h"
#include "host/platform/TraceWriter.h"
#include "host/ui/Label.h"
#include "services/vidoeScenes.h"
#include "spells/ChestPickUp.h"

namespace kw {

void RandomChest::Start() {
    _wallet = FindObjectOfType<Wallet>();
    // Written into the template, so that every chest copied from it carries them.
    GameObject* tpl = chest.Get();
    ChestPickUp* pickUp = tpl ? tpl->GetComponentInChildren<ChestPickUp>(true) : nullptr;
    if (pickUp) {
        pickUp->PickUpCHestParticle = particleGold;
        pickUp->_randomChest = Ref<RandomChest>(this);
    } else {
        log::Warning(log::Cat("RandomChest on ", gameObject().Path(),
                              ": the chest template has no ChestPickUp, chests cannot be opened"));
    }
}

void RandomChest::StartChestTimer() {
    // The chain overwrites _timer after each chest, so a later call starts with the last wait
    // drawn, not with 10 s: after a draw of 73, its first chest comes in 73 s.
    StartRoutine(InstantChest(_timer));
}

Routine RandomChest::InstantChest(float _timerChest) {
    // A loop rather than a fresh routine per chest: the same endless chain.
    float wait = _timerChest;
    while (true) {
        co_await Wait(wait);
        UpdateText();
        GameObject* tpl = chest.Get();
        if (tpl && !chestPoints.empty()) {
            // The upper bound is left out, so four spots give an index of 0 to 3. If the spot
            // drawn is not set, this round brings no chest and the next wait is drawn as usual.
            const int index = Random::Range(0, static_cast<int>(chestPoints.size()));
            if (GameObject* point = chestPoints[static_cast<size_t>(index)].Get()) {
                GameObject* copy =
                    Instantiate(*tpl, point->transform.Position(), Quat::Euler(0, kChestYaw, 0));
                if (TraceWriter* t = Trace(); t && copy) {
                    t->Event("chest", {{"object", copy->Path()}, {"point", index}});
                }
            }
        } else {
            log::Warning(log::Cat("RandomChest on ", gameObject().Path(),
                                  ": no chest template or no chestPoints, no chest this time"));
        }
        _timer = static_cast<float>(Random::Range(kNextChestMin, kNextChestMax + 1));
        wait = _timer;
    }
}

void RandomChest::UpdateText() {
    // Draws the first time only. Later calls keep the amount, so what the window shows is what the
    // reward pays.
    if (!_goldDrawn) DrawGold();
    if (Label* label = _displayMoneyText.Get()) {
        label->text = "<color=#ffdc30>+" + std::to_string(RandomChestOfGold) + " gold</color>";
    }
}

void RandomChest::OpenChestWindow() {
    UpdateText();
    if (Animator* window = ChestWindowUI.Get()) {
        window->SetTrigger("show");
        // The engine plays no window animations, so the window's object is what shows it.
        window->gameObject().SetActive(true);
    }
}

void RandomChest::Close() {
    if (Animator* window = ChestWindowUI.Get()) {
        window->SetTrigger("hide");
        window->gameObject().SetActive(false);
    }
}

void RandomChest::AdsGetGold() {
    if (vidoeScenes* ads = vidoeScenes::Instance.Get()) {
        ads->ShowRewardedAd(kRewardId);
    } else {
        log::Warning("RandomChest: no vidoeScenes in the scene, no chest advert");
    }
    // Runs whether or not an advert could be asked for; the reward's payment does not need the
    // window open.
    Close();
}

void RandomChest::AdsChestGoldReward() {
    // A reward that comes before any amount was drawn would otherwise pay 0.
    if (!_goldDrawn) DrawGold();
    if (Wallet* wallet = _wallet.Get()) {
        wallet->SetMoney(static_cast<float>(RandomChestOfGold));
    } else {
        log::Warning("RandomChest: no Wallet in the scene, the chest's gold is not paid");
    }
    // The label is not rewritten here; UpdateText does that at the next chest or the next opening
    // of the window.
    DrawGold();
}

void RandomChest::DrawGold() {
    RandomChestOfGold = Random::Range(kGoldMin, kGoldMax + 1);
    _goldDrawn = true;
}

void RandomChest::Reflect(TypeBuilder& t) {
    t.Field("chest", &RandomChest::chest);
    t.Field("chestPoints", &RandomChest::chestPoints);
    t.Field("particleGold", &RandomChest::particleGold);
    t.Field("_displayMoneyText", &RandomChest::_displayMoneyText);
    t.Field("ChestWindowUI", &RandomChest::ChestWindowUI);
    t.Field("_timer", &RandomChest::_timer);
    t.Field("RandomChestOfGold", &RandomChest::RandomChestOfGold);
    t.Method("StartChestTimer", &RandomChest::StartChestTimer);
    t.Method("OpenChestWindow", &RandomChest::OpenChestWindow);
    t.Method("Close", &RandomChest::Close);
    t.Method("AdsGetGold", &RandomChest::AdsGetGold);
    t.Method("AdsChestGoldReward", &RandomChest::AdsChestGoldReward);
}

KW_COMPONENT(RandomChest)

}  // namespace kw

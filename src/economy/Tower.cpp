/*
 * Runs the timed effect of the tower standing on one slot. ActivateTower stores the type, shows
 * its body and sets isActive; for heal and money towers Update then counts the timer down and
 * calls Heal or Pay when it has run out, until DeleteTower clears the flag. Heal and Pay depend on
 * the line and wallet references that Start looks up.
 */
#include "economy/Tower.h"

#include <string>

#include "battle/MainBuild.h"
#include "economy/Wallet.h"
#include "economy/WarriorsCoreUpgrade.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/SoundSource.h"
#include "host/platform/Log.h"

namespace kw {

void Tower::Start() {
    _warriorCoreUpgrades.clear();
    for (WarriorsCoreUpgrade* line : FindObjectsOfType<WarriorsCoreUpgrade>()) {
        _warriorCoreUpgrades.emplace_back(line);
    }
    _wallet = FindObjectOfType<Wallet>();
    if (GameObject* parent = gameObject().parent())
        _audioSource = parent->GetComponent<SoundSource>();
}

void Tower::Update() {
    if (!isActive) return;
    if (activatorId == kMoney) {
        // While the base has fallen the timer keeps running down, so the first frame after
        // it stands again pays.
        if (timer <= 0 && !MainBuild::Isdead) {
            Pay();
            // Set, not added to, so time lost while the base lay fallen brings no back pay: a
            // timer at -12 gives one payment of 20 and then a full 5 s wait.
            timer = kMoneyInterval;
        }
        timer -= Time::DeltaTime();
    } else if (activatorId == kHeal) {
        if (timer <= 0) {
            Heal();
            // Restarts even if Heal found no line, so its warning comes once per 6 s and not every
            // frame.
            timer = kHealInterval;
        }
        timer -= Time::DeltaTime();
    }
    // The attack tower's body carries its own attack.
}

void Tower::Heal() {
    // The number is a position in the list Start gathered, so it follows the search order and not
    // an id of the line.
    const int line = Random::Range(0, 2);
    WarriorsCoreUpgrade* target = static_cast<size_t>(line) < _warriorCoreUpgrades.size()
                                      ? _warriorCoreUpgrades[static_cast<size_t>(line)].Get()
                                      : nullptr;
    if (!target) {
        log::Warning(log::Cat("Tower on ", gameObject().Path(), ": no line ", line, " to heal"));
        return;
    }
    target->HealSingleWarrior(true);
}

void Tower::Pay() {
    Wallet* wallet = _wallet.Get();
    if (!wallet) {
        log::Warning(log::Cat("Tower on ", gameObject().Path(), ": no Wallet to pay into"));
        return;
    }
    wallet->SetMoney(kMoneyPayment);
    if (Animator* anim = _coinAddAnim.Get()) anim->SetTrigger("in");
}

void Tower::ActivateTower(int id) {
    if (id < 0 || id >= kTypes) {
        log::Warning(log::Cat("Tower on ", gameObject().Path(), ": no tower type ", id));
        return;
    }
    if (SoundSource* s = _audioSource.Get()) s->Play();
    activatorId = id;
    // Only the built type's body shows, also when a free tower lands on a built slot.
    for (size_t i = 0; i < towerSpells.size(); ++i) {
        if (GameObject* body = towerSpells[i].Get()) body->SetActive(i == static_cast<size_t>(id));
    }
    // A missing body is only logged: the slot still becomes active, and healing or paying goes on
    // without it.
    if (static_cast<size_t>(id) >= towerSpells.size() ||
        !towerSpells[static_cast<size_t>(id)].Get()) {
        log::Warning(log::Cat("Tower on ", gameObject().Path(), ": no body for tower type ", id));
    }
    isActive = true;
    if (GameObject* marker = pickUpParticle.Get()) marker->SetActive(false);
}

void Tower::DeleteTower() {
    // 0 is also the heal type, so clearing isActive below is what keeps an empty slot from
    // healing. The timer is left alone: with 4 s remaining, the next heal or money tower here
    // first acts after those 4 s.
    activatorId = kHeal;
    if (GameObject* marker = pickUpParticle.Get()) marker->SetActive(true);
    for (const Ref<GameObject>& body : towerSpells) {
        if (GameObject* b = body.Get()) b->SetActive(false);
    }
    isActive = false;
}

std::optional<ContentProblem> Tower::CheckContent() const {
    if (towerSpells.size() != static_cast<size_t>(kTypes)) {
        return ContentProblem{"towerSpells",
                              "must hold one body per tower type (heal, attack, money)"};
    }
    if (activatorId < 0 || activatorId >= kTypes) {
        return ContentProblem{"activatorId", "must be a tower type: 0 heal, 1 attack, 2 money"};
    }
    return std::nullopt;
}

void Tower::Reflect(TypeBuilder& t) {
    t.Field("activatorId", &Tower::activatorId);
    t.Field("pickUpParticle", &Tower::pickUpParticle);
    t.Field("_coinAddAnim", &Tower::_coinAddAnim);
    t.Field("towerSpells", &Tower::towerSpells);
    t.Field("_warriorCoreUpgrades", &Tower::_warriorCoreUpgrades);
    t.Field("_wallet", &Tower::_wallet);
    t.Field("isActive", &Tower::isActive);
    t.Field("timer", &Tower::timer);
    t.Field("_audioSource", &Tower::_audioSource);
}

KW_COMPONENT(Tower)

}  // namespace kw

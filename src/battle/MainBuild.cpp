/*
 * Turns arrivals at the base into health loss and, at zero, into the end of the battle. The
 * trigger callback sorts out enemies and bosses and passes the cost to TakeDamage, which updates
 * the health, the label and the trace. The static Isdead flag is read by other classes, so it
 * outlives this object and must be reset at Awake.
 */
#include "battle/MainBuild.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "flow/GameUI.h"
#include "host/core/World.h"
#include "host/physics/Collider.h"
#include "host/platform/Log.h"
#include "host/platform/TraceWriter.h"
#include "host/ui/Label.h"

namespace kw {

bool MainBuild::Isdead = false;
KW_STATIC(MainBuild, Isdead)

void MainBuild::Awake() {
    Isdead = false;
    // Taken before any damage, because `health` itself is then counted down.
    startHealth_ = health;
}

float MainBuild::HealthFraction() const {
    // Health above the starting value counts as full, so the bar can't pass 1; 25 left of 100
    // gives 0.25.
    const int full = std::max(startHealth_, health);
    if (full <= 0) return 1;
    return std::clamp(static_cast<float>(health) / static_cast<float>(full), 0.0f, 1.0f);
}

void MainBuild::Start() {
    _gameUI = FindObjectOfType<GameUI>();
    ShowHealth();
}

void MainBuild::OnTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    // A dead unit's leftover collider is no arrival: its body only waits to be removed.
    if (Enemy* enemy = o.GetComponent<Enemy>(); enemy && !enemy->isdead) {
        // Killed first, so the enemy that brings the base down still pays its reward.
        enemy->TakeDamage(kEnemyKill, 0);
        TakeDamage(kEnemyCost, other);
    }
    if (Boss* boss = o.GetComponent<Boss>(); boss && !boss->isdead) {
        // Forgets bosses that no longer exist, so the list holds only bodies that can still be
        // reported.
        std::erase_if(chargedBosses_, [](const Ref<Boss>& b) { return !b; });
        if (std::find(chargedBosses_.begin(), chargedBosses_.end(), boss) != chargedBosses_.end())
            return;
        chargedBosses_.push_back(boss);
        TakeDamage(kBossCost, other);
    }
}

void MainBuild::TakeDamage(int value, Collider& /*other*/) {
    // Once the base is down further arrivals cost nothing, so the death window is opened only
    // once.
    if (Isdead) return;
    // The 64-bit subtraction with a floor keeps extreme values from overflowing int.
    health = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(health) - value, INT32_MIN));
    if (TraceWriter* t = Trace()) {
        t->Event("damage", {{"unit", "base"}, {"damage", value}, {"health", std::max(health, 0)}});
    }
    if (health <= 0) {
        health = 0;
        if (GameUI* ui = _gameUI.Get()) {
            ui->PlayerDeath();
        } else {
            log::Warning(log::Cat("MainBuild on ", gameObject().Path(),
                                  ": no HUD to open the death window"));
        }
        Isdead = true;
        if (TraceWriter* t = Trace()) t->Event("death", {{"unit", "base"}});
    }
    ShowHealth();
}

void MainBuild::ShowHealth() {
    if (Label* l = _healthDisplayText.Get()) l->text = std::to_string(health);
}

void MainBuild::Reflect(TypeBuilder& t) {
    t.Field("health", &MainBuild::health);
    t.Field("_healthDisplayText", &MainBuild::_healthDisplayText);
}

KW_COMPONENT(MainBuild)

}  // namespace kw

#pragma once
// The player's base at the end of the field, where every enemy and the boss walk to.
// Whatever reaches its trigger volume is dealt with at once: an enemy is killed there and
// costs 1 health, the boss costs 50 once and stays. At 0 health the base falls: the death
// window opens and Isdead goes up for the whole battle (kills stop paying, enemies start
// killing themselves, levels stop advancing) until the next scene load.

#include <vector>

#include "host/core/Component.h"
#include "host/core/HealthReadout.h"
#include "host/core/Ref.h"

namespace kw {

class Boss;
class Collider;
class GameUI;
class Label;

class MainBuild : public Component, public HealthReadout {
public:
    // True once the base has fallen; every scene load clears it.
    static bool Isdead;

    // Designer: the starting health; then the current health.
    int health = 0;
    // Designer: shows the health as a whole number.
    Ref<Label> _healthDisplayText;

    // Damage of an enemy that reaches the base (it dies there) and health it costs.
    static constexpr int kEnemyKill = 50000;
    static constexpr int kEnemyCost = 1;
    // Health a boss costs when it reaches the base (once per boss).
    static constexpr int kBossCost = 50;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    static void Reflect(TypeBuilder& t);
    // Health over the designer's starting health; its bar always shows.
    float HealthFraction() const override;
    bool AlwaysShowHealth() const override { return true; }

private:
    // `other` is the collider that caused it (not used).
    void TakeDamage(int value, Collider& other);
    void ShowHealth();

    Ref<GameUI> _gameUI;
    int startHealth_ = 0;  // the designer's health, kept at Awake
    // Bosses already charged: a boss stays at the base, and its target checks switch its
    // collider off and on, so the same body is reported again and again.
    std::vector<Ref<Boss>> chargedBosses_;
};

}  // namespace kw

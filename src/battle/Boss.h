#pragma once
// The strong unit a boss level sends with its last wave. It walks to the base and fights
// the warriors it meets like an enemy, but carries its own stats and a health label,
// re-checks its target every 0.9 s for as long as it lives, walks after a target out of
// reach, lands each strike 0.4 s into the attack animation, survives the base, and on
// death pays a flat 2 money, leaves a coin pick-up and frees the wave director's boss
// counter.

#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/HealthReadout.h"
#include "host/core/Ref.h"

namespace kw {

class Animator;
class BoxCollider;
class Label;
class NavAgent;
class ParticleEffect;
class QuestManager;
class SkinnedRenderer;
class Skirmish;
class Wallet;
class WarriorAttack_1;

class Boss : public Component, public HealthReadout {
public:
    // Distance within which the boss strikes its warrior.
    static constexpr float kAttackRange = 3.0f;
    // Money paid for the kill, whatever the bonuses and the base.
    static constexpr float kKillReward = 2.0f;

    // Holder of the health label.
    Ref<GameObject> canvasElement;
    // The body's animator (trigger "attack0", bool "run0").
    Ref<Animator> _animator;
    // Shows _health.
    Ref<Label> healthDisplayText;
    // Played on death.
    Ref<ParticleEffect> _deadParticles;
    // Played when a strike lands.
    Ref<ParticleEffect> _AttackParticle;
    // Health; 0 once dead.
    int _health = 0;
    // Damage per strike.
    int _attack = 0;
    // Seconds between strikes.
    float _attackTimer = 1;
    // Spawned where the boss dies.
    Ref<GameObject> coinPickup;
    // The body whose material flashes on a hit.
    Ref<SkinnedRenderer> _SkinnedMeshRenderer;
    // Material names of the body: [0] normal, [1] hit.
    std::vector<std::string> _enemyMaterial;
    // The warrior being fought, or none; a warrior that strikes a boss without one sets it.
    Ref<WarriorAttack_1> AttackTarget;
    // The navigation agent of the boss's own object (taken at start).
    Ref<NavAgent> _agent;
    // Seconds to the next strike.
    float currentAttackTimer = 0.5f;
    // The base point (wired by the wave director).
    Ref<GameObject> Target;
    // The wave director, whose boss counter the death frees (wired).
    Ref<QuestManager> _questManager;
    // True from the killing blow on.
    bool isdead = false;
    // Paid on death (wired).
    Ref<Wallet> _wallet;
    // Played on a killing blow of type 1 or less (not by a tap, type 5).
    Ref<ParticleEffect> tapParticleDamage;
    // The boss's own box collider (taken at start), switched off and on by the target check.
    Ref<BoxCollider> _boxCollider;
    // The target is within reach.
    bool _isAttack = false;

    // Every damage source's entry point; see the damage table of the enemy.
    void TakeDamage(int damage, int type);
    // Stops walking ("run0" off, agent stopped) unless dead.
    void StopDistance();
    // Decides whether the target is within reach; otherwise walks on towards it or the base.
    void AgroCheck();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    // Two materials at least, both worn by the body.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);
    // Health over the health it started with (the window's bar).
    float HealthFraction() const override;

private:
    Routine AgroLoop();
    Routine Strike();
    Routine Flash();
    // The shared march and fight, over the boss's own fields.
    Skirmish Fight();
    void ShowMaterial(size_t entry);
    void ShowHealth();

    int fullHealth_ = 0;  // _health at Start
};

}  // namespace kw

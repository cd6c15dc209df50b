#pragma once
// One attacking unit. Spawned in groups by the wave director, it walks to the base, turns
// on a warrior that touches its trigger volume and hits it at its stat asset's interval,
// and dies at zero health: the kill advances the spell wheel, pays the wallet, and the body
// disappears 2 s later.
// Two variants by flag: the bomber blows itself up next to its warrior, the runner
// (isCoinMan) ignores warriors. Every damage source calls TakeDamage.

#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/HealthReadout.h"
#include "host/core/Ref.h"

namespace kw {

class Animator;
class EnemyWarrior;
class NavAgent;
class ParticleEffect;
class QuestManager;
class RandomSpell;
class SkinnedRenderer;
class Skirmish;
class Wallet;
class WarriorAttack_1;

class Enemy : public Component, public HealthReadout {
public:
    // Distance within which the enemy hits its warrior.
    static constexpr float kAttackRange = 3.0f;

    // The shared death effect, used when SkeletDead is not set (wired by the wave director).
    Ref<ParticleEffect> DeadParticles;
    // The stat asset.
    Ref<EnemyWarrior> _enemyWarrior;
    // The body's animator; left disabled on the template so a group starts out of step.
    Ref<Animator> _animator;
    // This enemy's own death effect (optional).
    Ref<ParticleEffect> SkeletDead;
    // The body whose material flashes on a hit.
    Ref<SkinnedRenderer> _SkinnedMeshRenderer;
    // Material names of the body: [0] normal, [1] hit.
    std::vector<std::string> _enemyMaterial;
    // Where the hat copy is attached.
    Ref<GameObject> HatElement;
    // Extra health as a fraction of the base health.
    float healthCoef = 0;
    // The navigation agent of the enemy's own object (taken at start).
    Ref<NavAgent> _agent;
    // Seconds to the next hit; runs down only while attacking.
    float currentAttackTimer = 0.5f;
    // Seconds to the next poison tick.
    float poisonTimer = 0;
    // The base point to walk to (wired).
    Ref<GameObject> Target;
    // The warrior being fought, or none.
    Ref<WarriorAttack_1> AttackTarget;
    // Paid on death (wired).
    Ref<Wallet> _wallet;
    // The spell wheel, advanced on death (wired).
    Ref<RandomSpell> _randomSpell;
    // Gives the player record's level (wired).
    Ref<QuestManager> _questManager;
    // True from the killing blow on.
    bool isdead = false;
    // The hat copy, if any.
    Ref<GameObject> _clone;
    // Inside a poison cloud.
    bool isPoison = false;
    // Current health; below 0 once dead.
    int _health = 0;
    // Damage per hit and seconds between hits, from the stat asset.
    int _attack = 0;
    float _attackTimer = 0;
    // Bomber variant: more health on higher levels, blows itself up next to its warrior.
    bool isBomber = false;
    // Runner variant: never takes a warrior as target.
    bool isCoinMan = false;
    // The target is within attack range.
    bool _isAttack = false;
    // Walking animation: the animator bool "run" followed by this number.
    int runIndex = 0;

    // Every damage source's entry point; the type changes nothing on an enemy.
    void TakeDamage(int damage, int type);
    // Stops walking (run bool off, agent stopped) unless dead.
    void StopDistance();
    // Decides whether the target is within reach; a bomber blows up when it is.
    void CheckerAgro();
    // Health over the health it came with (the window's bar).
    float HealthFraction() const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    // A warrior touching it becomes its target; a poison cloud poisons it.
    void OnTriggerEnter(Collider& other) override;
    // Walking out of a poison cloud cures it.
    void OnTriggerExit(Collider& other) override;
    // Two materials at least, both worn by the body.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    Routine StartAnimation();
    Routine AgroLoop();
    Routine Flash();
    void Die();
    // The shared march and fight, over this enemy's own fields.
    Skirmish Fight();
    void ShowMaterial(size_t entry);

    std::string runBool_;  // "run" + runIndex, made at creation
    int fullHealth_ = 0;   // _health once made
};

}  // namespace kw

#pragma once
// One defending warrior on a line of the field. It never moves: it takes as its target the
// enemy or boss that touches it, strikes it on a fixed interval with one of three attack
// animations, lands the damage after a short wind-up and dies when its health runs out.
// Its line (the line upgrade controller) sets its stats, revives and heals it, promotes it
// and starts and ends its rampage. Its upgrade level and recruitment are saved under
// "warriorLevel" + id and "warriorEnable" + id.

#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/HealthReadout.h"
#include "host/core/Ref.h"
#include "host/core/Routine.h"

namespace kw {

class Animator;
class Boss;
class BoxCollider;
class CapsuleCollider;
class Collider;
class Enemy;
class ParticleEffect;
class SkinnedRenderer;
class SoundSource;

class WarriorAttack_1 : public Component, public HealthReadout {
public:
    // Designer: the warrior's number; names its saved keys and picks its equipment scheme.
    int id = 0;
    // Designer: which upgrade step of its line promotes this warrior.
    int groupId = 0;
    // Upgrade level 0-10; the designer's value unless the saved game holds one.
    int warriorLevel = 0;
    // Above 0: recruited and on the field; the designer's value unless the saved game holds one.
    int warriorEnable = 0;
    // Designer: ranged warrior (longer wind-up, a sound per strike).
    bool _shoot = false;
    // Designer: the body.
    Ref<SkinnedRenderer> _skinMesh;
    // Designer: body material names for upgrade levels 1 to 5 (entry level - 1).
    std::vector<std::string> _upgradeMaterials;
    // Designer: equipment pieces shown from upgrade level 3 on (entries 0-3).
    std::vector<Ref<GameObject>> _warriorAmmunition;
    // Designer: played on every stat change and upgrade.
    Ref<ParticleEffect> _particleUpgrade;
    // Designer: played on death.
    Ref<ParticleEffect> _psDead;
    // Designer: the visible model; carries the animator; hidden on death.
    Ref<GameObject> _warriorsUpgrades;
    // Designer: shown while rampage lasts.
    Ref<ParticleEffect> _particle_Rampage;
    // Designer: played when a strike lands.
    Ref<ParticleEffect> _particles;

    // Current health.
    float _health = 0;
    // Damage per strike.
    int _attack = 0;
    // Seconds between strikes.
    float _attackTimer = 0;
    // Full health and base attack of the current stat row, kept for rampage.
    float _startHealth = 0;
    int _startAttack = 0;
    bool _isRampage = false;
    // Seconds to the next strike; 0 at first, so the first strike comes at once.
    float currentAttackTimer = 0;
    bool isdead = false;

    // The enemy and the boss being fought (each empty when none).
    Ref<Enemy> _target;
    Ref<Boss> _targetBoss;

    // Wind-up from the start of a strike to its damage, melee and ranged.
    static constexpr float kMeleeWindUp = 0.3f;
    static constexpr float kRangedWindUp = 0.5f;
    // The highest upgrade level.
    static constexpr int kMaxLevel = 10;
    // The three attack animation triggers, picked at random for each strike.
    static const std::string kAttackTriggers[3];

    // Loses `damage` health; at 0 or below the warrior dies (once).
    void TakeDamage(int damage);
    // The line's way to set stats: type 1 revives and sets, type 0 sets unless dead and
    // ends rampage; both restore full row health and play the upgrade effect.
    void CheckStats(int healthValue, int attackValue, float attackTimerValue, int type);
    // One upgrade level more (at most 10), saved, with the new look.
    void UpgradeWarriors();
    // Recruits this warrior (saved); for a control or an animation event.
    void AddUnit();
    // Scales the row's health and attack by `value` until the line ends rampage.
    void Rampage(float value);
    // Takes a boss or an enemy on the other collider's object as the target of its kind.
    void CheckTrigger(Collider& other);
    // Shows the material and equipment of the current upgrade level.
    void CheckWarriorAmmunition();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);
    // Health over the stat row's full health (the window's bar).
    float HealthFraction() const override;

private:
    // Lands the strike after the wind-up.
    Routine attackDelay();
    void SetColliders(bool on);
    bool HasLiveTarget() const;
    // Shows (on) or hides (off) equipment piece `index`; a missing piece is logged.
    void ShowPiece(size_t index, bool on);
    void Die();

    Ref<Animator> _animator;
    Ref<SoundSource> _parentAudioSource;
    Ref<BoxCollider> _boxCollider;
    Ref<CapsuleCollider> _capsuleCollider;
};

}  // namespace kw

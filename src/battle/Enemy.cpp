/*
 * Takes an enemy from its stat asset to its death. Awake derives health, attack and hat; Start
 * sets it walking and begins the delayed animation and the periodic target check. Trigger entries
 * choose a warrior or begin poisoning, and Update advances the fight and deals the poison ticks.
 * Damage from poison, the fallen base or a bomber's own blast goes through TakeDamage, which calls
 * Die when health runs out. The first flash to finish stops the enemy's routines, so after that
 * Update and the trigger callbacks carry it on.
 */
#include "battle/Enemy.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "battle/EnemyWarrior.h"
#include "battle/HitMaterials.h"
#include "battle/MainBuild.h"
#include "battle/PlayerData.h"
#include "battle/QuestManager.h"
#include "battle/Skirmish.h"
#include "battle/WarriorAttack_1.h"
#include "economy/BoostDamage.h"
#include "economy/IncomeMoney.h"
#include "economy/Wallet.h"
#include "host/core/IntRange.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/ParticleEffect.h"
#include "host/media/SkinnedRenderer.h"
#include "host/nav/NavAgent.h"
#include "host/physics/BoxCollider.h"
#include "host/platform/Log.h"
#include "host/platform/TraceWriter.h"
#include "host/ui/Label.h"
#include "spells/AdsButton.h"
#include "spells/PoisonWrapper.h"
#include "spells/RandomSpell.h"

namespace kw {

namespace {

const std::string kAttackTrigger = "attack0";
constexpr float kFlashSeconds = 0.2f;
constexpr float kAgroInterval = 0.6f;
constexpr float kStartAnimationMaxDelay = 0.9f;
constexpr int kBomberBlast = 10000;
constexpr int kBaseFallenDamage = 1000;
constexpr int kPoisonDamage = 10;  // on top of the spell-damage bonus
constexpr float kPoisonInterval = 1.0f;
constexpr float kBodySeconds = 2.0f;  // a dead body stays this long

}  // namespace

void Enemy::Awake() {
    currentAttackTimer = 0.5f;
    runBool_ = "run" + std::to_string(runIndex);
    EnemyWarrior* stats = _enemyWarrior.Get();
    if (!stats) {
        log::Warning(log::Cat("Enemy on ", gameObject().Path(),
                              ": no _enemyWarrior, so no health and no attack"));
    } else {
        const float h = static_cast<float>(stats->health);
        // healthCoef is a share added to the base, not a plain factor: health 100 with 0.5 gives
        // 150, and with 0 stays 100.
        _health = TruncateToInt(healthCoef * h + h);
        _attack = stats->attack;
        _attackTimer = stats->attackTimer;
    }
    if (isBomber) {
        // Bombers grow with the level: x1 on levels 0-1, x2 on 2-3, x3 on 4-5, ...
        QuestManager* quests = _questManager.Get();
        PlayerData* player = quests ? quests->_playerData.Get() : nullptr;
        if (!player) {
            log::Warning(log::Cat("bomber ", gameObject().Path(),
                                  ": no player record, so its health is not raised"));
        } else {
            // Integer division makes the steps: level 5 yields 5 / 2 + 1 = 3. The product is
            // formed in 64 bits and clamped to int.
            _health = SaturateToInt(int64_t{_health} * (player->level / 2 + 1));
        }
    }
    // Taken after the bomber's raise, so its bar starts full rather than being measured against
    // the unraised health.
    fullHealth_ = _health;
    if (stats && stats->hat) {
        GameObject* holder = HatElement.Get();
        if (!holder) {
            log::Warning(log::Cat("Enemy on ", gameObject().Path(), ": no HatElement for its hat"));
        } else {
            GameObject* hat = Instantiate(*stats->hat.Get(), Vec3{}, Quat{});
            hat->SetParent(holder);
            // Set after parenting, since these values are relative to the holder: the hat ends up
            // at its origin, unturned and at scale 1.
            hat->transform.localPosition = Vec3{};
            hat->transform.localScale = Vec3{1, 1, 1};
            hat->transform.localRotation = Quat{};
            _clone = hat;
        }
    }
}

void Enemy::Start() {
    _agent = GetComponent<NavAgent>();
    if (!_agent) log::Warning(log::Cat("Enemy on ", gameObject().Path(), ": no NavAgent"));
    Fight().WalkToBase();
    StartRoutine(StartAnimation());
    StartRoutine(AgroLoop());
}

Routine Enemy::StartAnimation() {
    // With the animator disabled on the template, the copies of a group start out of step.
    co_await Wait(Random::Range(0.0f, kStartAnimationMaxDelay));
    if (Animator* animator = _animator.Get()) animator->SetEnabled(true);
}

Routine Enemy::AgroLoop() {
    while (true) {
        if (!isdead) {
            CheckerAgro();
            // CheckerAgro may just have killed a bomber, so isdead is tested again. An enemy with
            // more than 1000 health survives this hit, and on an active object the flash it starts
            // ends this loop 0.2 s later, before the next pass.
            if (MainBuild::Isdead && !isdead) TakeDamage(kBaseFallenDamage, 0);
        }
        co_await Wait(kAgroInterval);
    }
}

void Enemy::CheckerAgro() {
    WarriorAttack_1* target = AttackTarget.Get();
    if (!isdead && target && !target->isdead &&
        Vec3::Distance(transform().Position(), target->transform().Position()) < kAttackRange) {
        _isAttack = true;
        // The bomber turns the amount on itself through the usual damage path, so its death is
        // counted and paid like another kill. More than 10000 health would outlast one blast.
        if (isBomber) TakeDamage(kBomberBlast, 0);
    } else {
        _isAttack = false;
    }
}

void Enemy::OnTriggerEnter(Collider& other) {
    if (isdead) return;  // a dead body takes no part in the fight
    WarriorAttack_1* warrior = other.gameObject().GetComponent<WarriorAttack_1>();
    // With isCoinMan set no fight starts here, yet the poison test below still applies.
    if (warrior && !isCoinMan) Fight().Engage(*warrior, [this] { CheckerAgro(); });
    if (other.gameObject().GetComponent<PoisonWrapper>()) isPoison = true;
}

void Enemy::OnTriggerExit(Collider& other) {
    // Only walking out cures: a cloud that goes while the enemy stands in it reports nothing.
    if (other.gameObject().GetComponent<PoisonWrapper>()) isPoison = false;
}

void Enemy::Update() {
    // An enemy's blow lands at once, with its attack animation.
    Fight().Step(_isAttack, currentAttackTimer, _attackTimer, kAttackTrigger,
                 [this](WarriorAttack_1& warrior) { warrior.TakeDamage(_attack); });
    if (isPoison) {
        // The timer runs down just while poisoned and keeps its rest: leaving with 0.4 s to go and
        // coming back puts the next tick about 0.4 s after re-entry.
        if (poisonTimer <= 0) {
            TakeDamage(SaturateToInt(int64_t{BoostDamage::damage} + kPoisonDamage), 0);
            poisonTimer = kPoisonInterval;
        } else {
            poisonTimer -= Time::DeltaTime();
        }
    }
}

void Enemy::StopDistance() {
    Fight().Stand();
}

void Enemy::TakeDamage(int damage, int type) {
    _health = SaturateToInt(int64_t{_health} - damage);
    if (TraceWriter* t = Trace()) {
        t->Event("damage", {{"unit", "enemy"},
                            {"object", gameObject().Path()},
                            {"damage", damage},
                            {"type", type},
                            {"health", _health}});
    }
    ShowMaterial(1);
    if (gameObject().activeInHierarchy()) StartRoutine(Flash());
    // Hits can still arrive during the 2 s the body stays, from poison for one. They lower health
    // and flash, but isdead keeps the wheel, the reward and the effects to one Die.
    if (_health > 0 || isdead) return;
    Die();
}

Routine Enemy::Flash() {
    co_await Wait(kFlashSeconds);
    // Restored before the routines end, because a second hit's flash is stopped with them: hits at
    // 0 and 0.1 s both show until 0.2 s.
    ShowMaterial(0);
    // The end of the first flash ends every routine of the enemy: a later flash, the
    // target checks (and with them the self-kill after the base falls) and a start
    // animation still waiting. From its first hit on, an enemy re-checks only on contact.
    StopAllRoutines();
}

void Enemy::Die() {
    // The wheel counts every kill, also after the base has fallen.
    if (RandomSpell* wheel = _randomSpell.Get()) wheel->RandomSpellProgess();
    // Kept outside the branch for the death event, which reports 0 after the base has fallen or
    // without a wallet.
    float paid = 0;
    if (!MainBuild::Isdead) {
        // x3 while the money bonus runs.
        paid = IncomeMoney::MoneyForKill * static_cast<float>(AdsButton::MoneyBonusX);
        if (Wallet* wallet = _wallet.Get()) {
            wallet->SetMoney(paid);
        } else {
            paid = 0;
            log::Warning(
                log::Cat("Enemy on ", gameObject().Path(), ": no _wallet to pay the kill"));
        }
    }
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (ParticleEffect* own = SkeletDead.Get()) {
        if (isBomber) {
            own->Play();  // the blast goes off where the bomber stands
        } else {
            // The copy does not depend on the body, which goes after 2 s, so a longer effect can
            // play out: duration 1.5 and lifetime 1 keep it for 2.5 s.
            GameObject* copy = Instantiate(own->gameObject(), transform().Position(), Quat{});
            copy->SetActive(true);
            if (ParticleEffect* effect = copy->GetComponent<ParticleEffect>()) {
                effect->Play();
                // Effects do not remove themselves: the copy goes once its particles are done.
                Destroy(*copy, effect->duration + effect->lifetime);
            }
        }
    } else if (ParticleEffect* shared = DeadParticles.Get()) {
        // Moved, not copied: a later death using the same effect takes it to its own place.
        shared->transform().SetPosition(transform().Position());
        shared->Play();
    }
    if (NavAgent* agent = _agent.Get()) {
        agent->Stop();
        agent->SetEnabled(false);
    }
    if (Animator* animator = _animator.Get()) animator->gameObject().SetActive(false);
    // The delay leaves the object usable for the lines below.
    Destroy(gameObject(), kBodySeconds);
    isdead = true;
    if (TraceWriter* t = Trace()) {
        t->Event("death", {{"unit", "enemy"}, {"object", gameObject().Path()}, {"money", paid}});
    }
}

float Enemy::HealthFraction() const {
    // Without stats the full health may be 0, and the bar then counts as full instead of dividing
    // by 0. Death leaves _health as it is, so 50 less 1000 is -950 and the clamp makes it 0.
    if (fullHealth_ <= 0) return 1;
    return std::clamp(static_cast<float>(_health) / static_cast<float>(fullHealth_), 0.0f, 1.0f);
}

// Built anew on each call over this enemy's fields. runBool_ must be set by then, so Awake builds
// it (runIndex 2 gives "run2") before Start asks for a walk.
Skirmish Enemy::Fight() {
    return Skirmish(_agent, _animator, runBool_, Target, AttackTarget, isdead);
}

void Enemy::ShowMaterial(size_t entry) {
    ShowHitMaterial(_SkinnedMeshRenderer.Get(), _enemyMaterial, entry);
}

std::optional<ContentProblem> Enemy::CheckContent() const {
    if (!_enemyWarrior) return ContentProblem{"_enemyWarrior", "the stat asset is not set"};
    return CheckHitMaterials(_enemyMaterial, _SkinnedMeshRenderer.Get());
}

// fullHealth_ and runBool_ are not registered, as Awake derives them.
void Enemy::Reflect(TypeBuilder& t) {
    t.Field("DeadParticles", &Enemy::DeadParticles);
    t.Field("_enemyWarrior", &Enemy::_enemyWarrior);
    t.Field("_animator", &Enemy::_animator);
    t.Field("SkeletDead", &Enemy::SkeletDead);
    t.Field("_SkinnedMeshRenderer", &Enemy::_SkinnedMeshRenderer);
    t.Field("_enemyMaterial", &Enemy::_enemyMaterial);
    t.Field("HatElement", &Enemy::HatElement);
    t.Field("healthCoef", &Enemy::healthCoef);
    t.Field("_agent", &Enemy::_agent);
    t.Field("currentAttackTimer", &Enemy::currentAttackTimer);
    t.Field("poisonTimer", &Enemy::poisonTimer);
    t.Field("Target", &Enemy::Target);
    t.Field("AttackTarget", &Enemy::AttackTarget);
    t.Field("_wallet", &Enemy::_wallet);
    t.Field("_randomSpell", &Enemy::_randomSpell);
    t.Field("_questManager", &Enemy::_questManager);
    t.Field("isdead", &Enemy::isdead);
    t.Field("_clone", &Enemy::_clone);
    t.Field("isPoison", &Enemy::isPoison);
    t.Field("_health", &Enemy::_health);
    t.Field("_attack", &Enemy::_attack);
    t.Field("_attackTimer", &Enemy::_attackTimer);
    t.Field("isBomber", &Enemy::isBomber);
    t.Field("isCoinMan", &Enemy::isCoinMan);
    t.Field("_isAttack", &Enemy::_isAttack);
    t.Field("runIndex", &Enemy::runIndex);
    t.Method("StopDistance", &Enemy::StopDistance);
    t.Method("CheckerAgro", &Enemy::CheckerAgro);
}

KW_COMPONENT(Enemy)

}  // namespace kw

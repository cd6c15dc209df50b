/*
 * Runs the boss's life from march to death. Start sends it towards the base and begins a routine
 * that re-checks the range and blinks the collider; trigger entries pick a warrior, and Update
 * hands the attack state to a Skirmish, whose blow starts a delayed Strike. Damage comes in
 * through TakeDamage, which handles the flash, the label and, once, the whole death. Movement and
 * fight share AttackTarget, _isAttack and the attack timer, and isdead is the flag that checks,
 * strikes and hits consult before acting.
 */
#include "battle/Boss.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "battle/HitMaterials.h"
#include "battle/QuestManager.h"
#include "battle/Skirmish.h"
#include "battle/WarriorAttack_1.h"
#include "economy/Wallet.h"
#include "host/core/IntRange.h"
#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/ParticleEffect.h"
#include "host/media/SkinnedRenderer.h"
#include "host/nav/NavAgent.h"
#include "host/physics/BoxCollider.h"
#include "host/platform/Log.h"
#include "host/platform/TraceWriter.h"
#include "host/ui/Label.h"

namespace kw {

namespace {

const std::string kAttackTrigger = "attack0";
const std::string kRunBool = "run0";
constexpr float kFirstCheckWait = 0.8f;
constexpr float kColliderOffSeconds = 0.1f;  // long enough for contacts to be reported anew
constexpr float kStrikeDelay = 0.4f;
constexpr float kFlashSeconds = 0.2f;
constexpr float kBodySeconds = 2.0f;
constexpr float kLabelTiltX = 55.0f;
constexpr float kLabelTurnY = 25.0f;

}  // namespace

void Boss::Awake() {
    currentAttackTimer = 0.5f;
}

void Boss::Start() {
    _boxCollider = GetComponent<BoxCollider>();
    _agent = GetComponent<NavAgent>();
    if (!_agent) log::Warning(log::Cat("Boss on ", gameObject().Path(), ": no NavAgent"));
    Fight().WalkToBase();
    StartRoutine(AgroLoop());
    ShowHealth();
    fullHealth_ = _health;
}

float Boss::HealthFraction() const {
    // Before Start fullHealth_ is still 0, so taking the larger value makes the bar full. Later 50
    // health out of 200 gives 0.25, and health raised above the start value counts as 1.
    const int full = std::max(fullHealth_, _health);
    if (full <= 0) return 1;
    return std::clamp(static_cast<float>(_health) / static_cast<float>(full), 0.0f, 1.0f);
}

Routine Boss::AgroLoop() {
    AgroCheck();
    co_await Wait(kFirstCheckWait);
    while (true) {
        // Off and on again, so that the warriors in contact are reported anew. A dead boss's
        // collider stays off.
        BoxCollider* box = _boxCollider.Get();
        if (box && !isdead) box->SetEnabled(false);
        co_await Wait(kColliderOffSeconds);
        // Fetched again because the collider may have gone during the wait. isdead is read again
        // too: TakeDamage may have switched the collider off for good meanwhile.
        box = _boxCollider.Get();
        if (!isdead) {
            if (box) box->SetEnabled(true);
            AgroCheck();
        }
        co_await Wait(kFirstCheckWait);
    }
}

void Boss::AgroCheck() {
    if (isdead) {
        _isAttack = false;
        return;
    }
    WarriorAttack_1* target = AttackTarget.Get();
    // The comparison is strict, so a target exactly 3 away is out of reach and the boss marches
    // on.
    if (target && !target->isdead &&
        Vec3::Distance(transform().Position(), target->transform().Position()) < kAttackRange) {
        _isAttack = true;
        return;
    }
    _isAttack = false;
    // Out of reach: after the warrior if there is one, else on to the base.
    Fight().MarchOn();
}

void Boss::OnTriggerEnter(Collider& other) {
    if (isdead) return;
    WarriorAttack_1* warrior = other.gameObject().GetComponent<WarriorAttack_1>();
    if (warrior) Fight().Engage(*warrior, [this] { AgroCheck(); });
}

void Boss::Update() {
    if (GameObject* holder = canvasElement.Get()) {
        // q is a quaternion component, within [-1, 1]: the label keeps within a degree of
        // one orientation whichever way the boss turns.
        const float q = transform().Rotation().y;
        holder->transform.SetRotation(Quat::Euler(kLabelTiltX, kLabelTurnY - q, 0));
    }
    // The boss's blow lands part way into its attack animation (Strike).
    Fight().Step(_isAttack, currentAttackTimer, _attackTimer, kAttackTrigger,
                 [this](WarriorAttack_1&) { StartRoutine(Strike()); });
}

// The warrior that Update's callback receives is ignored; the victim is whichever AttackTarget is
// set 0.4 s later. If none is left by then the blow is lost, and the distance is not measured
// again.
Routine Boss::Strike() {
    co_await Wait(kStrikeDelay);
    if (isdead) co_return;  // a strike begun by a boss that has died since does not land
    if (WarriorAttack_1* target = AttackTarget.Get()) {
        target->TakeDamage(_attack);
        if (ParticleEffect* effect = _AttackParticle.Get()) effect->Play();
    }
}

void Boss::StopDistance() {
    Fight().Stand();
}

void Boss::TakeDamage(int damage, int type) {
    // Keeps the reward, the coin and the quest count to one death, as the body stays for 2 s after
    // it.
    if (isdead) return;
    // Worked out in 64 bits, then clamped to int. An overkill stays negative in the trace: 30
    // health less 150 gives -120, which becomes 0 further down, before the label is written.
    _health = SaturateToInt(int64_t{_health} - damage);
    if (TraceWriter* t = Trace()) {
        t->Event("damage", {{"unit", "boss"},
                            {"object", gameObject().Path()},
                            {"damage", damage},
                            {"type", type},
                            {"health", _health}});
    }
    ShowMaterial(1);
    if (gameObject().activeInHierarchy()) StartRoutine(Flash());
    if (_health <= 0) {
        if (ParticleEffect* effect = _deadParticles.Get()) effect->Play();
        // Warriors, catapults and spells (type 0) show the hit effect; a tap (type 5) does not.
        if (type <= 1) {
            if (ParticleEffect* effect = tapParticleDamage.Get()) effect->Play();
        }
        if (Wallet* wallet = _wallet.Get()) {
            wallet->SetMoney(kKillReward);
        } else {
            log::Warning(log::Cat("Boss on ", gameObject().Path(), ": no _wallet to pay the kill"));
        }
        // A boss killed before Start has no stored collider yet, hence the direct lookup.
        if (BoxCollider* box = _boxCollider ? _boxCollider.Get() : GetComponent<BoxCollider>()) {
            box->SetEnabled(false);
        }
        if (NavAgent* agent = _agent.Get()) {
            agent->Stop();
            agent->SetEnabled(false);
        }
        _health = 0;
        if (QuestManager* quests = _questManager.Get()) {
            quests->BossDead();
        } else {
            log::Warning(log::Cat("Boss on ", gameObject().Path(),
                                  ": no _questManager, so the boss counter stays taken"));
        }
        // The object with the animator disappears at once, while the boss's own object stays for
        // kBodySeconds, so its transform and path are still usable below.
        if (Animator* animator = _animator.Get()) animator->gameObject().SetActive(false);
        Destroy(gameObject(), kBodySeconds);
        if (GameObject* coin = coinPickup.Get()) Instantiate(*coin, transform().Position(), Quat{});
        // From here AgroLoop leaves the collider off, AgroCheck just clears _isAttack, and a
        // Strike still waiting ends without damage.
        isdead = true;
        if (TraceWriter* t = Trace()) {
            t->Event("death",
                     {{"unit", "boss"}, {"object", gameObject().Path()}, {"money", kKillReward}});
        }
    }
    ShowHealth();
}

// Each hit starts its own flash, and the earliest to end restores the normal material: with hits
// at 0 and 0.1 s the second shows for 0.1 s.
Routine Boss::Flash() {
    co_await Wait(kFlashSeconds);
    ShowMaterial(0);
}

// A new Skirmish is made for each call, so whatever must last between frames lives in the boss's
// fields.
Skirmish Boss::Fight() {
    return Skirmish(_agent, _animator, kRunBool, Target, AttackTarget, isdead);
}

void Boss::ShowMaterial(size_t entry) {
    ShowHitMaterial(_SkinnedMeshRenderer.Get(), _enemyMaterial, entry);
}

void Boss::ShowHealth() {
    if (Label* label = healthDisplayText.Get()) label->text = std::to_string(_health);
}

std::optional<ContentProblem> Boss::CheckContent() const {
    return CheckHitMaterials(_enemyMaterial, _SkinnedMeshRenderer.Get());
}

// fullHealth_ is left out because Start derives it from _health.
void Boss::Reflect(TypeBuilder& t) {
    t.Field("canvasElement", &Boss::canvasElement);
    t.Field("_animator", &Boss::_animator);
    t.Field("healthDisplayText", &Boss::healthDisplayText);
    t.Field("_deadParticles", &Boss::_deadParticles);
    t.Field("_AttackParticle", &Boss::_AttackParticle);
    t.Field("_health", &Boss::_health);
    t.Field("_attack", &Boss::_attack);
    t.Field("_attackTimer", &Boss::_attackTimer);
    t.Field("coinPickup", &Boss::coinPickup);
    t.Field("_SkinnedMeshRenderer", &Boss::_SkinnedMeshRenderer);
    t.Field("_enemyMaterial", &Boss::_enemyMaterial);
    t.Field("AttackTarget", &Boss::AttackTarget);
    t.Field("_agent", &Boss::_agent);
    t.Field("currentAttackTimer", &Boss::currentAttackTimer);
    t.Field("Target", &Boss::Target);
    t.Field("_questManager", &Boss::_questManager);
    t.Field("isdead", &Boss::isdead);
    t.Field("_wallet", &Boss::_wallet);
    t.Field("tapParticleDamage", &Boss::tapParticleDamage);
    t.Field("_boxCollider", &Boss::_boxCollider);
    t.Field("_isAttack", &Boss::_isAttack);
    t.Method("StopDistance", &Boss::StopDistance);
    t.Method("AgroCheck", &Boss::AgroCheck);
}

KW_COMPONENT(Boss)

}  // namespace kw

/*
 * Runs a warrior's fight, its stats and its look. Contacts fill one target slot for enemies and
 * one for bosses; Update starts a strike while either holds a live target, and the attackDelay
 * routine lands the damage later on whatever the slots hold by then. The isdead flag ties the
 * parts together: it stops new strikes, keeps the colliders off after a wind-up and blocks
 * ordinary stat changes until CheckStats revives the warrior. Saved level and recruitment are
 * loaded in Awake, before Start dresses the model to match.
 */
#include "battle/WarriorAttack_1.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "host/core/IntRange.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/media/Animator.h"
#include "host/media/ParticleEffect.h"
#include "host/media/SkinnedRenderer.h"
#include "host/media/SoundSource.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/platform/TraceWriter.h"

namespace kw {

namespace {

void PlayEffect(const Ref<ParticleEffect>& effect) {
    if (ParticleEffect* e = effect.Get()) e->Play();
}

void StopEffect(const Ref<ParticleEffect>& effect) {
    if (ParticleEffect* e = effect.Get()) e->Stop();
}

// Equipment pieces by upgrade level: -1 leaves a piece as it is, 0 hides it, 1 shows it.
// Rows are levels 3-4, 5-6, 7-8 and 9-10.
constexpr int kPiecesLow[4][4] = {{1, -1, -1, -1}, {1, 1, -1, -1}, {0, 1, 1, -1}, {0, 0, 1, 1}};
// Warriors numbered 34 or more wear one piece at a time.
constexpr int kPiecesHigh[4][4] = {{1, -1, -1, -1}, {0, 1, -1, -1}, {0, 0, 1, -1}, {0, 0, 0, 1}};
constexpr int kOnePieceFromId = 34;

}  // namespace

const std::string WarriorAttack_1::kAttackTriggers[3] = {"attack", "attack1", "attack2"};

// The saved values replace the designer's only where a key exists, so a new game starts from the
// scene's settings. Both must be read first: warriorEnable decides the colliders below, and Start
// uses warriorLevel for the look.
void WarriorAttack_1::Awake() {
    const std::string levelKey = Prefs::Key("warriorLevel", id);
    const std::string enableKey = Prefs::Key("warriorEnable", id);
    if (Prefs::HasKey(levelKey)) warriorLevel = Prefs::GetInt(levelKey);
    if (Prefs::HasKey(enableKey)) warriorEnable = Prefs::GetInt(enableKey);

    if (GameObject* model = _warriorsUpgrades.Get()) _animator = model->GetComponent<Animator>();
    _boxCollider = GetComponent<BoxCollider>();
    _capsuleCollider = GetComponent<CapsuleCollider>();
    // A warrior not yet recruited keeps its colliders as the designer left them.
    if (warriorEnable > 0) SetColliders(true);
}

void WarriorAttack_1::Start() {
    _parentAudioSource = GetComponentInParent<SoundSource>();
    CheckWarriorAmmunition();
}

void WarriorAttack_1::OnTriggerEnter(Collider& other) {
    CheckTrigger(other);
}

// The latest contact replaces the earlier target of its kind and leaves the other kind alone. An
// enemy and a boss can therefore be held together, and one blow then damages both.
void WarriorAttack_1::CheckTrigger(Collider& other) {
    GameObject& o = other.gameObject();
    if (Boss* boss = o.GetComponent<Boss>()) {
        _targetBoss = boss;
    } else if (Enemy* enemy = o.GetComponent<Enemy>()) {
        _target = enemy;
    }
}

bool WarriorAttack_1::HasLiveTarget() const {
    // A dead target stays set until its object is destroyed, two seconds after its death.
    const Enemy* enemy = _target.Get();
    const Boss* boss = _targetBoss.Get();
    return (enemy && !enemy->isdead) || (boss && !boss->isdead);
}

// The countdown runs only while there is a live target; without one it keeps its remainder. The
// frame that brings it to zero or below still returns, so the strike starts on the following
// frame.
void WarriorAttack_1::Update() {
    if (isdead || !HasLiveTarget()) return;
    if (currentAttackTimer > 0) {
        currentAttackTimer -= Time::DeltaTime();
        return;
    }
    // The pick indexes kAttackTriggers, so these bounds have to match its number of entries.
    const int pick = Random::Range(0, 3);
    if (Animator* a = _animator.Get()) a->SetTrigger(kAttackTriggers[pick]);
    // The interval is counted from the start of the strike, not from the landing of its damage, so
    // the wind-up is part of it.
    currentAttackTimer = _attackTimer;
    // Off and on again around the wind-up, so contacts are reported anew after each strike.
    SetColliders(false);
    StartRoutine(attackDelay());
    if (_shoot) {
        if (SoundSource* s = _parentAudioSource.Get()) s->Play();
    }
}

// The target slots are read after the wait, so a target destroyed in the meantime is simply
// skipped. Damage uses the value _attack has at landing, including a change made during the
// wind-up.
Routine WarriorAttack_1::attackDelay() {
    co_await Wait(_shoot ? kRangedWindUp : kMeleeWindUp);
    PlayEffect(_particles);
    // The blow lands also on a target that died during the wind-up.
    if (Enemy* enemy = _target.Get()) enemy->TakeDamage(_attack, 0);
    if (Boss* boss = _targetBoss.Get()) {
        boss->TakeDamage(_attack, 0);
        // The boss turns on whoever strikes it first.
        if (!boss->AttackTarget) boss->AttackTarget = this;
    }
    // The warrior may have been killed during the wind-up; switching its colliders on then would
    // let a fallen warrior be touched again.
    if (!isdead) SetColliders(true);
}

// With a full health of 100, a health of 25 gives 0.25, while 150 under rampage and -10 after a
// last blow are clamped to 1 and 0. The early return also avoids a division by zero before any
// stat row is set.
float WarriorAttack_1::HealthFraction() const {
    // Rampage raises health past the row's full health: the bar shows full then.
    if (_startHealth <= 0) return 1;
    return std::clamp(_health / _startHealth, 0.0f, 1.0f);
}

void WarriorAttack_1::TakeDamage(int damage) {
    _health -= static_cast<float>(damage);
    if (TraceWriter* t = Trace()) {
        t->Event("damage", {{"unit", "warrior"},
                            {"object", gameObject().Path()},
                            {"id", id},
                            {"damage", damage},
                            {"health", _health}});
    }
    // Damage to a dead warrior still lowers its health, but the flag keeps Die from running a
    // second time.
    if (_health <= 0 && !isdead) {
        SetColliders(false);
        isdead = true;
        Die();
    }
}

// Hides only the model, not the warrior's own object, so CheckStats can bring it back by showing
// the model again. Rampage ends here as well, so its effect does not outlive the warrior.
void WarriorAttack_1::Die() {
    if (GameObject* model = _warriorsUpgrades.Get()) model->SetActive(false);
    StopEffect(_particle_Rampage);
    _isRampage = false;
    PlayEffect(_psDead);
    if (TraceWriter* t = Trace()) {
        t->Event("death", {{"unit", "warrior"}, {"object", gameObject().Path()}, {"id", id}});
    }
}

// Both types overwrite the current health, attack and interval, which discards any rampage
// scaling. Only type 1 also stores the health and attack as the base that Rampage and
// HealthFraction work from; type 0 leaves that base as it was.
void WarriorAttack_1::CheckStats(int healthValue, int attackValue, float attackTimerValue,
                                 int type) {
    if (type == 0 && isdead) return;
    _attack = attackValue;
    _health = static_cast<float>(healthValue);
    _attackTimer = attackTimerValue;
    if (type == 1) {
        isdead = false;
        SetColliders(true);
        _startHealth = static_cast<float>(healthValue);
        _startAttack = attackValue;
        if (GameObject* model = _warriorsUpgrades.Get()) model->SetActive(true);
    } else {
        StopEffect(_particle_Rampage);
        _isRampage = false;
    }
    PlayEffect(_particleUpgrade);
}

void WarriorAttack_1::Rampage(float value) {
    _health = _startHealth * value;
    _attack = TruncateToInt(static_cast<double>(_startAttack) * static_cast<double>(value));
    PlayEffect(_particle_Rampage);
    _isRampage = true;
}

void WarriorAttack_1::UpgradeWarriors() {
    // Level 9 still rises to 10, and 10 stays; the save and the effect below happen either way.
    if (warriorLevel <= kMaxLevel - 1) ++warriorLevel;
    CheckWarriorAmmunition();
    Prefs::SetInt(Prefs::Key("warriorLevel", id), warriorLevel);
    PlayEffect(_particleUpgrade);
}

void WarriorAttack_1::AddUnit() {
    CheckWarriorAmmunition();
    warriorEnable = 1;
    Prefs::SetInt(Prefs::Key("warriorEnable", id), 1);
    PlayEffect(_particleUpgrade);
}

// Material and equipment are chosen independently: levels 3 to 5 set both, 1 and 2 only the
// material, 6 to 10 only the pieces.
void WarriorAttack_1::CheckWarriorAmmunition() {
    // Levels 1-5 wear their own material; 0 and 6-10 keep the one the body has.
    if (warriorLevel >= 1 && warriorLevel <= 5) {
        const size_t entry = static_cast<size_t>(warriorLevel - 1);
        SkinnedRenderer* body = _skinMesh.Get();
        if (entry >= _upgradeMaterials.size()) {
            log::Warning(log::Cat("WarriorAttack_1 ", id, " on ", gameObject().Path(),
                                  ": no upgrade material for level ", warriorLevel));
        } else if (body) {
            body->SetMaterial(_upgradeMaterials[entry]);
        }
    }
    if (warriorLevel < 3 || warriorLevel > kMaxLevel) return;
    // Integer division pairs the levels: 3 and 4 give row 0, 9 and 10 give row 3. At level 7 the
    // row is 2, so a warrior with id 10 hides piece 0 and shows 1 and 2, while one with id 40
    // shows piece 2 alone. The range check above keeps the row inside the tables.
    const int row = (warriorLevel - 3) / 2;
    const auto& scheme = id < kOnePieceFromId ? kPiecesLow : kPiecesHigh;
    for (size_t piece = 0; piece < 4; ++piece) {
        const int state = scheme[row][piece];
        if (state >= 0) ShowPiece(piece, state == 1);
    }
}

void WarriorAttack_1::ShowPiece(size_t index, bool on) {
    GameObject* piece =
        index < _warriorAmmunition.size() ? _warriorAmmunition[index].Get() : nullptr;
    if (!piece) {
        log::Warning(log::Cat("WarriorAttack_1 ", id, " on ", gameObject().Path(),
                              ": no equipment piece ", index));
        return;
    }
    piece->SetActive(on);
}

void WarriorAttack_1::SetColliders(bool on) {
    if (BoxCollider* box = _boxCollider.Get()) box->SetEnabled(on);
    if (CapsuleCollider* capsule = _capsuleCollider.Get()) capsule->SetEnabled(on);
}

// Reports the first problem found. The material names can be checked only against a wired body, so
// without one that step is skipped.
std::optional<ContentProblem> WarriorAttack_1::CheckContent() const {
    // Levels 1-5 pick materials 0-4 and levels 3-10 pieces 0-3; a warrior with none of
    // either simply keeps its look.
    if (!_upgradeMaterials.empty() && _upgradeMaterials.size() < 5) {
        return ContentProblem{
            "_upgradeMaterials",
            log::Cat(_upgradeMaterials.size(), " materials; upgrade levels 1 to 5 need 5")};
    }
    if (!_warriorAmmunition.empty() && _warriorAmmunition.size() < 4) {
        return ContentProblem{
            "_warriorAmmunition",
            log::Cat(_warriorAmmunition.size(), " pieces; upgrade levels 3 to 10 need 4")};
    }
    if (const SkinnedRenderer* body = _skinMesh.Get()) {
        if (auto problem = body->CheckNames("_upgradeMaterials", _upgradeMaterials)) {
            return problem;
        }
    }
    return std::nullopt;
}

// The names given here are the ones scene data and calls by name depend on, so renaming a member
// must not change its string. The target slots and the components looked up in Awake and Start are
// left out, as they are filled at run time.
void WarriorAttack_1::Reflect(TypeBuilder& t) {
    t.Field("id", &WarriorAttack_1::id);
    t.Field("groupId", &WarriorAttack_1::groupId);
    t.Field("warriorLevel", &WarriorAttack_1::warriorLevel);
    t.Field("warriorEnable", &WarriorAttack_1::warriorEnable);
    t.Field("_shoot", &WarriorAttack_1::_shoot);
    t.Field("_skinMesh", &WarriorAttack_1::_skinMesh);
    t.Field("_upgradeMaterials", &WarriorAttack_1::_upgradeMaterials);
    t.Field("_warriorAmmunition", &WarriorAttack_1::_warriorAmmunition);
    t.Field("_particleUpgrade", &WarriorAttack_1::_particleUpgrade);
    t.Field("_psDead", &WarriorAttack_1::_psDead);
    t.Field("_warriorsUpgrades", &WarriorAttack_1::_warriorsUpgrades);
    t.Field("_particle_Rampage", &WarriorAttack_1::_particle_Rampage);
    t.Field("_particles", &WarriorAttack_1::_particles);
    t.Field("_health", &WarriorAttack_1::_health);
    t.Field("_attack", &WarriorAttack_1::_attack);
    t.Field("_attackTimer", &WarriorAttack_1::_attackTimer);
    t.Field("_startHealth", &WarriorAttack_1::_startHealth);
    t.Field("_startAttack", &WarriorAttack_1::_startAttack);
    t.Field("_isRampage", &WarriorAttack_1::_isRampage);
    t.Field("currentAttackTimer", &WarriorAttack_1::currentAttackTimer);
    t.Field("isdead", &WarriorAttack_1::isdead);
    t.Method("TakeDamage", &WarriorAttack_1::TakeDamage);
    t.Method("UpgradeWarriors", &WarriorAttack_1::UpgradeWarriors);
    t.Method("AddUnit", &WarriorAttack_1::AddUnit);
    t.Method("Rampage", &WarriorAttack_1::Rampage);
    t.Method("CheckWarriorAmmunition", &WarriorAttack_1::CheckWarriorAmmunition);
}

KW_COMPONENT(WarriorAttack_1)

}  // namespace kw

/*
 * Holds one target at a time: entering the volume locks on an enemy, Update hits it on a timer,
 * and Release undoes the lock. The _isActive flag ties these together, and Release must clear all
 * that the lock set, or the turret would take no further enemy.
 */
#include "spells/StunDetected.h"

#include "battle/Enemy.h"
#include "battle/PathFinderAI.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/media/ParticleEffect.h"
#include "host/physics/BoxCollider.h"

namespace kw {

void StunDetected::Start() {
    _boxCollider = GetComponent<BoxCollider>();
    if (GameObject* missile = particleMissile.Get()) _ps = missile->GetComponent<ParticleEffect>();
}

void StunDetected::OnTriggerEnter(Collider& other) {
    if (_isActive) return;
    Enemy* enemy = other.gameObject().GetComponent<Enemy>();
    // A body lies on the field for a while after death; locking on it would only free the
    // turret again and hold the next enemy back.
    if (!enemy || enemy->isdead) return;
    if (GameObject* missile = particleMissile.Get()) {
        Transform& aim = missile->transform;
        const Vec3 from = aim.Position();
        aim.SetRotation(
            PathFinderAI::LookRotation(from, enemy->transform().Position(), aim.Rotation()));
    }
    if (ParticleEffect* ps = _ps.Get()) ps->Play();
    _triggerEnemy = enemy;
    _isActive = true;
    if (BoxCollider* box = _boxCollider.Get()) box->SetEnabled(false);
}

void StunDetected::Update() {
    if (!_isActive) return;
    Enemy* target = _triggerEnemy.Get();
    // Tested before the hit, so a target killed by something else takes no more damage.
    if (!target || target->isdead) {
        Release();
        return;
    }
    _timer -= Time::DeltaTime();
    if (_timer <= 0) {
        target->TakeDamage(kDamage, 0);
        // Restarted from the full 0.2 s without carrying the overshoot, so a 0.5 s frame deals one
        // hit of 15, not two.
        _timer = kInterval;
    }
}

void StunDetected::OnDisable() {
    // Without a lock there is nothing to undo, so the volume and effect are left alone.
    if (_isActive) Release();
}

void StunDetected::Release() {
    _isActive = false;
    _triggerEnemy = nullptr;
    if (BoxCollider* box = _boxCollider.Get()) box->SetEnabled(true);
    if (ParticleEffect* ps = _ps.Get()) ps->Stop();
}

void StunDetected::Reflect(TypeBuilder& t) {
    t.Field("particleMissile", &StunDetected::particleMissile);
    t.Field("_timer", &StunDetected::_timer);
    t.Field("_isActive", &StunDetected::_isActive);
    t.Field("_triggerEnemy", &StunDetected::_triggerEnemy);
}

KW_COMPONENT(StunDetected)

}  // namespace kw

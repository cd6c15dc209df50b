#pragma once
// A stun turret: it locks on the first enemy that walks into its detection volume, turns
// its missile effect towards it once, and hits it for 15 every 0.2 s wherever it walks,
// until the enemy dies or is gone; then the volume opens for the next enemy. While locked
// the volume is off, so no other enemy is taken. A turret taken off the field (the spell's
// end) lets its target go, so that it stands free when the next cast shows it.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class BoxCollider;
class Enemy;
class ParticleEffect;

class StunDetected : public Component {
public:
    // Damage of one hit; not raised by the spell-damage upgrade.
    static constexpr int kDamage = 15;
    // Seconds between hits.
    static constexpr float kInterval = 0.2f;

    // Designer: the missile effect's object, turned towards the target at the lock.
    Ref<GameObject> particleMissile;
    // Seconds to the next hit; a fresh turret hits in the first frame after its lock.
    float _timer = 0;
    // Locked on a target.
    bool _isActive = false;
    // The target; reads empty once its object is destroyed, which frees the turret.
    Ref<Enemy> _triggerEnemy;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    static void Reflect(TypeBuilder& t);

private:
    // Opens the volume again and stops the missiles.
    void Release();

    Ref<BoxCollider> _boxCollider;
    Ref<ParticleEffect> _ps;
};

}  // namespace kw

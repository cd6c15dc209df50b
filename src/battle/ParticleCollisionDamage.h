#pragma once
// Damage carried by the particles of an effect (catapult shots, a bomber's blast and other
// effects): every particle-hit report hurts the enemy or boss hit by damage plus the flat
// boost damage, and with isBomber a warrior hit by damage alone.

#include "host/core/Component.h"

namespace kw {

class ParticleCollisionDamage : public Component {
public:
    // Designer: damage per particle hit.
    int damage = 1000;
    // Designer: the particles also hurt warriors (a bomber's blast).
    bool isBomber = false;

    void OnParticleCollision(GameObject& other) override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

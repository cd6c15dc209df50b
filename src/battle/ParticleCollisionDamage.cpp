/*
 * Passes particle hits on as damage to whichever unit component the struck object carries.
 */
#include "battle/ParticleCollisionDamage.h"

#include <algorithm>
#include <cstdint>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "battle/WarriorAttack_1.h"
#include "economy/BoostDamage.h"
#include "host/core/IntRange.h"
#include "host/ui/Label.h"  // the upgrade header reaches through a Ref<Label>

namespace kw {

namespace {}  // namespace

void ParticleCollisionDamage::OnParticleCollision(GameObject& other) {
    // Widened to 64 bits before adding, then clamped to int: 1000 with a boost of 50 deals 1050 to
    // an enemy or boss.
    const int boosted = SaturateToInt(int64_t{damage} + BoostDamage::damage);
    if (Enemy* enemy = other.GetComponent<Enemy>()) enemy->TakeDamage(boosted, 0);
    if (Boss* boss = other.GetComponent<Boss>()) boss->TakeDamage(boosted, 0);
    // Warriors take the blast without the boost.
    if (isBomber) {
        if (WarriorAttack_1* warrior = other.GetComponent<WarriorAttack_1>()) {
            // Uses the plain `damage`, so in the same example a warrior loses 1000, however high
            // the boost.
            warrior->TakeDamage(damage);
        }
    }
}

void ParticleCollisionDamage::Reflect(TypeBuilder& t) {
    t.Field("damage", &ParticleCollisionDamage::damage);
    t.Field("isBomber", &ParticleCollisionDamage::isBomber);
}

KW_COMPONENT(ParticleCollisionDamage)

}  // namespace kw

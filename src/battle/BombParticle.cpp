/*
 * Gives the Enemy and the Boss component found on the entering object itself one boosted hit each,
 * as damage type 0.
 */
#include "battle/BombParticle.h"

#include <algorithm>
#include <cstdint>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "economy/BoostDamage.h"
#include "host/core/IntRange.h"
#include "host/physics/Collider.h"
#include "host/ui/Label.h"  // the upgrade header reaches through a Ref<Label>

namespace kw {

void BombParticle::OnTriggerEnter(Collider& other) {
    // Added in 64 bits, so a very large boost clamps instead of overflowing int.
    const int boosted = SaturateToInt(int64_t{BoostDamage::damage} + kDamage);
    GameObject& o = other.gameObject();
    if (Enemy* enemy = o.GetComponent<Enemy>()) enemy->TakeDamage(boosted, 0);
    if (Boss* boss = o.GetComponent<Boss>()) boss->TakeDamage(boosted, 0);
}

KW_COMPONENT(BombParticle)

}  // namespace kw

/*
 * Staggers the fireman's animation start and turns each particle collision report into damage on
 * the object hit.
 */
#include "battle/FiremanCombat.h"

#include <algorithm>
#include <cstdint>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "economy/BoostDamage.h"
#include "host/core/IntRange.h"
#include "host/core/Random.h"
#include "host/media/Animator.h"
#include "host/ui/Label.h"  // the upgrade header reaches through a Ref<Label>

namespace kw {

void FiremanCombat::Start() {
    _anim = GetComponent<Animator>();
    StartRoutine(StartAnimator());
}

Routine FiremanCombat::StartAnimator() {
    // The delay is drawn once per fireman, between 0 and 0.7 s.
    co_await Wait(Random::Range(0.0f, kMaxStartDelay));
    if (Animator* a = _anim.Get()) a->SetEnabled(true);
}

void FiremanCombat::OnParticleCollision(GameObject& other) {
    // Summed in 64 bits and then clamped, so a huge boost can't wrap negative; a boost of 4 gives
    // 5.
    const int boosted = SaturateToInt(int64_t{BoostDamage::damage} + kDamage);
    if (Enemy* enemy = other.GetComponent<Enemy>()) enemy->TakeDamage(boosted, 0);
    if (Boss* boss = other.GetComponent<Boss>()) boss->TakeDamage(boosted, 0);
}

KW_COMPONENT(FiremanCombat)

}  // namespace kw

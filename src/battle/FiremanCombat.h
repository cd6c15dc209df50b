#pragma once
// Fire particles: each particle hit on an enemy or the boss deals the boost damage + 1.
// Its animator starts a random 0-0.7 s after start, so several firemen move out of step.

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Routine.h"

namespace kw {

class Animator;

class FiremanCombat : public Component {
public:
    // Damage of one fire particle before the boost.
    static constexpr int kDamage = 1;
    // The animator starts at most this many seconds after start.
    static constexpr float kMaxStartDelay = 0.7f;

    void Start() override;
    void OnParticleCollision(GameObject& other) override;

private:
    Routine StartAnimator();

    Ref<Animator> _anim;
};

}  // namespace kw

#pragma once
// A bomb blast: every collider entering its trigger volume whose object has an enemy or the boss
// takes the boost damage + 150, once per entry.

#include "host/core/Component.h"

namespace kw {

class BombParticle : public Component {
public:
    // Damage of one hit before the boost.
    static constexpr int kDamage = 150;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace kw

#pragma once
// A bayonet: every collider entering its trigger volume whose object has an enemy or the boss takes
// the boost damage + 15, once per entry.

#include "host/core/Component.h"

namespace kw {

class Bayonet : public Component {
public:
    // Damage of one hit before the boost.
    static constexpr int kDamage = 15;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace kw

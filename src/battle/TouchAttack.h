#pragma once
// The tap attack: every press of the pointer is cast as a ray into the field, and the
// enemy or boss it meets first takes the tap damage; the nearest coin pick-up on the ray is
// collected, even behind a warrior or a trigger volume it meets first.
// It acts whenever the component is active — in the menu, in pause and after the base has
// fallen alike.

#include <cstdint>

#include "host/core/Component.h"

namespace kw {

class TouchAttack : public Component {
public:
    // Farthest a tap reaches, in units.
    static constexpr float kReach = 500;
    // Type codes the tap hands to an enemy and to the boss.
    static constexpr int kEnemyType = 1000000;
    static constexpr int kBossType = 5;

    // Designer: the physics layers a tap may hit (bit n is layer n; -1 every layer).
    int32_t raycastLayers = -1;

    void Update() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

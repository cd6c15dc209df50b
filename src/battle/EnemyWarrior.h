#pragma once
// The stats of one kind of enemy, shared by every enemy template that names it (a template
// object carrying this component is the stat asset). Plain designer data.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class EnemyWarrior : public Component {
public:
    // Base health, before the enemy's own healthCoef.
    int health = 0;
    // Damage per hit dealt to a warrior.
    int attack = 0;
    // Seconds between hits.
    float attackTimer = 1;
    // Optional decoration copied onto the enemy's head.
    Ref<GameObject> hat;

    // The interval must be positive (0 would hit every frame).
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

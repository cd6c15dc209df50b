#pragma once
// The clean-up of an enemy group (placed on the group template): 40 s after it starts, every
// active enemy among its object's children takes 1000 damage, once. Those that die of it pay
// the kill reward; stronger ones survive with 1000 less health. Once none of its enemies is
// left (each dead one removes its own object), the group object goes too: a long run would
// otherwise keep every empty group it ever spawned.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Routine.h"

namespace kw {

class Enemy;

class Destroyer : public Component {
public:
    // Seconds from start to the clean-up, and the damage it deals to each enemy.
    static constexpr float kDelay = 40;
    static constexpr int kDamage = 1000;

    // The enemies found among the children when it fired.
    std::vector<Ref<Enemy>> _enemys;

    void Start() override;
    // Removes the group once its last enemy object is gone.
    void Update() override;

private:
    Routine CleanUp();
    bool leaving_ = false;
};

}  // namespace kw

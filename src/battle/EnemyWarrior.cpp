/*
 * Checks an enemy kind's hit interval and exposes its stats to the content system.
 */
#include "battle/EnemyWarrior.h"

#include "host/core/GameObject.h"
#include "host/platform/Log.h"

namespace kw {

std::optional<ContentProblem> EnemyWarrior::CheckContent() const {
    // The negated test also catches NaN, which `attackTimer <= 0` would let through.
    if (!(attackTimer > 0)) {
        return ContentProblem{"attackTimer", log::Cat(attackTimer, ": expected above 0")};
    }
    return std::nullopt;
}

void EnemyWarrior::Reflect(TypeBuilder& t) {
    t.Field("health", &EnemyWarrior::health);
    t.Field("attack", &EnemyWarrior::attack);
    t.Field("attackTimer", &EnemyWarrior::attackTimer);
    t.Field("hat", &EnemyWarrior::hat);
}

KW_COMPONENT(EnemyWarrior)

}  // namespace kw

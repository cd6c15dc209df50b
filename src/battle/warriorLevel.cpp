/*
 * Checks a row's numbers in a fixed order and returns the first one out of range, so a row with
 * several bad values reports them one at a time.
 */
#include "battle/warriorLevel.h"

#include "host/platform/Log.h"

namespace kw {

std::optional<ContentProblem> warriorLevel::CheckContent() const {
    if (Health < 1) return ContentProblem{"Health", log::Cat(Health, ": expected at least 1")};
    if (Attack < 0) return ContentProblem{"Attack", log::Cat(Attack, ": expected 0 or more")};
    // 0 would strike every frame.
    if (!(AttackTimer > 0)) {
        // The negated test also catches NaN, which a plain AttackTimer <= 0 would let through.
        return ContentProblem{"AttackTimer", log::Cat(AttackTimer, ": expected above 0")};
    }
    return std::nullopt;
}

void warriorLevel::Reflect(TypeBuilder& t) {
    t.Field("Health", &warriorLevel::Health);
    t.Field("Attack", &warriorLevel::Attack);
    t.Field("AttackTimer", &warriorLevel::AttackTimer);
}

KW_COMPONENT(warriorLevel)

}  // namespace kw

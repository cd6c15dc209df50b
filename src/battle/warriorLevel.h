#pragma once
// One row of a warrior line's stat table: what every enabled warrior of the line has at one
// line level. A stat asset on its own scene object, so the rows stay numbers in the content
// that a balance tool can tune.

#include "host/core/Component.h"

namespace kw {

class warriorLevel : public Component {
public:
    // Full health of a warrior of this row.
    int Health = 0;
    // Damage per strike.
    int Attack = 0;
    // Seconds between strikes.
    float AttackTimer = 1;

    // Health and attack of at least 1, a strike interval above 0.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

#pragma once
// The damage added to every spell, mine, bomb, bayonet, flame and particle hit; +10 per
// boost research level.

#include "economy/FlatUpgrade.h"

namespace kw {

class BoostDamage : public FlatUpgrade {
public:
    // Shared with every damage source that adds it; 1 until loaded.
    static int damage;
    Ref<Label> _DamageDisplayText;

    static void Reflect(TypeBuilder& t);

protected:
    Rule GetRule() const override { return {"boostDamage", 1, 10}; }
    int& Value() override { return damage; }
    Label* ValueLabel() const override;
};

}  // namespace kw

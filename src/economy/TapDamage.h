#pragma once
// The damage of one tap on an enemy or the boss; +5 per tap-damage research level.

#include "economy/FlatUpgrade.h"

namespace kw {

class TapDamage : public FlatUpgrade {
public:
    // Shared with the tap attack; 2 until loaded.
    static int TapDamageValue;
    Ref<Label> TapDamageValueDisplayText;

    static void Reflect(TypeBuilder& t);

protected:
    Rule GetRule() const override { return {"TapDamageValue", 2, 5}; }
    int& Value() override { return TapDamageValue; }
    Label* ValueLabel() const override;
};

}  // namespace kw

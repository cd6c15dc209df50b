#pragma once
// A single-spell button for the mine: its press casts the spell at the price of the
// ButtonInfo on its object, with no sound and no refresh of the button.

#include "spells/SingleSpellButton.h"

namespace kw {

class MineButton : public SingleSpellButton {
public:
    // Bound to the button's press.
    void SpellMine();

    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

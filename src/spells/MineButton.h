#pragma once
// A single-spell button for the mine: its press casts the spell at the price of the
// ButtonInfo on its object, with no sound and no refresh of the button.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class ButtonInfo;
class SpellsWrapper;

class MineButton : public Component {
public:
    // Bound to the button's press.
    void SpellMine();

    void Start() override;
    static void Reflect(TypeBuilder& t);

private:
    Ref<ButtonInfo> _buttonInfo;
    Ref<SpellsWrapper> _spellWrapper;
};

}  // namespace kw

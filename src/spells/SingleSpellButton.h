#pragma once
// What the single-spell buttons (Meteor, MineButton, PoisonButton, StunButton) share: each
// press casts one spell at the price of the ButtonInfo on the button's object, with no
// sound and no refresh of the button.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class ButtonInfo;
class SpellsWrapper;

class SingleSpellButton : public Component {
public:
    void Start() override;

protected:
    // Casts through `use` (a SpellsWrapper cast operation) at the tag's price.
    void CastAtPrice(void (SpellsWrapper::*use)(int));

private:
    Ref<ButtonInfo> _buttonInfo;
    Ref<SpellsWrapper> _spellWrapper;
};

}  // namespace kw

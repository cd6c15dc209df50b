/*
 * Casts the mine spell on a button press by handing SpellsWrapper::UseMine to CastAtPrice.
 */
#include "spells/MineButton.h"

#include "spells/SpellsWrapper.h"

namespace kw {

void MineButton::SpellMine() {
    CastAtPrice(&SpellsWrapper::UseMine);
}

void MineButton::Reflect(TypeBuilder& t) {
    t.Method("SpellMine", &MineButton::SpellMine);
}

KW_COMPONENT(MineButton)

}  // namespace kw

/*
 * Casts the poison spell on a button press by handing SpellsWrapper::UsePoison to CastAtPrice.
 */
#include "spells/PoisonButton.h"

#include "spells/SpellsWrapper.h"

namespace kw {

void PoisonButton::SpellPoison() {
    CastAtPrice(&SpellsWrapper::UsePoison);
}

void PoisonButton::Reflect(TypeBuilder& t) {
    t.Method("SpellPoison", &PoisonButton::SpellPoison);
}

KW_COMPONENT(PoisonButton)

}  // namespace kw

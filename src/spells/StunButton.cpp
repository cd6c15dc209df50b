/*
 * A press casts the stun; the lookups and the price come from the base class.
 */
#include "spells/StunButton.h"

#include "spells/SpellsWrapper.h"

namespace kw {

void StunButton::SpellStun() {
    CastAtPrice(&SpellsWrapper::UseStun);
}

void StunButton::Reflect(TypeBuilder& t) {
    t.Method("SpellStun", &StunButton::SpellStun);
}

KW_COMPONENT(StunButton)

}  // namespace kw

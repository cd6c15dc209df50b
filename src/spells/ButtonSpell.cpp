/*
 * Looks up the scene's SpellsWrapper once in Start and exposes price to the designer's data.
 */
#include "spells/ButtonSpell.h"

#include "host/core/World.h"
#include "spells/SpellsWrapper.h"

namespace kw {

void ButtonSpell::Start() {
    _spellWrapper = FindObjectOfType<SpellsWrapper>();
}

void ButtonSpell::Reflect(TypeBuilder& t) {
    t.Field("price", &ButtonSpell::price);
}

KW_COMPONENT(ButtonSpell)

}  // namespace kw

/*
 * Looks up the price tag on its own object and the spell caster in the scene at start; a press
 * then runs the given cast operation with the price the tag holds at that moment.
 */
#include "spells/SingleSpellButton.h"

#include "economy/ButtonInfo.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "spells/SpellsWrapper.h"

namespace kw {

void SingleSpellButton::Start() {
    _buttonInfo = gameObject().GetComponent<ButtonInfo>();
    _spellWrapper = FindObjectOfType<SpellsWrapper>();
}

void SingleSpellButton::CastAtPrice(void (SpellsWrapper::*use)(int)) {
    ButtonInfo* info = _buttonInfo.Get();
    SpellsWrapper* spells = _spellWrapper.Get();
    // Either reference may be empty at a press; with both missing, the log names only ButtonInfo.
    if (!info || !spells) {
        log::Warning(log::Cat(Type().name, " on ", gameObject().Path(),
                              info ? ": no SpellsWrapper in the scene" : ": no ButtonInfo"));
        return;
    }
    (spells->*use)(info->price);
}

}  // namespace kw

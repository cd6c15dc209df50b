#include "spells/StunButton.h"

#include "economy/ButtonInfo.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "spells/SpellsWrapper.h"

namespace kw {

void StunButton::Start() {
    _buttonInfo = gameObject().GetComponent<ButtonInfo>();
    _spellWrapper = FindObjectOfType<SpellsWrapper>();
}

void StunButton::SpellStun() {
    ButtonInfo* info = _buttonInfo.Get();
    SpellsWrapper* spells = _spellWrapper.Get();
    if (!info || !spells) {
        log::Warning(log::Cat("StunButton on ", gameObject().Path(),
                              info ? ": no SpellsWrapper in the scene" : ": no ButtonInfo"));
        return;
    }
    spells->UseStun(info->price);
}

void StunButton::Reflect(TypeBuilder& t) {
    t.Method("SpellStun", &StunButton::SpellStun);
}

KW_COMPONENT(StunButton)

}  // namespace kw

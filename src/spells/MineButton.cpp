#include "spells/MineButton.h"

#include "economy/ButtonInfo.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "spells/SpellsWrapper.h"

namespace kw {

void MineButton::Start() {
    _buttonInfo = gameObject().GetComponent<ButtonInfo>();
    _spellWrapper = FindObjectOfType<SpellsWrapper>();
}

void MineButton::SpellMine() {
    ButtonInfo* info = _buttonInfo.Get();
    SpellsWrapper* spells = _spellWrapper.Get();
    if (!info || !spells) {
        log::Warning(log::Cat("MineButton on ", gameObject().Path(),
                              info ? ": no SpellsWrapper in the scene" : ": no ButtonInfo"));
        return;
    }
    spells->UseMine(info->price);
}

void MineButton::Reflect(TypeBuilder& t) {
    t.Method("SpellMine", &MineButton::SpellMine);
}

KW_COMPONENT(MineButton)

}  // namespace kw

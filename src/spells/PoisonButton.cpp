#include "spells/PoisonButton.h"

#include "economy/ButtonInfo.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "spells/SpellsWrapper.h"

namespace kw {

void PoisonButton::Start() {
    _buttonInfo = gameObject().GetComponent<ButtonInfo>();
    _spellWrapper = FindObjectOfType<SpellsWrapper>();
}

void PoisonButton::SpellPoison() {
    ButtonInfo* info = _buttonInfo.Get();
    SpellsWrapper* spells = _spellWrapper.Get();
    if (!info || !spells) {
        log::Warning(log::Cat("PoisonButton on ", gameObject().Path(),
                              info ? ": no SpellsWrapper in the scene" : ": no ButtonInfo"));
        return;
    }
    spells->UsePoison(info->price);
}

void PoisonButton::Reflect(TypeBuilder& t) {
    t.Method("SpellPoison", &PoisonButton::SpellPoison);
}

KW_COMPONENT(PoisonButton)

}  // namespace kw

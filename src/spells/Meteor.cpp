#include "spells/Meteor.h"

#include "economy/ButtonInfo.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "spells/SpellsWrapper.h"

namespace kw {

void Meteor::Start() {
    _buttonInfo = gameObject().GetComponent<ButtonInfo>();
    _spellWrapper = FindObjectOfType<SpellsWrapper>();
}

void Meteor::SpellMeteor() {
    ButtonInfo* info = _buttonInfo.Get();
    SpellsWrapper* spells = _spellWrapper.Get();
    if (!info || !spells) {
        log::Warning(log::Cat("Meteor on ", gameObject().Path(),
                              info ? ": no SpellsWrapper in the scene" : ": no ButtonInfo"));
        return;
    }
    spells->UseMeteor(info->price);
}

void Meteor::Reflect(TypeBuilder& t) {
    t.Method("SpellMeteor", &Meteor::SpellMeteor);
}

KW_COMPONENT(Meteor)

}  // namespace kw

/*
 * Casts the meteor spell on a button press by handing SpellsWrapper::UseMeteor to CastAtPrice.
 */
#include "spells/Meteor.h"

#include "spells/SpellsWrapper.h"

namespace kw {

void Meteor::SpellMeteor() {
    CastAtPrice(&SpellsWrapper::UseMeteor);
}

void Meteor::Reflect(TypeBuilder& t) {
    t.Method("SpellMeteor", &Meteor::SpellMeteor);
}

KW_COMPONENT(Meteor)

}  // namespace kw

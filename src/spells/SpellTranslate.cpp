/*
 * Steps the object towards its point, scaled by frame time, then checks whether it has left the
 * field.
 */
#include "spells/SpellTranslate.h"

#include "battle/PathFinderAI.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"

namespace kw {

void SpellTranslate::Update() {
    Transform& self = transform();
    if (GameObject* to = point.Get()) {
        self.SetPosition(PathFinderAI::MoveTowards(self.Position(), to->transform.Position(),
                                                   _speed * Time::DeltaTime()));
    }
    // Checked even when point is empty; x must exceed 40, so an object resting at exactly 40
    // stays.
    if (self.Position().x > kLeaveX) Destroy(gameObject());
}

void SpellTranslate::Reflect(TypeBuilder& t) {
    t.Field("point", &SpellTranslate::point);
    t.Field("_speed", &SpellTranslate::_speed);
}

KW_COMPONENT(SpellTranslate)

}  // namespace kw

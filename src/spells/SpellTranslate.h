#pragma once
// A straight-line mover for spell objects (the bomber): every frame it moves its object
// towards its point at its speed, landing exactly on the point when within reach, and
// destroys the object once it is past x = 40, off the field.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class SpellTranslate : public Component {
public:
    // Past this x the object has left the field and is destroyed.
    static constexpr float kLeaveX = 40;

    // Designer: the destination.
    Ref<GameObject> point;
    // Designer: world units per second of game time.
    float _speed = 0;

    void Update() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

#pragma once
// A box collider: `size` on each axis of the object, before the object's scale.

#include "host/physics/Collider.h"

namespace kw {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    // Designer fields (with Collider's).
    static void Reflect(TypeBuilder& t);
    WorldShape Place(const Pose& pose) const override;
    Dimensions PlaceInputs() const override;
    // A negative dimension is a content error.
    std::optional<ContentProblem> CheckContent() const override;
};

}  // namespace kw

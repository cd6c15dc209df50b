#pragma once
// A capsule collider standing along the object's y axis: `height` from the bottom of the
// lower cap to the top of the upper one (a capsule no taller than 2 x radius is a sphere).
// The radius follows the larger of the x and z scales, the height the y scale.

#include "host/physics/Collider.h"

namespace kw {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    // Designer fields (with Collider's).
    static void Reflect(TypeBuilder& t);
    WorldShape Place(const Pose& pose) const override;
    Dimensions PlaceInputs() const override;
    // A negative dimension is a content error.
    std::optional<ContentProblem> CheckContent() const override;
};

}  // namespace kw

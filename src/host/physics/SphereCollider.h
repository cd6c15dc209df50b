#pragma once
// A sphere collider; the radius grows with the largest of the object's scales.

#include "host/physics/Collider.h"

namespace kw {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    // Designer fields (with Collider's).
    static void Reflect(TypeBuilder& t);
    WorldShape Place(const Pose& pose) const override;
    Dimensions PlaceInputs() const override;
    // A negative dimension is a content error.
    std::optional<ContentProblem> CheckContent() const override;
};

}  // namespace kw

/*
 * Turns the radius and the object's pose into a world-space sphere and reports a negative radius
 * as a content problem.
 */
#include "host/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace kw {

void SphereCollider::Reflect(TypeBuilder& t) {
    Collider::Reflect(t);
    t.Field("radius", &SphereCollider::radius);
}

WorldShape SphereCollider::Place(const Pose& pose) const {
    // Absolute values keep a mirrored object's radius from turning negative: scale (-2, 1, 1) with
    // radius 0.5 gives 1.
    float scale =
        std::max({std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)});
    return WorldShape::Sphere(PlaceCenter(pose), radius * scale);
}

SphereCollider::Dimensions SphereCollider::PlaceInputs() const {
    return {center, {radius, 0, 0}};
}

std::optional<ContentProblem> SphereCollider::CheckContent() const {
    if (radius < 0) return ContentProblem{"radius", "a radius cannot be negative"};
    return std::nullopt;
}

KW_COMPONENT(SphereCollider)

}  // namespace kw

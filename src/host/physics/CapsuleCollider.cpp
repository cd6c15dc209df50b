/*
 * Builds the world-space capsule from radius, height and pose, and reports the unscaled dimensions
 * that are compared to detect a change.
 */
#include "host/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace kw {

void CapsuleCollider::Reflect(TypeBuilder& t) {
    Collider::Reflect(t);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
}

WorldShape CapsuleCollider::Place(const Pose& pose) const {
    float r = radius * std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.z));
    float h = height * std::fabs(pose.scale.y);
    // The shape takes half the straight part, without the caps. Radius 0.5 and height 2 at scale
    // (2, 1, 1) give r = 1, h = 2 and a half segment of 0.
    return WorldShape::Capsule(PlaceCenter(pose), pose.rotation, r, std::max(0.0f, h * 0.5f - r));
}

CapsuleCollider::Dimensions CapsuleCollider::PlaceInputs() const {
    return {center, {radius, height, 0}};
}

std::optional<ContentProblem> CapsuleCollider::CheckContent() const {
    if (radius < 0) return ContentProblem{"radius", "a radius cannot be negative"};
    if (height < 0) return ContentProblem{"height", "a height cannot be negative"};
    return std::nullopt;
}

KW_COMPONENT(CapsuleCollider)

}  // namespace kw

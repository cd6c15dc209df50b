/*
 * Builds the world-space box from size and pose, and reports center and size so the physical world
 * can skip boxes that have not changed.
 */
#include "host/physics/BoxCollider.h"

#include <cmath>

namespace kw {

void BoxCollider::Reflect(TypeBuilder& t) {
    Collider::Reflect(t);
    t.Field("size", &BoxCollider::size);
}

WorldShape BoxCollider::Place(const Pose& pose) const {
    // A negative scale must not give a negative half extent: size 2 at scale -3 gives -6, then 3.
    Vec3 s = size.Scale(pose.scale);
    return WorldShape::Box(PlaceCenter(pose), pose.rotation,
                           {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f});
}

BoxCollider::Dimensions BoxCollider::PlaceInputs() const {
    return {center, size};
}

std::optional<ContentProblem> BoxCollider::CheckContent() const {
    if (size.x < 0 || size.y < 0 || size.z < 0) {
        return ContentProblem{"size", "a box size cannot be negative"};
    }
    return std::nullopt;
}

KW_COMPONENT(BoxCollider)

}  // namespace kw

/*
 * Keeps an enabled collider registered with the current world's physics; PhysicsWorld sets and
 * clears body_ and physics_ together, so body_ alone tells whether physics_ may be used.
 */
#include "host/physics/Collider.h"

#include "host/physics/PhysicsWorld.h"

namespace kw {

void Collider::Reflect(TypeBuilder& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

WorldShape Collider::ShapeInWorld() const {
    return Place(Pose::Of(transform()));
}

Vec3 Collider::PlaceCenter(const Pose& pose) const {
    return pose.position + pose.rotation.Rotate(center.Scale(pose.scale));
}

void Collider::OnEnable() {
    if (!body_) World::Current().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (body_) physics_->Remove(*this);
}

void Collider::OnDestroy() {
    // After OnDisable body_ is already null, so the collider is not removed twice.
    if (body_) physics_->Remove(*this);
}

}  // namespace kw

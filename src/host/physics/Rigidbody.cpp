/*
 * Links one spinning component to the physical world, with body_ as the test of membership: while
 * it is set, angular velocity is read and written through physics_, and otherwise the component's
 * own angularVelocity_ answers.
 */
#include "host/physics/Rigidbody.h"

#include "host/physics/PhysicsWorld.h"

namespace kw {

void Rigidbody::Reflect(TypeBuilder& t) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}

std::optional<ContentProblem> Rigidbody::CheckContent() const {
    // Negated on purpose: a NaN mass fails this test too, which mass <= 0 would let through.
    if (!(mass > 0)) return ContentProblem{"mass", "a mass must be above 0"};
    if (angularDrag < 0) return ContentProblem{"angularDrag", "a drag cannot be negative"};
    if (maxAngularVelocity < 0) {
        return ContentProblem{"maxAngularVelocity", "a speed limit cannot be negative"};
    }
    return std::nullopt;
}

void Rigidbody::AddTorque(Vec3 torque) {
    torque_ += torque;
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? physics_->AngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    // Stored with or without a body, so angularVelocity() returns the value before OnEnable as
    // well.
    angularVelocity_ = velocity;
    if (body_) physics_->SetAngularVelocity(*this, velocity);
}

void Rigidbody::OnEnable() {
    if (!body_) World::Current().System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (body_) physics_->Remove(*this);
}

void Rigidbody::OnDestroy() {
    if (body_) physics_->Remove(*this);
}

KW_COMPONENT(Rigidbody)

}  // namespace kw

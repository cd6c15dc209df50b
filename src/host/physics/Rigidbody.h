#pragma once
// A dynamic rigid body on Bullet that spins its object: torque and angular drag change its
// angular velocity every fixed step, and its rotation becomes the object's rotation. It
// does not move the object (position stays with the game) and collides with nothing; its
// inertia comes from the collider on the same object (a 0.5 sphere without one).

#include "host/core/Component.h"

namespace kw {

class PhysicsWorld;
struct SpinningBody;

class Rigidbody : public Component {
public:
    float mass = 1;
    // Angular velocity decays as exp(-angularDrag x t).
    float angularDrag = 0.05f;
    // In radians per second.
    float maxAngularVelocity = 7;

    // Designer fields.
    static void Reflect(TypeBuilder& t);
    // A mass not above 0 or a negative drag or limit is a content error.
    std::optional<ContentProblem> CheckContent() const override;

    // Applies a torque (world axes, N m) over the next fixed step; calls add up.
    void AddTorque(Vec3 torque);
    // World axes, radians per second.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);

    // In the dynamics world from OnEnable to OnDisable (or OnDestroy).
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    SpinningBody* body_ = nullptr;
    Vec3 torque_;           // waiting for the next step
    Vec3 angularVelocity_;  // kept while out of the world
};

}  // namespace kw

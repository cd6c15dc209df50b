// The spinning rigid body: torque, drag, the speed limit and the object's rotation.

#include <gtest/gtest.h>

#include <cmath>

#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"

namespace kw {
namespace {

// Pushes its body around y every fixed step, as a player controller does.
class PhysicsRigidbodyTestSpinner : public Component {
public:
    Vec3 torque{0, 1, 0};
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddTorque(torque); }
};
KW_COMPONENT(PhysicsRigidbodyTestSpinner)

class PhysicsRigidbodyTest : public ::testing::Test {
protected:
    // A ball of radius 0.5 and mass 1: inertia 0.4 m r^2 = 0.1 about every axis.
    Rigidbody* MakeBall(float drag = 0) {
        GameObject* o = GameObject::Create("Ball");
        o->AddComponent<SphereCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->angularDrag = drag;
        return rb;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(Time::FixedDeltaTime(), 0);
    }
    World world;
};

// Angle of a rotation about y, in radians.
float Yaw(const Quat& q) {
    return 2 * std::atan2(q.y, q.w);
}

TEST_F(PhysicsRigidbodyTest, ATorqueActsOverOneStepAndTheBodyTurnsItsObject) {
    Rigidbody* rb = MakeBall();
    rb->AddTorque({0, 1, 0});
    Step();
    // w = torque / inertia x dt = 1 / 0.1 x 0.02
    EXPECT_NEAR(rb->angularVelocity().y, 0.2f, 1e-4f);
    Step(9);
    EXPECT_NEAR(rb->angularVelocity().y, 0.2f, 1e-4f);  // no torque since: it keeps spinning
    EXPECT_NEAR(Yaw(rb->transform().localRotation), 10 * 0.2f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().x, 0, 1e-6f);
}

TEST_F(PhysicsRigidbodyTest, DragLimitAndSteadyTorque) {
    struct Case {
        const char* what;
        float drag, limit;
        Vec3 start;
        bool push;
        int steps;
        float expected;
    };
    const Case cases[] = {
        {"drag 1 for a second", 1, 100, {0, 3, 0}, false, 50, 3 * std::exp(-1.0f)},
        {"no drag", 0, 100, {0, 3, 0}, false, 50, 3},
        {"held at the limit", 0, 7, {0, 20, 0}, false, 1, 7},
        // Pushed for 4 s (past the time Bullet would put a resting body to sleep).
        {"steady torque", 0, 100, {0, 0, 0}, true, 200, 200 * 0.2f},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* o = GameObject::Create("Ball");
        o->AddComponent<SphereCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->angularDrag = c.drag;
        rb->maxAngularVelocity = c.limit;
        rb->SetAngularVelocity(c.start);
        if (c.push) o->AddComponent<PhysicsRigidbodyTestSpinner>();
        for (int i = 0; i < c.steps; ++i) w.Frame(Time::FixedDeltaTime(), 0);
        EXPECT_NEAR(rb->angularVelocity().y, c.expected, c.expected * 1e-3f + 1e-4f) << c.what;
    }
}

TEST_F(PhysicsRigidbodyTest, InertiaComesFromTheCollider) {
    // A 2 x 2 x 2 box of mass 3: inertia m (b^2 + c^2) / 12 = 2 about each axis. The
    // collider comes after the body here.
    GameObject* o = GameObject::Create("Crate");
    auto* rb = o->AddComponent<Rigidbody>();
    o->AddComponent<BoxCollider>()->size = {2, 2, 2};
    rb->mass = 3;
    rb->angularDrag = 0;
    rb->AddTorque({1, 0, 0});
    Step();
    EXPECT_NEAR(rb->angularVelocity().x, 0.5f * 0.02f, 1e-4f);
}

TEST_F(PhysicsRigidbodyTest, TheGameMayTurnTheObjectAndTheBodyKeepsSpinningFromThere) {
    Rigidbody* rb = MakeBall();
    rb->SetAngularVelocity({0, 1, 0});
    Step(5);
    rb->transform().localRotation = Quat::Euler(0, 90, 0);
    Step();
    EXPECT_NEAR(Yaw(rb->transform().localRotation), 3.14159265f / 2 + 0.02f, 1e-4f);
    // Switched off, the velocity is kept for when it comes back.
    rb->SetEnabled(false);
    Step();
    EXPECT_NEAR(rb->angularVelocity().y, 1, 1e-4f);
    rb->SetEnabled(true);
    Step();
    EXPECT_NEAR(rb->angularVelocity().y, 1, 1e-4f);
}

}  // namespace
}  // namespace kw

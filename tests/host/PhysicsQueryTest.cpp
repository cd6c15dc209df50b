// Ray casts, segment casts and sphere overlaps on the colliders of a world.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/SphereCollider.h"

namespace kw {
namespace {

// Checks which collider a physics query picks and the geometry it reports, on small scenes whose
// answers can be worked out by hand. A test places named colliders through Make, calls a static
// Physics query, and compares object names, distances, points or normals with the expected ones.
// The world lives as long as the fixture, so a test can move or switch off a collider and ask
// again, mostly without running a frame. The expected numbers rest on the default shapes: spheres
// of radius 0.5, boxes of side 1, and capsules of radius 0.5 whose tips lie 1 from the centre.
class PhysicsQueryTest : public ::testing::Test {
protected:
    // Place and layer are set before the collider is added, the trigger flag after. The collider
    // is returned so that a test can still change its size, turn its object or switch it off
    // before querying.
    template <class T>
    T* Make(const std::string& name, Vec3 at, int layer = 0, bool trigger = false) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        o->layer = layer;
        T* c = o->AddComponent<T>();
        c->isTrigger = trigger;
        return c;
    }
    static std::string NameOf(const RaycastHit& hit) {
        return hit.collider ? hit.collider->gameObject().name : "none";
    }
    // Triggers count by default here, unlike in SegmentCast, where they must be asked for. The
    // default distance is in effect no limit.
    std::string Cast(Vec3 from, Vec3 dir, float maxDistance = 1e30f,
                     uint32_t mask = Physics::kAllLayers, bool triggers = true) {
        RaycastHit hit;
        return Physics::Raycast({from, dir}, hit, maxDistance, mask, triggers) ? NameOf(hit)
                                                                               : "none";
    }
    World world;
};

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Along +x the near surfaces lie at 1.5 (Trigger), 2.5 (Near) and 5.5 (Far). Behind sits on the
// same line at negative x, so a cast that ignored the ray's direction could pick it up.
TEST_F(PhysicsQueryTest, RaycastFindsTheNearestColliderThatPassesTheFilters) {
    Make<SphereCollider>("Near", {3, 0, 0}, 5);
    Make<SphereCollider>("Trigger", {2, 0, 0}, 0, true);
    Make<BoxCollider>("Far", {6, 0, 0});
    Make<CapsuleCollider>("Behind", {-3, 0, 0});
    struct Case {
        float maxDistance;
        uint32_t mask;
        bool triggers;
        const char* expected;
    };
    // Near is on layer 5, so ~(1u << 5) hides it and leaves Far, and layer 7 holds nothing. The
    // distance limit is inclusive: 2.5 finds Near and 2.49 does not.
    const Case cases[] = {
        {1e30f, Physics::kAllLayers, false, "Near"}, {1e30f, Physics::kAllLayers, true, "Trigger"},
        {1e30f, ~(1u << 5), false, "Far"},           {1e30f, 1u << 7, true, "none"},
        {2.49f, Physics::kAllLayers, false, "none"},  // Near's surface is 2.5 away
        {2.5f, Physics::kAllLayers, false, "Near"},  {5.49f, ~(1u << 5), false, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers), c.expected)
            << c.maxDistance << " " << c.mask << " " << c.triggers;
    }
}

TEST_F(PhysicsQueryTest, RaycastAllListsEveryColliderOnTheRayNearestFirst) {
    // Created out of order, farthest first, so a list in creation order would fail.
    Make<BoxCollider>("Far", {9, 0, 0});
    auto* twin = Make<BoxCollider>("Twin1", {6, 0, 0});
    Make<BoxCollider>("Twin2", {6, 0, 0});
    Make<SphereCollider>("Near", {3, 0, 0}, 5);
    Make<SphereCollider>("Trigger", {2, 0, 0}, 0, true);
    Make<SphereCollider>("Start", {0, 0, 0})->radius = 1.2f;  // the ray starts inside it
    // Its centre is 3 off the ray and its radius 0.5, so it must not appear in any list.
    Make<SphereCollider>("Aside", {4, 3, 0});
    auto all = [](float maxDistance, uint32_t mask, bool triggers) {
        std::string names;
        // Below any real distance, so the first hit passes the order check.
        float last = -1;
        // The direction has length 2, yet distances and the limit stay in world units: the twins'
        // face is still at 5.5, not 2.75.
        for (const RaycastHit& hit :
             Physics::RaycastAll({{0, 0, 0}, {2, 0, 0}}, maxDistance, mask, triggers)) {
            names += (names.empty() ? "" : " ") + NameOf(hit);
            // Equal distances are allowed because the twins share one place.
            EXPECT_GE(hit.distance, last) << names;
            last = hit.distance;
        }
        return names;
    };
    struct Case {
        float maxDistance;
        uint32_t mask;
        bool triggers;
        const char* expected;
    };
    const Case cases[] = {
        {1e30f, Physics::kAllLayers, true, "Trigger Near Twin1 Twin2 Far"},
        {1e30f, Physics::kAllLayers, false, "Near Twin1 Twin2 Far"},
        {1e30f, ~(1u << 5), true, "Trigger Twin1 Twin2 Far"},
        {5.5f, Physics::kAllLayers, true, "Trigger Near Twin1 Twin2"},  // the twins' face: 5.5
        {5.49f, Physics::kAllLayers, true, "Trigger Near"},
        {1e30f, 1u << 7, true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(all(c.maxDistance, c.mask, c.triggers), c.expected)
            << c.maxDistance << " " << c.mask << " " << c.triggers;
        // The first is the hit Raycast gives.
        const std::string first =
            std::string(c.expected).substr(0, std::string(c.expected).find(' '));
        // The first name is the text before the first space. With a single name, find gives npos
        // and substr keeps the whole string; an empty list corresponds to "none" from Cast.
        EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers),
                  first.empty() ? "none" : first);
    }
    // The last entry is the farthest: the box centred at 9 shows its face at 9 - 0.5 = 8.5.
    const RaycastHit far = Physics::RaycastAll({{0, 0, 0}, {1, 0, 0}}).back();
    EXPECT_NEAR(far.distance, 8.5f, 1e-4f);
    ExpectNear(far.point, {8.5f, 0, 0}, "Far");
    ExpectNear(far.normal, {-1, 0, 0}, "Far");

    // At the same distance, the one switched on first comes first.
    twin->SetEnabled(false);
    twin->SetEnabled(true);
    EXPECT_EQ(all(1e30f, Physics::kAllLayers, false), "Near Twin2 Twin1 Far");
}

TEST_F(PhysicsQueryTest, RaycastReportsPointNormalAndDistanceOnEachShape) {
    Make<SphereCollider>("Sphere", {0, 0, 10});
    // Turned 45 degrees about y, so that an edge, not a face, points at the origin.
    Make<BoxCollider>("Box", {10, 0, 0})->gameObject().transform.localRotation =
        Quat::Euler(0, 45, 0);
    auto* capsule = Make<CapsuleCollider>("Capsule", {0, 0, -10});
    capsule->gameObject().transform.localRotation = Quat::Euler(90, 0, 0);  // lying along z
    struct Case {
        Vec3 from, dir;
        const char* name;
        Vec3 point, normal;
        float distance;
    };
    const float d = std::sqrt(0.5f);  // the turned box's corner is this far from its centre
    // The second ray runs 0.3 above the sphere's centre: sqrt(0.25 - 0.09) = 0.4, so it hits at z
    // = 9.6, and the offset (0, 0.3, -0.4) times 2 is the unit normal. Its direction has length 2
    // and the distance is still 9.6. The last ray comes down 0.3 from the capsule's centre, on the
    // straight part, where the surface is 0.5 high.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "Sphere", {0, 0, 9.5f}, {0, 0, -1}, 9.5f},
        {{0, 0.3f, 0},
         {0, 0, 2},
         "Sphere",
         {0, 0.3f, 10 - std::sqrt(0.25f - 0.09f)},
         Vec3{0, 0.3f, -std::sqrt(0.25f - 0.09f)} * 2,
         10 - std::sqrt(0.25f - 0.09f)},
        // The turned box shows the ray its face between the corners (-d, 0) and (0, d).
        {{0, 0, 0.1f}, {1, 0, 0}, "Box", {10 - d + 0.1f, 0, 0.1f}, {-d, 0, d}, 10 - d + 0.1f},
        {{10, 5, 0}, {0, -1, 0}, "Box", {10, 0.5f, 0}, {0, 1, 0}, 4.5f},
        // Along the capsule's axis: the cap's tip is 1 beyond its centre.
        {{0, 0, 0}, {0, 0, -1}, "Capsule", {0, 0, -9}, {0, 0, 1}, 9},
        {{0, 5, -10.3f}, {0, -1, 0}, "Capsule", {0, 0.5f, -10.3f}, {0, 1, 0}, 4.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The fields of the hit are worth comparing only after a hit, so a miss ends the test.
        ASSERT_TRUE(Physics::Raycast({c.from, c.dir}, hit)) << c.name;
        EXPECT_EQ(NameOf(hit), c.name);
        ExpectNear(hit.point, c.point, c.name);
        ExpectNear(hit.normal, c.normal, c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    }
}

TEST_F(PhysicsQueryTest, ACastLeavesTheColliderItStartsIn) {
    Make<SphereCollider>("Start", {0, 0, 0})->radius = 2;
    Make<SphereCollider>("Next", {5, 0, 0});
    EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Next");
    RaycastHit hit;
    // The swept sphere of radius 0.2 also begins wholly inside Start, and is let out just as the
    // ray is.
    EXPECT_TRUE(Physics::SegmentCast({0, 0, 0}, {5, 0, 0}, 0.2f, hit));
    EXPECT_EQ(NameOf(hit), "Next");
}

TEST_F(PhysicsQueryTest, SegmentCastSweepsASphereAlongTheSegment) {
    Make<SphereCollider>("Ball", {5, 0, 0});
    Make<BoxCollider>("Crate", {5, 0, 5});
    Make<SphereCollider>("Cloud", {5, 0, 3}, 0, true);
    struct Case {
        Vec3 a, b;
        float radius;
        bool triggers;
        const char* name;
        // How far the centre of the swept sphere travels before contact, not how far away the
        // contact point is. With radius 0.1 the ball's surface at 4.5 is met at 4.4. In rows that
        // expect "none" the value is not read.
        float distance;
    };
    // In the diagonal case the crate's edge is at (4.5, 4.5) in x and z, 0.3 x sqrt(2) = 0.424
    // from the start; less the radius of 0.3, the centre moves 0.124.
    const Case cases[] = {
        {{0, 0.8f, 0}, {10, 0.8f, 0}, 0, false, "none", 0},  // passes over the ball
        // Grown by 0.4 the ball reaches 0.9: contact 5 - sqrt(0.81 - 0.64) along.
        {{0, 0.8f, 0}, {10, 0.8f, 0}, 0.4f, false, "Ball", 5 - std::sqrt(0.17f)},
        {{0, 0, 0}, {4.4f, 0, 0}, 0, false, "none", 0},         // ends short of it
        {{0, 0, 0}, {4.45f, 0, 0}, 0.1f, false, "Ball", 4.4f},  // the sphere reaches it
        // Past the crate's edge, diagonally: the rounded edge (radius 0.3) is what it meets.
        {{4.2f, 0, 4.2f}, {4.7f, 0, 4.7f}, 0.3f, false, "Crate", std::sqrt(2.0f) * 0.3f - 0.3f},
        {{5, 0, 1.5f}, {5, 0, 8}, 0, false, "Crate", 3},  // triggers skipped by default
        {{5, 0, 1.5f}, {5, 0, 8}, 0, true, "Cloud", 1},
        {{1, 1, 1}, {1, 1, 1}, 1, false, "none", 0},  // no length, no cast
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::SegmentCast(c.a, c.b, c.radius, hit, Physics::kAllLayers, c.triggers);
        EXPECT_EQ(found ? NameOf(hit) : "none", c.name) << c.name << " r " << c.radius;
        if (found) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        }
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereListsTouchingCollidersInSwitchOnOrder) {
    // The wall's face is at x = 1.5 and the cloud's nearest point at z = 0.9, so radius 1.1
    // touches only the cloud. Radius 1.5 just touches the wall, which counts, and the wall is
    // listed first although the cloud is nearer.
    Make<BoxCollider>("Wall", {2, 0, 0}, 3);
    Make<SphereCollider>("Cloud", {0, 0, 1.4f}, 0, true);
    auto* diamond = Make<BoxCollider>("Diamond", {0, 0, -3});
    diamond->gameObject().transform.localRotation = Quat::Euler(0, 45, 0);
    Make<CapsuleCollider>("Far", {0, 0, 5});
    auto names = [](const std::vector<Collider*>& list) {
        std::string out;
        // A space follows every name, which is why the expected strings end in one.
        for (Collider* c : list) out += c->gameObject().name + " ";
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.1f)), "Cloud ");
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f)), "Wall Cloud ");
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f, ~(1u << 3))), "Cloud ");
    // Inside the turned box's bounding box, 0.35 off its face.
    EXPECT_EQ(names(Physics::OverlapSphere({0.6f, 0, -2.4f}, 0.3f)), "");
    // The point is 0.6 x sqrt(2) = 0.849 from the box's centre, straight out through a face; less
    // the half size of 0.5 that leaves 0.349, between the two radii.
    EXPECT_EQ(names(Physics::OverlapSphere({0.6f, 0, -2.4f}, 0.36f)), "Diamond ");
}

TEST_F(PhysicsQueryTest, QueriesSeeCollidersWhereTheirObjectsAre) {
    auto* ball = Make<SphereCollider>("Ball", {5, 0, 0});
    EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Ball");  // new colliders are in at once
    // No frame runs between the move and the next cast, so the query itself has to pick up the new
    // position.
    ball->transform().localPosition = {0, 5, 0};
    EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "none");  // outside a frame: synced every query
    EXPECT_EQ(Cast({0, 0, 0}, {0, 1, 0}), "Ball");
    ball->SetEnabled(false);
    EXPECT_EQ(Cast({0, 0, 0}, {0, 1, 0}), "none");
}

TEST_F(PhysicsQueryTest, AnObjectWithABrokenTransformIsSkippedUntilItHeals) {
    const float nan = std::nanf("");
    auto* broken = Make<SphereCollider>("Broken", {nan, 0, 0});
    Make<SphereCollider>("Ball", {5, 0, 0});
    // Runs one fixed step with the NaN position in place, to show that it does not spoil the world
    // for the other collider.
    world.Frame(Time::FixedDeltaTime(), 0);
    EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Ball");
    // A radius of 100 would take in both spheres, so a count of 1 means the broken one is left
    // out.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 100).size(), 1u);
    // A finite position is all it takes to bring it back. At x = 2 it is nearer than Ball, so the
    // cast must now name it.
    broken->transform().localPosition = {2, 0, 0};
    world.Frame(Time::FixedDeltaTime(), 0);
    EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Broken");
}

}  // namespace
}  // namespace kw

// The exact shape tests behind trigger contacts and casts: hand-made boundary cases, and
// random cases checked against brute-force sampling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "host/physics/WorldShape.h"

namespace kw {
namespace {

const Quat kTurnZ = Quat::Euler(0, 0, 90);  // a capsule lying along x

// The paired cases sit just either side of contact. A capsule is given by its radius and half the
// length of its inner segment: in the end-on-side case the segment runs from x = 2.39 back to
// 0.39, and 0.39 is less than the two radii's 0.4.
TEST(PhysicsShapeTest, OverlapsAtTheirBoundaries) {
    const Vec3 o{0, 0, 0};
    const WorldShape unitBox = WorldShape::Box(o, {}, {0.5f, 0.5f, 0.5f});
    struct Case {
        const char* what;
        WorldShape a, b;
        bool overlap;
    };
    // Sums behind the close calls: 0.1 off a corner on all three axes is 0.1732, between the radii
    // 0.17 and 0.18. A unit box turned 45 degrees reaches 0.7071 up or down, so two ridges meet at
    // a height of 1.4142, between 1.40 and 1.43. Exact contact, as with the touching spheres and
    // the boxes face to face, counts as overlap.
    const Case cases[] = {
        {"spheres touching", WorldShape::Sphere(o, 0.5f), WorldShape::Sphere({1, 0, 0}, 0.5f),
         true},
        {"spheres apart", WorldShape::Sphere(o, 0.5f), WorldShape::Sphere({1.01f, 0, 0}, 0.5f),
         false},
        {"crossed capsules", WorldShape::Capsule(o, {}, 0.2f, 1),
         WorldShape::Capsule({0, 0, 0.39f}, kTurnZ, 0.2f, 1), true},
        {"crossed capsules apart", WorldShape::Capsule(o, {}, 0.2f, 1),
         WorldShape::Capsule({0, 0, 0.41f}, kTurnZ, 0.2f, 1), false},
        {"parallel capsules", WorldShape::Capsule(o, {}, 0.2f, 1),
         WorldShape::Capsule({0.39f, 1.5f, 0}, {}, 0.2f, 1), true},
        {"parallel capsules apart", WorldShape::Capsule(o, {}, 0.2f, 1),
         WorldShape::Capsule({0.41f, 1.5f, 0}, {}, 0.2f, 1), false},
        {"capsule end on capsule side", WorldShape::Capsule(o, {}, 0.2f, 1),
         WorldShape::Capsule({1.39f, 0.5f, 0}, kTurnZ, 0.2f, 1), true},
        // Along the box's edge at (0.5, 0.5), 0.1414 away from it.
        {"capsule beside an edge", unitBox,
         WorldShape::Capsule({0.6f, 0.6f, 0}, Quat::Euler(90, 0, 0), 0.15f, 2), true},
        {"capsule clear of an edge", unitBox,
         WorldShape::Capsule({0.6f, 0.6f, 0}, Quat::Euler(90, 0, 0), 0.14f, 2), false},
        {"capsule through a box", unitBox, WorldShape::Capsule(o, kTurnZ, 0.01f, 5), true},
        {"sphere at a corner", unitBox, WorldShape::Sphere({0.6f, 0.6f, 0.6f}, 0.18f), true},
        {"sphere off a corner", unitBox, WorldShape::Sphere({0.6f, 0.6f, 0.6f}, 0.17f), false},
        {"sphere inside a box", unitBox, WorldShape::Sphere({0.1f, 0, 0}, 0.01f), true},
        {"boxes face to face", unitBox, WorldShape::Box({1, 0.3f, 0}, {}, {0.5f, 0.5f, 0.5f}),
         true},
        // Edge on edge: a ridge along z under a ridge along x; only their cross axis
        // separates them.
        {"boxes edge on edge", WorldShape::Box(o, Quat::Euler(0, 0, 45), {0.5f, 0.5f, 0.5f}),
         WorldShape::Box({0, 1.40f, 0}, Quat::Euler(45, 0, 0), {0.5f, 0.5f, 0.5f}), true},
        {"boxes edge over edge", WorldShape::Box(o, Quat::Euler(0, 0, 45), {0.5f, 0.5f, 0.5f}),
         WorldShape::Box({0, 1.43f, 0}, Quat::Euler(45, 0, 0), {0.5f, 0.5f, 0.5f}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.what;
        // The answer must not depend on which shape is asked.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.what << " (swapped)";
    }
}

// The expected distance is how far the sphere's centre travels, so the radius comes off: for the
// face, 3 - 0.5 - 0.25 = 2.25. The point lies on the box, not at the sphere's centre, and the
// normal points from the box towards the sphere. A radius of 0 makes the sweep a plain ray.
TEST(PhysicsShapeTest, SweepMeetsBoxFacesEdgesAndCorners) {
    const WorldShape box = WorldShape::Box({0, 0, 0}, {}, {0.5f, 0.5f, 0.5f});
    const float s2 = std::sqrt(2.0f), s3 = std::sqrt(3.0f);
    struct Case {
        const char* what;
        Vec3 from, dir;
        float radius;
        float distance;
        Vec3 point, normal;
    };
    const Case cases[] = {
        {"face", {0, 0, 3}, {0, 0, -1}, 0.25f, 2.25f, {0, 0, 0.5f}, {0, 0, 1}},
        {"edge",
         {1, 1, 0.1f},
         Vec3{-1, -1, 0} / s2,
         0.2f,
         s2 * 0.5f - 0.2f,
         {0.5f, 0.5f, 0.1f},
         Vec3{1, 1, 0} / s2},
        {"corner",
         {1, 1, 1},
         Vec3{-1, -1, -1} / s3,
         0.2f,
         s3 * 0.5f - 0.2f,
         {0.5f, 0.5f, 0.5f},
         Vec3{1, 1, 1} / s3},
        {"ray on a face", {3, 0.2f, 0}, {-1, 0, 0}, 0, 2.5f, {0.5f, 0.2f, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SweepHit hit;
        ASSERT_TRUE(box.Sweep(c.from, c.dir, 10, c.radius, hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR((hit.point - c.point).Length(), 0, 1e-4f) << c.what;
        EXPECT_NEAR((hit.normal - c.normal).Length(), 0, 1e-4f) << c.what;
    }
    // The path runs 0.16 outside the box on x and on y, within 0.2 on each axis alone, but 0.16 *
    // sqrt(2) = 0.226 from the nearest edge. A test against a box grown by the radius with square
    // edges would report a hit here.
    SweepHit hit;
    // Over the corner region of the grown box, yet farther than 0.2 from every edge.
    EXPECT_FALSE(box.Sweep({0.66f, 0.66f, -2}, {0, 0, 1}, 4, 0.2f, hit));
}

// Takes the engine by reference, so each call moves the caller's sequence on. Sizes start at 0.05,
// which keeps flat and empty shapes out.
WorldShape RandomShape(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-1, 1), size(0.05f, 1), angle(-180, 180);
    Vec3 c{pos(rng), pos(rng), pos(rng)};
    Quat q = Quat::Euler(angle(rng), angle(rng), angle(rng));
    switch (rng() % 3) {
        case 0:
            return WorldShape::Sphere(c, size(rng));
        case 1:
            return WorldShape::Capsule(c, q, size(rng) * 0.5f, size(rng));
    }
    return WorldShape::Box(c, q, {size(rng), size(rng), size(rng)});
}

// The sphere cast against spheres placed along its path, with Overlaps as the judge.
TEST(PhysicsShapeTest, SweepAgreesWithSpheresSampledAlongThePath) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-3, 3), radius(0, 0.4f);
    int hits = 0, checked = 0;
    for (int n = 0; n < 3000; ++n) {
        WorldShape shape = RandomShape(rng);
        Vec3 from{pos(rng), pos(rng), pos(rng)};
        // Aims at a random point within 0.9 of the origin on each axis, where the shapes are
        // centred, so that a good share of the sweeps hit.
        Vec3 dir = (Vec3{pos(rng), pos(rng), pos(rng)} * 0.3f - from).Normalized();
        float r = radius(rng), length = 6;
        // A sphere that already touches at the start has no first contact on its way.
        if (shape.Contains(from, r)) continue;
        ++checked;
        SweepHit hit;
        bool found = shape.Sweep(from, dir, length, r, hit);
        float end = found ? hit.distance : length;
        for (int i = 0; i <= 300; ++i) {
            // Samples end 0.002 short of the hit to leave room for rounding: for a hit at 1.5 the
            // last one is at 1.498. After a miss they cover nearly the whole path, so an
            // overlooked contact fails as well.
            float t = end * i / 300.0f - 2e-3f;
            if (t < 0) continue;
            ASSERT_FALSE(shape.Overlaps(WorldShape::Sphere(from + dir * t, r)))
                << "case " << n << ": touches at " << t << " before the hit at " << end;
        }
        if (!found) continue;
        ++hits;
        // The samples above catch a hit reported too late; this catches one reported too early.
        ASSERT_TRUE(shape.Overlaps(WorldShape::Sphere(from + dir * hit.distance, r + 2e-3f)))
            << "case " << n;
        EXPECT_NEAR((hit.point - (from + dir * hit.distance)).Length(), r, 2e-3f) << "case " << n;
        EXPECT_NEAR(hit.normal.Length(), 1, 1e-4f) << "case " << n;
        EXPECT_TRUE(shape.Contains(hit.point, 2e-3f)) << "case " << n;
    }
    // Without these floors the test could pass with next to nothing compared.
    EXPECT_GT(hits, 300);
    EXPECT_GT(checked, 2000);
}

// Round shapes against boxes and each other, judged by sampling one segment densely.
TEST(PhysicsShapeTest, OverlapsAgreesWithSampledDistances) {
    std::mt19937 rng(11);
    // Works in the box's own frame, where clamping to the half extents gives the nearest point;
    // rotation keeps lengths, so the result is a world distance, and 0 inside. With half extents
    // 0.5, the local point (0.8, 0.1, 0.9) clamps to (0.5, 0.1, 0.5), 0.5 away.
    auto distanceToBox = [](Vec3 p, const WorldShape& box) {
        Vec3 l = box.rotation().Inverse().Rotate(p - box.center());
        Vec3 h = box.halfExtents();
        Vec3 q{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
        return (l - q).Length();
    };
    auto ends = [](const WorldShape& s, Vec3& a, Vec3& b) {
        Vec3 axis = s.rotation().Rotate({0, 1, 0}) * s.halfSegment();
        a = s.center() - axis;
        b = s.center() + axis;
    };
    auto distanceToSegment = [&](Vec3 p, const WorldShape& s) {
        Vec3 a, b;
        ends(s, a, b);
        Vec3 ab = b - a;
        // A sphere is treated as a segment of no length; the check keeps that case from dividing
        // by zero.
        float t = ab.Dot(ab) > 0 ? std::clamp((p - a).Dot(ab) / ab.Dot(ab), 0.0f, 1.0f) : 0.0f;
        return (p - (a + ab * t)).Length();
    };
    int compared = 0;
    for (int n = 0; n < 3000; ++n) {
        WorldShape a = RandomShape(rng), b = RandomShape(rng);
        // Puts the round shape in a, whose segment is sampled. If a is still a box after the swap,
        // both are.
        if (a.kind() == WorldShape::Kind::Box) std::swap(a, b);
        if (a.kind() == WorldShape::Kind::Box) continue;  // box pairs: the table above
        Vec3 a0, a1;
        ends(a, a0, a1);
        float best = 1e9f;
        const int samples = 400;
        // A segment is at most 2 long, so samples are at most 0.005 apart and the best distance is
        // at most 0.0025 too large, well inside the 0.02 margin below.
        for (int i = 0; i <= samples; ++i) {
            Vec3 p = a0 + (a1 - a0) * (float(i) / samples);
            best = std::min(best, b.kind() == WorldShape::Kind::Box ? distanceToBox(p, b)
                                                                    : distanceToSegment(p, b));
        }
        // Below zero means overlap: a best distance of 0.5 with radii 0.3 and 0.25 gives -0.05. A
        // box has no radius to take off.
        float gap = best - a.radius() - (b.kind() == WorldShape::Kind::Box ? 0 : b.radius());
        if (std::fabs(gap) < 0.02f) continue;  // too close to call by sampling
        ++compared;
        EXPECT_EQ(a.Overlaps(b), gap < 0) << "case " << n << " gap " << gap;
    }
    EXPECT_GT(compared, 1500);
}

}  // namespace
}  // namespace kw

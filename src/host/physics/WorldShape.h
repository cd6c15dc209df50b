#pragma once
// A collider's shape as it stands in the world (after its object's position, rotation and
// scale), with the exact tests the physical world needs: overlap between two shapes (trigger
// contacts, OverlapSphere) and the first contact of a moving sphere (ray and segment casts).
// Spheres and capsules are both "a segment with a radius" (a sphere's segment is a point),
// which keeps every test to segment distances and one box case.

#include <cstdint>

#include "host/core/Math.h"

namespace kw {

class Transform;

// World position, rotation and (lossy) scale of an object.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};

    // Of a transform, in one walk up its parents (scale: the product of local scales).
    static Pose Of(const Transform& transform);
};

// Where a moving sphere first touches a shape.
struct SweepHit {
    float distance = 0;  // along the path, from its start
    Vec3 point;          // on the shape's surface
    Vec3 normal;         // out of the shape, unit length
};

class WorldShape {
public:
    enum class Kind : uint8_t { Sphere, Capsule, Box };

    static WorldShape Sphere(Vec3 center, float radius);
    // A capsule along `rotation`'s y axis; `halfSegment` is half the distance between the
    // centres of its caps.
    static WorldShape Capsule(Vec3 center, Quat rotation, float radius, float halfSegment);
    static WorldShape Box(Vec3 center, Quat rotation, Vec3 halfExtents);

    Kind kind() const { return kind_; }
    Vec3 center() const { return center_; }
    Quat rotation() const { return rotation_; }
    float radius() const { return radius_; }
    float halfSegment() const { return halfSegment_; }
    Vec3 halfExtents() const { return halfExtents_; }
    // Same kind and same dimensions (placement aside): the Bullet shape can stay.
    bool SameDimensions(const WorldShape& o) const;
    bool operator==(const WorldShape& o) const;

    // The world-space box around the shape.
    void Bounds(Vec3& min, Vec3& max) const;
    // True if the two shapes share at least one point (touching counts).
    bool Overlaps(const WorldShape& o) const;
    // True if the point lies inside the shape grown by `margin` (or on its surface).
    bool Contains(Vec3 point, float margin = 0) const;
    // First contact of a sphere of `sweepRadius` whose centre moves from `from` along the
    // unit vector `dir` for `length`. A sphere that starts touching the shape does not hit it
    // (casts leave the collider they start in, as rays in game engines do).
    bool Sweep(Vec3 from, Vec3 dir, float length, float sweepRadius, SweepHit& hit) const;

private:
    Kind kind_ = Kind::Sphere;
    Vec3 center_;
    Quat rotation_;
    Vec3 halfExtents_;
    float radius_ = 0;
    float halfSegment_ = 0;
    Vec3 a_, b_;  // segment ends of a sphere (both the centre) or a capsule
};

}  // namespace kw

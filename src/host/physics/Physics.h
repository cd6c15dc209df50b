#pragma once
// Queries on the colliders of the current world: ray casts (pointer routing, line of sight),
// segment casts with a radius (particles) and sphere overlaps. Colliders stand where their
// objects were at the last sync: every physics step syncs, and so does the first query of a
// frame phase (the fixed steps, the rest of the frame) that finds no sync made in it yet;
// outside a frame every query syncs. What moves after that sync is seen by a later phase.

#include <cstdint>
#include <vector>

#include "host/core/Math.h"

namespace kw {

class Collider;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // need not be unit length
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;          // on the collider's surface
    Vec3 normal;         // out of the collider
    float distance = 0;  // along the ray; for a segment cast, how far the sphere's centre went
};

class Physics {
public:
    // Every layer.
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    // Nearest collider on the ray within maxDistance whose object's layer is in layerMask;
    // triggers only if hitTriggers. A ray does not hit a collider it starts inside.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                        uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    // Every collider the same ray meets, each once (where the ray enters it), nearest first;
    // at equal distances in the order they were switched on, so the first is Raycast's hit.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f,
                                              uint32_t layerMask = kAllLayers,
                                              bool hitTriggers = true);
    // First collider crossed by the segment from a to b, with a sphere of `radius` (0 = ray).
    static bool SegmentCast(Vec3 a, Vec3 b, float radius, RaycastHit& hit,
                            uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    // Every collider (triggers too) touching the sphere, in the order they were switched on.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                uint32_t layerMask = kAllLayers);

    // Stops (or restarts) trigger reports between colliders of these two layers.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Brings every collider to where its object is now (queries do this once per phase).
    static void SyncTransforms();
};

}  // namespace kw

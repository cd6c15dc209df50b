#pragma once
// The physical world of one World: the colliders in a Bullet collision world (a dynamic
// AABB tree that follows the objects), the trigger contacts worked out after every fixed
// step and reported from a list, the queries behind Physics, and the few spinning rigid
// bodies in a small Bullet dynamics world of their own. Game code reaches it through the
// components and Physics; docs/physics.md says what reports when and what it costs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/World.h"
#include "host/physics/Physics.h"

class btCollisionWorld;

namespace kw {

class Collider;
class Rigidbody;

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // Spins the rigid bodies, syncs the colliders that moved, works out the trigger
    // contacts and delivers the enter and leave reports.
    void FixedStep() override;
    // Drops whatever is still held for the object's colliders and bodies (silently).
    void OnObjectFreed(GameObject& object) override;

    // The queries of Physics (same meaning).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                 bool hitTriggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                       bool hitTriggers);
    bool SegmentCast(Vec3 a, Vec3 b, float radius, RaycastHit& hit, uint32_t layerMask,
                     bool hitTriggers);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask);

    // The layer matrix for trigger contacts (all pairs of layers meet at first).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool LayersCollide(int layerA, int layerB) const;
    // Moves every collider to where its object stands now.
    void SyncTransforms();

    // What the last fixed step did (for the benchmarks and the sim's statistics).
    struct Stats {
        size_t colliders = 0;
        size_t triggers = 0;
        size_t moved = 0;           // colliders whose shape moved at the last sync
        size_t candidatePairs = 0;  // trigger pairs whose boxes overlap
        size_t touchingPairs = 0;   // of those, the ones whose shapes touch
        size_t reports = 0;         // enter and leave reports of the last step
    };
    const Stats& stats() const;
    // The Bullet world mirroring the colliders (benchmarks compare Bullet's own queries).
    btCollisionWorld* bulletWorld();

private:
    friend class Collider;
    friend class Rigidbody;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    Vec3 AngularVelocity(const Rigidbody& body) const;
    void SetAngularVelocity(Rigidbody& body, Vec3 velocity);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kw

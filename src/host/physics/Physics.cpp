/*
 * Forwards static calls to the PhysicsWorld of the current world, looked up on each call so no
 * world is held here.
 */
#include "host/physics/Physics.h"

#include "host/physics/PhysicsWorld.h"

namespace kw {
namespace {

PhysicsWorld& Current() {
    return World::Current().System<PhysicsWorld>();
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
    return Current().Raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            bool hitTriggers) {
    return Current().RaycastAll(ray, maxDistance, layerMask, hitTriggers);
}

bool Physics::SegmentCast(Vec3 a, Vec3 b, float radius, RaycastHit& hit, uint32_t layerMask,
                          bool hitTriggers) {
    return Current().SegmentCast(a, b, radius, hit, layerMask, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask) {
    return Current().OverlapSphere(center, radius, layerMask);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Applies to both orders of the pair; colliders already touching get their exit report at the
    // next physics step.
    Current().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // The world stores which layers collide, hence the negation.
    return !Current().LayersCollide(layerA, layerB);
}

void Physics::SyncTransforms() {
    // Syncs at once but does not mark the phase as synced, so a later query may sync again.
    Current().SyncTransforms();
}

}  // namespace kw

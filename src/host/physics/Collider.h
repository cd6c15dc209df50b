#pragma once
// Base of the colliders: a shape attached to an object that follows the object's world
// position, rotation and scale. While enabled on an active object it is in the physical
// world: ray casts find it, and where a trigger is involved, touching another collider
// reports OnTriggerEnter / OnTriggerExit to every component of both objects (docs/physics.md).

#include "host/core/Component.h"
#include "host/physics/WorldShape.h"

namespace kw {

class PhysicsWorld;
struct ColliderBody;

class Collider : public Component {
public:
    // Reports contacts instead of being solid; two solid colliders report nothing.
    bool isTrigger = false;
    // Offset of the shape from the object, in the object's space (scaled with it).
    Vec3 center;

    // Designer fields.
    static void Reflect(TypeBuilder& t);

    // The shape for an object standing at `pose`.
    virtual WorldShape Place(const Pose& pose) const = 0;
    // What Place reads besides the pose: `center` and the type's own sizes. The physical
    // world places a collider again only when its pose or these changed.
    struct Dimensions {
        Vec3 center;
        Vec3 size;  // the type's sizes, in the order it declares them
        bool operator==(const Dimensions&) const = default;
    };
    virtual Dimensions PlaceInputs() const = 0;
    // The shape where the object stands now.
    WorldShape ShapeInWorld() const;
    // True while the collider takes part in the physical world.
    bool inWorld() const { return body_ != nullptr; }

    // In the physical world from OnEnable to OnDisable (or OnDestroy).
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The world-space centre of the shape.
    Vec3 PlaceCenter(const Pose& pose) const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    ColliderBody* body_ = nullptr;
};

}  // namespace kw

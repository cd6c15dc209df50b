#pragma once
// Position, rotation and scale of a scene object, relative to its parent. The world-space
// accessors walk up the parent chain.

#include "host/core/Math.h"

namespace kw {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    // World-space position; setting it keeps the object where asked whatever its parent.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    // Forward (+z), right (+x) and up (+y) axes in world space.
    Vec3 Forward() const { return Rotation().Rotate({0, 0, 1}); }
    Vec3 Right() const { return Rotation().Rotate({1, 0, 0}); }
    Vec3 Up() const { return Rotation().Rotate({0, 1, 0}); }
    // Point given in this object's space, in world space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    GameObject& gameObject() const { return owner_; }

private:
    GameObject& owner_;
};

}  // namespace kw

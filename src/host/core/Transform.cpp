/*
 * Converts between local and world space by recursion up the parent chain, storing only local
 * values. Reads combine each ancestor's transform on the way; the setters apply the inverse of the
 * parent's transform and store the result as the local value.
 */
#include "host/core/Transform.h"

#include "host/core/GameObject.h"

namespace kw {

Vec3 Transform::Position() const {
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform.TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const GameObject* parent = owner_.parent();
    localPosition = parent ? parent->transform.InverseTransformPoint(world) : world;
}

Quat Transform::Rotation() const {
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform.Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
    const GameObject* parent = owner_.parent();
    localRotation = parent ? parent->transform.Rotation().Inverse() * world : world;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // The order is scale, rotate, translate. InverseTransformPoint undoes these steps in reverse,
    // after the ancestors have undone theirs.
    Vec3 p = localRotation.Rotate(local.Scale(localScale)) + localPosition;
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform.TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const GameObject* parent = owner_.parent();
    Vec3 p = parent ? parent->transform.InverseTransformPoint(world) : world;
    Vec3 q = localRotation.Inverse().Rotate(p - localPosition);
    // An axis scaled to 0 has no inverse; it yields 0 instead of a division by zero.
    auto div = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
    return {div(q.x, localScale.x), div(q.y, localScale.y), div(q.z, localScale.z)};
}

}  // namespace kw

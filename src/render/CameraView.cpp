#include "render/CameraView.h"

#include <algorithm>
#include <cmath>

#include "host/core/World.h"
#include "host/media/Camera.h"
#include "host/nav/NavSurface.h"

namespace kw {

CameraView CameraView::Of(World& world) {
    CameraView v;
    if (Camera* c = Camera::Main(); c && c->gameObject().activeInHierarchy()) {
        v.position = c->transform().Position();
        v.rotation = c->transform().Rotation();
        v.fieldOfView = c->fieldOfView;
        v.nearClip = c->nearClip;
        v.farClip = c->farClip;
        return v;
    }
    // Frame the ground: look down its long side from behind its near end.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool any = false;
    for (NavSurface* s : world.FindObjectsOfType<NavSurface>()) {
        Vec3 corners[4];
        s->WorldCorners(corners);
        for (const Vec3& p : corners) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        any = true;
    }
    if (!any) return v;
    Vec3 centre = (lo + hi) * 0.5f;
    const float along = std::max(hi.x - lo.x, hi.z - lo.z);
    // The long side runs away from the camera; portrait pictures suit a deep field.
    const float yaw = (hi.x - lo.x) > (hi.z - lo.z) ? 90.0f : 0.0f;
    v.rotation = Quat::Euler(50, yaw, 0);
    Vec3 back = v.rotation.Rotate({0, 0, 1}) * (-along * 0.95f);
    v.position = centre + back;
    v.farClip = along * 4 + 100;
    return v;
}

}  // namespace kw

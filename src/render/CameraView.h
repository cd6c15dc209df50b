#pragma once
// Where the picture is taken from: the scene's main camera, or, in a scene without one, a
// view from behind and above its walkable ground so that a bare test scene still shows.

#include "host/core/Math.h"
#include "render/Mat4.h"

namespace kw {

class World;

struct CameraView {
    Vec3 position{0, 20, -30};
    Quat rotation = Quat::Euler(35, 0, 0);
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 500;

    // The main camera's view; without one, the overview of the NavSurfaces (or the origin).
    static CameraView Of(World& world);

    Mat4 ViewProjection() const {
        return Mat4::Perspective(fieldOfView, 1080.0f / 1920.0f, nearClip, farClip) *
               Mat4::View(position, rotation);
    }
};

}  // namespace kw

#pragma once
// A perspective camera for the portrait 1080x1920 canvas, looking along its object's
// forward axis (+z) with +x to the right and +y up. The main camera (the first one created
// of those enabled on an active object) turns taps into rays, and answers the sim's
// tap-object through Input::SetProjector.

#include "host/core/Component.h"
#include "host/physics/Physics.h"

namespace kw {

class World;

class Camera : public Component {
public:
    // Vertical, in degrees.
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;

    // The reference canvas the camera draws on.
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;

    Camera();
    ~Camera() override;  // leaves the candidates even without an OnDisable

    // Designer fields.
    static void Reflect(TypeBuilder& t);
    // The field of view must lie in (0, 180) and 0 < nearClip < farClip.
    std::optional<ContentProblem> CheckContent() const override;

    // The first created of the current world's cameras enabled on active objects, or null.
    static Camera* Main();

    // Canvas coordinates (origin bottom left, y up) of a world point; meaningful for points
    // in front of the camera (IsInFront).
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // True if the point is ahead of the camera (not behind its plane).
    bool IsInFront(Vec3 world) const;
    // The ray from the near plane through a canvas point (unit direction).
    Ray ScreenPointToRay(Vec2 canvas) const;
    // Where the ray through a canvas point meets the plane y = planeY; a ray that never
    // comes down to it gives the point farClip away in its direction, on the plane.
    Vec3 ScreenToWorldOnPlane(Vec2 canvas, float planeY) const;
    // How far a world point lies ahead of the camera along its forward axis (negative
    // behind): the screen depth that goes with WorldToScreenPoint.
    float DepthOf(Vec3 world) const;
    // The world point seen at a canvas point that lies `depth` ahead of the camera along its
    // forward axis; the inverse of WorldToScreenPoint with DepthOf (something held under a
    // finger at the distance it had when pressed).
    Vec3 ScreenToWorldAtDepth(Vec2 canvas, float depth) const;

    // Counts as a candidate for Main while enabled on an active object.
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t order_ = 0;  // creation order
    World* world_ = nullptr;
};

}  // namespace kw

/*
 * Converts between world points and canvas points, and picks the camera that answers for the
 * current world. Cameras join a shared list in OnEnable and leave it in OnDisable or the
 * destructor; Main() searches that list on each call. Input receives one free function, Project,
 * which asks Main() afresh, so it follows whichever camera is main at that moment.
 */
#include "host/media/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/core/Input.h"
#include "host/core/World.h"

namespace kw {
namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

uint64_t g_nextOrder = 1;

bool Project(Vec3 world, Vec2& screen) {
    Camera* camera = Camera::Main();
    if (!camera || !camera->IsInFront(world)) return false;
    screen = camera->WorldToScreenPoint(world);
    // The canvas edges count as inside. `screen` is already written when an off-canvas point
    // returns false.
    return screen.x >= 0 && screen.x <= Camera::kCanvasWidth && screen.y >= 0 &&
           screen.y <= Camera::kCanvasHeight;
}

}  // namespace

Camera::Camera() : order_(g_nextOrder++) {}

// Safety net for a camera freed without its OnDisable.
Camera::~Camera() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::Reflect(TypeBuilder& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClip", &Camera::nearClip);
    t.Field("farClip", &Camera::farClip);
}

std::optional<ContentProblem> Camera::CheckContent() const {
    // The negated comparisons make NaN fail too.
    if (!(fieldOfView > 0 && fieldOfView < 180)) {
        return ContentProblem{"fieldOfView",
                              "the field of view must lie between 0 and 180 degrees"};
    }
    if (!(nearClip > 0)) return ContentProblem{"nearClip", "the near plane must be above 0"};
    if (!(farClip > nearClip)) {
        return ContentProblem{"farClip", "the far plane must lie beyond the near plane"};
    }
    return std::nullopt;
}

Camera* Camera::Main() {
    World* world = World::TryCurrent();
    Camera* best = nullptr;
    for (Camera* c : Enabled()) {
        // Order numbers come from construction, so enabling a camera again does not cost it its
        // place.
        if (c->world_ == world && (!best || c->order_ < best->order_)) best = c;
    }
    return best;
}

void Camera::OnEnable() {
    world_ = World::TryCurrent();
    Enabled().push_back(this);
    Input::SetProjector(Project);
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Runs after the erase, so Main() can no longer return this camera.
    if (!Main()) Input::SetProjector(nullptr);
}

namespace {

struct View {
    Vec3 position;
    Quat rotation;
    float tanHalf;
    float aspect;
};

View ViewOf(const Camera& c) {
    // Dividing by 360 halves the angle as it turns to radians: 60 degrees gives tan(30°), about
    // 0.577.
    const float halfRad = c.fieldOfView * 3.14159265358979f / 360.0f;
    return {c.transform().Position(), c.transform().Rotation(), std::tan(halfRad),
            Camera::kCanvasWidth / Camera::kCanvasHeight};
}

}  // namespace

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    View v = ViewOf(*this);
    Vec3 p = v.rotation.Inverse().Rotate(world - v.position);
    // Keeps the divisions below away from zero for a point level with the camera, preserving the
    // sign of z.
    float z = std::fabs(p.z) < 1e-6f ? std::copysign(1e-6f, p.z) : p.z;
    float x = p.x / (z * v.tanHalf * v.aspect);
    float y = p.y / (z * v.tanHalf);
    // Maps -1..1 to the canvas: a point straight ahead has x = y = 0 and lands at (540, 960).
    return {(x + 1) * 0.5f * kCanvasWidth, (y + 1) * 0.5f * kCanvasHeight};
}

bool Camera::IsInFront(Vec3 world) const {
    View v = ViewOf(*this);
    return v.rotation.Inverse().Rotate(world - v.position).z > 0;
}

Ray Camera::ScreenPointToRay(Vec2 canvas) const {
    View v = ViewOf(*this);
    float x = canvas.x / kCanvasWidth * 2 - 1;
    float y = canvas.y / kCanvasHeight * 2 - 1;
    Vec3 local{x * v.tanHalf * v.aspect, y * v.tanHalf, 1};  // on the plane z = 1
    Vec3 dir = v.rotation.Rotate(local);
    // The origin uses `dir` before normalising: its forward part is 1, so scaling by nearClip
    // lands exactly on the near plane, even off centre.
    return {v.position + dir * nearClip, dir.Normalized()};
}

Vec3 Camera::ScreenToWorldOnPlane(Vec2 canvas, float planeY) const {
    Ray ray = ScreenPointToRay(canvas);
    if (std::fabs(ray.direction.y) > 1e-6f) {
        float t = (planeY - ray.origin.y) / ray.direction.y;
        // A negative t means the plane lies behind the ray's origin. From height 10 with
        // direction.y -0.5 and planeY 0, t is 20.
        if (t >= 0) return ray.origin + ray.direction * t;
    }
    Vec3 flat = Vec3{ray.direction.x, 0, ray.direction.z}.Normalized();
    return Vec3{ray.origin.x, planeY, ray.origin.z} + flat * farClip;
}

float Camera::DepthOf(Vec3 world) const {
    View v = ViewOf(*this);
    return v.rotation.Inverse().Rotate(world - v.position).z;
}

Vec3 Camera::ScreenToWorldAtDepth(Vec2 canvas, float depth) const {
    View v = ViewOf(*this);
    float x = canvas.x / kCanvasWidth * 2 - 1;
    float y = canvas.y / kCanvasHeight * 2 - 1;
    // Sideways offsets grow with depth: at 60 degrees and depth 10, the top edge is about 5.77
    // above the axis.
    Vec3 local{x * v.tanHalf * v.aspect * depth, y * v.tanHalf * depth, depth};
    return v.position + v.rotation.Rotate(local);
}

KW_COMPONENT(Camera)

}  // namespace kw

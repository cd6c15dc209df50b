/*
 * Moves an object in a straight line to a point, facing it on the way. FixedUpdate does the work
 * through two static helpers that depend only on their arguments.
 */
#include "battle/PathFinderAI.h"

#include <cmath>

namespace kw {

namespace {
// Closer than this the mover counts as standing on the point.
constexpr float kSamePoint = 1e-5f;
}  // namespace

void PathFinderAI::SetTagret(Vec3 target) {
    // Leaves `_isStop` alone, so a halted mover stays halted with its new target.
    _targetPosition = target;
}

bool PathFinderAI::IsStop(bool value) {
    _isStop = value;
    return value;
}

void PathFinderAI::Awake() {
    _transformAI = &transform();
}

void PathFinderAI::FixedUpdate() {
    if (_isStop || !_transformAI) return;
    const Vec3 at = _transformAI->Position();
    // Rotation and step both start from the position read above, so the mover faces along the step
    // it takes.
    _transformAI->SetRotation(LookRotation(at, _targetPosition, _transformAI->Rotation()));
    // A fixed amount per physics step, not scaled by time: speed 50 moves 0.5 units.
    _transformAI->SetPosition(MoveTowards(at, _targetPosition, speed / 100.0f));
}

Vec3 PathFinderAI::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float distance = d.Length();
    // The zero test comes first because the line below divides by the distance.
    if (distance == 0 || (maxDelta >= 0 && distance <= maxDelta)) return target;
    return current + d / distance * maxDelta;
}

Quat PathFinderAI::LookRotation(Vec3 from, Vec3 to, Quat fallback) {
    const Vec3 d = to - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // Standing on the point, or within float noise of it, gives no direction to look in.
    if (d.Length() < kSamePoint) return fallback;
    const float toDeg = 180.0f / 3.14159265358979f;
    // A target straight above or below has no heading, so the current yaw is kept. Otherwise yaw 0
    // faces +z, and an offset of (1, 0, 1) gives 45 degrees.
    const float yaw = flat == 0 ? fallback.ToEuler().y : std::atan2(d.x, d.z) * toDeg;
    // Negated so that a higher target gives a negative pitch: an offset of (0, 1, 1) gives -45.
    const float pitch = std::atan2(-d.y, flat) * toDeg;
    return Quat::Euler(pitch, yaw, 0);
}

void PathFinderAI::Reflect(TypeBuilder& t) {
    t.Field("speed", &PathFinderAI::speed);
    t.Field("stopDistance", &PathFinderAI::stopDistance);
    t.Field("_targetPosition", &PathFinderAI::_targetPosition);
    t.Field("_isStop", &PathFinderAI::_isStop);
}

KW_COMPONENT(PathFinderAI)

}  // namespace kw

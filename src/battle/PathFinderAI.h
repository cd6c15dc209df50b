#pragma once
// A plain mover: every physics step, unless halted, it turns its object to look at its
// target point and moves it speed / 100 units towards it, landing exactly on the point when
// it is closer than that.

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace kw {

class PathFinderAI : public Component {
public:
    // Designer: travel per physics step, in hundredths of a unit.
    float speed = 0;
    // Designer: not used by the movement.
    float stopDistance = 0;
    // Designer: where to go (the origin unless set).
    Vec3 _targetPosition;
    // Halts the movement.
    bool _isStop = false;

    // Sets the point to go to.
    void SetTagret(Vec3 target);
    // Halts (true) or frees (false) the movement; returns `value`.
    bool IsStop(bool value);

    void Awake() override;
    void FixedUpdate() override;
    static void Reflect(TypeBuilder& t);

    // `current` moved towards `target` by at most `maxDelta` (exactly onto it when closer).
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
    // The rotation that looks from `from` at `to` with the world's up kept up.
    static Quat LookRotation(Vec3 from, Vec3 to, Quat fallback);

private:
    Transform* _transformAI = nullptr;
};

}  // namespace kw

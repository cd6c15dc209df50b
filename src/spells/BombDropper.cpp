/*
 * A single coroutine started in Start does all the work: it waits, reads the plane's position, and
 * places a bomb copy if the x is inside the lane. The loop ends when the plane reference comes
 * back empty, and the component then destroys its own object.
 */
#include "spells/BombDropper.h"

#include "host/core/GameObject.h"
#include "host/core/World.h"

namespace kw {

void BombDropper::Start() {
    StartRoutine(Run());
}

Routine BombDropper::Run() {
    for (;;) {
        co_await Wait(dropEvery);
        GameObject* flying = plane.Get();
        if (!flying) break;
        const Vec3 at = flying->transform.Position();
        GameObject* shell = bomb.Get();
        if (shell && at.x >= laneFromX && at.x <= laneToX) {
            // A plane at (3, 9, 2) with groundY 0 puts the bomb at (3, 0, 2).
            Instantiate(*shell, {at.x, groundY, at.z}, Quat());
        }
    }
    Destroy(gameObject());
}

std::optional<ContentProblem> BombDropper::CheckContent() const {
    if (!(dropEvery > 0)) return ContentProblem{"dropEvery", "must be above 0"};
    return std::nullopt;
}

void BombDropper::Reflect(TypeBuilder& t) {
    t.Field("plane", &BombDropper::plane);
    t.Field("bomb", &BombDropper::bomb);
    t.Field("dropEvery", &BombDropper::dropEvery);
    t.Field("laneFromX", &BombDropper::laneFromX);
    t.Field("laneToX", &BombDropper::laneToX);
    t.Field("groundY", &BombDropper::groundY);
}

KW_COMPONENT(BombDropper)

}  // namespace kw

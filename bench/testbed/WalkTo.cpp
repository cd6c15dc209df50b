/*
 * At Start, hands the NavAgent beside it one destination, computed from where the object stands at
 * that moment; later changes to the fields do not redirect it.
 */
#include "testbed/WalkTo.h"

#include <algorithm>

#include "host/nav/NavAgent.h"
#include "host/platform/Log.h"

namespace kw {

void WalkTo::Reflect(TypeBuilder& t) {
    t.Field("destination", &WalkTo::destination);
    t.Field("size", &WalkTo::size);
}
KW_COMPONENT(WalkTo)

void WalkTo::Start() {
    NavAgent* agent = GetComponent<NavAgent>();
    if (!agent) {
        log::Warning(log::Cat("WalkTo on ", gameObject().Path(), " has no NavAgent beside it"));
        return;
    }
    if (!agent->SetDestination(PointFor(transform().Position()))) {
        log::Warning(log::Cat("WalkTo on ", gameObject().Path(), ": no navmesh near the place"));
    }
}

std::optional<ContentProblem> WalkTo::CheckContent() const {
    // A negative side would put the lower bound in PointFor above the upper one, which std::clamp
    // does not allow.
    if (size.x < 0 || size.y < 0 || size.z < 0) {
        return ContentProblem{"size", "expected no side below 0"};
    }
    if (!GetComponent<NavAgent>()) return ContentProblem{"", "needs a NavAgent on its object"};
    return std::nullopt;
}

Vec3 WalkTo::PointFor(Vec3 from) const {
    const Vec3 h = size * 0.5f;
    // With destination (0, 0, 20) and size (10, 0, 0), an agent at x 3 heads for x 3, one at x 8
    // for x 5.
    return {std::clamp(from.x, destination.x - h.x, destination.x + h.x),
            std::clamp(from.y, destination.y - h.y, destination.y + h.y),
            std::clamp(from.z, destination.z - h.z, destination.z + h.z)};
}

}  // namespace kw

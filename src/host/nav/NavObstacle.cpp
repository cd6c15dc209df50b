/*
 * Hands its box to NavigationWorld while enabled; the build reads the corners through WorldCorners
 * and carves their footprint.
 */
#include "host/nav/NavObstacle.h"

#include "host/nav/NavigationWorld.h"

namespace kw {

void NavObstacle::Reflect(TypeBuilder& t) {
    t.Field("center", &NavObstacle::center);
    t.Field("size", &NavObstacle::size);
}
KW_COMPONENT(NavObstacle)

void NavObstacle::OnEnable() {
    NavigationWorld::Get().AddObstacle(this);
}

void NavObstacle::OnDisable() {
    NavigationWorld::Get().RemoveObstacle(this);
}

std::optional<ContentProblem> NavObstacle::CheckContent() const {
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) {
        return ContentProblem{"size", "expected every side above 0"};
    }
    return std::nullopt;
}

void NavObstacle::WorldCorners(Vec3 out[8]) const {
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the side on one axis: i = 5 (binary 101) gives +x, -y, +z.
        const Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        out[i] = transform().TransformPoint(center + local);
    }
}

}  // namespace kw

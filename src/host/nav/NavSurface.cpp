/*
 * Registers walkable ground with NavigationWorld while enabled; the build turns its four corners
 * into two triangles.
 */
#include "host/nav/NavSurface.h"

#include "host/nav/NavigationWorld.h"

namespace kw {

void NavSurface::Reflect(TypeBuilder& t) {
    t.Field("center", &NavSurface::center);
    t.Field("size", &NavSurface::size);
}
KW_COMPONENT(NavSurface)

void NavSurface::OnEnable() {
    NavigationWorld::Get().AddSurface(this);
}

void NavSurface::OnDisable() {
    NavigationWorld::Get().RemoveSurface(this);
}

std::optional<ContentProblem> NavSurface::CheckContent() const {
    if (size.x <= 0 || size.z <= 0 || size.y < 0) {
        return ContentProblem{"size", "expected x and z above 0 and y at least 0"};
    }
    return std::nullopt;
}

void NavSurface::WorldCorners(Vec3 out[4]) const {
    const Vec3 h = size * 0.5f;
    // This order makes both triangles face up. Reversed, they would face down and Recast's slope
    // test would not mark them walkable.
    const Vec3 local[4] = {{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}};
    for (int i = 0; i < 4; ++i) out[i] = transform().TransformPoint(center + local[i]);
}

}  // namespace kw

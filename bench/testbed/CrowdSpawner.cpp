/*
 * Instantiates a prefab over a grid worked out in the object's own space, from Start or through
 * the reflected Spawn method. SpotFor depends only on the fields, the index and the transform, so
 * a second batch lands on the same spots unless one of those changed.
 */
#include "testbed/CrowdSpawner.h"

#include <algorithm>
#include <cmath>

#include "host/core/World.h"
#include "host/platform/Log.h"

namespace kw {

void CrowdSpawner::Reflect(TypeBuilder& t) {
    t.Field("prefab", &CrowdSpawner::prefab);
    t.Field("count", &CrowdSpawner::count);
    t.Field("size", &CrowdSpawner::size);
    t.Field("spawnOnStart", &CrowdSpawner::spawnOnStart);
    t.Method("Spawn", &CrowdSpawner::Spawn);
}
KW_COMPONENT(CrowdSpawner)

void CrowdSpawner::Start() {
    if (spawnOnStart) Spawn();
}

std::optional<ContentProblem> CrowdSpawner::CheckContent() const {
    if (!prefab) return ContentProblem{"prefab", "expected a template or an object"};
    if (count < 0) return ContentProblem{"count", "expected 0 or more"};
    if (size.x < 0 || size.z < 0) return ContentProblem{"size", "expected x and z of 0 or more"};
    return std::nullopt;
}

Vec3 CrowdSpawner::SpotFor(int32_t i) const {
    // Columns and rows in proportion to the sides, so the spacing is about even.
    const float sx = std::max(size.x, 1e-3f), sz = std::max(size.z, 1e-3f);
    const int n = std::max(count, 1);
    // Ten copies on 10 x 10 give ceil(3.16) = 4 columns and 3 rows, the last holding two; copy 0
    // stands at x -3.75, z -3.33. With z 0 the 1e-3 floor keeps the ratio finite and the clamp
    // gives 10 columns in one row.
    const int cols = std::clamp(static_cast<int>(std::ceil(std::sqrt(n * sx / sz))), 1, n);
    const int rows = (n + cols - 1) / cols;
    const int c = i % cols, r = i / cols;
    const Vec3 local{
        (static_cast<float>(c) + 0.5f) / static_cast<float>(cols) * size.x - size.x / 2, 0,
        (static_cast<float>(r) + 0.5f) / static_cast<float>(rows) * size.z - size.z / 2};
    return transform().TransformPoint(local);
}

void CrowdSpawner::Spawn() {
    GameObject* source = prefab.Get();
    if (!source) {
        log::Warning(log::Cat("CrowdSpawner on ", gameObject().Path(), " has nothing to copy"));
        return;
    }
    const Quat facing = transform().Rotation();
    for (int32_t i = 0; i < count; ++i) Instantiate(*source, SpotFor(i), facing);
    spawned_ += count;
}

}  // namespace kw

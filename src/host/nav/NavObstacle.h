#pragma once
// A box that the navmesh leaves out (a wall, a tower, a rock): the ground under its
// footprint is carved away, widened by the agents' radius. The navigation world rebuilds
// its navmesh when an obstacle is enabled or disabled; moving one needs
// NavigationWorld::Rebuild().

#include "host/core/Component.h"

namespace kw {

class NavObstacle : public Component {
public:
    // Centre of the box, in the object's space.
    Vec3 center;
    // Size of the box, in the object's space.
    Vec3 size{1, 1, 1};

    static void Reflect(TypeBuilder& t);
    void OnEnable() override;
    void OnDisable() override;
    std::optional<ContentProblem> CheckContent() const override;

    // The eight corners of the box in world space.
    void WorldCorners(Vec3 out[8]) const;
};

}  // namespace kw

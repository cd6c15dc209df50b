#pragma once
// Marks walkable ground for the navmesh: the top face of a box on its object (a 60 x 20 m
// battle lane is one NavSurface with size (60, 0, 20)). The navigation world rebuilds its
// navmesh when a surface is enabled or disabled; moving one needs NavigationWorld::Rebuild().

#include "host/core/Component.h"

namespace kw {

class NavSurface : public Component {
public:
    // Centre of the box, in the object's space.
    Vec3 center;
    // Size of the box, in the object's space; the walkable face is its top (y = centre + size/2).
    Vec3 size{10, 0, 10};

    static void Reflect(TypeBuilder& t);
    void OnEnable() override;
    void OnDisable() override;
    std::optional<ContentProblem> CheckContent() const override;

    // The four corners of the walkable face in world space, counter-clockwise seen from above.
    void WorldCorners(Vec3 out[4]) const;
};

}  // namespace kw

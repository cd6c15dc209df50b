#pragma once
// Sends the NavAgent on its object to a place when it starts: a point, or the nearest point
// of a box around it (a goal line across a lane: each agent walks straight to its own part
// of it instead of all to one spot).

#include "host/core/Component.h"

namespace kw {

class WalkTo : public Component {
public:
    // The place, in world space.
    Vec3 destination;
    // Size of the box around `destination` (0 on an axis: exactly there on that axis).
    Vec3 size;

    static void Reflect(TypeBuilder& t);
    void Start() override;
    std::optional<ContentProblem> CheckContent() const override;

    // The point of the box nearest `from`.
    Vec3 PointFor(Vec3 from) const;
};

}  // namespace kw

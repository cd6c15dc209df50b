#pragma once
// The bomber's run over the field: while its plane flies, a bomb is dropped to the ground
// under it every `dropEvery` game seconds whenever the plane is over the lane. Once the
// plane is gone (its mover takes it away past the field's edge) the run clears itself.

#include <optional>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class BombDropper : public Component {
public:
    // Designer: the flying plane (it carries the mover).
    Ref<GameObject> plane;
    // Designer: the bomb template (carries a BombWrapper).
    Ref<GameObject> bomb;
    // Designer: game seconds between drops.
    float dropEvery = 0.4f;
    // Designer: bombs fall only while the plane's x lies in [laneFromX, laneToX].
    float laneFromX = -7;
    float laneToX = 7;
    // Designer: the height of the ground the bombs land on.
    float groundY = 0;

    void Start() override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    Routine Run();
};

}  // namespace kw

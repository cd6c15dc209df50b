#pragma once
// Reaches through its `target` reference every frame, as a careless component would: with
// the reference left empty, each Update fails with a missing reference. The tests plant it
// to check that a failing hook is seen (logged, counted, failing a golden run).

#include <cstdint>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class ReachThrough : public Component {
public:
    // Designer: the object whose name is read each frame; empty plants the fault.
    Ref<GameObject> target;
    // Frames whose Update got through.
    int32_t reached = 0;

    void Update() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

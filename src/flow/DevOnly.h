#pragma once
// Marks a developer control (delete the saves, free money): outside a developer run (--dev)
// its object takes itself out of the scene as soon as it wakes, so a player never sees it
// nor presses it, in the window or in the sim.

#include "host/core/Component.h"

namespace kw {

class DevOnly : public Component {
public:
    // Outside a developer run: deactivates its object.
    void Awake() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

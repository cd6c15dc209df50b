#pragma once
// The back key: Escape going down (the phone's back button sends it) closes the game at
// once, without asking, in the menu as during a level.

#include "host/core/Component.h"

namespace kw {

class Quit : public Component {
public:
    void Update() override;
};

}  // namespace kw

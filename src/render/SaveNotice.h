#pragma once
// The small strip across the top of the canvas that tells the player their progress cannot be
// saved (the disk refuses the store's writes), drawn over everything else while the store has
// unsaved keys. It draws with the ImGui context and fonts the UiPainter set up, in a frame of
// its own after the widgets, so the widget drawing knows nothing of it.

#include "render/Viewport.h"

namespace kw {

class SaveNotice {
public:
    static constexpr const char* kText = "Progress cannot be saved";

    // Draws the strip into the viewport when `show`; after UiPainter::Draw, before the swap.
    void Draw(bool show, const Viewport& vp);
};

}  // namespace kw

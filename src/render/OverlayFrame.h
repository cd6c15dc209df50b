#pragma once
// An extra ImGui frame drawn over the finished picture (the save notice, the advert card):
// begun only when the painter's back ends are up, so a window without GL for ImGui simply
// draws no overlay.

#include <imgui.h>

namespace kw {

// Starts the overlay frame and gives the framebuffer scale (never zero); false when there
// is nothing to draw with, and then nothing was begun.
bool BeginOverlayFrame(ImVec2& framebufferScale);
// Renders what the overlay frame drew.
void EndOverlayFrame();

}  // namespace kw

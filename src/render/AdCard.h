#pragma once
// The local ad network on screen: a full-screen card while an advert plays (its countdown
// and a close button) and a strip while a banner shows. It draws with the ImGui context and
// fonts the UiPainter set up, in a frame of its own after the widgets, and it takes the
// window's pointer presses that land on it, so the game never sees them.

#include <SDL.h>

#include "host/services/LocalAdNetwork.h"
#include "render/Viewport.h"

namespace kw {

class AdCard {
public:
    static constexpr const char* kTitle = "Advert";
    static constexpr const char* kCloseText = "X";

    // True when the event was a press on the card or a banner (or the drag and release of
    // such a press): the network has it, the game must not.
    bool Handle(const SDL_Event& e, const Viewport& vp, float pointScale, LocalAdNetwork& ads);
    // Draws the card or the banner strip; after UiPainter::Draw, before the swap.
    void Draw(const LocalAdNetwork& ads, const Viewport& vp);

private:
    bool held_ = false;  // a press the network took is still down
};

}  // namespace kw

#pragma once
// SDL events as the game hears them. The mouse is finger 0 of the touch screen (down, drag
// while held, up) at canvas coordinates; Escape always goes through, Backspace and Return
// as the input field's Back and Return, and the developer keys N and T only in a --dev run,
// so that a player's stray key press changes nothing. Minimise and restore pause and resume
// the application, focus changes reach OnApplicationFocus, and closing the window quits.

#include <SDL2/SDL.h>

#include "render/Viewport.h"

namespace kw {

class World;

class WindowInput {
public:
    explicit WindowInput(bool dev) : dev_(dev) {}

    // Window pixels per SDL mouse unit (above 1 on high-density screens).
    void SetPointScale(float scale) { pointScale_ = scale; }
    // Feeds one event to the input queue and the world; true when it closes the window.
    bool Handle(const SDL_Event& e, const Viewport& vp, World& world);

private:
    bool dev_;
    float pointScale_ = 1;
    bool pressed_ = false;  // the mouse's finger is down
    bool minimised_ = false;
};

}  // namespace kw

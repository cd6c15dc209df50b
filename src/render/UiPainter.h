#pragma once
// Draws the canvas widgets of a world over the 3D picture with Dear ImGui: images as filled
// rounded rectangles in their sprite's look (content/ui.json), labels as text in DejaVu
// fonts, buttons and input fields with their pressed, disabled and focused looks. ImGui only
// draws here: the game's pointer input goes through the host's PointerRouter, and the only
// event this class takes is typed text for the focused InputField. What each widget looks
// like comes from WidgetLooks, the fonts from UiFonts, and a label's lines from TextLayout.

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>

#include "render/Viewport.h"

namespace kw {

class World;

class UiPainter {
public:
    // Sets up ImGui on the window's GL context and loads content/ui.json and the fonts.
    UiPainter(SDL_Window* window, SDL_GLContext gl, const std::filesystem::path& contentDir);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Typed text into the focused InputField; true when the event was taken (also the
    // printable key presses while a field is focused, so a typed letter is not a game key).
    bool HandleEvent(const SDL_Event& e);
    // Draws the world's visible widgets into the viewport: after the 3D pass, before the swap.
    void Draw(World& world, const Viewport& vp);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kw

#pragma once
// The game's desktop window: SDL2, portrait 540x960 by default, resizable, with an OpenGL
// 3.3 core context (vsync where the driver gives it). The canvas sits letterboxed inside.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "render/Viewport.h"

namespace kw {

class GameWindow {
public:
    // The one line printed when there is no display to open a window on.
    static constexpr const char* kNoDisplay =
        "keepwatch: no display to open the game window on: run it under xvfb-run "
        "(xvfb-run -a keepwatch play) or play headless with keepwatch sim";

    // Opens the window and its context; null with `error` set when there is no display or
    // no usable GL.
    static std::unique_ptr<GameWindow> Open(int width, int height, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }
    // The canvas inside the window's drawable as it is now.
    Viewport CurrentViewport() const;
    // Drawable pixels per SDL window unit (mouse positions come in window units).
    float PointScale() const;
    bool Minimised() const;
    // Presents the back buffer.
    void Swap() { SDL_GL_SwapWindow(window_); }

private:
    GameWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace kw

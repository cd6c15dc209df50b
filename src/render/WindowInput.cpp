/*
 * Turns one SDL event at a time into queued pointer and key input, or into pause and focus calls
 * on the world. A mouse gesture is tracked by pressed_: a left press that lands on the canvas sets
 * it, and drags and the release are passed on while it is set, so a queued Up always follows a
 * queued Down. Handle returns true for quit and window close, and false otherwise.
 */
#include "render/WindowInput.h"

#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/ui/InputField.h"

namespace kw {

bool WindowInput::Handle(const SDL_Event& e, const Viewport& vp, World& world) {
    auto canvasAt = [&](int x, int y) {
        // Mouse positions are scaled to window pixels before the viewport maps them: with a point
        // scale of 2, a click at (100, 50) is looked up at (200, 100).
        return vp.WindowToCanvas(static_cast<float>(x) * pointScale_,
                                 static_cast<float>(y) * pointScale_);
    };
    switch (e.type) {
        case SDL_QUIT:
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as fingers and again as mouse events: take them once.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            {
                const Vec2 at = canvasAt(e.button.x, e.button.y);
                if (!Viewport::OnCanvas(at)) break;  // a press on the bars touches nothing
                // Set after the canvas test, so a press that began on the bars yields no Drag or
                // Up, even if the pointer then moves onto the canvas.
                pressed_ = true;
                Input::QueuePointer(PointerEvent::Phase::Down, at, 0);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !pressed_) break;
            Input::QueuePointer(PointerEvent::Phase::Drag, canvasAt(e.motion.x, e.motion.y), 0);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !pressed_) {
                break;
            }
            pressed_ = false;
            // No canvas test here: a gesture that began on the canvas must get its Up wherever it
            // ends, or the finger would stay down in the queue.
            Input::QueuePointer(PointerEvent::Phase::Up, canvasAt(e.button.x, e.button.y), 0);
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                Input::QueueKey("Escape");
            } else if (k == SDLK_BACKSPACE) {
                Input::QueueKey("Back");
            } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                Input::QueueKey("Return");
            } else if (dev_ && !InputField::Focused() && (k == SDLK_n || k == SDLK_t)) {
                // Typing a name must not skip a level or pay out money.
                Input::QueueKey(k == SDLK_n ? "N" : "T");
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag pairs the calls: a second minimise sends no second pause, and a
                    // restore from the maximised state sends no resume.
                    if (!minimised_) world.SendApplicationPause(true);
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (minimised_) world.SendApplicationPause(false);
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    world.SendApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    world.SendApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    return true;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace kw

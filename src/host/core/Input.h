#pragma once
// Pointer, touch and key input as the game reads it during a frame. The window (from SDL)
// and the sim (from its script) queue raw events; at the input phase of each frame the
// queued events become this frame's state and are handed to the pointer router (widgets
// first, then colliders under the pointer). Positions are on the 1080x1920 reference canvas,
// origin at the bottom left, y up.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Math.h"

namespace kw {

struct PointerEvent {
    enum class Phase { Down, Drag, Up };
    Phase phase = Phase::Down;
    Vec2 position;
    int fingerId = 0;
};

class Input {
public:
    // This frame's state.
    static bool GetKeyDown(std::string_view key);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();
    // Fingers on the screen (the mouse counts as finger 0 while its button is held).
    static int TouchCount();
    // "Horizontal" and "Vertical", each in [-1, 1]; 0 for unknown names.
    static float GetAxis(std::string_view name);
    // Pointer events of this frame, in the order they happened.
    static const std::vector<PointerEvent>& Events();

    // Feeding, from the window or the script; takes effect at the next input phase.
    static void QueuePointer(PointerEvent::Phase phase, Vec2 position, int fingerId = 0);
    // A press and its release, the release one frame later; after the last pending tap of
    // the same finger, if one is still queued.
    static void QueueTap(Vec2 position, int fingerId = 0);
    static void QueueKey(std::string key);
    static void SetAxis(std::string_view name, float value);

    // Who gets each pointer event (set by the physical world); none: events only update state.
    static void SetPointerRouter(std::function<void(const PointerEvent&)> router);
    // Called at an input phase that has pointer events but no router (every new world starts
    // without one), so the engine's router can install itself; process-wide, kept by Reset.
    static void SetRouterInstaller(std::function<void()> install);
    // Turns a world point into a canvas point, if a camera is there to say (tap-object).
    static void SetProjector(std::function<bool(Vec3 world, Vec2& screen)> projector);
    static bool WorldToCanvas(Vec3 world, Vec2& screen);

    struct Driver {
        // The frame's input phase: queued events become the frame's state and are routed.
        static void BeginFrame();
        // Everything back to nothing pressed (new world).
        static void Reset();
    };
};

}  // namespace kw

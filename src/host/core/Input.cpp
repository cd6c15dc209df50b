/*
 * Keeps all input in one function-local InputState: the Queue calls append to its queues, and
 * Driver::BeginFrame turns what is due into the state that the getters read until the next frame.
 * Due events first update fingers and mouse one by one; only then does the whole batch go to the
 * router, so a handler sees the state as it stands after the frame's last event. Axes skip the
 * queues and are written directly.
 */
#include "host/core/Input.h"

#include <algorithm>

namespace kw {
namespace {

struct QueuedPointer {
    PointerEvent event;
    // Frames still to wait; 0 means the event is due at the next BeginFrame.
    int framesLater = 0;
};

struct InputState {
    std::vector<QueuedPointer> queue;
    std::vector<std::string> keyQueue;
    std::vector<std::string> keysDown;
    std::vector<PointerEvent> events;
    std::vector<int> fingersDown;
    Vec2 mouse;
    bool mouseDown = false, mouseHeld = false, mouseUp = false;
    float horizontal = 0, vertical = 0;
    std::function<void(const PointerEvent&)> router;
    std::function<bool(Vec3, Vec2&)> projector;
};

InputState& State() {
    static InputState state;
    return state;
}

// Held outside InputState so that Reset, which replaces the whole state, leaves the installer in
// place.
std::function<void()>& RouterInstaller() {
    static std::function<void()> install;
    return install;
}

}  // namespace

bool Input::GetKeyDown(std::string_view key) {
    const auto& keys = State().keysDown;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().mouseDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().mouseHeld;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().mouseUp;
}
Vec2 Input::MousePosition() {
    return State().mouse;
}
int Input::TouchCount() {
    return static_cast<int>(State().fingersDown.size());
}

float Input::GetAxis(std::string_view name) {
    if (name == "Horizontal") return State().horizontal;
    if (name == "Vertical") return State().vertical;
    return 0;
}

const std::vector<PointerEvent>& Input::Events() {
    return State().events;
}

void Input::QueuePointer(PointerEvent::Phase phase, Vec2 position, int fingerId) {
    State().queue.push_back({{phase, position, fingerId}, 0});
}

void Input::QueueTap(Vec2 position, int fingerId) {
    // A finger taps once at a time: a tap queued while another of the same finger is still
    // on its way goes down as that one lifts, so neither is lost.
    int after = 0;
    // Two taps queued before one frame get Down 0, Up 1 and Down 1, Up 2: the second press arrives
    // in the same frame as the first release, after it in queue order.
    for (const QueuedPointer& q : State().queue) {
        if (q.event.fingerId == fingerId) after = std::max(after, q.framesLater);
    }
    State().queue.push_back({{PointerEvent::Phase::Down, position, fingerId}, after});
    State().queue.push_back({{PointerEvent::Phase::Up, position, fingerId}, after + 1});
}

void Input::QueueKey(std::string key) {
    State().keyQueue.push_back(std::move(key));
}

void Input::SetAxis(std::string_view name, float value) {
    // Unlike a key, an axis keeps its value over frames until it is set again or Reset runs; 1.5
    // is stored as 1.
    value = std::clamp(value, -1.0f, 1.0f);
    if (name == "Horizontal") State().horizontal = value;
    if (name == "Vertical") State().vertical = value;
}

void Input::SetPointerRouter(std::function<void(const PointerEvent&)> router) {
    State().router = std::move(router);
}

void Input::SetRouterInstaller(std::function<void()> install) {
    RouterInstaller() = std::move(install);
}

void Input::SetProjector(std::function<bool(Vec3, Vec2&)> projector) {
    State().projector = std::move(projector);
}

bool Input::WorldToCanvas(Vec3 world, Vec2& screen) {
    return State().projector && State().projector(world, screen);
}

void Input::Driver::BeginFrame() {
    InputState& s = State();
    // Keys count as down for one frame: the swap publishes the queued ones and the clear drops
    // those of the frame before.
    s.keysDown.swap(s.keyQueue);
    s.keyQueue.clear();
    s.events.clear();
    s.mouseDown = s.mouseUp = false;
    std::vector<QueuedPointer> later;
    for (QueuedPointer& q : s.queue) {
        if (q.framesLater > 0) {
            --q.framesLater;
            later.push_back(q);
            continue;
        }
        const PointerEvent& e = q.event;
        s.events.push_back(e);
        auto held = std::find(s.fingersDown.begin(), s.fingersDown.end(), e.fingerId);
        // A repeated Down, or an Up without a Down, changes no finger, so an id is listed at most
        // once.
        if (e.phase == PointerEvent::Phase::Down && held == s.fingersDown.end()) {
            s.fingersDown.push_back(e.fingerId);
        } else if (e.phase == PointerEvent::Phase::Up && held != s.fingersDown.end()) {
            s.fingersDown.erase(held);
        }
        if (e.fingerId == 0) {
            s.mouse = e.position;
            if (e.phase == PointerEvent::Phase::Down) s.mouseDown = s.mouseHeld = true;
            if (e.phase == PointerEvent::Phase::Up) {
                s.mouseUp = true;
                s.mouseHeld = false;
            }
        }
    }
    // Swapped before routing, so that what a handler queues lands in the new queue and waits for
    // the next frame.
    s.queue.swap(later);
    if (!s.router && !s.events.empty() && RouterInstaller()) RouterInstaller()();
    if (s.router) {
        const std::vector<PointerEvent> events = s.events;  // a handler may queue more
        for (const PointerEvent& e : events) s.router(e);
    }
}

void Input::Driver::Reset() {
    // Keeps the old router alive until the fresh state is in place, since destroying it also
    // destroys whatever it captured.
    auto router = std::move(State().router);
    State() = InputState{};
    (void)router;  // the new world's physical world sets its own
}

}  // namespace kw

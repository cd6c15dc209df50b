/*
 * Decides on each Down who owns a finger, and sends the rest of that finger's events by that
 * decision. Input calls the registered installer, which installs the current world's router, and
 * from then on events arrive at Route. Down stores a Press under the finger id; Drag reads it, and
 * Up takes it out. World objects get each phase through Deliver, while a press on the canvas has
 * its effect only at Up, as a click or a focus.
 */
#include "host/ui/PointerRouter.h"

#include <vector>

#include "host/core/GameObject.h"
#include "host/core/HookFailures.h"
#include "host/media/Camera.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/platform/Log.h"
#include "host/ui/Button.h"
#include "host/ui/InputField.h"
#include "host/ui/UI.h"
#include "host/ui/Widget.h"

namespace kw {
namespace {

// The router Input calls now, so that a router going away can unhook itself.
PointerRouter* g_installed = nullptr;

// Initialising this constant is what registers the installer. The lambda looks the world up when
// Input calls it, not at registration.
const bool kInstallerRegistered = [] {
    Input::SetRouterInstaller([] {
        if (World* world = World::TryCurrent()) world->System<PointerRouter>().Install();
    });
    return true;
}();

bool IsControl(const Component& c) {
    return dynamic_cast<const Button*>(&c) || dynamic_cast<const InputField*>(&c);
}

// The control a press on `widget` belongs to: a label or an image inside a button presses
// the button.
Component* ControlFor(const Widget& widget) {
    // The search begins at the widget's own object. A disabled control is passed over, so an
    // enabled one further up can still get the press; on one object the first in component order
    // wins.
    for (GameObject* o = &widget.gameObject(); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (IsControl(*c) && c->isActiveAndEnabled()) return c.get();
        }
    }
    return nullptr;
}

// Whether an enabled component of the object takes presses.
bool TakesPointer(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (c->isActiveAndEnabled() && c->TakesPointer()) return true;
    }
    return false;
}

const char* HookName(PointerEvent::Phase phase) {
    switch (phase) {
        case PointerEvent::Phase::Down:
            return "OnPointerDown";
        case PointerEvent::Phase::Drag:
            return "OnPointerDrag";
        case PointerEvent::Phase::Up:
            return "OnPointerUp";
    }
    return "OnPointer";
}

// Every enabled component of the object gets the event; one that throws does not keep it
// from the others.
void Deliver(GameObject& object, const PointerEvent& e) {
    // Hooks may add or remove components or destroy the object, which would upset a loop over
    // components() itself. The list is therefore taken first, and each entry is looked up again
    // just before its turn; components added by a hook do not get this event.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            switch (e.phase) {
                case PointerEvent::Phase::Down:
                    c->OnPointerDown(e);
                    break;
                case PointerEvent::Phase::Drag:
                    c->OnPointerDrag(e);
                    break;
                case PointerEvent::Phase::Up:
                    c->OnPointerUp(e);
                    break;
            }
        } catch (const std::exception& ex) {
            HookFailures::Report(log::Cat(HookName(e.phase), " of ", c->Type().name, " on ",
                                          c->gameObject().Path(), " failed: ", ex.what()));
        }
    }
}

}  // namespace

PointerRouter::~PointerRouter() {
    // If another router has been installed since, Input is calling that one, and it must stay
    // connected.
    if (g_installed == this) {
        Input::SetPointerRouter(nullptr);
        g_installed = nullptr;
    }
}

void PointerRouter::Install() {
    g_installed = this;
    // The lambda holds a bare `this`, which is why the destructor has to disconnect it.
    Input::SetPointerRouter([this](const PointerEvent& e) {
        // Deliver reports a std::exception from a hook itself; this catches one from the rest of
        // the routing, such as a click or a raycast.
        try {
            Route(e);
        } catch (const std::exception& ex) {
            log::Error(log::Cat("pointer event at ", e.position.x, ",", e.position.y,
                                " failed: ", ex.what()));
        }
    });
}

GameObject* PointerRouter::ObjectAt(Vec2 canvas) {
    Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    // The first hit with a taker wins, so this relies on hits coming nearest first. Only the
    // collider's own object is asked, not its parents.
    for (const RaycastHit& hit :
         Physics::RaycastAll(camera->ScreenPointToRay(canvas), camera->farClip)) {
        GameObject& object = hit.collider->gameObject();
        if (TakesPointer(object)) return &object;
    }
    return nullptr;
}

void PointerRouter::Route(const PointerEvent& e) {
    switch (e.phase) {
        case PointerEvent::Phase::Down:
            Down(e);
            break;
        case PointerEvent::Phase::Drag: {
            auto it = presses_.find(e.fingerId);
            // Dropped when the finger has no recorded Down or the canvas took it.
            if (it == presses_.end() || it->second.overCanvas) break;
            if (GameObject* o = it->second.object.Get()) Deliver(*o, e);
            break;
        }
        case PointerEvent::Phase::Up:
            Up(e);
            break;
    }
}

void PointerRouter::Down(const PointerEvent& e) {
    Press press;
    Widget* widget = UI::WidgetAt(e.position);
    Component* control = widget ? ControlFor(*widget) : nullptr;
    InputField* editing = InputField::Focused();
    // Done before the canvas and world cases part, so a press on the world or on a plain panel
    // ends editing too. A press on the field being edited leaves it alone.
    if (editing && editing != control) editing->EndEdit();
    if (widget) {
        press.overCanvas = true;
        press.control = Ref<Component>(control);
        // Stored even when control is null: overCanvas alone keeps this finger's Drag and Up away
        // from the world.
        presses_[e.fingerId] = press;
        return;
    }
    GameObject* object = ObjectAt(e.position);
    press.object = Ref<GameObject>(object);
    // Stored before Deliver, so an OnPointerDown hook that asks PressedObject already finds the
    // object.
    presses_[e.fingerId] = press;
    if (object) Deliver(*object, e);
}

void PointerRouter::Up(const PointerEvent& e) {
    auto it = presses_.find(e.fingerId);
    if (it == presses_.end()) return;  // an Up with no Down (it began before this world)
    // Copied and erased before anything is called: during the Up hooks, the click or the focus the
    // finger already counts as lifted, and changes to presses_ cannot invalidate what is used
    // here.
    const Press press = it->second;
    presses_.erase(it);
    if (!press.overCanvas) {
        if (GameObject* o = press.object.Get()) Deliver(*o, e);
        return;
    }
    Component* downOn = press.control.Get();
    // Null when the widget had no control, or when the control has been destroyed since the Down.
    if (!downOn) return;
    Widget* widget = UI::WidgetAt(e.position);
    // Controls are compared, not widgets: going down on a button's label and lifting on its image
    // still clicks. A control disabled meanwhile is not found by ControlFor, so it gets no click.
    if (!widget || ControlFor(*widget) != downOn) return;  // lifted somewhere else: no click
    if (auto* button = dynamic_cast<Button*>(downOn)) {
        button->ClickBy(e.fingerId);
    } else if (auto* field = dynamic_cast<InputField*>(downOn)) {
        field->Focus();
    }
}

GameObject* PointerRouter::PressedObject(int fingerId) const {
    auto it = presses_.find(fingerId);
    return it == presses_.end() ? nullptr : it->second.object.Get();
}

Component* PointerRouter::PressedControl(int fingerId) const {
    auto it = presses_.find(fingerId);
    return it == presses_.end() ? nullptr : it->second.control.Get();
}

}  // namespace kw

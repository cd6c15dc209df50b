#pragma once
// Hands each pointer event of the frame to whoever should have it, in this order:
//   1. the widgets: a Down over a widget that takes the pointer is the canvas's, never the
//      world's. The press belongs to the nearest Button or InputField on that widget's object
//      or its ancestors; an Up over the same one clicks the button (or focuses the field).
//      A Down anywhere else ends the editing of the focused input field.
//   2. the world: a ray from Camera::Main() through the point, and the nearest collider on
//      it whose object has an enabled component that takes presses (Component::TakesPointer:
//      one that overrides a pointer hook); the components of that object get OnPointerDown.
//      Colliders in front whose objects take none (a warrior, a trigger volume) let the
//      press through; a press that meets no taker goes to nothing.
// Drag and Up of a finger go where its Down went: to the object that took the Down (while
// it lives, even when the pointer has left it), or to nothing when the canvas took it.
//
// Each world gets its own router at its first input phase with pointer events (Input calls
// the installer this file registers), so scenes, tests and the sim need not set it up.

#include <map>

#include "host/core/Input.h"
#include "host/core/Ref.h"
#include "host/core/World.h"

namespace kw {

class Component;
class GameObject;
class Widget;

class PointerRouter : public WorldSystem {
public:
    PointerRouter() = default;
    // Stops Input from calling a router that is gone.
    ~PointerRouter() override;
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // Makes this router the one Input hands the frame's pointer events to.
    void Install();
    // Delivers one event (Install wires Input to this).
    void Route(const PointerEvent& event);

    // The object that took this finger's Down, while the finger is down; or null.
    GameObject* PressedObject(int fingerId) const;
    // The Button or InputField this finger went down on, while it is down; or null.
    Component* PressedControl(int fingerId) const;
    // The object a press at the canvas point goes to (the nearest taker on the ray), or null
    // (none there, or no camera).
    static GameObject* ObjectAt(Vec2 canvas);

private:
    struct Press {
        bool overCanvas = false;  // the Down went to a widget
        Ref<Component> control;   // the Button or InputField it went down on
        Ref<GameObject> object;   // the world object that took it
    };

    void Down(const PointerEvent& e);
    void Up(const PointerEvent& e);

    std::map<int, Press> presses_;  // by finger id
};

}  // namespace kw

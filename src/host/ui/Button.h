#pragma once
// A widget that calls something when tapped: a finger goes down on it and comes up on it
// again. The call is wired by the designer through the reflection registry, the same way
// the sim's `call` reaches a method:
//     {"type": "Button", "target": "/Shop", "component": "Shop", "method": "Buy", "argument": "3"}
// An empty target means the button's own object; an empty argument means none. A binding
// that does not fit (no such component type or method, a target without that component, an
// argument the method cannot take) is a content error when the scene loads. Code listens
// with onClick.

#include <optional>
#include <string>

#include "host/core/DataEvent.h"
#include "host/core/Ref.h"
#include "host/ui/Widget.h"

namespace kw {

class Button : public Widget {
public:
    // Off: taps are still taken (nothing under the button gets them) but nothing is called.
    bool interactable = true;
    // The object whose component is called; empty: this button's object.
    Ref<GameObject> target;
    // The component type's name, as registered.
    std::string component;
    // The bindable method's name.
    std::string method;
    // The argument as text (an int, a number, true/false or a string, as the method takes);
    // empty: none.
    std::string argument;
    // For code: raised after the bound method on every click, with the clicking finger's id.
    DataEvent onClick;

    // Whether a method is wired (a button may have only code listeners).
    bool HasBinding() const { return !component.empty() || !method.empty(); }
    // Clicks as a tap would (finger 0): the bound method, then onClick; nothing when not
    // interactable or not visible.
    void Click();
    // The same, for a tap of that finger.
    void ClickBy(int fingerId);

    std::optional<ContentProblem> CheckContent() const override;

    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

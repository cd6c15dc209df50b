/*
 * Clicks run through ClickBy, which calls the bound method and then the code listeners.
 * CheckContent tests the same binding without calling it.
 */
#include "host/ui/Button.h"

#include "host/core/GameObject.h"
#include "host/core/MethodBinding.h"

namespace kw {

void Button::Click() {
    ClickBy(0);
}

void Button::ClickBy(int fingerId) {
    if (!interactable || !isActiveAndEnabled()) return;
    Ref<Button> self(this);
    if (HasBinding()) MethodBinding::Invoke(*this, target.Get(), component, method, argument);
    // The bound method may have destroyed the button's object (deferred) but not freed it.
    if (self) onClick.Invoke(fingerId);
}

std::optional<ContentProblem> Button::CheckContent() const {
    if (!HasBinding()) {
        // With both names empty, leftover argument text is reported instead of being silently
        // ignored. One name alone counts as a binding and goes on to Resolve.
        if (argument.empty()) return std::nullopt;
        return ContentProblem{"method", "an argument is given but no method to call"};
    }
    MethodBinding::Target bound;
    if (auto problem = MethodBinding::Resolve(*this, target.Get(), component, method, bound)) {
        return problem;
    }
    // The parsed value is dropped here; only the problem, if one is found, matters.
    MethodArg arg;
    return MethodBinding::ReadArgument(*bound.method, argument, arg);
}

void Button::Reflect(TypeBuilder& t) {
    Widget::Reflect(t);
    t.Field("interactable", &Button::interactable);
    t.Field("target", &Button::target);
    t.Field("component", &Button::component);
    t.Field("method", &Button::method);
    t.Field("argument", &Button::argument);
    t.Method("Click", &Button::Click);
}

KW_COMPONENT(Button)

}  // namespace kw

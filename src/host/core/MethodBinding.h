#pragma once
// A call that a designer wires in a scene file (a button's click, an input field's end of
// editing): a bindable method, by name, of the first component of a type, by name, on a
// target object. It goes through the reflection registry exactly as the sim's `call` does,
// so any method a script can call, a button can call too.

#include <optional>
#include <string>

#include "host/core/Component.h"
#include "host/core/Reflection.h"

namespace kw {

class MethodBinding {
public:
    // What a binding resolves to at one moment.
    struct Target {
        Component* component = nullptr;
        const MethodInfo* method = nullptr;
    };

    // Finds the component on `target` (on `owner`'s object when null) and its method; a
    // problem names the field at fault, "component" or "method".
    static std::optional<ContentProblem> Resolve(const Component& owner, GameObject* target,
                                                 const std::string& component,
                                                 const std::string& method, Target& out);
    // Reads argument text (empty: none) as the method's argument; a problem names "argument".
    static std::optional<ContentProblem> ReadArgument(const MethodInfo& method,
                                                      const std::string& text, MethodArg& out);
    // Calls the method; one that throws logs an error naming `owner` and the call.
    static void Call(const Target& target, const MethodArg& arg, const Component& owner);
    // Resolves, reads the argument and calls, all at the moment of the call (the fields may
    // have changed since the scene loaded); a fault logs one error and calls nothing.
    static void Invoke(const Component& owner, GameObject* target, const std::string& component,
                       const std::string& method, const std::string& argument);
};

}  // namespace kw

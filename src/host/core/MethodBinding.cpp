/*
 * Turns the names and text of a scene binding into a method call through the type registry. Invoke
 * runs the steps in order: Resolve finds the component and its method, ReadArgument converts the
 * text, Call runs the method; the first problem ends it. Problems in the binding are only logged,
 * while a std::exception from the method is also counted by HookFailures. Target holds plain
 * pointers that own nothing, so it is good only while the component lives.
 */
#include "host/core/MethodBinding.h"

#include "host/core/GameObject.h"
#include "host/core/HookFailures.h"
#include "host/platform/Log.h"
#include "host/platform/TextFormat.h"

namespace kw {
namespace {

std::string KnownMethods(const TypeInfo& type) {
    if (type.methods.empty()) return "it has no bindable methods";
    std::string out = "known: ";
    for (size_t i = 0; i < type.methods.size(); ++i) {
        if (i) out += ", ";
        out += type.methods[i].name;
    }
    return out;
}

}  // namespace

std::optional<ContentProblem> MethodBinding::Resolve(const Component& owner, GameObject* target,
                                                     const std::string& component,
                                                     const std::string& method, Target& out) {
    // Cleared first, so a failure cannot leave the pointers of an earlier call; when only the
    // method is at fault, `out.component` stays set.
    out = {};
    if (component.empty()) {
        return ContentProblem{"component", "no component type given for method \"" + method + "\""};
    }
    const TypeInfo* type = TypeRegistry::Find(component);
    if (!type) return ContentProblem{"component", "unknown component type " + component};
    GameObject& object = target ? *target : owner.gameObject();
    // Components are tried in the object's order and the first match wins, so a later one of the
    // same type cannot be reached through a binding.
    for (const auto& c : object.components()) {
        if (type->isInstance(c.get())) {
            out.component = c.get();
            break;
        }
    }
    if (!out.component) {
        return ContentProblem{"component", "object " + object.name + " has no " + component};
    }
    if (method.empty()) {
        return ContentProblem{"method", "no method given for " + component};
    }
    // Looked up on the type the found component itself reports, not on `type`, the one found by
    // name.
    out.method = out.component->Type().Method(method);
    if (!out.method) {
        return ContentProblem{"method", component + " has no bindable method " + method + " (" +
                                            KnownMethods(out.component->Type()) + ")"};
    }
    return std::nullopt;
}

std::optional<ContentProblem> MethodBinding::ReadArgument(const MethodInfo& method,
                                                          const std::string& text, MethodArg& out) {
    out = {};
    out.kind = method.arg;
    switch (method.arg) {
        case MethodArg::Kind::None:
            // Text given to a method without an argument is a problem, not ignored.
            if (text.empty()) return std::nullopt;
            return ContentProblem{"argument",
                                  method.name + " takes no argument, got " + QuoteJson(text)};
        case MethodArg::Kind::Int:
            if (ParseInt(text, out.i)) return std::nullopt;
            return ContentProblem{"argument",
                                  method.name + " takes an int, got " + QuoteJson(text)};
        case MethodArg::Kind::Float:
            if (ParseFloat(text, out.f)) return std::nullopt;
            return ContentProblem{"argument",
                                  method.name + " takes a number, got " + QuoteJson(text)};
        case MethodArg::Kind::String:
            // Any text is valid here, the empty one included.
            out.s = text;
            return std::nullopt;
        case MethodArg::Kind::Bool:
            if (ParseBool(text, out.b)) return std::nullopt;
            return ContentProblem{"argument",
                                  method.name + " takes true or false, got " + QuoteJson(text)};
    }
    return std::nullopt;
}

// Both pointers in `target` must be set, as they are after a Resolve without a problem; neither is
// checked here.
void MethodBinding::Call(const Target& target, const MethodArg& arg, const Component& owner) {
    try {
        target.method->call(target.component, arg);
    } catch (const std::exception& e) {
        HookFailures::Report(log::Cat(owner.Type().name, " on ", owner.gameObject().Path(), ": ",
                                      target.component->Type().name, ".", target.method->name,
                                      " failed: ", e.what()));
    }
}

void MethodBinding::Invoke(const Component& owner, GameObject* target, const std::string& component,
                           const std::string& method, const std::string& argument) {
    Target resolved;
    MethodArg arg;
    std::optional<ContentProblem> problem = Resolve(owner, target, component, method, resolved);
    // Runs only after Resolve succeeded: with a problem `resolved.method` is null and must not be
    // dereferenced.
    if (!problem) problem = ReadArgument(*resolved.method, argument, arg);
    if (problem) {
        log::Error(log::Cat(owner.Type().name, " on ", owner.gameObject().Path(), ": ",
                            problem->field, ": ", problem->message));
        return;
    }
    Call(resolved, arg, owner);
}

}  // namespace kw

#pragma once
// The one registry of component types: each type lists, once, its designer fields and its
// bindable methods. The scene loader, Instantiate's copier, button bindings and the sim's
// set/print/call all read these lists, so adding a field is one line in the type's
// Reflect function:
//
//     void Enemy::Reflect(TypeBuilder& t) {
//         t.Field("health", &Enemy::health);
//         t.Method("Die", &Enemy::Die);
//     }
//     KW_COMPONENT(Enemy)
//
// A derived type calls its base's Reflect first. Static fields that the sim may set or
// print, and that a relaunch puts back to their first values, register with KW_STATIC.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace kw {

class Component;
class GameObject;
struct PointerEvent;

enum class FieldKind {
    Int,
    Float,
    Double,
    Bool,
    String,
    Vec3,
    Quat,
    Color,
    Enum,
    Array,
    ObjectRef,
    ComponentRef
};

// How one C++ field type is read, written, copied and printed, without templates.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string name;  // "int", "float", "Ref<Enemy>", "array<int>", ...

    // Array: element type and element access.
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;

    // References: the object held (null when empty), set it; for a component reference,
    // the component of the field's type on an object (null if it has none).
    Object* (*getRef)(const void*) = nullptr;
    void (*setRef)(void*, Object*) = nullptr;
    Component* (*pick)(GameObject*) = nullptr;
    std::type_index refType{typeid(void)};  // the referenced C++ type

    // Enums: names by value (index), read and write the value.
    std::vector<std::string> enumNames;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;
};

inline FieldType MakeFieldType(FieldKind kind, std::string name) {
    FieldType t;
    t.kind = kind;
    t.name = std::move(name);
    return t;
}

// Names of an enum's values, indexed by value; specialise with KW_ENUM_NAMES.
template <class E>
struct EnumNames {
    static std::vector<std::string> Get() { return {}; }
};

template <class F, class = void>
struct FieldTraits;  // defined below for every supported field type

template <class F>
const FieldType& FieldTypeOf() {
    static const FieldType type = FieldTraits<F>::Make();
    return type;
}

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(Component*)> access;  // the field inside a component of the type
};

// An argument for a bindable method: none, or one int, float or string.
struct MethodArg {
    enum class Kind { None, Int, Float, String, Bool };
    Kind kind = Kind::None;
    int32_t i = 0;
    float f = 0;
    bool b = false;
    std::string s;
};

struct MethodInfo {
    std::string name;
    MethodArg::Kind arg;
    std::function<void(Component*, const MethodArg&)> call;
};

class TypeInfo {
public:
    std::string name;
    std::type_index cpp{typeid(void)};
    size_t id = 0;  // 0, 1, 2, ... in the order the types registered
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component*)> isInstance;  // of this type or a derived one
    bool takesPointer = false;  // overrides a pointer hook (OnPointerDown, Drag or Up)
    // Whether the type has an Update / a FixedUpdate of its own (or from a base between it
    // and Component): the frame loop visits only the components that do.
    bool hasUpdate = true;
    bool hasFixedUpdate = true;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* Field(std::string_view fieldName) const;
    const MethodInfo* Method(std::string_view methodName) const;
};

// Collects the fields and methods of one type while it registers.
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B, class F>
    TypeBuilder& Field(std::string name, F B::*member) {
        info_.fields.push_back(
            {std::move(name), &FieldTypeOf<F>(),
             [member](Component* c) -> void* { return &(static_cast<B*>(c)->*member); }});
        return *this;
    }
    template <class B>
    TypeBuilder& Method(std::string name, void (B::*m)()) {
        return Add(std::move(name), MethodArg::Kind::None,
                   [m](Component* c, const MethodArg&) { (static_cast<B*>(c)->*m)(); });
    }
    template <class B>
    TypeBuilder& Method(std::string name, void (B::*m)(int)) {
        return Add(std::move(name), MethodArg::Kind::Int,
                   [m](Component* c, const MethodArg& a) { (static_cast<B*>(c)->*m)(a.i); });
    }
    template <class B>
    TypeBuilder& Method(std::string name, void (B::*m)(float)) {
        return Add(std::move(name), MethodArg::Kind::Float,
                   [m](Component* c, const MethodArg& a) { (static_cast<B*>(c)->*m)(a.f); });
    }
    template <class B>
    TypeBuilder& Method(std::string name, void (B::*m)(bool)) {
        return Add(std::move(name), MethodArg::Kind::Bool,
                   [m](Component* c, const MethodArg& a) { (static_cast<B*>(c)->*m)(a.b); });
    }
    template <class B>
    TypeBuilder& Method(std::string name, void (B::*m)(const std::string&)) {
        return Add(std::move(name), MethodArg::Kind::String,
                   [m](Component* c, const MethodArg& a) { (static_cast<B*>(c)->*m)(a.s); });
    }

private:
    TypeBuilder& Add(std::string name, MethodArg::Kind arg,
                     std::function<void(Component*, const MethodArg&)> call);
    TypeInfo& info_;
};

class TypeRegistry {
public:
    // Adds a type; a second type of the same name is a programming error and aborts.
    static TypeInfo& Add(std::string name, std::type_index cpp);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index cpp);
    // Every registered type, sorted by name.
    static std::vector<const TypeInfo*> All();
};

// Aborts with a message naming the type if it was never registered.
const TypeInfo& RequireType(std::type_index cpp);

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo& info = RequireType(std::type_index(typeid(T)));
    return info;
}

// Whether T (or a base between it and Component) overrides one of Component's pointer hooks:
// &T::OnPointerDown names Component's own hook only where nobody below declared one, and a
// hook that cannot be named from here was declared below Component (out of reach).
template <class T>
constexpr bool OverridesPointerHooks() {
    using Hook = void (Component::*)(const PointerEvent&);
    if constexpr (requires {
                      &T::OnPointerDown;
                      &T::OnPointerDrag;
                      &T::OnPointerUp;
                  }) {
        return !std::is_same_v<decltype(&T::OnPointerDown), Hook> ||
               !std::is_same_v<decltype(&T::OnPointerDrag), Hook> ||
               !std::is_same_v<decltype(&T::OnPointerUp), Hook>;
    } else {
        return true;
    }
}

// Whether T overrides Component's Update / FixedUpdate (itself or in a base between them):
// `&T::Update` names the override nearest T, Component's own when there is none. A hook the
// registration cannot see (not public) counts as overridden.
template <class T>
constexpr bool HasOwnUpdate() {
    if constexpr (requires { &T::Update; }) {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    } else {
        return true;
    }
}
template <class T>
constexpr bool HasOwnFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; }) {
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    } else {
        return true;
    }
}

template <class T>
bool RegisterComponent(const char* name) {
    TypeInfo& info = TypeRegistry::Add(name, std::type_index(typeid(T)));
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    info.takesPointer = OverridesPointerHooks<T>();
    info.hasUpdate = HasOwnUpdate<T>();
    info.hasFixedUpdate = HasOwnFixedUpdate<T>();
    TypeBuilder builder(info);
    if constexpr (requires(TypeBuilder & b) { T::Reflect(b); }) T::Reflect(builder);
    return true;
}

// Static fields by class and field name.
struct StaticInfo {
    std::string className;
    std::string name;
    const FieldType* type;
    void* value;
    std::function<void()> reset;  // back to the value it had when registered
};

class StaticRegistry {
public:
    static void Add(StaticInfo info);
    static const StaticInfo* Find(std::string_view className, std::string_view name);
    // Puts every registered static back to its first value (a relaunch).
    static void ResetAll();
    // Also run by ResetAll (process-wide objects made on first use).
    static void AddResetHook(std::function<void()> hook);
    static const std::vector<StaticInfo>& All();
};

template <class F>
bool RegisterStatic(const char* className, const char* name, F* value) {
    StaticRegistry::Add(
        {className, name, &FieldTypeOf<F>(), value, [value, first = *value] { *value = first; }});
    return true;
}

#define KW_CONCAT_INNER(a, b) a##b
#define KW_CONCAT(a, b) KW_CONCAT_INNER(a, b)
// Registers a component type under its class name (in its .cpp, at namespace scope).
#define KW_COMPONENT(T) \
    static const bool KW_CONCAT(kw_component_, __LINE__) = ::kw::RegisterComponent<T>(#T);
// Registers a static field for the sim and for relaunch (after the field's definition).
#define KW_STATIC(T, field) \
    static const bool KW_CONCAT(kw_static_, __LINE__) = ::kw::RegisterStatic(#T, #field, &T::field);
// Names the values of an enum for scene files and printing.
#define KW_ENUM_NAMES(E, ...)                                           \
    template <>                                                         \
    struct kw::EnumNames<E> {                                           \
        static std::vector<std::string> Get() { return {__VA_ARGS__}; } \
    };

// ---- field traits ----

template <>
struct FieldTraits<int32_t> {
    static FieldType Make() { return MakeFieldType(FieldKind::Int, "int"); }
};
template <>
struct FieldTraits<float> {
    static FieldType Make() { return MakeFieldType(FieldKind::Float, "float"); }
};
template <>
struct FieldTraits<double> {
    static FieldType Make() { return MakeFieldType(FieldKind::Double, "double"); }
};
template <>
struct FieldTraits<bool> {
    static FieldType Make() { return MakeFieldType(FieldKind::Bool, "bool"); }
};
template <>
struct FieldTraits<std::string> {
    static FieldType Make() { return MakeFieldType(FieldKind::String, "string"); }
};
template <>
struct FieldTraits<Vec3> {
    static FieldType Make() { return MakeFieldType(FieldKind::Vec3, "vector"); }
};
template <>
struct FieldTraits<Quat> {
    static FieldType Make() { return MakeFieldType(FieldKind::Quat, "rotation"); }
};
template <>
struct FieldTraits<Color> {
    static FieldType Make() { return MakeFieldType(FieldKind::Color, "colour"); }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType Make() {
        FieldType t = MakeFieldType(FieldKind::Enum, "enum");
        t.enumNames = EnumNames<E>::Get();
        t.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
        t.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
        return t;
    }
};

template <class X>
struct FieldTraits<std::vector<X>> {
    static FieldType Make() {
        FieldType t = MakeFieldType(FieldKind::Array, "array<" + FieldTypeOf<X>().name + ">");
        t.element = &FieldTypeOf<X>();
        t.size = [](const void* p) { return static_cast<const std::vector<X>*>(p)->size(); };
        t.resize = [](void* p, size_t n) { static_cast<std::vector<X>*>(p)->resize(n); };
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<X>*>(p))[i]; };
        return t;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType Make();
};

}  // namespace kw

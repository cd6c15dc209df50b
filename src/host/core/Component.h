#pragma once
// Base of every behaviour attached to a scene object. The world calls the hooks below:
// Awake when the component is created (or its object first becomes active), Start before
// its first Update, then Update every frame and FixedUpdate every fixed step while the
// component is enabled and its object active; the rest when their event happens.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/Object.h"
#include "host/core/Reflection.h"
#include "host/core/Routine.h"
#include "host/core/Scheduler.h"
#include "host/core/Transform.h"

namespace kw {

class Collider;
class GameObject;
struct PointerEvent;

// What a component found wrong with the values a scene file gave it.
struct ContentProblem {
    std::string field;
    std::string message;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    // Enabling or disabling stops Update/FixedUpdate; routines keep running.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Shorthands for the same lookups on the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines owned by this component; they end with it and when its object is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Calls `call` after `delay` game seconds (then every `repeat` seconds if repeat > 0);
    // delayed calls end with the component, not with deactivation.
    RoutineId Invoke(std::function<void()> call, float delay, float repeat = 0);
    // The same for a bindable method of this component's type, by name; false if unknown.
    bool Invoke(std::string_view method, float delay, float repeat = 0);
    void CancelInvoke();

    // The registered type of this component.
    const TypeInfo& Type() const;

    // Checks the designer's values once a scene or template has set them (all references
    // resolved); a problem is a content error naming this component and the field.
    virtual std::optional<ContentProblem> CheckContent() const { return std::nullopt; }

    // Whether a press on this component's object is its to take: the pointer router hands a
    // press to the nearest object on the ray with such a component, through the colliders
    // in front that take none. By default, whether its type overrides a pointer hook.
    virtual bool TakesPointer() const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnParticleCollision(GameObject&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

protected:
    // For engine bases (MonoSingleton): runs just before Awake.
    virtual void OnWake() {}

private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend T* CastComponent(Component* c);

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;  // its registered type, set when it is added
    size_t order_ = 0;                // index in the world's creation-ordered list
    size_t updateOrder_ = 0;          // the same among the components with an Update
    size_t fixedOrder_ = 0;           // and among those with a FixedUpdate
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
};

// `dynamic_cast<T*>(c)` for the finds, answered from a table by the component's registered
// type after the first time: whether a type is a T never changes, and the cast itself
// walks the class hierarchy comparing type names.
template <class T>
T* CastComponent(Component* c);

// Destroys an object or a component at the end of this frame, or after `delay` game
// seconds. Destroying twice is harmless.
void Destroy(Object* object, float delay = 0);
inline void Destroy(GameObject& object, float delay = 0);

}  // namespace kw

#include "host/core/GameObject.h"

namespace kw {

inline void Destroy(GameObject& object, float delay) {
    Destroy(&object, delay);
}

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

// For each T, by registered type id: 0 not known yet, 1 not a T, 2 a T. A plain array
// (zero at start, nothing to build or free), so that finds made while the process shuts
// down still read it; types registered past its end are cast every time.
inline constexpr size_t kCastTableSize = 1024;
template <class T>
inline signed char g_isA[kCastTableSize];

template <class T>
T* CastComponent(Component* c) {
    if constexpr (std::is_base_of_v<Component, T> && !std::is_const_v<T>) {
        const TypeInfo* type = c->type_;
        if (!type || type->id >= kCastTableSize) return dynamic_cast<T*>(c);
        signed char& known = g_isA<T>[type->id];
        if (known == 0) known = dynamic_cast<T*>(c) ? 2 : 1;
        return known == 2 ? static_cast<T*>(c) : nullptr;
    } else {
        // Interfaces beside Component need the cast's own pointer adjustment.
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace kw

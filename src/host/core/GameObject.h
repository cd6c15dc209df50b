#pragma once
// A scene object: a name, an active flag, a place in the hierarchy, a Transform and the
// components attached to it. Objects own their children and their components; everybody
// else refers to them through Ref<T>.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Object.h"
#include "host/core/ObjectList.h"
#include "host/core/Ref.h"
#include "host/core/Transform.h"

namespace kw {

class Component;
class TypeInfo;
class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    std::string name;
    Transform transform{*this};
    // Physics layer, 0 to 31 (ray casts take a mask of layers).
    int layer = 0;

    // Creates an empty object under `parent` (a scene root if null) in the current world.
    static GameObject* Create(std::string_view name, GameObject* parent = nullptr);
    // The object at a path like "/Field/Base" (roots first), or null.
    static GameObject* Find(std::string_view path);

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active; templates never are.
    bool activeInHierarchy() const { return hierarchyActive_; }
    // Activates or deactivates the object; deactivation stops its components' routines.
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_.items(); }
    // Moves the object under another parent (null: to the scene roots), keeping its local
    // transform.
    void SetParent(GameObject* newParent);
    // "/Root/Child/Name" (templates read "template:Name/Child").
    std::string Path() const;
    // The direct child with this name, or null.
    GameObject* Child(std::string_view childName) const;

    // Adds a component; it is awoken at once if the object is active.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // First component of type T (or derived) on this object, or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // On this object or its descendants, depth first; inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // On this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    // Kept when the next scene loads (roots only; a child is moved to the roots).
    void KeepAlive();
    bool keepAlive() const { return keepAlive_; }
    bool isTemplate() const { return isTemplate_; }
    // Marked by Destroy; still usable until the end of the frame.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Component;
    friend class ObjectList;
    GameObject() = default;

    void RefreshHierarchyActive(bool parentActive);
    // Visits the components of type T depth first while `visit` returns true; false once
    // a visit asked to stop, so that the first hit ends the whole walk.
    template <class T, class Visit>
    bool Walk(bool includeInactive, Visit&& visit) const;

    std::vector<std::unique_ptr<Component>> components_;
    ObjectList children_;
    GameObject* parent_ = nullptr;
    size_t listIndex_ = 0;  // place in the list that owns it (ObjectList)
    bool activeSelf_ = true;
    bool hierarchyActive_ = true;
    bool keepAlive_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
};

}  // namespace kw

#include "host/core/Component.h"

namespace kw {

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = CastComponent<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T, class Visit>
bool GameObject::Walk(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !hierarchyActive_) return true;
    for (const auto& c : components_) {
        if (auto* t = CastComponent<T>(c.get())) {
            if (!visit(t)) return false;
        }
    }
    for (const auto& child : children_.items()) {
        if (!child->Walk<T>(includeInactive, visit)) return false;
    }
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Walk<T>(includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Walk<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
FieldType FieldTraits<Ref<T>>::Make() {
    FieldType t = MakeFieldType(
        std::is_same_v<T, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef, "Ref");
    t.refType = std::type_index(typeid(T));
    t.getRef = [](const void* p) -> Object* { return static_cast<const Ref<T>*>(p)->Get(); };
    t.setRef = [](void* p, Object* o) { *static_cast<Ref<T>*>(p) = Ref<T>(static_cast<T*>(o)); };
    if constexpr (!std::is_same_v<T, GameObject>) {
        t.pick = [](GameObject* o) -> Component* { return o ? o->GetComponent<T>() : nullptr; };
    }
    return t;
}

}  // namespace kw

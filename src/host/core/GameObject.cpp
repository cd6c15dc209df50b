/*
 * Keeps an object's active state and its place in the hierarchy consistent, while the current
 * World does the creating, attaching and activation callbacks. A change of the object's own flag
 * is pushed down through its descendants, each storing the combined result.
 */
#include "host/core/GameObject.h"

#include "host/core/World.h"
#include "host/platform/Log.h"

namespace kw {

GameObject::~GameObject() {
    // Children and components go with their object; their slots read empty from here on.
    children_.Clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string_view name, GameObject* parent) {
    return World::Current().CreateObject(name, parent);
}

GameObject* GameObject::Find(std::string_view path) {
    return World::Current().Find(path);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyActive(parent_ ? parent_->hierarchyActive_ : true);
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !isTemplate_;
    if (now != hierarchyActive_) {
        // Stored before the hooks run, so a hook that queries or switches this object sees the new
        // state.
        hierarchyActive_ = now;
        if (World* w = World::TryCurrent()) {
            Ref<GameObject> self(this);
            if (now) {
                w->OnActivated(*this);
            } else {
                w->OnDeactivated(*this);
            }
            // The hook may have destroyed this object; the handle then reads empty and no member
            // may be touched.
            if (!self) return;
        }
    }
    // A hook above may have changed the children; walk a snapshot of handles.
    const auto& children = children_.items();
    std::vector<Ref<GameObject>> kids(children.size());
    for (size_t i = 0; i < kids.size(); ++i) kids[i] = children[i].get();
    for (const Ref<GameObject>& k : kids) {
        if (GameObject* child = k.Get()) child->RefreshHierarchyActive(hierarchyActive_);
    }
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    // Starts at the new parent itself, so an object cannot be put under itself either.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            log::Warning(log::Cat("cannot move ", Path(), " under its own child"));
            return;
        }
    }
    // Null counts as the scene, so part of a template cannot be moved to the roots.
    if ((newParent && newParent->isTemplate_) != isTemplate_) {
        log::Warning(log::Cat("cannot move ", Path(), " between a template and the scene"));
        return;
    }
    World& w = World::Current();
    // Ownership is held here between the two calls; if Detach returns nothing, the move is
    // dropped.
    std::unique_ptr<GameObject> owned = w.Detach(this);
    if (owned) w.Attach(std::move(owned), newParent);
}

std::string GameObject::Path() const {
    std::string path;
    const GameObject* o = this;
    for (; o->parent_; o = o->parent_) path = "/" + o->name + path;
    return o->isTemplate_ ? "template:" + o->name + path : "/" + o->name + path;
}

GameObject* GameObject::Child(std::string_view childName) const {
    // With duplicate names the first in list order wins.
    for (const auto& c : children_.items()) {
        if (c->name == childName) return c.get();
    }
    return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    return World::Current().AddComponent(*this, type);
}

void GameObject::KeepAlive() {
    if (isTemplate_) return;
    // Must come first, as only roots are kept.
    if (parent_) SetParent(nullptr);
    keepAlive_ = true;
}

}  // namespace kw

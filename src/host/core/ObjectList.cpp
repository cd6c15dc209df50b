/*
 * Removal leaves a null entry as a hole, so the `listIndex_` of the other objects stays right
 * until Close renumbers them.
 */
#include "host/core/ObjectList.h"

#include "host/core/GameObject.h"

namespace kw {

ObjectList::~ObjectList() {
    Clear();
}

const std::vector<std::unique_ptr<GameObject>>& ObjectList::items() const {
    Close();
    return items_;
}

GameObject* ObjectList::Add(std::unique_ptr<GameObject> object) {
    // Spawning and destroying objects with no read in between must not grow the list.
    if (holes_ * 2 > items_.size()) Close();
    GameObject* raw = object.get();
    raw->listIndex_ = items_.size();
    items_.push_back(std::move(object));
    return raw;
}

std::unique_ptr<GameObject> ObjectList::Remove(GameObject* object) {
    const size_t i = object->listIndex_;
    // The index may come from another list, so the pointer must match too.
    if (i >= items_.size() || items_[i].get() != object) return nullptr;
    ++holes_;
    return std::move(items_[i]);
}

void ObjectList::Clear() {
    items_.clear();
    holes_ = 0;
}

void ObjectList::Close() const {
    if (holes_ == 0) return;
    holes_ = 0;
    size_t kept = 0;
    for (auto& o : items_) {
        if (!o) continue;
        o->listIndex_ = kept;
        // [A, hole, B] becomes A at 0 and B at 1; an entry before the first hole moves onto
        // itself, which unique_ptr survives.
        items_[kept++] = std::move(o);
    }
    items_.resize(kept);
}

}  // namespace kw

#pragma once
// The objects one parent owns, in order: an object's children, or the world's roots or
// templates. Taking an object out costs the same however long the list is (a scene of 40,000
// roots unloads and loads in linear time): it leaves a hole, and the holes are closed, order
// kept, before the list is next read or once they make up half of it.

#include <cstddef>
#include <memory>
#include <vector>

namespace kw {

class GameObject;

class ObjectList {
public:
    ObjectList() = default;
    ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // The objects in order, without holes.
    const std::vector<std::unique_ptr<GameObject>>& items() const;
    // Appends an object; returns it.
    GameObject* Add(std::unique_ptr<GameObject> object);
    // Takes `object` out, or returns null when it is not in this list.
    std::unique_ptr<GameObject> Remove(GameObject* object);
    // Frees every object, in order.
    void Clear();

private:
    void Close() const;

    // Mutable so that reading (a const operation) may close the holes first.
    mutable std::vector<std::unique_ptr<GameObject>> items_;
    mutable size_t holes_ = 0;
};

}  // namespace kw

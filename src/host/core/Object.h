#pragma once
// Base of everything a Ref<T> can point at (scene objects and components). Each live
// object holds a slot in one process-wide table; a slot's generation rises when its object
// is freed, so a handle made earlier reads empty instead of dangling.

#include <cstdint>

namespace kw {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The slot and generation that a handle to this object records.
    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const;

    // The live object in that slot if it still has that generation, else null.
    static Object* Lookup(uint32_t slot, uint32_t generation);
    // Number of live objects (for leak checks and statistics).
    static uint32_t LiveCount();

private:
    uint32_t slot_;
};

}  // namespace kw

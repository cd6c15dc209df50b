#pragma once
// Base of everything a Ref<T> can point at (scene objects and components). Each live
// object holds a slot in one process-wide table; a slot's generation rises when its object
// is freed, so a handle made earlier reads empty instead of dangling.

#include <cstdint>
#include <vector>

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
    struct SlotEntry {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    // The process-wide table, inline so that every handle's read is a few instructions.
    // Empty until the first object; from then on slot 0, never handed out, keeps a default
    // handle {0, 0} empty. (Constant-initialised: no order of static initialisation to mind.)
    static inline std::vector<SlotEntry> slots_;
    static inline uint32_t freeHead_ = 0;
    static inline uint32_t live_ = 0;

    uint32_t slot_;
};

inline Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    if (slot == 0 || slot >= slots_.size()) return nullptr;
    const SlotEntry& s = slots_[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace kw

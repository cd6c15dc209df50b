/*
 * Hands out table slots to objects and chains freed ones into a list through nextFree, ending at
 * 0; the last slot freed is reused first. The table has no lock.
 */
#include "host/core/Object.h"

#include <vector>

namespace kw {
namespace {

struct SlotEntry {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

// Slot 0 is never handed out, so a default handle {0, 0} is always empty.
struct SlotTable {
    std::vector<SlotEntry> slots{SlotEntry{}};
    uint32_t freeHead = 0;
    uint32_t live = 0;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    if (t.freeHead != 0) {
        slot_ = t.freeHead;
        t.freeHead = t.slots[slot_].nextFree;
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(SlotEntry{});
    }
    t.slots[slot_].object = this;
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    SlotEntry& s = t.slots[slot_];
    s.object = nullptr;
    // A handle {5, 1} fails in Lookup once slot 5 moves to generation 2, even after a new object
    // takes the slot.
    ++s.generation;
    s.nextFree = t.freeHead;
    t.freeHead = slot_;
    --t.live;
}

uint32_t Object::Generation() const {
    return Table().slots[slot_].generation;
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    const SlotTable& t = Table();
    if (slot == 0 || slot >= t.slots.size()) return nullptr;
    const SlotEntry& s = t.slots[slot];
    // A free slot holds null, so its current generation finds nothing either.
    return s.generation == generation ? s.object : nullptr;
}

uint32_t Object::LiveCount() {
    return Table().live;
}

}  // namespace kw

#include "host/core/Object.h"

namespace kw {

Object::Object() {
    if (slots_.empty()) slots_.emplace_back();  // slot 0
    if (freeHead_ != 0) {
        slot_ = freeHead_;
        freeHead_ = slots_[slot_].nextFree;
    } else {
        slot_ = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot_].object = this;
    ++live_;
}

Object::~Object() {
    SlotEntry& s = slots_[slot_];
    s.object = nullptr;
    ++s.generation;
    s.nextFree = freeHead_;
    freeHead_ = slot_;
    --live_;
}

uint32_t Object::Generation() const {
    return slots_[slot_].generation;
}

uint32_t Object::LiveCount() {
    return live_;
}

}  // namespace kw

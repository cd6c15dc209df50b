#pragma once
// Ref<T>: the weak handle through which components refer to scene objects and to each
// other. It records a slot and the generation the slot had when the handle was made, so it
// reads as empty once its object has been destroyed; nobody owns anybody through a Ref.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "host/core/Object.h"

namespace kw {

// Thrown when code reaches through an empty Ref; the frame loop catches it around each
// hook, so only the operation that needed the reference fails (with one log line).
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = object->Slot();
            generation_ = object->Generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The object, or null once it is destroyed (or if the handle was never set).
    T* Get() const {
        Object* o = Object::Lookup(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Reaching through an empty handle throws MissingReference rather than crashing.
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    void Reset() { slot_ = generation_ = 0; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T& Deref() const {
        T* p = Get();
        if (!p) throw MissingReference("missing reference");
        return *p;
    }

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace kw

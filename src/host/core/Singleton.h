#pragma once
// The two single-instance bases.
//
// MonoSingleton<T>: a component base. Each object of T that wakes stores itself in
// T::Instance; a later one replaces the reference (there is no duplicate check) and the
// base does nothing to keep its object alive across scene loads. Instance is a weak
// handle, so once its object is destroyed it reads as empty instead of dangling.
//
// Singleton<T>: a plain-object base. T::Instance() creates T with its parameterless
// constructor on first use and keeps it for the rest of the process (a relaunch of the
// sim counts as a new process).

#include <memory>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

template <class T>
class MonoSingleton : public Component {
public:
    static inline Ref<T> Instance;

protected:
    // Runs just before Awake, so a derived Awake never has to remember it.
    void OnWake() override { Instance = Ref<T>(static_cast<T*>(this)); }
};

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance_) {
            instance_ = std::make_unique<T>();
            // A relaunch starts the process state afresh: the next use makes a new one.
            StaticRegistry::AddResetHook([] { instance_.reset(); });
        }
        return *instance_;
    }

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace kw

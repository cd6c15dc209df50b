/*
 * Hands a component's routines and delayed calls to the current world's scheduler, with the
 * component as their owner, so that they can be ended together. It also keeps the enabled state
 * and runs the hooks that go with it.
 */
#include "host/core/Component.h"

#include "host/core/World.h"
#include "host/platform/Log.h"

namespace kw {

Component::~Component() {
    // Safety net for trees freed without hooks: nothing of ours may stay scheduled.
    if (World* w = World::TryCurrent()) w->scheduler().StopOwner(this, true);
}

Transform& Component::transform() const {
    return owner_->transform;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or on an inactive object, only the flag changes and no hook runs here.
    if (!awoken_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        OnEnable();
        // A component that was disabled before its Start still has it to come, so it is queued
        // now.
        if (!started_) World::Current().pendingStart_.push_back(this);
    } else {
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!owner_->activeInHierarchy()) {
        log::Warning(log::Cat("a routine cannot start on inactive ", owner_->Path()));
        return {};
    }
    return World::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    World::Current().scheduler().Stop(id);
}

void Component::StopAllRoutines() {
    World::Current().scheduler().StopOwner(this, false);
}

RoutineId Component::Invoke(std::function<void()> call, float delay, float repeat) {
    return World::Current().scheduler().Invoke(this, std::move(call), delay, repeat);
}

bool Component::Invoke(std::string_view method, float delay, float repeat) {
    const MethodInfo* m = Type().Method(method);
    // A method that takes an argument is refused like an unknown name, as a delayed call has no
    // value to pass.
    if (!m || m->arg != MethodArg::Kind::None) {
        log::Warning(log::Cat("no method ", method, " without arguments on ", Type().name));
        return false;
    }
    auto call = m->call;
    // Captures a bare `this`, which relies on delayed calls ending with the component.
    Invoke([this, call] { call(this, MethodArg{}); }, delay, repeat);
    return true;
}

void Component::CancelInvoke() {
    World::Current().scheduler().CancelInvokes(this);
}

const TypeInfo& Component::Type() const {
    // Until type_ is set, the type is looked up by the object's dynamic class.
    return type_ ? *type_ : RequireType(std::type_index(typeid(*this)));
}

bool Component::TakesPointer() const {
    return Type().takesPointer;
}

}  // namespace kw

/*
 * Starts a countdown as the cloud starts and destroys the cloud's object when kLifeSeconds have
 * passed.
 */
#include "spells/PoisonWrapper.h"

#include "host/core/GameObject.h"

namespace kw {

void PoisonWrapper::Start() {
    StartRoutine(Disactivate());
}

Routine PoisonWrapper::Disactivate() {
    co_await Wait(kLifeSeconds);
    Destroy(gameObject());
}

void PoisonWrapper::Reflect(TypeBuilder&) {}

KW_COMPONENT(PoisonWrapper)

}  // namespace kw

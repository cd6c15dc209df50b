/*
 * Switches its own object off on waking unless the application runs in developer mode.
 */
#include "flow/DevOnly.h"

#include "host/core/GameObject.h"
#include "host/platform/Application.h"

namespace kw {

void DevOnly::Awake() {
    if (!Application::DeveloperMode()) gameObject().SetActive(false);
}

void DevOnly::Reflect(TypeBuilder&) {}

KW_COMPONENT(DevOnly)

}  // namespace kw

/*
 * Feeds the two movement axes to the physics body as torque, once per frame.
 */
#include "battle/PlayerController.h"

#include "host/core/Input.h"
#include "host/core/Time.h"
#include "host/physics/Rigidbody.h"
#include "host/platform/Log.h"

namespace kw {

void PlayerController::Start() {
    _rigidbody = GetComponent<Rigidbody>();
    // Warned once here; Update then does nothing without a body.
    if (!_rigidbody) {
        log::Warning(log::Cat("PlayerController on ", gameObject().Path(), ": no physics body"));
    }
}

void PlayerController::Update() {
    Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");
    const float dt = Time::DeltaTime();
    // Horizontal input turns about x and vertical about z; full horizontal input at Speed 100 and
    // a 0.02 s frame gives an x torque of 2.
    body->AddTorque({h * Speed * dt, 0, v * Speed * dt});
}

void PlayerController::Reflect(TypeBuilder& t) {
    t.Field("Speed", &PlayerController::Speed);
}

KW_COMPONENT(PlayerController)

}  // namespace kw

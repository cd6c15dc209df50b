#pragma once
// Turns the movement axes ("Horizontal", "Vertical") into a spin of its object's physics
// body: each frame the torque (h x Speed x dt, 0, v x Speed x dt).

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Rigidbody;

class PlayerController : public Component {
public:
    // Designer: torque per unit of axis input per second.
    float Speed = 0;

    void Start() override;
    void Update() override;
    static void Reflect(TypeBuilder& t);

private:
    Ref<Rigidbody> _rigidbody;
};

}  // namespace kw

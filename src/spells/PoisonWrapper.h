#pragma once
// The poison cloud a poison marker drops: an enemy inside its trigger volume is poisoned
// (the enemy takes the ticks) and cured on walking out. The cloud goes 40 s after it was
// dropped; its going is no walking out, so whoever stands in it then stays poisoned.

#include "host/core/Component.h"

namespace kw {

class PoisonWrapper : public Component {
public:
    // Game seconds a cloud lasts.
    static constexpr float kLifeSeconds = 40;

    // Starts the cloud's countdown.
    void Start() override;
    static void Reflect(TypeBuilder& t);

private:
    // Waits out the cloud's life, then removes it.
    Routine Disactivate();
};

}  // namespace kw

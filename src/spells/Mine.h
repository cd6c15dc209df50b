#pragma once
// A mine lying on the field: the first enemy that walks into its trigger volume sets it
// off, takes the blast and the mine is gone. Warriors, the boss and anything else pass
// over it.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class ParticleEffect;

class Mine : public Component {
public:
    // The blast's damage on top of the spell-damage bonus.
    static constexpr int kBlastDamage = 500;

    // The explosion, a scene effect moved to the mine as it goes off (handed over by the
    // marker that dropped it).
    Ref<ParticleEffect> _explosionMine;

    void OnTriggerEnter(Collider& other) override;
    static void Reflect(TypeBuilder& t);

private:
    // Gone off: a second enemy reported in the same physics step finds it spent.
    bool _spent = false;
};

}  // namespace kw

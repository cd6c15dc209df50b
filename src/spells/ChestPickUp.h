#pragma once
// A gold chest on the field: a press of the pointer on it opens the chest window, plays
// the gold burst where it stood and takes the chest away.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class ParticleEffect;
class RandomChest;

class ChestPickUp : public Component {
public:
    // The burst played where the chest is opened (written into the template by RandomChest).
    Ref<ParticleEffect> PickUpCHestParticle;
    // The chest controller whose window opens (written into the template by RandomChest).
    Ref<RandomChest> _randomChest;

    void OnPointerDown(const PointerEvent& event) override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

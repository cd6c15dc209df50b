#include "spells/ChestPickUp.h"

#include "host/core/GameObject.h"
#include "host/media/ParticleEffect.h"
#include "host/physics/BoxCollider.h"
#include "host/platform/Log.h"
#include "host/platform/TraceWriter.h"
#include "spells/RandomChest.h"

namespace kw {

void ChestPickUp::OnPointerDown(const PointerEvent&) {
    // A second finger on the same frame finds it already taken.
    if (gameObject().destroyPending()) return;
    if (RandomChest* chest = _randomChest.Get()) {
        chest->OpenChestWindow();
    } else {
        log::Warning(log::Cat("ChestPickUp on ", gameObject().Path(),
                              ": no _randomChest, the chest window does not open"));
    }
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (ParticleEffect* burst = PickUpCHestParticle.Get()) {
        burst->transform().SetPosition(transform().Position());
        // The burst may be kept switched off until the first chest opens.
        burst->gameObject().SetActive(true);
        burst->Play();
    }
    if (TraceWriter* t = Trace()) t->Event("chestOpened", {{"object", gameObject().Path()}});
    Destroy(gameObject());
}

void ChestPickUp::Reflect(TypeBuilder& t) {
    t.Field("PickUpCHestParticle", &ChestPickUp::PickUpCHestParticle);
    t.Field("_randomChest", &ChestPickUp::_randomChest);
}

KW_COMPONENT(ChestPickUp)

}  // namespace kw

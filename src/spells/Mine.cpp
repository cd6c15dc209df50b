/*
 * Sets a mine off under the first living enemy to touch it: the blast effect is moved there and
 * played, the damage dealt and the object destroyed.
 */
#include "spells/Mine.h"

#include <cstdint>

#include "battle/Enemy.h"
#include "economy/BoostDamage.h"
#include "host/core/GameObject.h"
#include "host/core/IntRange.h"
#include "host/media/ParticleEffect.h"
#include "host/physics/Collider.h"
#include "host/platform/Log.h"
#include "host/platform/TraceWriter.h"

namespace kw {

void Mine::OnTriggerEnter(Collider& other) {
    if (_spent) return;
    Enemy* enemy = other.gameObject().GetComponent<Enemy>();
    // A dead body's leftover collider is no enemy walking in.
    if (!enemy || enemy->isdead) return;
    // Set after the enemy checks, so a warrior or a corpse passing over leaves the mine armed.
    _spent = true;
    if (ParticleEffect* blast = _explosionMine.Get()) {
        blast->transform().SetPosition(transform().Position());
        blast->gameObject().SetActive(true);
        blast->Play();
    } else {
        log::Warning(log::Cat("Mine on ", gameObject().Path(), ": no _explosionMine to show"));
    }
    if (TraceWriter* t = Trace()) {
        t->Event("mineBlast",
                 {{"object", gameObject().Path()}, {"enemy", enemy->gameObject().Path()}});
    }
    // Summed in 64 bits and then saturated, because a bonus close to the int maximum would
    // overflow once 500 is added.
    enemy->TakeDamage(SaturateToInt(int64_t{BoostDamage::damage} + kBlastDamage), 0);
    Destroy(gameObject());
}

void Mine::Reflect(TypeBuilder& t) {
    t.Field("_explosionMine", &Mine::_explosionMine);
}

KW_COMPONENT(Mine)

}  // namespace kw

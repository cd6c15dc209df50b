/*
 * Draws a coin's worth once at start and pays it into the wallet on the first tap, then destroys
 * the object. Start has to run before a tap, since it also finds the wallet and the sound.
 */
#include "spells/PowerUp.h"

#include "economy/Wallet.h"
#include "host/core/GameObject.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "host/platform/Log.h"
#include "host/platform/TraceWriter.h"

namespace kw {

void PowerUp::Start() {
    // Range leaves out its upper bound, hence the + 1: Range(1500, 3400) yields 1500 to 3399. A
    // value set beforehand is overwritten.
    moneyPickUp = Random::Range(kMoneyMin, kMoneyMax + 1);
    _wallet = FindObjectOfType<Wallet>();
    _audioSource = GetComponent<SoundSource>();
}

void PowerUp::Pickup() {
    // Destroyed at the end of the frame, so a second tap in the same frame would pay again.
    if (gameObject().destroyPending()) return;
    if (SoundSource* s = _audioSource.Get()) s->Play();
    if (Wallet* wallet = _wallet.Get()) {
        wallet->SetMoney(static_cast<float>(moneyPickUp));
        wallet->CoinSoundPlay();
    } else {
        log::Warning(log::Cat("PowerUp on ", gameObject().Path(),
                              ": no Wallet in the scene, the pick-up pays nothing"));
    }
    if (TraceWriter* t = Trace()) {
        t->Event("pickup", {{"object", gameObject().Path()}, {"money", moneyPickUp}});
    }
    Destroy(gameObject());
}

void PowerUp::Reflect(TypeBuilder& t) {
    t.Field("moneyPickUp", &PowerUp::moneyPickUp);
    t.Method("Pickup", &PowerUp::Pickup);
}

KW_COMPONENT(PowerUp)

}  // namespace kw

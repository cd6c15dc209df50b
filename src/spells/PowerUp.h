#pragma once
// A coin pick-up on the field (the boss's coin): a tap on it pays its money at once with
// the wallet's coin sound, and it is gone.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class SoundSource;
class Wallet;

class PowerUp : public Component {
public:
    // The money a pick-up pays is drawn from this range at its start (ends included).
    static constexpr int kMoneyMin = 1500;
    static constexpr int kMoneyMax = 3399;

    // The money this pick-up pays.
    int moneyPickUp = 0;

    // Collects the pick-up (a tap hit its collider).
    void Pickup();

    void Start() override;
    static void Reflect(TypeBuilder& t);

private:
    Ref<Wallet> _wallet;
    Ref<SoundSource> _audioSource;
};

}  // namespace kw

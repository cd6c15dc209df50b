#pragma once
// The player's two currencies: money, a float that grows by fractions, and gems. Every
// earning and spending goes through SetMoney and SetGems, which save the new value at once
// and tell the listeners (price buttons, upgrade buttons, the top bar).

#include "host/core/Component.h"
#include "host/core/DataEvent.h"
#include "host/core/Ref.h"

namespace kw {

class SoundSource;

class Wallet : public Component {
public:
    // The new money total after every money change (listeners run before it is saved).
    DataEventFloat MoneyChange;
    // The new gem total after every gem change (after it is saved).
    DataEvent GemsChange;

    // Adds `moneys` (negative to spend); not a new value despite the name. A change that is
    // not finite, or would make the total infinite, is refused with a warning.
    void SetMoney(float moneys);
    // Adds `gem` (negative to spend).
    void SetGems(int gem);
    // Money truncated toward zero, saturating at the int range (NaN reads 0); every
    // purchase compares its price with this.
    int GetMoney() const;
    int GetGems() const { return _gems; }
    // The coin sound, once (a coin pick-up).
    void CoinSoundPlay();
    // 100000 money and 1000 gems (a developer button).
    void AddMoneyCheat();

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(TypeBuilder& t);

    float _money = 0;
    int _gems = 0;
    Ref<SoundSource> _audioSource;
};

}  // namespace kw

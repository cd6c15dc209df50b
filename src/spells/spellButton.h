#pragma once
// A spell button of the battle screen: a press plays the spell's sound and casts it (from
// stock, or bought at the button's price), then refreshes the button. It tells the price
// button on its object about itself, so that the button shows "Free" while the spell has
// charges in stock.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class AudioManager;
class ButtonInfo;
class SpellsWrapper;

class spellButton : public Component {
public:
    // Sound-effect numbers of the casts.
    static constexpr int kHealSound = 10;
    static constexpr int kMeteorSound = 11;
    static constexpr int kBomberSound = 12;
    static constexpr int kStunSound = 1;
    static constexpr int kIceSound = 4;

    // Designer: the spell id the button casts.
    int id = 0;

    // Bound to the button's press.
    void SpellButtonActive();
    // Charges in stock of the button's spell.
    int CheckQty();

    void Awake() override;
    static void Reflect(TypeBuilder& t);

private:
    // The scene's spell stock and sound table, looked up again while missing.
    SpellsWrapper* Spells();
    void PlaySound(int sfx);

    Ref<ButtonInfo> _buttonInfo;
    Ref<SpellsWrapper> _spellWrapper;
    Ref<AudioManager> _audioManager;
};

}  // namespace kw

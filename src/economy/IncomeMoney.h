#pragma once
// Money paid per enemy kill (before bonus multipliers), raised by the money-per-kill
// research; shows the value and the next level's price, and dresses its button by
// whether the wallet can pay that price.

#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Image;
class Label;
class Wallet;

class IncomeMoney : public Component {
public:
    // Money per kill, shared with the enemies that pay it; loaded on first need (creation
    // or the first research step, whichever comes first).
    static float MoneyForKill;

    Ref<Label> _moneyForKillDisplayText;
    std::vector<Ref<Label>> priceDisplayText;
    Ref<GameObject> adsBlockImage;          // shown while the price is out of reach
    Ref<GameObject> priceWrapper;           // shown while it is affordable
    std::vector<std::string> buttonSprite;  // [0] affordable, [1] too expensive
    Ref<Image> button;
    int _level = 0;

    // One research step: +0.3 money per kill.
    void Upgrade();
    // 250 x (level + 1), saturating at the int range.
    int GetCurrentPrice() const;

    void Awake() override;
    static void Reflect(TypeBuilder& t);

private:
    void EnsureLoaded();
    void RefreshFace();
    void RefreshLabels();
    bool loaded_ = false;

    Ref<Wallet> _wallet;
};

}  // namespace kw

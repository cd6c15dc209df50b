/*
 * Loads the money per kill and its level, and raises and saves both with each research step. The
 * wallet's money changes drive RefreshFace, which swaps the price and the block image, while
 * RefreshLabels runs after loading and after each step. MoneyForKill is static, so the enemies'
 * payout and this component's label share one number.
 */
#include "economy/IncomeMoney.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "economy/Wallet.h"
#include "host/core/GameObject.h"
#include "host/core/IntRange.h"
#include "host/core/World.h"
#include "host/platform/Prefs.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"

namespace kw {

float IncomeMoney::MoneyForKill = 0.4f;
KW_STATIC(IncomeMoney, MoneyForKill)

void IncomeMoney::Awake() {
    EnsureLoaded();
}

void IncomeMoney::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    // HasKey tells a missing value, which becomes 0.4, from a saved 0, which is kept.
    MoneyForKill = Prefs::HasKey("MoneyForKill") ? Prefs::GetFloat("MoneyForKill") : 0.4f;
    _level = Prefs::GetInt("level_goldPerKill");
    _wallet = FindObjectOfType<Wallet>();
    RefreshFace();
    if (Wallet* w = _wallet.Get()) {
        // The listener is not removed anywhere here; the Ref makes it do nothing once this
        // component is gone.
        w->MoneyChange.AddListener([self = Ref<IncomeMoney>(this)](float) {
            if (IncomeMoney* s = self.Get()) s->RefreshFace();
        });
    }
    RefreshLabels();
}

int IncomeMoney::GetCurrentPrice() const {
    // Level 0 costs 250 and level 3 costs 1000. The 64-bit type keeps the sum and the product from
    // overflowing before the clamp.
    return SaturateToInt(250 * (static_cast<int64_t>(_level) + 1));
}

void IncomeMoney::RefreshFace() {
    Wallet* w = _wallet.Get();
    if (!w) return;
    // Money equal to the price counts as affordable.
    const bool affordable = w->GetMoney() >= GetCurrentPrice();
    if (GameObject* o = adsBlockImage.Get()) o->SetActive(!affordable);
    if (GameObject* o = priceWrapper.Get()) o->SetActive(affordable);
    const size_t face = affordable ? 0 : 1;
    // A sprite list too short for the chosen face leaves the image as it was.
    if (Image* image = button.Get(); image && face < buttonSprite.size()) {
        image->sprite = buttonSprite[face];
    }
}

void IncomeMoney::RefreshLabels() {
    char text[64];
    // One decimal hides float rounding: 0.4 raised once shows as 0.7g/kill.
    std::snprintf(text, sizeof text, "%.1fg/kill", static_cast<double>(MoneyForKill));
    if (Label* l = _moneyForKillDisplayText.Get()) l->text = text;
    for (const Ref<Label>& price : priceDisplayText) {
        if (Label* l = price.Get()) l->text = std::to_string(GetCurrentPrice());
    }
}

void IncomeMoney::Upgrade() {
    // A research that completes while the scene is being created may come first.
    EnsureLoaded();
    MoneyForKill += 0.3f;
    Prefs::SetFloat("MoneyForKill", MoneyForKill);
    _level = SaturateToInt(int64_t{_level} + 1);
    Prefs::SetInt("level_goldPerKill", _level);
    RefreshLabels();  // the button face follows the next money change
}

void IncomeMoney::Reflect(TypeBuilder& t) {
    t.Field("_moneyForKillDisplayText", &IncomeMoney::_moneyForKillDisplayText);
    t.Field("priceDisplayText", &IncomeMoney::priceDisplayText);
    t.Field("adsBlockImage", &IncomeMoney::adsBlockImage);
    t.Field("priceWrapper", &IncomeMoney::priceWrapper);
    t.Field("buttonSprite", &IncomeMoney::buttonSprite);
    t.Field("button", &IncomeMoney::button);
    t.Field("_level", &IncomeMoney::_level);
    t.Method("Upgrade", &IncomeMoney::Upgrade);
}

KW_COMPONENT(IncomeMoney)

}  // namespace kw

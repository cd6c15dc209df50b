#include "economy/ButtonInfo.h"

#include <string>

#include "economy/Wallet.h"
#include "host/Button.h"
#include "host/GameObject.h"
#include "host/Label.h"
#include "host/Log.h"
#include "host/World.h"

namespace kw {

Wallet* ButtonInfo::FindWallet() {
    if (!_wallet.Get()) _wallet = FindObjectOfType<Wallet>();
    Wallet* wallet = _wallet.Get();
    if (wallet && !subscribed_) {
        subscribed_ = true;
        wallet->MoneyChange.AddListener([self = Ref<ButtonInfo>(this)](float) {
            if (ButtonInfo* b = self.Get()) b->CheckStatus();
        });
    }
    return wallet;
}

void ButtonInfo::Start() {
    FindWallet();
    if (Label* l = _priceDisplayText.Get()) l->text = std::to_string(price);
    CheckStatus();
}

void ButtonInfo::CheckStatus() {
    // A spell with casts in stock shows "Free" and leaves the block as it is; that check
    // joins here with the spell buttons.
    if (GameObject* block = _blockImage.Get()) {
        if (Wallet* wallet = FindWallet()) {
            block->SetActive(wallet->GetMoney() < price);
        } else {
            log::Warning(log::Cat("ButtonInfo on ", gameObject().Path(),
                                  ": no Wallet in the scene, the block image stays as it is"));
        }
    }
    ChangeText(0);
}

void ButtonInfo::ChangeText(int value) {
    if (Label* l = _priceDisplayText.Get()) l->text = value > 0 ? "Free" : std::to_string(price);
}

void ButtonInfo::AdsButtonChecker(bool value) {
    GameObject* block = _blockImage.Get();
    Button* button = block ? block->GetComponent<Button>() : nullptr;
    if (!button) {
        log::Warning(
            log::Cat("ButtonInfo on ", gameObject().Path(), ": no button on the block image"));
        return;
    }
    button->SetEnabled(value);
}

void ButtonInfo::Reflect(TypeBuilder& t) {
    t.Field("price", &ButtonInfo::price);
    t.Field("_blockImage", &ButtonInfo::_blockImage);
    t.Field("_priceDisplayText", &ButtonInfo::_priceDisplayText);
    t.Field("_wallet", &ButtonInfo::_wallet);
    t.Method("CheckStatus", &ButtonInfo::CheckStatus);
    t.Method("ChangeText", &ButtonInfo::ChangeText);
}

KW_COMPONENT(ButtonInfo)

}  // namespace kw

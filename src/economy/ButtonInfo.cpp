/*
 * Keeps a price label and a block image in step with the wallet's money. FindWallet puts a
 * listener on the wallet's MoneyChange event, and the event runs CheckStatus, which looks at spell
 * stock first, then at the lock, then at money against price. While no wallet is listened to,
 * Update repeats the search. Nothing here watches price, so an owner that changes it has to call
 * CheckStatus afterwards.
 */
#include "economy/ButtonInfo.h"

#include <string>

#include "economy/Wallet.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "spells/spellButton.h"

namespace kw {

Wallet* ButtonInfo::FindWallet() {
    if (!_wallet.Get()) _wallet = FindObjectOfType<Wallet>();
    Wallet* wallet = _wallet.Get();
    // The test uses listenedTo_ because _wallet is a reflected field and may already be filled
    // while no listener has been added.
    if (wallet && listenedTo_.Get() != wallet) {
        // A new wallet (the first, or one that replaced a destroyed one): listen to it.
        if (Wallet* old = listenedTo_.Get()) old->MoneyChange.RemoveListener(listener_);
        listenedTo_ = wallet;
        // The listener holds a Ref instead of a bare this, so an event that comes after the button
        // is gone does nothing.
        listener_ = wallet->MoneyChange.AddListener([self = Ref<ButtonInfo>(this)](float) {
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

void ButtonInfo::Update() {
    if (listenedTo_.Get()) return;
    if (FindWallet()) CheckStatus();
}

void ButtonInfo::OnDestroy() {
    if (Wallet* wallet = listenedTo_.Get()) wallet->MoneyChange.RemoveListener(listener_);
}

void ButtonInfo::CheckStatus() {
    if (spellButton* spell = _spellButton.Get(); spell && spell->CheckQty() > 0) {
        ChangeText(1);
        return;
    }
    GameObject* block = _blockImage.Get();
    Wallet* wallet = FindWallet();
    // The lock is tested before the money, so a locked button stays covered even when there is no
    // wallet.
    if (block && locked_) {
        block->SetActive(true);
    } else if (block && wallet) {
        // With a price of 100, money of 99 covers the button and exactly 100 uncovers it.
        block->SetActive(wallet->GetMoney() < price);
    } else if (!block && !warnedNoBlock_) {
        // CheckStatus runs on every money change, so the flag keeps this to one warning per
        // component.
        warnedNoBlock_ = true;
        log::Warning(log::Cat("ButtonInfo on ", gameObject().Path(),
                              ": no block image, only the price label follows the money"));
    } else if (block && !warnedNoWallet_) {
        warnedNoWallet_ = true;
        log::Warning(log::Cat("ButtonInfo on ", gameObject().Path(),
                              ": no Wallet in the scene yet, the block image waits for one"));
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

void ButtonInfo::SetLocked(bool locked) {
    if (locked_ == locked) return;
    locked_ = locked;
    CheckStatus();
}

void ButtonInfo::Reflect(TypeBuilder& t) {
    t.Field("price", &ButtonInfo::price);
    t.Field("_blockImage", &ButtonInfo::_blockImage);
    t.Field("_priceDisplayText", &ButtonInfo::_priceDisplayText);
    t.Field("_wallet", &ButtonInfo::_wallet);
    t.Field("_spellButton", &ButtonInfo::_spellButton);
    t.Method("CheckStatus", &ButtonInfo::CheckStatus);
    t.Method("ChangeText", &ButtonInfo::ChangeText);
    t.Method("AdsButtonChecker", &ButtonInfo::AdsButtonChecker);
}

KW_COMPONENT(ButtonInfo)

}  // namespace kw

#pragma once
// The price tag of a button that costs money (a line level, a tower, a spell): it shows the
// price and covers the button with a block image while the wallet cannot pay it, following
// every money change. The wallet is found on first need, and looked for again every frame
// while there is none, so no order of starts (nor a wallet made later) leaves the tag
// reading an empty reference or deaf to the money.

#include <cstdint>

#include "host/core/Component.h"
#include "host/core/DataEvent.h"
#include "host/core/Ref.h"

namespace kw {

class GameObject;
class Label;
class Wallet;
class spellButton;

class ButtonInfo : public Component {
public:
    // Price in money: the designer's, or kept up to date by the owner (a line's price).
    int32_t price = 0;
    // Covers the button while the money is below the price; carries a button of its own.
    Ref<GameObject> _blockImage;
    // Shows the price, or "Free"; optional.
    Ref<Label> _priceDisplayText;
    // The wallet whose money is compared with the price; found on first need.
    Ref<Wallet> _wallet;
    // The spell button on the same object, set by it when it wakes; empty on other buttons.
    // While its spell has charges in stock the label shows "Free".
    Ref<spellButton> _spellButton;

    // Refreshes the label and the block image (every money change, every price change); a
    // spell with charges in stock shows "Free" and leaves the block image as it is.
    void CheckStatus();
    // Label only: above 0 shows "Free", otherwise the price.
    void ChangeText(int value);
    // Turns the button that sits on the block image on or off (a marker being placed); the
    // block image stays as it is.
    void AdsButtonChecker(bool value);
    // The owner's word that the button buys nothing now (a research at its top, a rampage
    // with no warrior to take it): the block image stays shown whatever the money.
    void SetLocked(bool locked);
    // Whether SetLocked holds the block image shown.
    bool IsLocked() const { return locked_; }

    void Start() override;
    // Only while no wallet is found yet: looks again, and catches up once there is one.
    void Update() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder& t);

private:
    Wallet* FindWallet();

    Ref<Wallet> listenedTo_;  // the wallet whose money changes reach CheckStatus
    DataEventFloat::ListenerId listener_ = 0;
    bool locked_ = false;
    bool warnedNoWallet_ = false;
    bool warnedNoBlock_ = false;
};

}  // namespace kw

#pragma once
// The price tag of a button that costs money (a line level, a tower, a spell): it shows the
// price and covers the button with a block image while the wallet cannot pay it, following
// every money change. The wallet is found on first need, so owners that set the price in
// their own Start (whatever the order of starts) never meet an empty wallet reference.

#include <cstdint>

#include "host/Component.h"
#include "host/Ref.h"

namespace kw {

class GameObject;
class Label;
class Wallet;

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

    // Refreshes the label and the block image (every money change, every price change).
    void CheckStatus();
    // Label only: above 0 shows "Free", otherwise the price.
    void ChangeText(int value);
    // Turns the button that sits on the block image on or off (a marker being placed).
    void AdsButtonChecker(bool value);

    void Start() override;
    static void Reflect(TypeBuilder& t);

private:
    Wallet* FindWallet();
    bool subscribed_ = false;
};

}  // namespace kw

// The price tag: the block image follows the truncated money against the price on every
// money change, the label shows the price or "Free", the block's own button switches
// without the block moving, and the tag works whatever the order in which it and the
// wallet come to life.

#include <gtest/gtest.h>

#include <string>

#include "economy/ButtonInfo.h"
#include "economy/Wallet.h"
#include "host/core/World.h"
#include "host/platform/Prefs.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "support/TempStore.h"

namespace kw {
namespace {

class ButtonInfoTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::SetInt("firstStart", 1); }  // no first-run grant

    Wallet* MakeWallet(float money) {
        Prefs::SetFloat("_money", money);
        return GameObject::Create("Wallet")->AddComponent<Wallet>();
    }
    // A priced button with its block image (carrying a button) and, if asked, a label.
    ButtonInfo* MakeTag(int price, bool withLabel = true) {
        GameObject* button = GameObject::Create("Buy");
        block_ = GameObject::Create("Block", button);
        blockButton_ = block_->AddComponent<Button>();
        auto* tag = button->AddComponent<ButtonInfo>();
        tag->price = price;
        tag->_blockImage = block_;
        if (withLabel) {
            label_ = GameObject::Create("Price", button)->AddComponent<Label>();
            tag->_priceDisplayText = label_;
        }
        return tag;
    }
    void Frame() { world_.Frame(1.0 / 60.0, 0); }

    test::TempStore store_;
    World world_;
    GameObject* block_ = nullptr;
    Button* blockButton_ = nullptr;
    Label* label_ = nullptr;
};

TEST_F(ButtonInfoTest, TheBlockFollowsTheTruncatedMoneyWithOrWithoutALabel) {
    for (bool withLabel : {true, false}) {
        SCOPED_TRACE(withLabel ? "with a label" : "without a label");
        Wallet* wallet = MakeWallet(99.9f);
        MakeTag(100, withLabel);
        Frame();
        EXPECT_TRUE(block_->activeSelf());  // 99.9 reads 99
        wallet->SetMoney(0.1f);
        ASSERT_GE(wallet->_money, 100.0f);
        EXPECT_FALSE(block_->activeSelf());
        wallet->SetMoney(-0.5f);
        EXPECT_TRUE(block_->activeSelf());
        if (withLabel) {
            EXPECT_EQ(label_->text, "100");
        }
        world_.UnloadScene();
        Frame();
    }
}

TEST_F(ButtonInfoTest, TheLabelShowsFreeOrThePriceAndFollowsPriceChanges) {
    MakeWallet(1000);
    ButtonInfo* tag = MakeTag(100);
    Frame();
    EXPECT_EQ(label_->text, "100");
    tag->ChangeText(1);
    EXPECT_EQ(label_->text, "Free");
    EXPECT_FALSE(block_->activeSelf());  // the label only
    tag->ChangeText(0);
    EXPECT_EQ(label_->text, "100");
    // A line purchase raises the price and asks for a status check.
    for (int price : {200, 300, 1200}) {
        tag->price = price;
        tag->CheckStatus();
        EXPECT_EQ(label_->text, std::to_string(price));
        EXPECT_EQ(block_->activeSelf(), price > 1000) << price;
    }
}

TEST_F(ButtonInfoTest, AdsButtonCheckerSwitchesOnlyTheBlocksButton) {
    MakeWallet(0);
    ButtonInfo* tag = MakeTag(100);
    Frame();
    ASSERT_TRUE(block_->activeSelf());
    tag->AdsButtonChecker(false);
    EXPECT_FALSE(blockButton_->enabled());
    EXPECT_TRUE(block_->activeSelf());
    tag->AdsButtonChecker(true);
    EXPECT_TRUE(blockButton_->enabled());
    EXPECT_TRUE(block_->activeSelf());

    // A block without a button, or no block at all: nothing to switch, nothing breaks.
    Destroy(blockButton_);
    Frame();
    tag->AdsButtonChecker(false);
    tag->_blockImage = Ref<GameObject>();
    tag->AdsButtonChecker(false);
    tag->CheckStatus();
    EXPECT_EQ(label_->text, "100");
}

TEST_F(ButtonInfoTest, ATagThatStartsBeforeItsWalletStillFollowsTheMoney) {
    // Created first, the tag starts first: the wallet has loaded its money but not started.
    MakeTag(100);
    Wallet* wallet = MakeWallet(150);
    Frame();
    EXPECT_FALSE(block_->activeSelf());
    wallet->SetMoney(-100);
    EXPECT_TRUE(block_->activeSelf());
    world_.UnloadScene();
    Frame();

    // No wallet at all when the tag starts: it catches up with the first one that comes.
    MakeTag(100);
    block_->SetActive(false);
    Frame();
    EXPECT_FALSE(block_->activeSelf());  // nothing to compare with yet
    wallet = MakeWallet(20);
    Frame();
    EXPECT_TRUE(block_->activeSelf());
    wallet->SetMoney(500);
    EXPECT_FALSE(block_->activeSelf());

    // The wallet goes and another comes: the tag follows the new one.
    Destroy(&wallet->gameObject());
    Frame();
    Wallet* next = MakeWallet(5);
    Frame();
    EXPECT_TRUE(block_->activeSelf());
    next->SetMoney(100);
    EXPECT_FALSE(block_->activeSelf());
}

TEST_F(ButtonInfoTest, ADestroyedTagStopsListeningToTheWallet) {
    Wallet* wallet = MakeWallet(0);
    Frame();
    const size_t before = wallet->MoneyChange.ListenerCount();
    ButtonInfo* tag = MakeTag(100);
    Frame();
    EXPECT_EQ(wallet->MoneyChange.ListenerCount(), before + 1);
    Destroy(&tag->gameObject());
    Frame();
    EXPECT_EQ(wallet->MoneyChange.ListenerCount(), before);
    wallet->SetMoney(1);  // nothing left to call
}

}  // namespace
}  // namespace kw

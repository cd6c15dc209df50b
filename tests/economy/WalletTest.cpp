// The wallet: loading, the first-run grant, changes, saving order and truncation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/Wallet.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "support/TempStore.h"

namespace kw {
namespace {

// Runs a Wallet against a temporary store and checks both its totals in memory and what it leaves
// under "_money", "_gems" and "firstStart". Make only creates the component; the next world frame
// starts it, and that is when the first-run grant is paid. Tests that need a balance of zero
// therefore save "firstStart" as 1 before the first frame, or run no frame at all.
class WalletTest : public ::testing::Test {
protected:
    Wallet* Make() { return GameObject::Create("Wallet")->AddComponent<Wallet>(); }
    void Frame() { world_.Frame(1.0 / 60.0, 0); }

    // Declared before the world, so it is destroyed after it and outlives the components the world
    // holds.
    test::TempStore store_;
    World world_;
};

TEST_F(WalletTest, AnEmptyStoreGrantsTheFirstRunMoneyOnce) {
    Wallet* w = Make();
    EXPECT_EQ(w->_money, 0.0f);  // created, not yet started
    EXPECT_EQ(w->_gems, 0);
    Frame();
    EXPECT_EQ(w->_money, 1500.0f);
    EXPECT_EQ(w->GetGems(), 10);
    EXPECT_EQ(store_.store().GetInt("firstStart"), 1);
    Destroy(&w->gameObject());
    Frame();
    Wallet* again = Make();
    Frame();
    EXPECT_EQ(again->_money, 1500.0f);  // read back, nothing granted twice
    EXPECT_EQ(again->GetGems(), 10);
}

TEST_F(WalletTest, KillsAddUpAsFloatsAndAffordabilityTruncates) {
    store_.store().SetInt("firstStart", 1);
    Wallet* w = Make();
    Frame();
    // Compared exactly, so the wallet must keep the float total unrounded: after the third 0.4 it
    // holds 1.2 while GetMoney reports 1.
    const float sums[] = {0.4f, 0.8f, 1.2f, 1.6f, 2.0f};
    const int whole[] = {0, 0, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
        w->SetMoney(0.4f);
        EXPECT_EQ(w->_money, sums[i]);
        EXPECT_EQ(w->GetMoney(), whole[i]);
        EXPECT_EQ(store_.store().GetFloat("_money"), sums[i]);
    }
    // Truncation goes toward zero, so -1.5 reads as -1, not -2. Totals beyond the int range
    // saturate and NaN reads as 0, since a plain cast of such values is undefined in C++.
    struct Case {
        float money;
        int read;
    } cases[] = {{99.9f, 99},       {100.0f, 100},      {-0.5f, 0},
                 {-1.5f, -1},       {3e9f, 2147483647}, {-3e9f, -2147483647 - 1},
                 {std::nanf(""), 0}};
    for (const Case& c : cases) {
        // Written straight to the field because SetMoney refuses NaN and would add to the previous
        // case.
        w->_money = c.money;
        EXPECT_EQ(w->GetMoney(), c.read) << c.money;
    }
}

TEST_F(WalletTest, MoneyListenersRunBeforeTheWriteAndGemListenersAfter) {
    store_.store().SetInt("firstStart", 1);
    Wallet* w = Make();
    std::vector<std::string> seen;
    // Each listener reads the store while it runs, so its text records whether the new total had
    // already been written.
    w->MoneyChange.AddListener([&](float total) {
        seen.push_back("money " + std::to_string(static_cast<int>(total)) + " stored " +
                       std::to_string(static_cast<int>(store_.store().GetFloat("_money"))));
    });
    w->GemsChange.AddListener([&](int total) {
        seen.push_back("gems " + std::to_string(total) + " stored " +
                       std::to_string(store_.store().GetInt("_gems")));
    });
    w->SetMoney(5);
    w->SetGems(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"money 5 stored 0", "gems 3 stored 3"}));
}

TEST_F(WalletTest, TheDeveloperKeyGrantsAtEachPress) {
    store_.store().SetInt("firstStart", 1);
    Wallet* w = Make();
    Frame();
    Input::QueueKey("T");
    Frame();
    Input::QueueKey("T");
    Frame();
    // A frame with no key queued adds nothing: two presses give 2 x 100000 money and 2 x 1000
    // gems.
    Frame();
    EXPECT_EQ(w->_money, 200000.0f);
    EXPECT_EQ(w->GetGems(), 2000);
}

TEST_F(WalletTest, NonFiniteSavedMoneyReadsAsZeroWithOneLineAndIsRewritten) {
    store_.store().SetInt("firstStart", 1);
    for (const float saved : {std::nanf(""), INFINITY, -INFINITY}) {
        SCOPED_TRACE(saved);
        store_.store().SetFloat("_money", saved);
        testing::internal::CaptureStderr();
        Wallet* w = Make();
        Frame();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(w->_money, 0.0f);
        // Reads the saved entry itself, which shows that the bad value was replaced in the store
        // and not merely ignored in memory.
        EXPECT_EQ(store_.store().Get("_money"), StoreValue(0.0f));
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("money"), std::string::npos) << log;
        w->SetMoney(2.5f);  // and it counts again from there
        EXPECT_EQ(store_.store().GetFloat("_money"), 2.5f);
        Destroy(&w->gameObject());
        Frame();
    }
}

TEST_F(WalletTest, ChangesThatWouldMakeMoneyNonFiniteAreRefused) {
    store_.store().SetInt("firstStart", 1);
    Wallet* w = Make();
    Frame();
    int heard = 0;
    w->MoneyChange.AddListener([&](float) { ++heard; });
    // Close to the float maximum of about 3.4e38, so adding the same amount again would overflow.
    w->SetMoney(3e38f);
    ASSERT_EQ(heard, 1);
    // The last one is finite but would overflow the total to infinity.
    for (const float change : {std::nanf(""), INFINITY, -INFINITY, 3e38f}) {
        SCOPED_TRACE(change);
        testing::internal::CaptureStderr();
        w->SetMoney(change);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(w->_money, 3e38f);
        EXPECT_EQ(store_.store().GetFloat("_money"), 3e38f);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    // A finite change still works after the refusals, and only accepted changes reach the
    // listener.
    w->SetMoney(-3e38f);
    EXPECT_EQ(w->_money, 0.0f);
    EXPECT_EQ(heard, 2);
}

// Gems add up to the int limit and stay there; a later spend counts down from it.
TEST_F(WalletTest, GemsStopAtTheIntLimit) {
    Wallet* w = Make();
    w->SetGems(2147483647);
    w->SetGems(2147483647);
    EXPECT_EQ(w->_gems, 2147483647);
    EXPECT_EQ(store_.store().GetInt("_gems"), 2147483647);
    // The three spends go from 2147483647 to 0, then to -2147483647, and the third stops at the
    // lower int limit instead of wrapping.
    w->SetGems(-2147483647);
    w->SetGems(-2147483647);
    w->SetGems(-2147483647);
    EXPECT_EQ(w->_gems, -2147483647 - 1);
}

}  // namespace
}  // namespace kw

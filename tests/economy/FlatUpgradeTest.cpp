// Money per kill, tap damage, boost damage and the catapult value: defaults, steps, saving.

#include <gtest/gtest.h>

#include "economy/BoostDamage.h"
#include "economy/IncomeMoney.h"
#include "economy/TapDamage.h"
#include "economy/UpgradeCatapults.h"
#include "economy/UpgradeDetails.h"
#include "economy/Wallet.h"
#include "host/core/World.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "support/TempStore.h"

namespace kw {
namespace {

class FlatUpgradeTest : public ::testing::Test {
protected:
    // This body runs before the members are destroyed, so the statics are reset while world_ and
    // store_ still exist. Values such as TapDamage::TapDamageValue are static and would otherwise
    // carry over into the next test.
    ~FlatUpgradeTest() override { StaticRegistry::ResetAll(); }
    void Frame() { world_.Frame(1.0 / 60.0, 0); }
    template <class T>
    T* Make(const char* name) {
        // The new object is active, so the component wakes inside this call, before the caller can
        // fill its fields. A test that needs wired fields at wake-up builds an inactive object by
        // hand instead.
        return GameObject::Create(name)->AddComponent<T>();
    }
    Label* MakeLabel(const char* name) { return Make<Label>(name); }

    // Declared before world_, so it is built first and destroyed last: objects in the world have a
    // store for their whole life.
    test::TempStore store_;
    World world_;
};

TEST_F(FlatUpgradeTest, AnEmptyStoreGivesTheDefaultsAndWritesOnlyTheDamages) {
    Label* money = MakeLabel("MoneyLabel");
    Label* price = MakeLabel("PriceLabel");
    auto* income = Make<IncomeMoney>("Income");  // no labels yet at creation
    income->_moneyForKillDisplayText = money;
    income->priceDisplayText = {price};
    auto* tap = Make<TapDamage>("Tap");
    auto* boost = Make<BoostDamage>("Boost");
    Frame();
    EXPECT_EQ(IncomeMoney::MoneyForKill, 0.4f);
    // Money per kill is not saved itself. What the upgrades below save is the level under
    // "level_goldPerKill", and the amount follows from it.
    EXPECT_FALSE(store_.store().HasKey("MoneyForKill"));
    EXPECT_EQ(TapDamage::TapDamageValue, 2);
    EXPECT_EQ(store_.store().GetInt("TapDamageValue"), 2);
    EXPECT_EQ(BoostDamage::damage, 1);
    EXPECT_EQ(store_.store().GetInt("boostDamage"), 1);
    income->Upgrade();
    income->Upgrade();
    // EXPECT_EQ compares floats exactly, so the expected value repeats the additions one by one; a
    // plain 1.0f could differ in the last bit.
    EXPECT_EQ(IncomeMoney::MoneyForKill, 0.4f + 0.3f + 0.3f);
    EXPECT_EQ(money->text, "1.0g/kill");
    EXPECT_EQ(price->text, "750");
    EXPECT_EQ(store_.store().GetInt("level_goldPerKill"), 2);
    tap->Upgrade();
    boost->Upgrade();
    // One step adds 5 to the default tap damage of 2, and 10 to the default boost damage of 1.
    EXPECT_EQ(store_.store().GetInt("TapDamageValue"), 7);
    EXPECT_EQ(store_.store().GetInt("boostDamage"), 11);
}

TEST_F(FlatUpgradeTest, AnUpgradeBeforeStartRaisesTheSavedValue) {
    store_.store().SetInt("TapDamageValue", 12);
    auto* tap = Make<TapDamage>("Tap");
    tap->Upgrade();  // a research completing while the scene is created
    Frame();
    // The step has to start from the saved 12, giving 12 + 5 = 17. Starting from the default 2
    // would give 7, and a start that reloaded the old value would give 12.
    EXPECT_EQ(TapDamage::TapDamageValue, 17);
    EXPECT_EQ(store_.store().GetInt("TapDamageValue"), 17);
}

TEST_F(FlatUpgradeTest, TheUpgradeButtonFollowsTheWallet) {
    // Marks the first-run grant as already given, so the wallet begins without money and the
    // button begins locked.
    store_.store().SetInt("firstStart", 1);
    auto* wallet = Make<Wallet>("Wallet");
    GameObject* block = GameObject::Create("Block");
    GameObject* wrapper = GameObject::Create("Wrapper");
    auto* face = Make<Image>("Face");
    GameObject* o = GameObject::Create("Income");
    o->SetActive(false);  // wire it before it wakes, as a scene file does
    auto* income = o->AddComponent<IncomeMoney>();
    income->adsBlockImage = block;
    income->priceWrapper = wrapper;
    income->button = face;
    // Index 0 is the face for an affordable upgrade, index 1 the face for one that is too dear.
    income->buttonSprite = {"buy", "locked"};
    o->SetActive(true);
    EXPECT_TRUE(block->activeSelf());
    EXPECT_FALSE(wrapper->activeSelf());
    EXPECT_EQ(face->sprite, "locked");
    // SetMoney adds to the balance, here 0 + 250. No frame runs before the checks, so the button
    // has to react within this call.
    wallet->SetMoney(250);
    EXPECT_FALSE(block->activeSelf());
    EXPECT_TRUE(wrapper->activeSelf());
    EXPECT_EQ(face->sprite, "buy");
}

TEST_F(FlatUpgradeTest, CatapultCyclesWrapAndStopAtEight) {
    auto* c = Make<UpgradeCatapults>("Catapults");
    Frame();
    // A cycle is six upgrades: the level climbs from 0 to 5, and the sixth upgrade returns it to 0
    // and counts one cycle.
    for (int i = 0; i < 6; ++i) c->Upgrade();
    EXPECT_EQ(c->_currentLevel, 0);
    EXPECT_EQ(c->_cycle, 1);
    // Brings the total to 48 upgrades, which is 8 cycles of 6.
    for (int i = 6; i < 48; ++i) c->Upgrade();
    EXPECT_EQ(c->_cycle, 8);
    for (int i = 0; i < 6; ++i) c->Upgrade();
    EXPECT_EQ(c->_cycle, 8);
    EXPECT_EQ(store_.store().GetInt("catapultCycle"), 8);
    EXPECT_EQ(store_.store().GetInt("_currentLevelCatapult"), 0);
}

TEST_F(FlatUpgradeTest, TheCatapultLabelShowsTheValueAtItsResearchLevel) {
    // The key is "Level" followed by the research Id, which is set to 5 below.
    store_.store().SetInt("Level5", 1);
    Label* label = MakeLabel("CatapultValue");
    GameObject* o = GameObject::Create("Catapults");
    o->SetActive(false);  // wired before it wakes, as a scene file does
    auto* catapults = o->AddComponent<UpgradeCatapults>();
    // Sits on the same object as the catapults and is not assigned to them: they find it
    // themselves, as the check of _upgradeDetails after the frame shows.
    auto* research = o->AddComponent<UpgradeDetails>();
    research->Id = 5;
    catapults->_attackDisplayText = label;
    catapults->_attack = {20, 25, 30};
    EXPECT_FALSE(catapults->CheckContent().has_value());
    o->SetActive(true);
    Frame();
    EXPECT_EQ(catapults->_upgradeDetails.Get(), research);
    EXPECT_EQ(label->text, "25");             // the saved research level, at start
    // The level indexes _attack: the saved 1 shows 25, 2 shows 30, and 3 lies past the three
    // entries and shows 30 again.
    for (const char* shown : {"30", "30"}) {  // the research raises its level first
        research->Level += 1;
        catapults->Upgrade();
        EXPECT_EQ(label->text, shown) << research->Level;  // past the end: the last value
    }

    // This object has no UpgradeDetails beside the catapults, so the content check has to name
    // that field.
    auto* alone = Make<UpgradeCatapults>("Alone");
    alone->_attack = {20};
    ASSERT_TRUE(alone->CheckContent().has_value());
    EXPECT_EQ(alone->CheckContent()->field, "_upgradeDetails");
}

// A saved value at the int limit stays there at the next step instead of wrapping negative.
TEST_F(FlatUpgradeTest, StepsStopAtTheIntLimit) {
    store_.store().SetInt("boostDamage", 2147483647);
    store_.store().SetInt("TapDamageValue", 2147483640);
    store_.store().SetInt("level_goldPerKill", 2147483647);
    store_.store().SetInt("_currentLevelCatapult", 2147483647);
    auto* tap = Make<TapDamage>("Tap");
    auto* boost = Make<BoostDamage>("Boost");
    auto* income = Make<IncomeMoney>("Income");
    auto* catapults = Make<UpgradeCatapults>("Catapults");
    Frame();
    boost->Upgrade();
    tap->Upgrade();
    // The first step gives 2147483645. A second full step of 5 would pass 2147483647, so the value
    // is held at that limit.
    tap->Upgrade();
    income->Upgrade();
    catapults->Upgrade();
    EXPECT_EQ(BoostDamage::damage, 2147483647);
    EXPECT_EQ(store_.store().GetInt("boostDamage"), 2147483647);
    EXPECT_EQ(TapDamage::TapDamageValue, 2147483647);
    EXPECT_EQ(income->_level, 2147483647);
    EXPECT_EQ(store_.store().GetInt("level_goldPerKill"), 2147483647);
    // A catapult level past the cycle ends the cycle like its last level.
    EXPECT_EQ(catapults->_currentLevel, 0);
    EXPECT_EQ(catapults->_cycle, 1);
    EXPECT_EQ(store_.store().GetInt("_currentLevelCatapult"), 0);
}

}  // namespace
}  // namespace kw

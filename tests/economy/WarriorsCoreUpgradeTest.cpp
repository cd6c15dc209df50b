// The warrior line: price and level labels, purchase and its refusal, the promotion cycle
// and its saved keys, the stat rows pushed to the warriors, healing and rampage selections.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "LineScene.h"
#include "economy/Line_1.h"
#include "economy/WarriorsCoreUpgrade.h"
#include "host/platform/Prefs.h"

namespace kw {
namespace {

// Drives a warrior line through purchases, free levels, healing and rampage, then compares its
// labels, warriors and saved keys. MakeLine builds the scene and Wake brings it to life, so a test
// can change saved values or call the line before it has loaded. The line's level sets the price,
// 100 x (level + 1), and picks the stat row, holding the last one past the table. A separate
// counter picks which group of warriors is promoted next, and a cycle count rises each time that
// counter wraps to 0.
const std::vector<test::Row> kRows = {{100, 10, 1.0f}, {120, 12, 0.9f}, {140, 14, 0.8f}};

// Six warriors, one per group, listed in the order 3 1 5 0 2 4 (as the field has them).
std::vector<test::LineWarrior> SixWarriors() {
    // Each pair is a warrior's id and its group. List position, id and group are three different
    // numbers: warriors_[2] has id 12 and belongs to group 5, so checks by index must not be read
    // as checks by group.
    return {{10, 3}, {11, 1}, {12, 5}, {13, 0}, {14, 2}, {15, 4}};
}

class WarriorsCoreUpgradeTest : public test::LineScene {
protected:
    int Key(const char* prefix, int id) { return store_.store().GetInt(Prefs::Key(prefix, id)); }
    // Tells a key that was never written from one that holds 0, which reading the value alone may
    // not show.
    bool Has(const char* prefix, int id) { return store_.store().HasKey(Prefs::Key(prefix, id)); }
};

TEST_F(WarriorsCoreUpgradeTest, AFreshLineShowsLevelOneAndGivesRowZeroToEnabledWarriors) {
    std::vector<test::LineWarrior> ws = SixWarriors();
    ws[5].enable = 0;  // not recruited: no stats
    WarriorsCoreUpgrade* line = MakeLine(0, kRows, ws);
    Wake();
    EXPECT_EQ(level_->text, "Level 1");
    EXPECT_EQ(priceA_->text, "100");
    EXPECT_EQ(priceB_->text, "100");
    EXPECT_EQ(info_->price, 100);
    // The promotion cycle begins at group 1, so group 0 gets its first promotion last, on the
    // sixth purchase.
    EXPECT_EQ(line->counter, 1);
    EXPECT_EQ(line->_warriorLenght, 6);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(warriors_[i]->_health, 100) << i;
        EXPECT_EQ(warriors_[i]->_attack, 10) << i;
        EXPECT_EQ(warriors_[i]->_attackTimer, 1.0f) << i;
        EXPECT_EQ(warriors_[i]->warriorLevel, 0) << i;
    }
    // A warrior with enable 0 still counts in _warriorLenght but receives no stats.
    EXPECT_EQ(warriors_[5]->_health, 0);
    // Nothing is written until the first purchase.
    EXPECT_FALSE(Has("currentLevel", 0));
    EXPECT_FALSE(Has("counter", 0));
}

TEST_F(WarriorsCoreUpgradeTest, PurchasesChargeTheRisingPriceAndPromoteTheGroupsInTurn) {
    WarriorsCoreUpgrade* line = MakeLine(1, kRows, SixWarriors());
    Wake();
    SetMoney(250);
    // Going from level 0 to 1 costs 100, leaving 150 of the 250; the next price is then 200.
    line->Upgrade();
    EXPECT_EQ(Money(), 150);
    EXPECT_EQ(level_->text, "Level 2");
    EXPECT_EQ(priceA_->text, "200");
    EXPECT_EQ(info_->price, 200);
    EXPECT_EQ(warriors_[1]->warriorLevel, 1);  // group 1
    // A promotion is saved under the warrior's own id, 11, not under its group or the line's id.
    EXPECT_EQ(Key("warriorLevel", 11), 1);
    EXPECT_EQ(Key("currentLevel", 1), 1);
    EXPECT_EQ(Key("counter", 1), 2);
    // The cycle count is first saved when the counter wraps, so one purchase leaves no key.
    EXPECT_FALSE(Has("cycleCounter", 1));
    EXPECT_EQ(warriors_[0]->_health, 120);  // row 1 for everybody
    EXPECT_EQ(recruits_->UnitCount(1), 1);

    // Levels 2..12, each promoting the group in `counter` before it steps.
    struct Step {
        int level;
        int promoted;  // group raised by this purchase
        int counter;   // after it
        int cycles;
    } steps[] = {{2, 2, 3, 0},  {3, 3, 4, 0},  {4, 4, 5, 0}, {5, 5, 0, 1},
                 {6, 0, 1, 1},  {7, 1, 2, 1},  {8, 2, 3, 1}, {9, 3, 4, 1},
                 {10, 4, 5, 1}, {11, 5, 0, 2}, {12, 0, 1, 2}};
    // Indexed by group; group 1 starts at 1 because the purchase above already promoted it.
    int promotions[6] = {0, 1, 0, 0, 0, 0};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        // The scene's SetMoney sets the balance instead of adding to it, so the 150 left over is
        // replaced. Reaching level 2 from level 1 costs 200, exactly the amount given, which is
        // why the balance must end at 0.
        SetMoney(100.0f * static_cast<float>(s.level));
        line->Upgrade();
        EXPECT_EQ(Money(), 0);
        ++promotions[s.promoted];
        EXPECT_EQ(line->currentLevel, s.level);
        EXPECT_EQ(Key("currentLevel", 1), s.level);
        EXPECT_EQ(Key("counter", 1), s.counter);
        EXPECT_EQ(line->cycleCounter, s.cycles);
        EXPECT_EQ(Key("cycleCounter", 1), s.cycles);
        // Checks all the warriors, so a promotion that leaks into another group fails as well as
        // one that is missed.
        for (const WarriorAttack_1* w : warriors_) {
            EXPECT_EQ(w->warriorLevel, promotions[w->groupId]) << "warrior " << w->id;
        }
    }
    EXPECT_EQ(level_->text, "Level 13");
    EXPECT_EQ(priceA_->text, "1300");
    // Past the table the last row holds.
    EXPECT_EQ(warriors_[3]->_health, 140);
    EXPECT_EQ(warriors_[3]->_attackTimer, 0.8f);
}

TEST_F(WarriorsCoreUpgradeTest, ShortOfMoneyTheShopTogglesAndNothingChanges) {
    WarriorsCoreUpgrade* line = MakeLine(0, kRows, SixWarriors());
    Wake();
    // Affordability uses the truncated amount: 99.9 counts as 99, short of 100, and the refusal
    // must leave the fraction untouched.
    SetMoney(99.9f);
    EXPECT_TRUE(block_->activeSelf());
    EXPECT_FALSE(wrapper_->activeSelf());
    EXPECT_EQ(face_->sprite, "locked");
    line->Upgrade();
    EXPECT_TRUE(shop_->activeSelf());
    EXPECT_EQ(Money(), 99.9f);
    EXPECT_EQ(line->currentLevel, 0);
    EXPECT_FALSE(Has("currentLevel", 0));
    EXPECT_FALSE(Has("counter", 0));
    EXPECT_EQ(warriors_[1]->warriorLevel, 0);
    EXPECT_EQ(recruits_->UnitCount(0), 0);
    line->Upgrade();  // a toggle: the second press closes it
    EXPECT_FALSE(shop_->activeSelf());

    // The button follows the money change itself; no frame runs between setting the balance and
    // these checks.
    SetMoney(100);
    EXPECT_FALSE(block_->activeSelf());
    EXPECT_TRUE(wrapper_->activeSelf());
    EXPECT_EQ(face_->sprite, "buy");
    line->Upgrade();
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(block_->activeSelf());  // 200 now
}

TEST_F(WarriorsCoreUpgradeTest, SavedLevelsPickTheirRowAndPriceWithinBounds) {
    // Price and label come from the saved level, not from the clamped row: level 50 uses the last
    // row yet costs 100 x 51 = 5100. At the int limit the price saturates, while the label needs
    // wider arithmetic to show one more than the limit.
    struct Case {
        int saved;
        int health;  // of the row in use
        int32_t price;
        std::string label;
    } cases[] = {
        {0, 100, 100, "Level 1"},
        {2, 140, 300, "Level 3"},
        {50, 140, 5100, "Level 51"},  // past the table: the last row
        {-4, 100, 100, "Level 1"},    // below 0: taken as the first level
        {std::numeric_limits<int>::max(), 140, std::numeric_limits<int32_t>::max(),
         "Level 2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        store_.store().SetInt("currentLevel0", c.saved);
        WarriorsCoreUpgrade* line = MakeLine(0, kRows, {{20, 1}});
        Wake();
        EXPECT_EQ(warriors_.back()->_health, c.health);
        EXPECT_EQ(line->GetCurrentPrice(), c.price);
        EXPECT_EQ(level_->text, c.label);
        // Removes this pass's line before the next is built; the store stays, so the next pass
        // overwrites the saved level.
        world_.Destroy(lineObject_);
        Frame();
    }
}

TEST_F(WarriorsCoreUpgradeTest, TheHighestLevelGrantsNothingMore) {
    store_.store().SetInt("currentLevel0", std::numeric_limits<int>::max());
    store_.store().SetInt("counter0", std::numeric_limits<int>::max());
    WarriorsCoreUpgrade* line = MakeLine(0, kRows, {{20, 1}});
    Wake();
    // More than the saturated price of 2147483647, so the refusal comes from the level limit and
    // not from a lack of money.
    SetMoney(3e9f);
    line->Upgrade();  // refused before charging
    EXPECT_EQ(Money(), 3e9f);
    // The free path has to stop at the same limit, or adding one to the level would overflow.
    line->UseUpgrade();
    EXPECT_EQ(line->currentLevel, std::numeric_limits<int>::max());
    EXPECT_EQ(Key("counter", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(recruits_->UnitCount(0), 0);
}

TEST_F(WarriorsCoreUpgradeTest, AFreeLevelDuringCreationAddsToTheSavedLevel) {
    store_.store().SetInt("currentLevel0", 3);
    store_.store().SetInt("counter0", 5);
    store_.store().SetInt("cycleCounter0", 2);
    WarriorsCoreUpgrade* line = MakeLine(0, kRows, SixWarriors());
    // Before Wake the line has to take its saved state into account first: level 3 becomes 4,
    // counter 5 promotes group 5 and wraps to 0, and the cycle count goes from 2 to 3. Starting
    // from the defaults would overwrite the player's progress with level 1.
    line->UseUpgrade();  // an advert reward before the line woke
    EXPECT_EQ(Key("currentLevel", 0), 4);
    EXPECT_EQ(Key("counter", 0), 0);
    EXPECT_EQ(Key("cycleCounter", 0), 3);
    EXPECT_EQ(warriors_[2]->warriorLevel, 1);  // group 5
    // Waking must neither undo the free level nor apply it again.
    Wake();
    EXPECT_EQ(line->currentLevel, 4);
    EXPECT_EQ(level_->text, "Level 5");
}

TEST_F(WarriorsCoreUpgradeTest, HealingAndRampageReachPromotedWarriorsAndStatPushesEnabledOnes) {
    // Warriors 30 and 32 promoted; 31 recruited at level 0; 33 promoted but not recruited.
    WarriorsCoreUpgrade* line =
        MakeLine(0, kRows, {{30, 0, 1, 1}, {31, 1, 0, 1}, {32, 2, 2, 1}, {33, 3, 1, 0}});
    Wake();
    WarriorAttack_1 *a = warriors_[0], *plain = warriors_[1], *b = warriors_[2],
                    *absent = warriors_[3];
    for (WarriorAttack_1* w : {a, plain, b}) w->TakeDamage(1000);
    ASSERT_TRUE(a->isdead && plain->isdead && b->isdead);

    // With false the call heals nobody, even though promoted warriors have fallen.
    line->HealSingleWarrior(false);
    EXPECT_TRUE(a->isdead);
    line->HealSingleWarrior(true);  // only the first fallen promoted warrior
    EXPECT_FALSE(a->isdead);
    EXPECT_EQ(a->_health, 100);
    EXPECT_TRUE(b->isdead);
    line->HealSingleWarrior(true);
    EXPECT_FALSE(b->isdead);
    line->HealSingleWarrior(true);  // never the level-0 warrior
    EXPECT_TRUE(plain->isdead);
    line->CheckWarriors(1);  // the heal spell: every enabled warrior
    EXPECT_FALSE(plain->isdead);
    EXPECT_EQ(absent->_health, 0);

    // The factor multiplies the row's values, 100 health to 200 and 10 attack to 20, for promoted
    // warriors only.
    line->UseRampage(2);
    EXPECT_EQ(a->_health, 200);
    EXPECT_EQ(a->_attack, 20);
    EXPECT_EQ(plain->_health, 100);  // level 0: no rampage
    EXPECT_FALSE(plain->_isRampage);
    // Leaves 50 of the 200 health. Stopping the rampage then sets 100 from the row; halving what
    // was left would give 25.
    a->TakeDamage(150);
    b->TakeDamage(1000);
    line->StopRampage();
    EXPECT_EQ(a->_health, 100);  // back to the row's full health
    EXPECT_FALSE(a->_isRampage);
    EXPECT_TRUE(b->isdead);  // a fallen one stays fallen
}

TEST_F(WarriorsCoreUpgradeTest, BadDesignerValuesAreContentErrors) {
    WarriorsCoreUpgrade* line = MakeLine(0, kRows, SixWarriors());
    EXPECT_FALSE(line->CheckContent());
    line->id = 2;
    EXPECT_EQ(line->CheckContent()->field, "id");
    // Each bad value is put back before the next is tried, because a check reports a single
    // problem.
    line->id = 0;
    line->buttonSprite = {"buy"};
    EXPECT_EQ(line->CheckContent()->field, "buttonSprite");
    line->buttonSprite = {"buy", "locked"};
    line->_warriorLevel.clear();
    EXPECT_EQ(line->CheckContent()->field, "_warriorLevel");

    // Zero is refused for health and for the attack interval, and a negative attack is refused as
    // well.
    struct RowCase {
        test::Row row;
        const char* field;  // the problem, or "" for none
    } rows[] = {{{100, 5, 1}, ""},
                {{0, 5, 1}, "Health"},
                {{100, -1, 1}, "Attack"},
                {{100, 5, 0}, "AttackTimer"}};
    for (const RowCase& c : rows) {
        warriorLevel row;
        row.Health = c.row.health;
        row.Attack = c.row.attack;
        row.AttackTimer = c.row.interval;
        auto problem = row.CheckContent();
        EXPECT_EQ(problem ? problem->field : "", c.field);
    }
}

TEST(LineOneTest, LoadsItsLevelAndCountsAdvertLevelsWithoutSaving) {
    test::TempStore store;
    World world;
    store.store().SetInt("Level_Line1", 4);
    GameObject* o = GameObject::Create("Line");
    // Kept inactive until the id is set, since activation loads the level from a key that ends in
    // that id.
    o->SetActive(false);
    auto* line = o->AddComponent<Line_1>();
    line->id = 1;
    o->SetActive(true);
    EXPECT_EQ(line->level, 4);
    // The advert level is counted in memory only: the field goes to 5 while the store keeps 4.
    line->AdsUpdateWarriors();
    EXPECT_EQ(line->level, 5);
    EXPECT_EQ(store.store().GetInt("Level_Line1"), 4);
}

}  // namespace
}  // namespace kw

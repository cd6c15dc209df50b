// The tower builder and its four slots: buying, free building and removing, the panels, the
// money tower's income, the heal tower's revivals, the attack tower's body hurting units,
// refusals and bad indexes that change nothing, and that nothing is saved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/MainBuild.h"
#include "battle/ParticleCollisionDamage.h"
#include "battle/UnitScene.h"
#include "battle/warriorLevel.h"
#include "economy/BoostDamage.h"
#include "economy/ButtonInfo.h"
#include "economy/Tower.h"
#include "economy/TowerWrapper.h"
#include "economy/WarriorsCoreUpgrade.h"
#include "host/media/SoundSource.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"

namespace kw {
namespace {

// Plain pointers to the scene objects of one slot, kept so that tests can look at them directly;
// the struct owns nothing.
struct Slot {
    Tower* tower = nullptr;
    GameObject* marker = nullptr;
    GameObject* screenMarker = nullptr;  // the slot button's marker on the screen
    // Indexed by tower type: 0 heal, 1 attack, 2 money.
    GameObject* bodies[Tower::kTypes] = {};
    Animator* coin = nullptr;
};

// Each test drives builder_ as the screen buttons would: ActivateTowerButtonsWrapper selects a
// slot and opens a panel, then ActivateTower, UseTower or DeleteTower acts on the selected slot.
// The wallet and the frame helpers come from UnitScene.
class TowerWrapperTest : public test::UnitScene {
protected:
    // Indexed by tower type, like Slot::bodies: heal 250, attack 400, money 100.
    static constexpr int kPrices[Tower::kTypes] = {250, 400, 100};

    TowerWrapperTest() {
        // Spans the whole build, because the components below are added to active objects and get
        // their fields only afterwards.
        World::AwakeBatch batch(world_);
        GameObject* field = GameObject::Create("Slots");
        sound_ = field->AddComponent<SoundSource>();
        sound_->clip = "sfx/click";
        builder_ = GameObject::Create("Recruit")->AddComponent<TowerWrapper>();
        for (int i = 0; i < TowerWrapper::kSlots; ++i) {
            const std::string n = std::to_string(i);
            GameObject* o = GameObject::Create("Slot" + n, field);
            // Even slots stand at x = -10 and odd ones at x = 10; slots 0 and 1 at z = 6, slots 2
            // and 3 at z = -8. The attack tower test places its unit by slot 0's position.
            o->transform.localPosition = {i % 2 == 0 ? -10.0f : 10.0f, 0, i < 2 ? 6.0f : -8.0f};
            Slot& s = slots_[i];
            s.marker = GameObject::Create("Marker", o);
            const char* names[] = {"Heal", "Attack", "Money"};
            for (int t = 0; t < Tower::kTypes; ++t) {
                s.bodies[t] = GameObject::Create(names[t], o);
                s.bodies[t]->SetActive(false);
            }
            // A child of the money body, so it is active in the scene only while that body is
            // shown.
            s.coin = GameObject::Create("Coin", s.bodies[Tower::kMoney])->AddComponent<Animator>();
            s.tower = o->AddComponent<Tower>();
            s.tower->pickUpParticle = s.marker;
            s.tower->_coinAddAnim = s.coin;
            // The order has to match the type indexes, since building type t must show bodies[t]
            // and no other.
            s.tower->towerSpells = {s.bodies[0], s.bodies[1], s.bodies[2]};
            builder_->towers.emplace_back(s.tower);

            auto* button = GameObject::Create("SlotButton" + n)->AddComponent<Button>();
            // Slot 3's button lands at x = 200 + 200 * 3 = 800, the position the remove panel is
            // measured against.
            button->anchoredPosition = {200.0f + 200 * i, 1000, 0};
            button->size = {90, 90, 0};
            builder_->_buttons.emplace_back(&button->gameObject());
            s.screenMarker = GameObject::Create("Marker", &button->gameObject());
            builder_->slotMarkers.emplace_back(s.screenMarker);
        }
        // The order matters: panels_[0] offers building on a free slot, panels_[1] offers removal
        // on a built one.
        for (const char* name : {"Build", "Remove"}) {
            auto* panel = GameObject::Create(name)->AddComponent<Image>();
            panel->size = {280, 300, 0};
            // A pivot at the middle of the bottom edge puts the panel's Center().x and yMin
            // exactly at its anchored position.
            panel->pivot = {0.5f, 0, 0};
            panel->gameObject().SetActive(false);
            panels_.push_back(&panel->gameObject());
            builder_->_mainTowerButtonsWrapper.emplace_back(&panel->gameObject());
        }
        // The price of each type comes from its button here, at the index of the type.
        for (int t = 0; t < Tower::kTypes; ++t) {
            auto* info = GameObject::Create("BuildButton", panels_[0])->AddComponent<ButtonInfo>();
            info->price = kPrices[t];
            builder_->_towerButtonInfo.emplace_back(info);
        }
    }

    // Opens the slot's panel and buys type `type` there.
    void Buy(int slot, int type) {
        // For a free slot only: on a built slot this call opens the remove panel instead.
        builder_->ActivateTowerButtonsWrapper(slot);
        builder_->ActivateTower(type);
    }
    void ExpectFree(int slot) {
        const Slot& s = slots_[slot];
        // The builder's busy list and the tower's own isActive flag record the same fact in two
        // places, so both are checked.
        EXPECT_EQ(builder_->towersBusy[slot], 0) << slot;
        EXPECT_FALSE(s.tower->isActive) << slot;
        EXPECT_TRUE(s.marker->activeSelf()) << slot;
        EXPECT_TRUE(s.screenMarker->activeSelf()) << slot;
        for (GameObject* b : s.bodies) EXPECT_FALSE(b->activeSelf()) << slot << " " << b->name;
    }
    void ExpectBuilt(int slot, int type) {
        const Slot& s = slots_[slot];
        EXPECT_EQ(builder_->towersBusy[slot], 1) << slot;
        EXPECT_TRUE(s.tower->isActive) << slot;
        EXPECT_EQ(s.tower->activatorId, type) << slot;
        EXPECT_FALSE(s.marker->activeSelf()) << slot;
        EXPECT_FALSE(s.screenMarker->activeSelf()) << slot << ": it would cover the tower";
        // Exactly one body may be visible, the one of the built type.
        for (int t = 0; t < Tower::kTypes; ++t) EXPECT_EQ(s.bodies[t]->activeSelf(), t == type);
    }

    SoundSource* sound_ = nullptr;
    TowerWrapper* builder_ = nullptr;
    Slot slots_[TowerWrapper::kSlots];
    std::vector<GameObject*> panels_;
};

TEST_F(TowerWrapperTest, AMoneyTowerBoughtWithTheLastCoinsPaysOnItsFirstFrameThenEveryFiveSeconds) {
    // Exactly the price of a money tower: a balance equal to the price is enough.
    wallet_->SetMoney(100);
    Frame();
    Buy(2, Tower::kMoney);
    EXPECT_EQ(wallet_->_money, 0);
    ExpectBuilt(2, Tower::kMoney);
    EXPECT_EQ(sound_->Plays().size(), 1u) << "the build sound";
    EXPECT_FALSE(panels_[0]->activeSelf()) << "building closes the panel";
    Frame();
    EXPECT_EQ(wallet_->_money, 20);
    EXPECT_EQ(slots_[2].coin->TriggerCount("in"), 1);
    // Just short of the five-second interval after the first payment; the next 0.1 s crosses it.
    RunFor(4.95);
    EXPECT_EQ(wallet_->_money, 20);
    RunFor(0.1);
    EXPECT_EQ(wallet_->_money, 40);
    // From 5.05 s to 15.05 s after the first payment, the ones at 10 s and 15 s fall due: 40 + 2 *
    // 20 = 80.
    RunFor(10);
    EXPECT_EQ(wallet_->_money, 80);
    for (int other : {0, 1, 3}) ExpectFree(other);
}

TEST_F(TowerWrapperTest, TooLittleMoneyBuildsNothingAndKeepsThePanelOpen) {
    wallet_->SetMoney(399.9f);
    Frame();
    Buy(1, Tower::kAttack);
    EXPECT_FLOAT_EQ(wallet_->_money, 399.9f);
    ExpectFree(1);
    EXPECT_TRUE(panels_[0]->activeSelf());
    EXPECT_TRUE(sound_->Plays().empty());
    // Adds the missing 0.1 to reach the price of 400. Neither 399.9 nor 0.1 is exact as a float,
    // hence the tolerance in the last check.
    wallet_->SetMoney(0.1f);
    // The panel is not opened again: the refused purchase has kept slot 1 selected.
    builder_->ActivateTower(Tower::kAttack);
    ExpectBuilt(1, Tower::kAttack);
    EXPECT_NEAR(wallet_->_money, 0, 1e-4);
}

TEST_F(TowerWrapperTest, ABuiltSlotOpensTheRemovePanelAndRemovingGivesNothingBack) {
    wallet_->SetMoney(1000);
    Frame();
    Buy(3, Tower::kHeal);
    builder_->ActivateTowerButtonsWrapper(3);
    EXPECT_FALSE(panels_[0]->activeSelf());
    ASSERT_TRUE(panels_[1]->activeSelf());
    // 45 canvas units above the slot button's pivot at (800, 1000).
    const CanvasRect r = panels_[1]->GetComponent<Image>()->Rect();
    EXPECT_FLOAT_EQ(r.Center().x, 800);
    EXPECT_FLOAT_EQ(r.yMin, 1045);
    builder_->DeleteTower();
    ExpectFree(3);
    EXPECT_EQ(slots_[3].tower->activatorId, 0);
    EXPECT_FALSE(panels_[1]->activeSelf());
    // 1000 less the 250 for the heal tower; the removal has added nothing.
    EXPECT_EQ(wallet_->_money, 750);
    builder_->ActivateTowerButtonsWrapper(3);
    EXPECT_TRUE(panels_[0]->activeSelf()) << "a freed slot offers building again";
    EXPECT_FALSE(panels_[1]->activeSelf());
}

TEST_F(TowerWrapperTest, AFreeTowerOnABuiltSlotShowsOnlyTheNewBody) {
    Frame();
    builder_->ActivateTowerButtonsWrapper(0);
    builder_->UseTower(Tower::kAttack);
    // The slot is still selected after the first build, so this replaces the attack tower
    // directly. UseTower charges nothing, which is why an empty wallet suffices.
    builder_->UseTower(Tower::kMoney);  // a free-tower reward while the slot is built
    ExpectBuilt(0, Tower::kMoney);
    EXPECT_EQ(wallet_->_money, 0);
}

TEST_F(TowerWrapperTest, WhileTheBaseHasFallenTheMoneyTowerSavesItsPaymentForLater) {
    Frame();
    builder_->ActivateTowerButtonsWrapper(0);
    builder_->UseTower(Tower::kMoney);
    MainBuild::Isdead = true;
    RunFor(7);
    EXPECT_EQ(wallet_->_money, 0);
    // The timer keeps counting down below zero while payment is held back, to about -7 after 7 s.
    EXPECT_LT(slots_[0].tower->timer, -6.9f);
    MainBuild::Isdead = false;
    Frame();
    // One payment of 20, although the wait was longer than a whole five-second interval.
    EXPECT_EQ(wallet_->_money, 20);
}

TEST_F(TowerWrapperTest, BadIndexesAndMissingPiecesChangeNothing) {
    wallet_->SetMoney(1000);
    builder_->towers[1] = Ref<Tower>();  // slot 1 has lost its tower
    Frame();
    // Gives the bad indexes below something to disturb: a rejected index has to leave slot 2
    // selected and its panel open.
    builder_->ActivateTowerButtonsWrapper(2);
    for (int bad : {-1, 4}) {
        builder_->ActivateTowerButtonsWrapper(bad);
        EXPECT_EQ(builder_->towerId, 2) << bad;
        EXPECT_TRUE(panels_[0]->activeSelf()) << bad;
    }
    struct Case {
        const char* what;
        int slot;
        int type;
    };
    const Case cases[] = {
        {"type below 0", 2, -1},           {"type past the last", 2, Tower::kTypes},
        {"slot without tower", 1, 0},      {"selection below 0", -1, 0},
        {"selection past the last", 4, 0},
    };
    // Each case runs all three actions on the same selection. The cases with a bad type select the
    // free slot 2, so DeleteTower must also do nothing on a slot without a building.
    for (const Case& c : cases) {
        builder_->towerId = c.slot;  // as a stray write would leave it
        builder_->ActivateTower(c.type);
        builder_->UseTower(c.type);
        builder_->DeleteTower();
        EXPECT_EQ(wallet_->_money, 1000) << c.what;
        EXPECT_EQ(builder_->towersBusy, (std::vector<int>{0, 0, 0, 0})) << c.what;
        for (int s : {0, 2, 3}) ExpectFree(s);
    }
    // Drops index 2, the money tower's button, and with it the price. The build is refused
    // although 1000 would cover it.
    builder_->_towerButtonInfo.resize(2);  // no build button for the money tower
    builder_->ActivateTowerButtonsWrapper(0);
    builder_->ActivateTower(Tower::kMoney);
    ExpectFree(0);
    EXPECT_EQ(wallet_->_money, 1000);
    EXPECT_TRUE(sound_->Plays().empty());
}

TEST_F(TowerWrapperTest, NothingOfTheTowersIsSaved) {
    wallet_->SetMoney(2000);
    Frame();
    Buy(0, Tower::kMoney);
    Buy(1, Tower::kHeal);
    RunFor(6);
    builder_->ActivateTowerButtonsWrapper(1);
    builder_->DeleteTower();
    // By now the test has bought, earned and removed, so anything the towers stored would show up
    // among the keys.
    for (const StoreEntry& e : store_.store().Entries()) {
        EXPECT_TRUE(e.key == "_money" || e.key == "firstStart") << e.key;
    }
}

// Two lines of three warriors each; the middle warrior of each line is promoted.
class HealTowerTest : public TowerWrapperTest {
protected:
    HealTowerTest() {
        World::AwakeBatch batch(world_);
        // One stat row shared by both lines.
        auto* row = world_.CreateTemplate("Row")->AddComponent<warriorLevel>();
        row->Health = 50;
        row->Attack = 1;
        // An attack interval far longer than the roughly 80 s the test runs, which keeps the
        // warriors from fighting.
        row->AttackTimer = 1000;
        for (int line = 0; line < 2; ++line) {
            auto* core = GameObject::Create("Line")->AddComponent<WarriorsCoreUpgrade>();
            core->id = line;
            core->_warriorLevel = {row};
            for (int i = 0; i < 3; ++i) {
                WarriorAttack_1* w = MakeWarrior({i * 2.0f, 0, line * 10.0f});
                w->id = 100 + line * 10 + i;
                w->warriorLevel = i == 1 ? 1 : 0;
                core->_warriors.emplace_back(w);
                warriors_[line][i] = w;
            }
        }
    }
    // Counts the fallen at position i over both lines, adding two bools: 0 to 2. Position 1 is the
    // promoted pair.
    int Fallen(int i) const { return warriors_[0][i]->isdead + warriors_[1][i]->isdead; }

    WarriorAttack_1* warriors_[2][3] = {};
};

TEST_F(HealTowerTest, EverySixSecondsOneFallenPromotedWarriorOfARandomLineRises) {
    Frame();
    for (auto& line : warriors_) {
        // 1000 damage against a row health of 50 brings down all six warriors.
        for (WarriorAttack_1* w : line) w->TakeDamage(1000);
    }
    ASSERT_EQ(Fallen(1), 2);
    builder_->ActivateTowerButtonsWrapper(0);
    builder_->UseTower(Tower::kHeal);
    Frame();
    EXPECT_EQ(Fallen(1), 1) << "one revival on the first frame";
    RunFor(5.9);
    EXPECT_EQ(Fallen(1), 1);
    RunFor(12.2);  // two more heals: one hits the other line or finds nobody there
    EXPECT_LE(Fallen(1), 1);
    // The line is picked at random, so a heal may meet a promoted warrior who already stands and
    // revive nobody. Another 60 s gives about ten more heals for the remaining one.
    RunFor(60);
    EXPECT_EQ(Fallen(1), 0);
    EXPECT_EQ(Fallen(0) + Fallen(2), 4) << "unpromoted warriors are never healed by the tower";
    EXPECT_GT(slots_[0].tower->timer, 0);
    EXPECT_LE(slots_[0].tower->timer, 6.0f);  // a heal tower heals every 6 s
}

TEST_F(TowerWrapperTest, AHealTowerWithoutTwoLinesHealsNobodyAndKeepsItsRhythm) {
    Frame();  // no line controllers in this scene
    builder_->ActivateTowerButtonsWrapper(0);
    builder_->UseTower(Tower::kHeal);
    Frame();
    // The timer restarts even when there is nobody to heal; otherwise it would stand just below
    // zero here.
    EXPECT_NEAR(slots_[0].tower->timer, 6.0 - kFrame, 1e-5);  // the 6 s rhythm, one frame in
}

TEST_F(TowerWrapperTest, TheAttackTowersBodyHurtsAUnitInItsLineOfFire) {
    // The attack body: bolts flying +x from the slot at x = -10 into a unit standing at x = -4.
    Slot& s = slots_[0];
    // A child of the attack body, so the bolts stay off while that body is hidden. That is why the
    // free slot does no harm in the first two seconds.
    GameObject* bolts = GameObject::Create("Bolts", s.bodies[Tower::kAttack]);
    bolts->transform.localPosition = {0, 0, 0};
    bolts->transform.localRotation = Quat::Euler(0, 90, 0);
    auto* fx = bolts->AddComponent<ParticleEffect>();
    fx->rate = 2;
    fx->duration = 1;
    fx->startSpeed = 20;
    // Without spread the bolts fly straight along +x. At speed 20 they cover the 6 units to the
    // target in about 0.3 s, well within their lifetime of 1 s.
    fx->spreadAngle = 0;
    fx->lifetime = 1;
    fx->radius = 0.2f;
    fx->collide = true;
    auto* damage = bolts->AddComponent<ParticleCollisionDamage>();
    damage->damage = 10;
    test::EnemyRecipe recipe;
    recipe.health = 1000;
    // The same z as slot 0, so the unit stands directly in the line of fire.
    recipe.at = {-4, 0, 6};
    Enemy* enemy = MakeEnemy(recipe);
    RunFor(2);
    EXPECT_EQ(enemy->_health, 1000) << "an empty slot does not shoot";
    builder_->ActivateTowerButtonsWrapper(0);
    builder_->UseTower(Tower::kAttack);
    RunFor(2);
    // The number of hits is left open. Only the loss is checked, as a whole multiple of one hit:
    // with a bonus of 1 a hit takes 11, and three hits leave 967.
    const int afterTwoSeconds = enemy->_health;
    EXPECT_LT(afterTwoSeconds, 1000);
    // Each bolt deals its damage plus the spell-damage bonus, type 0.
    EXPECT_EQ((1000 - afterTwoSeconds) % (10 + BoostDamage::damage), 0);
    builder_->DeleteTower();
    // Longer than the bolts' lifetime of 1 s, so none can still be flying when the health is taken
    // for comparison.
    RunFor(1.5);  // bolts in flight land, then nothing more
    const int afterRemoval = enemy->_health;
    RunFor(2);
    EXPECT_EQ(enemy->_health, afterRemoval);
}

}  // namespace
}  // namespace kw

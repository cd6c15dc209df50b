// The boss: its health label, its death (effects by blow type, the flat reward, the coin,
// the freed boss counter), its strike timing, its target checks that switch its collider,
// a dead target dropped for the march on, a dead boss that no longer acts, the base that it hits
// and survives; and the boss-progress panel.

#include <gtest/gtest.h>

#include "UnitScene.h"
#include "battle/BossItem.h"
#include "battle/BossItemsWrapper.h"
#include "battle/MainBuild.h"
#include "economy/IncomeMoney.h"
#include "host/platform/Log.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "spells/AdsButton.h"

namespace kw {
namespace {

class BossTest : public test::UnitScene {
protected:
    Boss* MakeLabelledBoss(int health) {
        Boss* b = MakeBoss(health);
        label_ = GameObject::Create("BossHealth")->AddComponent<Label>();
        b->healthDisplayText = label_;
        return b;
    }
    Label* label_ = nullptr;
};

TEST_F(BossTest, TheLabelShowsTheHealthAndZeroOnceDead) {
    struct Case {
        int health;
        int hit;
        const char* shown;
        bool dead;
    } cases[] = {{500, 120, "380", false}, {500, 500, "0", true}, {500, 620, "0", true}};
    for (const Case& c : cases) {
        Boss* b = MakeLabelledBoss(c.health);
        Frame();
        EXPECT_EQ(label_->text, std::to_string(c.health));
        b->TakeDamage(c.hit, 0);
        EXPECT_EQ(label_->text, c.shown) << c.hit;
        EXPECT_EQ(b->isdead, c.dead);
    }
}

TEST_F(BossTest, DeathPaysTwoLeavesACoinAndFreesTheBossCounter) {
    GameObject* coin = world_.CreateTemplate("Coin");
    struct Case {
        int type;
        bool tapEffect;
        bool baseFallen;
    } cases[] = {{0, true, false}, {1, true, true}, {5, false, false}};
    for (const Case& c : cases) {
        // Neither the kill reward of enemies nor the money bonus applies.
        IncomeMoney::MoneyForKill = 7;
        AdsButton::MoneyBonusX = 3;
        Boss* b = MakeBoss(100, 7, 1.5f, {3, 0, 4});
        b->coinPickup = coin;
        Frame();
        MainBuild::Isdead = c.baseFallen;
        quests_->_tempBoos = 1;
        Ref<Boss> handle = b;
        const float before = wallet_->_money;
        b->TakeDamage(150, c.type);
        EXPECT_TRUE(b->isdead);
        EXPECT_EQ(b->_health, 0);
        EXPECT_FLOAT_EQ(wallet_->_money - before, 2.0f);
        EXPECT_TRUE(b->_deadParticles->isPlaying());
        EXPECT_EQ(b->tapParticleDamage->isPlaying(), c.tapEffect) << "type " << c.type;
        EXPECT_EQ(quests_->_tempBoos, 0);
        EXPECT_FALSE(b->_boxCollider->enabled());
        EXPECT_FALSE(b->_agent->enabled());
        EXPECT_FALSE(b->_animator->gameObject().activeSelf());
        GameObject* dropped = world_.roots().back().get();
        EXPECT_EQ(dropped->name, "Coin");
        EXPECT_EQ(dropped->transform.Position(), (Vec3{3, 0, 4}));
        b->TakeDamage(150, 0);  // no second death
        EXPECT_FLOAT_EQ(wallet_->_money - before, 2.0f);
        RunFor(1.9);
        EXPECT_TRUE(handle);
        RunFor(0.2);
        EXPECT_FALSE(handle);
        MainBuild::Isdead = false;
    }
}

TEST_F(BossTest, AStrikeLandsFourTenthsAfterItsAnimationStarts) {
    Boss* b = MakeBoss(1000, 7, 1.5f);
    WarriorAttack_1* w = MakeWarrior({0, 0, 2});
    Frame();
    Touch(b, w);
    EXPECT_TRUE(b->_isAttack);
    Animator* animator = b->_animator.Get();
    // Hits start 0.5 s after contact (then every 1.5 s) and land 0.4 s later.
    struct Step {
        double at;  // seconds after the contact
        int strikes;
        float health;
    } steps[] = {{0.45, 0, 100}, {0.55, 1, 100}, {0.88, 1, 100}, {0.97, 1, 93},
                 {1.95, 1, 93},  {2.1, 2, 93},   {2.35, 2, 93},  {2.55, 2, 86}};
    double elapsed = 0;
    for (const Step& s : steps) {
        RunFor(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(animator->TriggerCount("attack0"), s.strikes) << s.at << " s";
        EXPECT_EQ(w->_health, s.health) << s.at << " s";
    }
    EXPECT_TRUE(b->_AttackParticle->isPlaying());
    EXPECT_FALSE(animator->GetBool("run0"));
}

TEST_F(BossTest, TheTargetCheckSwitchesTheColliderOffForATenthUntilTheBossDies) {
    Boss* b = MakeBoss(1000);
    Frame();
    BoxCollider* box = b->_boxCollider.Get();
    ASSERT_NE(box, nullptr);
    struct Step {
        double at;  // seconds after start
        bool on;
    } steps[] = {{0.75, true}, {0.85, false}, {0.95, true}, {1.75, false}, {1.9, true}};
    double elapsed = 0;
    for (const Step& s : steps) {
        RunFor(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(box->enabled(), s.on) << s.at << " s";
    }
    b->TakeDamage(5000, 0);
    RunFor(1.8);  // two more checks: a dead boss's collider stays off
    EXPECT_FALSE(box->enabled());
}

TEST_F(BossTest, ADeadBossNeitherStrikesNorTakesATarget) {
    Boss* b = MakeBoss(1000, 7, 1.5f);
    WarriorAttack_1* w = MakeWarrior({0, 0, 2});
    WarriorAttack_1* other = MakeWarrior({2, 0, 0});
    Frame();
    Touch(b, w);
    RunFor(0.6);  // the strike has begun and waits to land
    ASSERT_EQ(b->_animator->TriggerCount("attack0"), 1);
    b->TakeDamage(5000, 0);
    Touch(b, other);
    RunFor(1.9);
    EXPECT_EQ(w->_health, 100);
    EXPECT_EQ(other->_health, 100);
    EXPECT_EQ(b->AttackTarget.Get(), w);
}

TEST_F(BossTest, AWarriorOutOfReachIsFollowed) {
    Boss* b = MakeBoss(1000);
    WarriorAttack_1* w = MakeWarrior({0, 0, 8});
    Frame();
    b->StopDistance();
    Touch(b, w);
    EXPECT_FALSE(b->_isAttack);
    EXPECT_FALSE(b->_agent->isStopped());
    EXPECT_TRUE(b->_animator->GetBool("run0"));
}

TEST_F(BossTest, ATargetDeadMidFightIsDroppedAndTheBossWalksOn) {
    Boss* b = MakeBoss(1000, 7, 1.5f);
    WarriorAttack_1* w = MakeWarrior({0, 0, 2});
    Frame();
    Touch(b, w);
    RunFor(0.6);  // its first strike has begun: it stands
    ASSERT_TRUE(b->_agent->isStopped());
    ASSERT_FALSE(b->_animator->GetBool("run0"));
    w->TakeDamage(1000);
    Frame();
    EXPECT_FALSE(b->AttackTarget);
    EXPECT_FALSE(b->_agent->isStopped());
    EXPECT_TRUE(b->_animator->GetBool("run0"));
    RunFor(0.5);  // the strike begun before the death lands on nobody
    EXPECT_FALSE(b->_AttackParticle->isPlaying());
}

TEST_F(BossTest, TheBaseLosesFiftyAndTheBossOutlivesItsFall) {
    MainBuild* base = nullptr;
    {
        World::AwakeBatch batch(world_);
        GameObject* o = GameObject::Create("Base");
        o->transform.localPosition = {0, 0, 30};
        auto* volume = o->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {6, 6, 6};
        base = o->AddComponent<MainBuild>();
        base->health = 100;
    }
    Frame();
    Boss* first = MakeBoss(1000, 7, 1.5f, {0, 0, 30});
    RunFor(0.1);
    EXPECT_EQ(base->health, 50);
    EXPECT_FALSE(first->isdead);
    base->health = 30;
    Boss* second = MakeBoss(1000, 7, 1.5f, {1, 0, 30});
    RunFor(0.1);
    EXPECT_EQ(base->health, 0);
    EXPECT_TRUE(MainBuild::Isdead);
    RunFor(3);  // enemies kill themselves after the fall; the boss does not
    EXPECT_FALSE(first->isdead);
    EXPECT_FALSE(second->isdead);
    EXPECT_EQ(first->_health, 1000);
}

// Within the panel each passed boss is checked and the coming one lit. The run is
// endless: past the last item the panel pages on, each page starting with the boss just
// beaten, so the coming boss always has a lit item and the caption names the page.
TEST_F(BossTest, TheProgressPanelChecksThePassedBossesAndLightsTheNext) {
    const Color dim{0.3f, 0.3f, 0.3f, 1};
    const Color white{1, 1, 1, 1};
    struct Case {
        int level;
        const char* checked;  // check mark shown per item
        const char* white;    // avatar in full colour per item
        const char* range;    // the caption
    } cases[] = {{0, "00000", "10000", "Bosses 1-5"},    {12, "11000", "11100", "Bosses 1-5"},
                 {24, "11110", "11111", "Bosses 1-5"},  // the coming boss on the last item
                 {25, "10000", "11000", "Bosses 5-9"},  // the next page: boss 5 beaten, 6 next
                 {40, "11110", "11111", "Bosses 5-9"},   {45, "10000", "11000", "Bosses 9-13"},
                 {300, "11110", "11111", "Bosses 57-61"}};
    for (const Case& c : cases) {
        player_->level = c.level;
        std::vector<BossItem*> items;
        Label* range = nullptr;
        {
            World::AwakeBatch batch(world_);
            GameObject* panel = GameObject::Create("Panel");
            auto* wrapper = panel->AddComponent<BossItemsWrapper>();
            range = GameObject::Create("Range")->AddComponent<Label>();
            wrapper->_rangeText = range;
            for (int i = 0; i < 5; ++i) {
                GameObject* o = GameObject::Create(log::Cat("Item", i), panel);
                auto* item = o->AddComponent<BossItem>();
                item->avatar = GameObject::Create("Avatar", o)->AddComponent<Image>();
                item->avatar->color = dim;
                GameObject* mark = GameObject::Create("Check", o);
                mark->SetActive(false);
                item->checker = mark;
                items.push_back(item);
            }
        }
        Frame();
        std::string checked, lit;
        for (BossItem* item : items) {
            checked += item->checker->activeSelf() ? '1' : '0';
            lit += item->avatar->color == white ? '1' : '0';
        }
        EXPECT_EQ(checked, c.checked) << "level " << c.level;
        EXPECT_EQ(lit, c.white) << "level " << c.level;
        EXPECT_EQ(range->text, c.range) << "level " << c.level;
    }
}

}  // namespace
}  // namespace kw

// The base: enemies that reach it die there and cost 1 health, the boss costs 50, and at
// 0 the base falls once (death window, Isdead).

#include <gtest/gtest.h>

#include "DefenceScene.h"
#include "battle/MainBuild.h"
#include "flow/GameUI.h"
#include "host/ui/Label.h"

namespace kw {
namespace {

class MainBuildTest : public test::DefenceScene {
protected:
    MainBuildTest() {
        World::AwakeBatch batch(world_);
        GameObject* hud = GameObject::Create("HUD");
        deadWindow_ = GameObject::Create("DeadWindow", hud);
        deadWindow_->SetActive(false);
        ui_ = hud->AddComponent<GameUI>();
        ui_->DeadWindow = deadWindow_;
        label_ = GameObject::Create("Health")->AddComponent<Label>();
    }

    MainBuild* MakeBase(int health) {
        World::AwakeBatch batch(world_);
        GameObject* o = GameObject::Create("Base");
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 4, 4};
        auto* base = o->AddComponent<MainBuild>();
        base->health = health;
        base->_healthDisplayText = label_;
        return base;
    }
    // An enemy walks in: it appears inside the base's volume and the next fixed step reports it.
    Enemy* Arrive(int health = 10) {
        Enemy* e = MakeEnemy(health, {0, 0, 1});
        RunFor(0.05);
        return e;
    }

    GameUI* ui_ = nullptr;
    GameObject* deadWindow_ = nullptr;
    Label* label_ = nullptr;
};

TEST_F(MainBuildTest, EnemiesDieAtTheBaseAndPayUntilItFalls) {
    MainBuild::Isdead = true;  // left over from the last scene
    MainBuild* base = MakeBase(3);
    EXPECT_FALSE(MainBuild::Isdead);  // every new base stands
    Frame();
    EXPECT_EQ(label_->text, "3");

    for (int left : {2, 1}) {
        Enemy* e = Arrive();
        EXPECT_TRUE(e->isdead);
        EXPECT_EQ(base->health, left);
        EXPECT_EQ(label_->text, std::to_string(left));
        EXPECT_FALSE(deadWindow_->activeSelf());
    }
    EXPECT_FLOAT_EQ(wallet_->_money, 0.8f);

    // The third brings it down, and is paid for: killed before the base takes its damage.
    StartTrace();
    Arrive();
    EXPECT_EQ(base->health, 0);
    EXPECT_EQ(label_->text, "0");
    EXPECT_TRUE(MainBuild::Isdead);
    EXPECT_TRUE(deadWindow_->activeSelf());
    EXPECT_FLOAT_EQ(wallet_->_money, 1.2f);
    EXPECT_EQ(TraceLines("death").size(), 2u);  // the enemy, then the base
    EXPECT_NE(TraceLines("death").back().find("\"unit\":\"base\""), std::string::npos);

    // A fallen base still kills what reaches it, unpaid, and the window opens no more.
    deadWindow_->SetActive(false);
    Enemy* late = Arrive();
    EXPECT_TRUE(late->isdead);
    EXPECT_EQ(base->health, 0);
    EXPECT_FALSE(deadWindow_->activeSelf());
    EXPECT_FLOAT_EQ(wallet_->_money, 1.2f);
    EXPECT_EQ(TraceLines("death").size(), 3u);  // only the late enemy's
}

TEST_F(MainBuildTest, TheBossCostsFiftyAndStays) {
    struct Case {
        int health;
        int left;
        bool falls;
    } cases[] = {{100, 50, false}, {30, 0, true}, {50, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        MainBuild* base = MakeBase(c.health);
        Frame();
        Boss* boss = MakeBoss(500, {0, 0, 1});
        RunFor(0.05);
        EXPECT_EQ(base->health, c.left);
        EXPECT_EQ(MainBuild::Isdead, c.falls);
        EXPECT_EQ(deadWindow_->activeSelf(), c.falls);
        EXPECT_FALSE(boss->isdead);
        EXPECT_EQ(boss->_health, 500);
        Destroy(&base->gameObject());
        Destroy(&boss->gameObject());
        deadWindow_->SetActive(false);
        Frame();
    }
}

TEST_F(MainBuildTest, ABossStandingAtTheBaseIsChargedOnce) {
    // The boss's target checks switch its collider off and on while it stands at the base:
    // every switch-on reports it anew, but one body costs 50 once, not until the base falls.
    MainBuild* base = MakeBase(1000);
    Frame();
    Boss* boss = MakeBoss(500, {0, 0, 1});
    RunFor(0.05);
    ASSERT_EQ(base->health, 950);
    auto* body = boss->GetComponent<BoxCollider>();
    for (int i = 0; i < 20; ++i) {
        body->SetEnabled(false);
        RunFor(0.05);
        body->SetEnabled(true);
        RunFor(0.05);
    }
    EXPECT_EQ(base->health, 950);
    EXPECT_FALSE(MainBuild::Isdead);
    // A second boss is another body: it costs its own 50.
    MakeBoss(500, {0, 0, -1});
    RunFor(0.05);
    EXPECT_EQ(base->health, 900);
}

TEST_F(MainBuildTest, AUnitAlreadyDeadCostsNothing) {
    MainBuild* base = MakeBase(10);
    Frame();
    // A body killed on the doorstep whose volume still reaches the base.
    Enemy* e = MakeEnemy(10, {0, 0, 1});
    e->GetComponent<BoxCollider>()->SetEnabled(false);
    Frame();
    e->TakeDamage(100, 0);
    e->GetComponent<BoxCollider>()->SetEnabled(true);
    RunFor(0.05);
    EXPECT_EQ(base->health, 10);
}

TEST_F(MainBuildTest, WithoutAHudTheBaseStillFalls) {
    Destroy(&ui_->gameObject());
    Frame();
    MainBuild* base = MakeBase(1);
    Frame();
    Arrive();
    EXPECT_EQ(base->health, 0);
    EXPECT_TRUE(MainBuild::Isdead);
}

}  // namespace
}  // namespace kw

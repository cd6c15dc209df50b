// The tap attack: a press casts a ray from the main camera, at most 500 units, and the
// unit it meets first takes the tap damage, while the nearest coin on the ray is collected
// through whatever stands in front of it; and the spin of the movement axes.

#include <gtest/gtest.h>

#include "DefenceScene.h"
#include "battle/MainBuild.h"
#include "battle/PlayerController.h"
#include "battle/TouchAttack.h"
#include "economy/TapDamage.h"
#include "host/core/Input.h"
#include "host/media/Camera.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "host/ui/Label.h"  // the upgrade header reaches through a Ref<Label>
#include "spells/PowerUp.h"

namespace kw {
namespace {

class TouchAttackTest : public test::DefenceScene {
protected:
    TouchAttackTest() {
        // The camera at the origin looks down +z; the middle of the canvas aims straight ahead.
        GameObject::Create("Camera")->AddComponent<Camera>();
        GameObject::Create("Taps")->AddComponent<TouchAttack>();
        TapDamage::TapDamageValue = 10;
    }
    void Tap(Vec2 at = {Camera::kCanvasWidth / 2, Camera::kCanvasHeight / 2}) {
        Input::QueueTap(at);
        Frame();
        Frame();  // the release
    }
};

TEST_F(TouchAttackTest, FiveTapsOfTenKillAFiftyHealthEnemyAndPayTheKill) {
    Enemy* enemy = MakeEnemy(50, {0, 0, 20});
    Frame();
    for (int left : {40, 30, 20, 10}) {
        Tap();
        EXPECT_EQ(enemy->_health, left);
        EXPECT_FALSE(enemy->isdead);
    }
    Tap();
    EXPECT_TRUE(enemy->isdead);
    EXPECT_FLOAT_EQ(wallet_->_money, 0.4f);
}

TEST_F(TouchAttackTest, ReachesFiveHundredUnitsAndHitsOnlyTheFirstCollider) {
    struct Case {
        float z;  // the enemy's centre; its near face is half a unit closer
        bool hit;
    } cases[] = {{20, true}, {300, true}, {499, true}, {502, false}, {900, false}};
    for (const Case& c : cases) {
        Enemy* enemy = MakeEnemy(50, {0, 0, c.z});
        Frame();
        Tap();
        EXPECT_EQ(enemy->_health, c.hit ? 40 : 50) << c.z;
        Destroy(&enemy->gameObject());
        Frame();
    }

    // Empty ground, or a tap aside of the unit, does nothing; a wall in front shields it.
    Enemy* enemy = MakeEnemy(50, {0, 0, 40});
    GameObject* ground = GameObject::Create("Ground");
    ground->transform.localPosition = {0, -5, 40};
    ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    Frame();
    Tap({Camera::kCanvasWidth / 2, 100});  // low on the screen: the ray meets the ground
    Tap({50, Camera::kCanvasHeight / 2});  // far left: nothing at all
    EXPECT_EQ(enemy->_health, 50);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform.localPosition = {0, 0, 30};
    wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
    Frame();
    Tap();
    EXPECT_EQ(enemy->_health, 50);
}

TEST_F(TouchAttackTest, TheCoinUnderTheFingerIsCollectedBehindAWarriorATriggerOrAnEnemy) {
    auto coinAt = [&](float z) {
        GameObject* o = GameObject::Create("Coin");
        o->transform.localPosition = {0, 0, z};
        o->AddComponent<SphereCollider>()->isTrigger = true;
        return Ref<PowerUp>(o->AddComponent<PowerUp>());
    };
    test::WarriorSetup guard;
    guard.collidersOn = true;
    guard.at = {0, 0, 15};
    test::WarriorParts warrior = MakeWarrior(guard);
    Enemy* enemy = MakeEnemy(50, {0, 0, 30});
    Ref<PowerUp> coin = coinAt(20);  // behind the warrior's trigger box and its body
    Frame();
    Tap();
    EXPECT_FALSE(coin.Get());
    EXPECT_EQ(enemy->_health, 50);  // the damage stays with the first collider, the warrior's

    // Behind an enemy: the enemy takes the damage and the same tap collects the coin.
    warrior.warrior->gameObject().SetActive(false);
    enemy->transform().localPosition = {0, 0, 15};
    coin = coinAt(20);
    Frame();
    const float before = wallet_->_money;
    const int pays = coin->moneyPickUp;
    Tap();
    EXPECT_EQ(enemy->_health, 40);
    EXPECT_FALSE(coin.Get());
    EXPECT_FLOAT_EQ(wallet_->_money, before + static_cast<float>(pays));

    // Two coins on the ray: a tap takes the nearer one only; a coin in front shields the enemy.
    enemy->transform().localPosition = {0, 0, 40};
    Ref<PowerUp> nearer = coinAt(20);
    Ref<PowerUp> farther = coinAt(25);
    Frame();
    Tap();
    EXPECT_FALSE(nearer.Get());
    EXPECT_TRUE(farther.Get());
    Tap();
    EXPECT_FALSE(farther.Get());
    EXPECT_EQ(enemy->_health, 40);
}

TEST_F(TouchAttackTest, TapsTheBossAndWorksAfterTheFall) {
    Boss* boss = MakeBoss(500, {0, 0, 30});
    Frame();
    MainBuild::Isdead = true;  // taps go on in the menu, in pause and after the fall
    Tap();
    EXPECT_EQ(boss->_health, 490);
    Input::QueuePointer(PointerEvent::Phase::Down, {540, 960});
    Frame();
    Frame();
    Frame();  // held: one press, one hit
    EXPECT_EQ(boss->_health, 480);
}

TEST_F(TouchAttackTest, MovementAxesSpinThePhysicsBody) {
    GameObject* o = GameObject::Create("Ball");
    Rigidbody* body = o->AddComponent<Rigidbody>();
    body->angularDrag = 0;
    o->AddComponent<PlayerController>()->Speed = 30;
    Frame();
    Input::SetAxis("Horizontal", 1);
    Input::SetAxis("Vertical", -0.5f);
    RunFor(0.2);
    Input::SetAxis("Horizontal", 0);
    Input::SetAxis("Vertical", 0);
    const Vec3 w = body->angularVelocity();
    EXPECT_GT(w.x, 0);
    EXPECT_LT(w.z, 0);
    EXPECT_NEAR(w.x, -2 * w.z, 1e-3);
    EXPECT_NEAR(w.y, 0, 1e-6);
}

}  // namespace
}  // namespace kw

// The enemy: its health at creation, its fight with a warrior, the bomber and the runner,
// the kill and its reward, a dead body that no longer acts, the first hit ending its
// target checks, and poison.

#include <gtest/gtest.h>

#include "UnitScene.h"
#include "battle/MainBuild.h"
#include "economy/BoostDamage.h"
#include "economy/IncomeMoney.h"
#include "host/ui/Label.h"
#include "spells/AdsButton.h"

namespace kw {
namespace {

// Drives enemies built from a recipe through creation, contact, damage and death in a simulated
// world, and checks their state at chosen moments. Touch stands in for a collision with a warrior,
// TakeDamage for a hit, and Frame and RunFor let timed behaviour come due. The fallen-base flag,
// the kill reward, the money bonus and the poison damage are shared statics, so a test sets them
// before the step that depends on them. Timed checks sit a little before and after an event, not
// on it, because the world advances in whole frames.
class EnemyTest : public test::UnitScene {};

// The coefficient adds a share of the base health, and a bomber's result is then multiplied by 1 +
// level / 2 in whole numbers. The last case gives 50 * 1.5 = 75, times 3 at level 4, so 225. Level
// 1 still gives factor 1, and the first case shows that level 9 does nothing for an enemy that is
// no bomber.
TEST_F(EnemyTest, HealthAtCreationTakesTheCoefficientAndTheBomberLevelFactor) {
    struct Case {
        int health;
        float coef;
        bool bomber;
        int level;
        int expected;
    } cases[] = {
        {100, 0.25f, false, 9, 125}, {10, 0.35f, false, 0, 13},  // 13.5 truncated
        {50, 0, true, 0, 50},        {50, 0, true, 1, 50},      {50, 0, true, 2, 100},
        {50, 0, true, 5, 150},       {50, 0.5f, true, 4, 225},
    };
    for (const Case& c : cases) {
        player_->level = c.level;
        test::EnemyRecipe recipe;
        recipe.health = c.health;
        recipe.healthCoef = c.coef;
        recipe.isBomber = c.bomber;
        recipe.attack = 6;
        recipe.attackTimer = 1.25f;
        Enemy* e = MakeEnemy(recipe);
        EXPECT_EQ(e->_health, c.expected) << c.health << " x" << c.coef << " level " << c.level;
        EXPECT_EQ(e->_attack, 6);
        EXPECT_EQ(e->_attackTimer, 1.25f);
        // This starting value, not the recipe's 1.25, is the wait before the first hit; the
        // interval applies from the second hit on.
        EXPECT_EQ(e->currentAttackTimer, 0.5f);
    }
}

TEST_F(EnemyTest, AHatIsCopiedOntoTheHeadAtCreation) {
    GameObject* hat = world_.CreateTemplate("Hat");
    hat->transform.localPosition = {3, 4, 5};
    hat->transform.localScale = {2, 2, 2};
    GameObject* head = GameObject::Create("Head");
    head->transform.localPosition = {1, 2, 3};
    Enemy* e = nullptr;
    {
        // The hat and the head are assigned after MakeEnemy returns, so the batch has to hold back
        // the enemy's waking until both are set. Without it the enemy would wake with no hat to
        // copy.
        World::AwakeBatch batch(world_);
        e = MakeEnemy({});
        e->_enemyWarrior->hat = hat;
        e->HatElement = head;
    }
    GameObject* copy = e->_clone.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), head);
    // The template's own offset {3, 4, 5} and scale 2 must not carry over: the copy sits exactly
    // on the head, so its world position is the head's {1, 2, 3}.
    EXPECT_EQ(copy->transform.localPosition, (Vec3{0, 0, 0}));
    EXPECT_EQ(copy->transform.localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(copy->transform.Position(), (Vec3{1, 2, 3}));
}

TEST_F(EnemyTest, AWarriorInReachIsHitHalfASecondAfterContactThenEveryInterval) {
    test::EnemyRecipe recipe;
    recipe.attack = 6;
    recipe.attackTimer = 1;
    Enemy* e = MakeEnemy(recipe);
    WarriorAttack_1* w = MakeWarrior({0, 0, 2});
    Frame();
    Touch(e, w);
    EXPECT_TRUE(e->_isAttack);
    EXPECT_EQ(e->AttackTarget.Get(), w);
    // With an interval of 1 the hits land at about 0.5, 1.5 and 2.5 s and take 6 each: 100, 94,
    // 88, 82. Times are counted from the contact, so the loop runs only the difference to the
    // previous step.
    struct Step {
        double at;  // seconds after the contact
        float health;
    } steps[] = {{0.45, 100}, {0.55, 94}, {1.45, 94}, {1.6, 88}, {2.6, 82}};
    double elapsed = 0;
    for (const Step& s : steps) {
        RunFor(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(w->_health, s.health) << s.at << " s";
    }
    Animator* animator = e->_animator.Get();
    EXPECT_EQ(animator->TriggerCount("attack0"), 3);
    EXPECT_FALSE(animator->GetBool("run2"));  // it stands while fighting
    EXPECT_TRUE(e->_agent->isStopped());
}

TEST_F(EnemyTest, AWarriorOutOfReachOrARunnerIsNoFight) {
    test::EnemyRecipe runner;
    runner.isCoinMan = true;
    Enemy* far = MakeEnemy({});
    Enemy* coinMan = MakeEnemy(runner);
    WarriorAttack_1* w = MakeWarrior({0, 0, 3});  // exactly 3: not within reach
    Frame();
    Touch(far, w);
    Touch(coinMan, w);
    // Contact alone sets the target, even out of reach; reach decides only whether the fight
    // starts. The runner differs in that it doesn't take a target at all.
    EXPECT_EQ(far->AttackTarget.Get(), w);
    EXPECT_FALSE(far->_isAttack);
    EXPECT_FALSE(coinMan->AttackTarget);
    RunFor(2);
    EXPECT_EQ(w->_health, 100);
    EXPECT_TRUE(coinMan->_animator->GetBool("run2"));
    EXPECT_FALSE(coinMan->_agent->isStopped());
}

TEST_F(EnemyTest, ADeadTargetIsDroppedAndTheEnemyWalksOn) {
    Enemy* e = MakeEnemy({});
    WarriorAttack_1* w = MakeWarrior({0, 0, 1});
    Frame();
    Touch(e, w);
    RunFor(0.6);  // the first hit landed: it stands
    ASSERT_TRUE(e->_agent->isStopped());
    w->TakeDamage(1000);
    Frame();
    EXPECT_FALSE(e->AttackTarget);
    EXPECT_FALSE(e->_agent->isStopped());
    EXPECT_TRUE(e->_animator->GetBool("run2"));
}

TEST_F(EnemyTest, AKillPaysMoneyForKillTimesTheMoneyBonusWhileTheBaseStands) {
    struct Case {
        bool baseFallen;
        float moneyForKill;
        int bonus;
        float paid;
    } cases[] = {{false, 0.4f, 1, 0.4f},
                 {false, 1.3f, 1, 1.3f},
                 {false, 0.4f, 3, 1.2f},
                 {true, 0.4f, 1, 0},
                 {true, 0.4f, 3, 0}};
    for (const Case& c : cases) {
        // Clears what the previous case left behind. After a fallen-base case the new enemy's
        // first check would otherwise hurt it before the test does.
        MainBuild::Isdead = false;
        IncomeMoney::MoneyForKill = c.moneyForKill;
        AdsButton::MoneyBonusX = c.bonus;
        Enemy* e = MakeEnemy({});
        Frame();
        MainBuild::Isdead = c.baseFallen;  // after its first check, which would kill it
        const float before = wallet_->_money;
        e->TakeDamage(60, 0);
        EXPECT_FALSE(e->isdead);
        e->TakeDamage(60, 1000000);
        EXPECT_TRUE(e->isdead);
        EXPECT_FLOAT_EQ(wallet_->_money - before, c.paid);
        e->TakeDamage(60, 0);  // a dead body takes the call and nothing else happens
        // Health isn't clamped at 0 and falls even after death: 100 - 60 - 60 - 60 = -80. Code
        // that needs to know whether an enemy is dead must therefore read isdead, and the reward
        // must not depend on health being below 0.
        EXPECT_EQ(e->_health, -80);
        EXPECT_FLOAT_EQ(wallet_->_money - before, c.paid);
    }
}

TEST_F(EnemyTest, ADeadEnemyIsHiddenStoppedAndRemovedTwoSecondsLater) {
    Enemy* e = MakeEnemy(test::EnemyRecipe{.at = {4, 0, 6}});
    Frame();
    GameObject* body = &e->_animator->gameObject();
    // The handle turns false once the enemy is removed, so it can be tested after that moment,
    // when the raw pointer e must no longer be used.
    Ref<Enemy> handle = e;
    e->TakeDamage(1000, 0);
    EXPECT_FALSE(e->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(e->_agent->enabled());
    EXPECT_TRUE(e->_agent->isStopped());
    EXPECT_FALSE(body->activeSelf());
    // Without its own effect the shared one goes off where the enemy fell.
    EXPECT_TRUE(sharedDeath_->isPlaying());
    EXPECT_EQ(sharedDeath_->transform().Position(), (Vec3{4, 0, 6}));
    RunFor(1.9);
    EXPECT_TRUE(handle);
    RunFor(0.2);
    EXPECT_FALSE(handle);
}

TEST_F(EnemyTest, AnEnemyOfItsOwnDeathEffectSpawnsItAndABomberPlaysItInPlace) {
    for (bool bomber : {false, true}) {
        test::EnemyRecipe recipe;
        recipe.isBomber = bomber;
        recipe.at = {2, 0, 3};
        Enemy* e = MakeEnemy(recipe);
        ParticleEffect* own = nullptr;
        {
            // The effect is switched to not play on waking inside the batch, so that a playing
            // effect later can only come from the death.
            World::AwakeBatch batch(world_);
            own = GameObject::Create("Blast", &e->gameObject())->AddComponent<ParticleEffect>();
            own->playOnAwake = false;
            own->loop = false;
        }
        e->SkeletDead = own;
        Frame();
        // Counted just before the kill, so that one extra root can only be the spawned copy. The
        // bomber adds none, as its effect stays a child of its own body.
        const size_t roots = world_.roots().size();
        e->TakeDamage(100000, 0);
        EXPECT_FALSE(sharedDeath_->isPlaying());
        EXPECT_EQ(own->isPlaying(), bomber);
        ASSERT_EQ(world_.roots().size(), roots + (bomber ? 0 : 1)) << bomber;
        if (!bomber) {
            GameObject* copy = world_.roots().back().get();
            EXPECT_EQ(copy->name, "Blast");
            EXPECT_EQ(copy->transform.Position(), (Vec3{2, 0, 3}));
            EXPECT_TRUE(copy->GetComponent<ParticleEffect>()->isPlaying());
        }
    }
}

TEST_F(EnemyTest, ABomberBlowsItselfUpWhenItsWarriorIsInReach) {
    test::EnemyRecipe recipe;
    recipe.isBomber = true;
    recipe.health = 50;
    Enemy* near = MakeEnemy(recipe);
    // The second pair stands 20 away from the first, with its warrior 5 from the bomber, beyond
    // the reach of 3; the first pair is 2.5 apart.
    recipe.at = {20, 0, 0};
    Enemy* far = MakeEnemy(recipe);
    WarriorAttack_1* nearWarrior = MakeWarrior({0, 0, 2.5f});
    WarriorAttack_1* farWarrior = MakeWarrior({20, 0, 5});
    Frame();
    const float before = wallet_->_money;
    Touch(near, nearWarrior);
    Touch(far, farWarrior);
    EXPECT_TRUE(near->isdead);
    // The bomber dies by a blow of 10000 to itself within the Touch call, before another frame
    // runs.
    EXPECT_EQ(near->_health, 50 - 10000);
    EXPECT_FLOAT_EQ(wallet_->_money - before, 0.4f);  // a kill like any other
    EXPECT_FALSE(far->isdead);
    EXPECT_EQ(nearWarrior->_health, 100);  // the blast hurts warriors only through its effect
}

TEST_F(EnemyTest, ADeadEnemyNeitherHitsNorTakesATarget) {
    Enemy* e = MakeEnemy({});
    WarriorAttack_1* first = MakeWarrior({0, 0, 1});
    WarriorAttack_1* second = MakeWarrior({1, 0, 0});
    Frame();
    Touch(e, first);
    RunFor(0.6);
    ASSERT_EQ(first->_health, 95);
    e->TakeDamage(1000, 0);  // killed while in reach and attacking
    Touch(e, second);
    RunFor(1.9);  // until just before the body goes
    EXPECT_EQ(first->_health, 95);
    EXPECT_EQ(second->_health, 100);
    // Death freezes the target: it is neither cleared nor replaced by the later contact.
    EXPECT_EQ(e->AttackTarget.Get(), first);
}

TEST_F(EnemyTest, AnyHitEndsTheTargetChecksAndWithThemTheSelfKillAfterTheFall) {
    test::EnemyRecipe recipe;
    recipe.health = 3000;
    Enemy* hit = MakeEnemy(recipe);
    recipe.health = 2500;
    Enemy* strong = MakeEnemy(recipe);
    recipe.health = 800;
    Enemy* weak = MakeEnemy(recipe);
    Frame();
    hit->TakeDamage(1, 0);
    // The flash lasts about 0.2 s, so it has ended before the base falls. If the base fell sooner,
    // a check still running could cost this enemy health too.
    RunFor(0.3);
    MainBuild::Isdead = true;
    RunFor(0.4);  // one pass of the loop since the fall
    EXPECT_TRUE(weak->isdead);
    // A check after the fall deals 1000 to the enemy itself: 2500 leaves 1500, while 800 is not
    // enough to survive.
    EXPECT_EQ(strong->_health, 1500);
    EXPECT_EQ(hit->_health, 2999);  // its checks ended with its first flash
    // The self-inflicted hit flashes too, and its end stops the loop that dealt it.
    RunFor(3);
    EXPECT_EQ(strong->_health, 1500);
    EXPECT_FALSE(strong->isdead);
    EXPECT_EQ(hit->_health, 2999);
}

TEST_F(EnemyTest, TwoQuickHitsShowTheNormalMaterialFromTheFirstFlashsEnd) {
    Enemy* e = MakeEnemy({});
    SkinnedRenderer* skin = e->_SkinnedMeshRenderer.Get();
    Frame();
    e->TakeDamage(1, 0);
    RunFor(0.1);
    e->TakeDamage(1, 0);
    // The second flash, begun at 0.1, would run to about 0.3, yet the first one's end at about 0.2
    // already restores the material. The check at 0.21 pins this overlap, and the later ones show
    // that the flash doesn't come back.
    struct Step {
        double at;  // seconds after the first hit
        const char* material;
    } steps[] = {{0.15, "flash"}, {0.21, "bone"}, {0.35, "bone"}, {1.0, "bone"}};
    double elapsed = 0.1;
    for (const Step& s : steps) {
        RunFor(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(skin->Material(), s.material) << s.at << " s";
    }
}

TEST_F(EnemyTest, PoisonTicksAtOnceThenEverySecondUntilTheEnemyLeaves) {
    BoostDamage::damage = 5;
    Enemy* e = MakeEnemy(test::EnemyRecipe{.health = 1000});
    Frame();
    e->isPoison = true;
    Frame();
    // A tick takes three times the poison damage: 3 * 5 = 15. The next is due a second after the
    // first, between the checks at 0.98 and 1.02 s.
    EXPECT_EQ(e->_health, 985);
    RunFor(0.98);
    EXPECT_EQ(e->_health, 985);
    RunFor(0.04);
    EXPECT_EQ(e->_health, 970);
    e->isPoison = false;
    // Long enough for three more ticks, had clearing the flag not stopped them.
    RunFor(3);
    EXPECT_EQ(e->_health, 970);
}

}  // namespace
}  // namespace kw

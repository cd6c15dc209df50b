// The catapult's timer, the damage of bombs, bayonets, particles and flames, the group
// clean-up and the straight mover.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "DefenceScene.h"
#include "battle/Bayonet.h"
#include "battle/BombParticle.h"
#include "battle/Destroyer.h"
#include "battle/FiremanCombat.h"
#include "battle/Mortira.h"
#include "battle/ParticleCollisionDamage.h"
#include "battle/PathFinderAI.h"
#include "economy/BoostDamage.h"
#include "flow/MenuUI.h"
#include "host/ui/Label.h"  // the upgrade header reaches through a Ref<Label>

namespace kw {
namespace {

// The fixture's scene supplies the clock, wallet, enemies and warriors. Steps() is for the mover
// test, which counts distance in physics steps, while the other tests advance by time through
// RunFor() or Frame().
class AuxiliaryDamageTest : public test::DefenceScene {
protected:
    // Frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Frame(Time::FixedDeltaTime());
    }
};

// Each seed gets its own catapult, first held in the menu, then fired, then held again. The first
// delay is random, so the test reads the drawn value from _timer and measures the first shot
// against it; later shots must follow attackTImer, here 3 seconds.
TEST_F(AuxiliaryDamageTest, TheCatapultFiresFirstAfterEightToTenSecondsThenOnItsInterval) {
    const double dt = 0.02;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // Seeded before the catapult exists, so that its first delay comes from this seed.
        Random::Seed(seed);
        MenuUI::IsGame = false;
        GameObject* o = GameObject::Create("Catapult");
        auto* animator = o->AddComponent<Animator>();
        auto* sound = o->AddComponent<SoundSource>();
        sound->clip = "throw";
        auto* shot = GameObject::Create("Shot", o)->AddComponent<ParticleEffect>();
        // With playOnAwake off, the effect can be playing at the check below only because a shot
        // started it. One pass of 0.1 seconds without looping is far shorter than the 3 seconds
        // between shots.
        shot->playOnAwake = false;
        shot->loop = false;
        shot->duration = 0.1f;
        auto* catapult = o->AddComponent<Mortira>();
        catapult->attackTImer = 3;
        catapult->particle = shot;
        catapult->_animator = animator;

        // In the menu it holds its fire and its timer.
        RunFor(30, dt);
        EXPECT_EQ(animator->TriggerCount("attack"), 0);
        // The 30 seconds just run exceed the longest first delay of 10, so a timer that counted
        // down in the menu would have fired by now.
        const float held = catapult->_timer;
        EXPECT_GE(held, 8.0f);
        EXPECT_LE(held, 10.0f);

        MenuUI::IsGame = true;
        std::vector<double> shots;
        const double start = Time::TimeSinceStart();
        // 17 seconds leave room for three shots even at the longest delay: 10, 13 and 16.
        while (Time::TimeSinceStart() - start < 17) {
            // A shot is seen as a rise of the trigger count across one frame. Its time is read
            // after that frame, hence the tolerance of a few frames below.
            const int before = animator->TriggerCount("attack");
            Frame(dt);
            if (animator->TriggerCount("attack") > before) {
                shots.push_back(Time::TimeSinceStart() - start);
                EXPECT_TRUE(shot->isPlaying());
            }
        }
        ASSERT_GE(shots.size(), 3u);
        EXPECT_NEAR(shots[0], held, 3 * dt);
        for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 3.0, 3 * dt);
        EXPECT_EQ(sound->Plays().size(), shots.size());

        // Play off again: the countdown stops where it is.
        MenuUI::IsGame = false;
        // Taken in the middle of a countdown, so the exact comparison after 5 more seconds shows
        // that no frame touched it.
        const float paused = catapult->_timer;
        RunFor(5, dt);
        EXPECT_EQ(catapult->_timer, paused);
        Destroy(o);
        Frame(dt);
    }
}

// The handlers are called directly, so each hit lands exactly once without any physics overlap.
// With a boost of 20, the totals split into base plus boost: 150 + 20 for the bomb, 15 + 20 for
// the bayonet, 1 + 20 for the flames, and 1000 + 20 or 300 + 20 for the particles.
TEST_F(AuxiliaryDamageTest, ContactAndParticleDamageAddTheBoost) {
    BoostDamage::damage = 20;
    GameObject* source = GameObject::Create("Source");
    auto* bomb = source->AddComponent<BombParticle>();
    auto* bayonet = source->AddComponent<Bayonet>();
    auto* fire = source->AddComponent<FiremanCombat>();
    auto* shot = source->AddComponent<ParticleCollisionDamage>();
    auto* blast = source->AddComponent<ParticleCollisionDamage>();
    blast->damage = 300;
    blast->isBomber = true;
    EXPECT_EQ(shot->damage, 1000);
    EXPECT_FALSE(shot->isBomber);

    // Large enough to survive the whole table, which takes 170 + 35 + 21 + 1020 + 320 = 1566 from
    // each of the enemy and the boss.
    Enemy* enemy = MakeEnemy(100000);
    Boss* boss = MakeBoss(100000);
    test::WarriorParts warrior = MakeWarrior({});
    warrior.warrior->CheckStats(100000, 0, 1, 1);
    Frame();
    Collider& enemyBody = *enemy->GetComponent<BoxCollider>();
    Collider& bossBody = *boss->GetComponent<BoxCollider>();
    Collider& warriorBody = *warrior.box;
    struct Case {
        const char* what;
        std::function<void()> hit;
        int toEnemy, toBoss, toWarrior;
    } cases[] = {
        {"bomb blast",
         [&] {
             bomb->OnTriggerEnter(enemyBody);
             bomb->OnTriggerEnter(bossBody);
             bomb->OnTriggerEnter(warriorBody);
         },
         170, 170, 0},
        {"bayonet",
         [&] {
             bayonet->OnTriggerEnter(enemyBody);
             bayonet->OnTriggerEnter(bossBody);
             bayonet->OnTriggerEnter(warriorBody);
         },
         35, 35, 0},
        {"flames",
         [&] {
             fire->OnParticleCollision(enemy->gameObject());
             fire->OnParticleCollision(boss->gameObject());
             fire->OnParticleCollision(warrior.warrior->gameObject());
         },
         21, 21, 0},
        {"catapult shot",
         [&] {
             shot->OnParticleCollision(enemy->gameObject());
             shot->OnParticleCollision(boss->gameObject());
             shot->OnParticleCollision(warrior.warrior->gameObject());
         },
         1020, 1020, 0},
        {"bomber blast",
         [&] {
             blast->OnParticleCollision(enemy->gameObject());
             blast->OnParticleCollision(boss->gameObject());
             // Only isBomber makes a particle hit hurt a warrior, and then without the boost: 300,
             // not 320.
             blast->OnParticleCollision(warrior.warrior->gameObject());
         },
         320, 320, 300},
    };
    for (const Case& c : cases) {
        // All cases share the same three targets, so each measures its own loss from the health
        // left by the one before.
        const int e0 = enemy->_health, b0 = boss->_health;
        const float w0 = warrior.warrior->_health;
        c.hit();
        EXPECT_EQ(e0 - enemy->_health, c.toEnemy) << c.what;
        EXPECT_EQ(b0 - boss->_health, c.toBoss) << c.what;
        EXPECT_EQ(w0 - warrior.warrior->_health, c.toWarrior) << c.what;
    }

    // A boost at the top of the int range saturates instead of wrapping.
    BoostDamage::damage = 2147483647;
    // About 98434 is left here, so subtracting the full int maximum gives -2147385213, which still
    // fits an int. Only the sum of 15 and the boost needs to saturate.
    const int before = enemy->_health;
    bayonet->OnTriggerEnter(enemyBody);
    EXPECT_EQ(enemy->_health, before - 2147483647);
}

TEST_F(AuxiliaryDamageTest, ABombBlastHitsOncePerEntry) {
    // The boost is static, so it is set here to leave the bare 150 per blast.
    BoostDamage::damage = 0;
    Enemy* enemy = MakeEnemy(1000, {0, 0, 0});
    Frame();
    GameObject* o = GameObject::Create("Blast");
    auto* volume = o->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {3, 3, 3};
    o->AddComponent<BombParticle>();
    // The enemy stays inside the volume for the whole second but loses 150 only once.
    RunFor(1);
    EXPECT_EQ(enemy->_health, 850);
    volume->SetEnabled(false);
    // This frame runs with the volume off, so the overlap ends and switching it on again counts as
    // a new entry.
    Frame();
    volume->SetEnabled(true);
    RunFor(0.1);
    EXPECT_EQ(enemy->_health, 700);
}

TEST_F(AuxiliaryDamageTest, FlamesStartTheirAnimatorWithinSevenTenthsOfASecond) {
    for (int i = 0; i < 3; ++i) {
        World::AwakeBatch batch(world_);
        GameObject* o = GameObject::Create("Fireman");
        o->AddComponent<Animator>()->SetEnabled(false);
        o->AddComponent<FiremanCombat>();
    }
    // Searches the world anew at each call.
    auto animators = [&] { return world_.FindObjectsOfType<Animator>(); };
    ASSERT_EQ(animators().size(), 3u);
    Frame(0.01);  // started; none enabled yet
    for (Animator* a : animators()) EXPECT_FALSE(a->enabled());
    // Together with the first frame this makes 0.72 seconds, just past the longest allowed delay.
    // The moment each animator starts is left open.
    RunFor(0.71, 0.01);
    for (Animator* a : animators()) EXPECT_TRUE(a->enabled());
}

// The clean-up takes 1000 from each active enemy under its group: 800 is killed and 2500 drops to
// 1500.
TEST_F(AuxiliaryDamageTest, TheGroupCleanUpHitsEveryLiveEnemyOnceAfterFortySeconds) {
    GameObject* group = nullptr;
    Enemy *weak = nullptr, *strong = nullptr, *asleep = nullptr;
    {
        World::AwakeBatch batch(world_);
        group = GameObject::Create("Group");
        group->AddComponent<Destroyer>();
        weak = MakeEnemy(800, {0, 0, 50}, group);
        strong = MakeEnemy(2500, {5, 0, 50}, group);
        asleep = MakeEnemy(800, {10, 0, 50}, group);
    }
    // Created without the group as parent, so it shows that the hit stays within the group.
    Enemy* outsider = MakeEnemy(800, {20, 0, 50});
    asleep->gameObject().SetActive(false);
    // 39.9 and then 0.2 seconds bracket the 40-second mark from both sides.
    RunFor(39.9);
    EXPECT_EQ(weak->_health, 800);
    RunFor(0.2);
    EXPECT_TRUE(weak->isdead);
    EXPECT_EQ(strong->_health, 1500);
    EXPECT_EQ(asleep->_health, 800);  // only active enemies are found
    EXPECT_EQ(outsider->_health, 800);
    EXPECT_FLOAT_EQ(wallet_->_money, 0.4f);  // the kill pays as any kill
    // Brings the total to about 85 seconds, past the 80 at which a repeating timer would strike
    // again.
    RunFor(45);
    EXPECT_EQ(strong->_health, 1500);  // it runs once
}

TEST_F(AuxiliaryDamageTest, TheStraightMoverWalksAtItsSpeedLooksAheadAndLandsOnThePoint) {
    GameObject* o = GameObject::Create("Mover");
    auto* mover = o->AddComponent<PathFinderAI>();
    mover->speed = 50;  // half a unit per physics step
    mover->SetTagret({3, 0, 4});
    // Two steps more than the ten needed, so an overshoot or a jitter around the target would
    // show.
    Steps(12);                                            // 5 units in ten steps
    EXPECT_EQ(o->transform.Position(), (Vec3{3, 0, 4}));  // 5 units: landed exactly
    const Vec3 forward = o->transform.Forward();
    // The direction of travel is (3, 0, 4) / 5, and it is kept after arrival.
    EXPECT_NEAR(forward.x, 0.6f, 1e-4);
    EXPECT_NEAR(forward.z, 0.8f, 1e-4);

    mover->SetTagret({3, 0, 14});
    Steps(5);
    // Five steps of 0.5 from z = 4 give 6.5, short of the target, so the stop below interrupts a
    // move in progress.
    EXPECT_NEAR(o->transform.Position().z, 6.5f, 1e-4);
    EXPECT_TRUE(mover->IsStop(true));
    Steps(5);
    EXPECT_NEAR(o->transform.Position().z, 6.5f, 1e-4);
    // Lifting the stop resumes the walk to the same target without another SetTagret().
    EXPECT_FALSE(mover->IsStop(false));
    Steps(1);
    EXPECT_NEAR(o->transform.Position().z, 7.0f, 1e-4);

    // Looking up or down keeps the world's up: no roll.
    const Quat up = PathFinderAI::LookRotation({0, 0, 0}, {0, 5, 5}, Quat{});
    // The direction (0, 5, 5) has length 5√2, so its y part is √0.5. The x axis staying level on
    // the next line is what rules out roll.
    EXPECT_NEAR(up.Rotate({0, 0, 1}).y, std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(up.Rotate({1, 0, 0}).y, 0, 1e-4);
    // Start and target coincide: a zero distance must return the point itself, not the result of
    // dividing by that distance.
    EXPECT_EQ(PathFinderAI::MoveTowards({1, 1, 1}, {1, 1, 1}, 0.5f), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace kw

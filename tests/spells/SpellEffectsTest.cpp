// The lasting spell effects: the stun turret's lock, hits and release; the straight-line
// mover; the bomb's fuse, tap and blast; the bomber's run; the ice's slow.

#include <gtest/gtest.h>

#include "battle/BombParticle.h"
#include "battle/DefenceScene.h"
#include "economy/BoostDamage.h"
#include "host/core/Input.h"
#include "host/media/Camera.h"
#include "host/nav/NavAgent.h"
#include "host/physics/SphereCollider.h"
#include "host/ui/Label.h"  // the upgrade header reaches through a Ref<Label>
#include "spells/BombDropper.h"
#include "spells/BombWrapper.h"
#include "spells/IceSlow.h"
#include "spells/SpellTranslate.h"
#include "spells/StunDetected.h"

namespace kw {
namespace {

// Frames of 1/64 s, exact in binary, so the turret's 0.2 s falls between frames 12 and 13.
constexpr double kFrame = 1.0 / 64;

class SpellEffectsTest : public test::DefenceScene {
protected:
    SpellEffectsTest() { BoostDamage::damage = 0; }

    // A stun turret at the origin with a 10 m detection box and its missile effect.
    StunDetected* MakeTurret() {
        World::AwakeBatch batch(world_);
        GameObject* o = GameObject::Create("Turret");
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {10, 3, 10};
        auto* turret = o->AddComponent<StunDetected>();
        GameObject* missile = GameObject::Create("Missile", o);
        missile->transform.localPosition = {0, 3, 0};
        missile_ = missile->AddComponent<ParticleEffect>();
        missile_->playOnAwake = false;
        turret->particleMissile = missile;
        return turret;
    }
    // A bomb at `at` whose blast (a 4 m trigger with the blast damage) waits switched off
    // inside it, as the bomb template has it.
    BombWrapper* MakeBomb(Vec3 at, ParticleEffect* sharedBlast = nullptr) {
        World::AwakeBatch batch(world_);
        GameObject* o = GameObject::Create("Bomb");
        o->transform.localPosition = at;
        o->AddComponent<SphereCollider>()->radius = 0.8f;
        auto* bomb = o->AddComponent<BombWrapper>();
        ParticleEffect* blast = sharedBlast;
        if (!blast) {
            GameObject* b = GameObject::Create("Blast", o);
            b->SetActive(false);
            auto* volume = b->AddComponent<SphereCollider>();
            volume->isTrigger = true;
            volume->radius = 4;
            b->AddComponent<BombParticle>();
            blast = b->AddComponent<ParticleEffect>();
            blast->loop = false;
            b->AddComponent<SoundSource>()->clip = "sfx/hit";
        }
        bomb->boolParticle = blast;
        bomb->_audioSource = blast->GetComponent<SoundSource>();
        return bomb;
    }
    // Frames until the turret locks (its volume reports at the next physics step).
    void UntilLocked(const StunDetected* turret) {
        for (int i = 0; i < 8 && !turret->_isActive; ++i) Frame(kFrame);
    }
    static int Booms(const SoundSource* blastSound) {
        return static_cast<int>(blastSound->Plays().size());
    }
    int CountNamed(const char* name) const {
        int n = 0;
        for (const auto& root : world_.roots()) n += root->name == name;
        return n;
    }

    ParticleEffect* missile_ = nullptr;
};

TEST_F(SpellEffectsTest, ATurretLocksTheFirstEnemyAndHitsItEveryFifthOfASecondWhereverItGoes) {
    StunDetected* turret = MakeTurret();
    Enemy* first = MakeEnemy(1000, {3, 0, 3});
    Enemy* second = MakeEnemy(1000, {-3, 0, 3});  // enters in the same step
    UntilLocked(turret);
    ASSERT_TRUE(turret->_isActive);
    EXPECT_EQ(turret->_triggerEnemy.Get(), first);
    EXPECT_EQ(first->_health, 985);  // the first hit comes at once
    EXPECT_EQ(second->_health, 1000);
    EXPECT_FALSE(turret->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(missile_->isPlaying());
    const Quat aim = missile_->transform().Rotation();
    EXPECT_GT(aim.ToEuler().y, 0);  // turned towards +x, +z

    for (int i = 0; i < 12; ++i) Frame(kFrame);
    EXPECT_EQ(first->_health, 985);
    Frame(kFrame);  // 13 frames: the 0.2 s have run out
    EXPECT_EQ(first->_health, 970);
    // The target walks out of the volume: the turret keeps hitting it, the missiles keep
    // the direction they took.
    first->transform().SetPosition({-40, 0, -40});
    for (int i = 0; i < 13 * 4; ++i) Frame(kFrame);
    EXPECT_EQ(first->_health, 910);
    EXPECT_EQ(second->_health, 1000);
    EXPECT_EQ(missile_->transform().Rotation().ToEuler().y, aim.ToEuler().y);
}

TEST_F(SpellEffectsTest, ATurretWhoseTargetDiesOrGoesTakesTheNextEnemyThatEnters) {
    StunDetected* turret = MakeTurret();
    Enemy* first = MakeEnemy(1000, {2, 0, 0});
    UntilLocked(turret);
    ASSERT_EQ(turret->_triggerEnemy.Get(), first);
    first->TakeDamage(5000, 0);  // another source kills it; its body stays a while
    Frame(kFrame);
    EXPECT_FALSE(turret->_isActive);
    EXPECT_TRUE(turret->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(missile_->isPlaying());
    // The body inside the reopened volume is not taken; the next live enemy is.
    RunFor(0.1, kFrame);
    EXPECT_FALSE(turret->_isActive);
    Enemy* second = MakeEnemy(1000, {-2, 0, 0});
    UntilLocked(turret);
    ASSERT_EQ(turret->_triggerEnemy.Get(), second);
    // The countdown goes on from where the last target left it: a hit within 0.2 s.
    for (int i = 0; i < 13; ++i) Frame(kFrame);
    EXPECT_EQ(second->_health, 985);

    // Taken off the field (the spell's end), the turret lets its target go and stands free
    // when shown again.
    turret->gameObject().SetActive(false);
    turret->gameObject().SetActive(true);
    EXPECT_FALSE(turret->_isActive);
    EXPECT_TRUE(turret->GetComponent<BoxCollider>()->enabled());
    UntilLocked(turret);
    ASSERT_EQ(turret->_triggerEnemy.Get(), second);

    // A target whose object is destroyed (the body cleared, a scene change) frees the turret
    // as its death does.
    Destroy(second->gameObject());
    Frame(kFrame);
    Frame(kFrame);
    EXPECT_FALSE(turret->_isActive);
    EXPECT_TRUE(turret->GetComponent<BoxCollider>()->enabled());
}

TEST_F(SpellEffectsTest, TheMoverTravelsAtItsSpeedLandsOnItsPointAndLeavesPastFortyOnX) {
    struct Case {
        float pointX;
        bool destroyed;
    };
    for (const Case c : {Case{40, false}, Case{45, true}}) {
        SCOPED_TRACE(c.pointX);
        GameObject* point = GameObject::Create("Point");
        point->transform.localPosition = {c.pointX, 9, 13};
        GameObject* o = GameObject::Create("Mover");
        o->transform.localPosition = {-30, 9, 13};
        const Ref<GameObject> self = o;
        auto* mover = o->AddComponent<SpellTranslate>();
        mover->point = point;
        mover->_speed = 16;
        RunFor(1, kFrame);
        EXPECT_NEAR(o->transform.Position().x, -14, 1e-3);
        RunFor(5, kFrame);
        if (c.destroyed) {
            EXPECT_EQ(CountNamed("Mover"), 0);
        } else {
            ASSERT_TRUE(self.Get());
            EXPECT_EQ(o->transform.Position().x, 40);  // on the point, not past it
        }
        Destroy(point);
        if (GameObject* left = self.Get()) Destroy(left);
        Frame(kFrame);
    }
}

TEST_F(SpellEffectsTest, ABombBlowsUpAfterFifteenSecondsOrAtATapOnceEitherWay) {
    GameObject::Create("Camera")->AddComponent<Camera>();  // at the origin, looking down +z
    BombWrapper* fused = MakeBomb({30, 0, 0});
    BombWrapper* tapped = MakeBomb({0, 0, 20});
    Enemy* nearTapped = MakeEnemy(1000, {2, 0, 20});
    Enemy* farAway = MakeEnemy(1000, {10, 0, 20});
    ParticleEffect* tappedBlast = tapped->boolParticle.Get();
    RunFor(5, kFrame);
    EXPECT_EQ(nearTapped->_health, 1000);  // the blast waits switched off
    Input::QueueTap({Camera::kCanvasWidth / 2, Camera::kCanvasHeight / 2});
    Frame(kFrame);
    Frame(kFrame);
    Frame(kFrame);
    EXPECT_EQ(CountNamed("Bomb"), 1);
    EXPECT_EQ(nearTapped->_health, 850);
    EXPECT_EQ(farAway->_health, 1000);
    // The blast left the bomb, stands 1.2 above where it lay and goes 6 s later.
    EXPECT_NEAR(tappedBlast->transform().Position().y, 1.2f, 1e-5);
    EXPECT_EQ(tappedBlast->gameObject().parent(), nullptr);
    RunFor(5.9, kFrame);
    EXPECT_EQ(CountNamed("Blast"), 1);
    RunFor(0.2, kFrame);
    EXPECT_EQ(CountNamed("Blast"), 0);

    RunFor(15 - 5 - 6.1 - 3 * kFrame - 0.05, kFrame);
    EXPECT_EQ(CountNamed("Bomb"), 1);
    RunFor(0.1, kFrame);
    EXPECT_EQ(CountNamed("Bomb"), 0);
    (void)fused;
}

TEST_F(SpellEffectsTest, ATapInTheFrameTheFuseEndsBlowsTheBombUpOnce) {
    BombWrapper* bomb = MakeBomb({0, 0, 0});
    const SoundSource* sound = bomb->_audioSource.Get();  // on the blast, which outlives it
    RunFor(15 - kFrame / 2, kFrame);
    ASSERT_EQ(Booms(sound), 0);
    bomb->Boom();  // the tap, just before the fuse's own call in the same frame
    Frame(kFrame);
    EXPECT_EQ(Booms(sound), 1);
    EXPECT_EQ(CountNamed("Bomb"), 0);
}

TEST_F(SpellEffectsTest, BombsSharingAnExplosionLeaveItAloneOnceItIsGone) {
    GameObject* blastObject = GameObject::Create("Blast");
    auto* blast = blastObject->AddComponent<ParticleEffect>();
    blast->loop = false;
    blastObject->AddComponent<SoundSource>();
    BombWrapper* first = MakeBomb({0, 0, 0}, blast);
    BombWrapper* second = MakeBomb({5, 0, 0}, blast);
    Frame(kFrame);
    first->Boom();
    RunFor(6.1, kFrame);
    ASSERT_EQ(CountNamed("Blast"), 0);
    second->Boom();  // nothing left to move or play: the bomb just goes
    Frame(kFrame);
    EXPECT_EQ(CountNamed("Bomb"), 0);
}

TEST_F(SpellEffectsTest, TheBomberDropsBombsOnlyOverTheLaneAndClearsItsRunWhenThePlaneIsGone) {
    GameObject* bombTemplate = world_.CreateTemplate("Bomb");
    bombTemplate->AddComponent<SphereCollider>();
    GameObject* run = GameObject::Create("Bomber");
    GameObject* plane = GameObject::Create("Plane", run);
    plane->transform.localPosition = {-12, 9, 13};
    auto* dropper = run->AddComponent<BombDropper>();
    dropper->plane = plane;
    dropper->bomb = bombTemplate;
    dropper->dropEvery = 0.25f;
    // The plane flies 8 m/s along x: over the lane (-7..7) from 0.625 s to 2.375 s.
    auto* mover = plane->AddComponent<SpellTranslate>();
    GameObject* exit = GameObject::Create("Exit", run);
    exit->transform.localPosition = {60, 9, 13};
    mover->point = exit;
    mover->_speed = 8;
    RunFor(4, kFrame);
    EXPECT_EQ(CountNamed("Bomb"), 7);  // drops at 0.75, 1.0, ... 2.25 s
    for (const auto& root : world_.roots()) {
        if (root->name != "Bomb") continue;
        EXPECT_EQ(root->transform.Position().y, 0);
        EXPECT_EQ(root->transform.Position().z, 13);
        EXPECT_LE(std::fabs(root->transform.Position().x), 7);
    }
    RunFor(4, kFrame);  // past x 40 at 6.5 s
    EXPECT_EQ(CountNamed("Bomber"), 0);
    EXPECT_EQ(CountNamed("Bomb"), 7);
}

TEST_F(SpellEffectsTest, IceSlowsATouchedEnemyOnceAndGivesItsSpeedBackAfterTheLastHit) {
    GameObject* o = GameObject::Create("Ice");
    auto* ice = o->AddComponent<IceSlow>();
    ice->slowFactor = 0.5f;
    ice->slowSeconds = 1;
    Enemy* enemy = MakeEnemy(1000);
    auto* agent = enemy->gameObject().AddComponent<NavAgent>();
    agent->speed = 4;
    enemy->_agent = agent;
    Frame(kFrame);
    ice->OnParticleCollision(enemy->gameObject());
    ice->OnParticleCollision(enemy->gameObject());
    EXPECT_EQ(agent->speed, 2);
    RunFor(0.5, kFrame);
    ice->OnParticleCollision(enemy->gameObject());  // a later hit holds it longer
    RunFor(0.9, kFrame);
    EXPECT_EQ(agent->speed, 2);
    RunFor(0.2, kFrame);
    EXPECT_EQ(agent->speed, 4);
    EXPECT_EQ(ice->HeldCount(), 0);

    // Switching the ice off lets go at once.
    ice->OnParticleCollision(enemy->gameObject());
    o->SetActive(false);
    EXPECT_EQ(agent->speed, 4);
}

}  // namespace
}  // namespace kw

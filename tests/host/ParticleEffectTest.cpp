// ParticleEffect: emission (rate, burst, cap, cycles), lifetime, Stop and Emit, motion from
// the object, and hits delivered to both objects through OnParticleCollision.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/World.h"
#include "host/media/ParticleEffect.h"
#include "host/media/ParticleWorld.h"
#include "host/physics/SphereCollider.h"

namespace kw {
namespace {

// Records each OnParticleCollision it hears; may destroy its object on the first.
class ParticleEffectTestProbe : public Component {
public:
    // Raw pointers in the order the hits came. The tests only count them and compare addresses, so
    // an entry may outlive its object.
    std::vector<GameObject*> others;
    bool destroyOnHit = false;
    void OnParticleCollision(GameObject& other) override {
        others.push_back(&other);
        // Runs after the hit is recorded, so the hit that triggers the Destroy still counts.
        if (destroyOnHit) Destroy(gameObject());
    }
};
KW_COMPONENT(ParticleEffectTestProbe)

class ParticleEffectTest : public ::testing::Test {
protected:
    // Runs whole 60 Hz frames of the current world covering `seconds` of game time.
    void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.51 s is 30.6 frames and runs
        // 31. Plain truncation could lose a frame whenever a product lands just under a whole
        // number.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) World::Current().Frame(1.0 / 60.0, 0);
    }
    // An effect that waits to be told to play, with long-lived particles.
    ParticleEffect* MakeEffect(Vec3 at = {}) {
        ParticleEffect* e = nullptr;
        {
            // The inner scope closes the batch before the effect is returned, so the fields set
            // below, playOnAwake above all, are in place by the time the batch ends.
            World::AwakeBatch batch(World::Current());
            GameObject* o = GameObject::Create("emitter");
            o->transform.localPosition = at;
            e = o->AddComponent<ParticleEffect>();
            e->playOnAwake = false;
            // Lifetime and duration of 100 s outlast every Run here, so nothing expires and no
            // cycle ends unless a test shortens them. With rate 0 only Play bursts or Emit make
            // particles, and with no spread they leave as one straight jet.
            e->lifetime = 100;
            e->duration = 100;
            e->rate = 0;
            e->spreadAngle = 0;
        }
        return e;
    }
    // Returns the probe rather than the object; callers reach the object through gameObject(), and
    // must stop using the probe once that object is destroyed.
    ParticleEffectTestProbe* MakeTarget(Vec3 at, float radius, int layer = 0) {
        GameObject* o = GameObject::Create("target");
        o->layer = layer;
        o->transform.localPosition = at;
        o->AddComponent<SphereCollider>()->radius = radius;
        return o->AddComponent<ParticleEffectTestProbe>();
    }
    World world;
};

TEST_F(ParticleEffectTest, EmissionFollowsRateBurstCapAndCycles) {
    struct Case {
        const char* what;
        float rate;
        int burst;
        int max;
        float duration;
        bool loop;
        // Chosen to end between two emissions: at rate 10, 1.05 s lies after the tenth particle
        // and before the eleventh. Emission advances in fixed steps of 0.02 s, so 0.51 s (31
        // frames, 0.517 s) holds 25 whole steps, and 1000 a second gives 500, not 516.
        double seconds;
        // Bursts and rate add up: 5 + 10 = 15. A 0.5 s cycle run for 1.1 s starts at 0, 0.5 and
        // 1.0, so a burst of 3 gives 9. Without looping, the single cycle gives 2 + 10 x 0.5 = 7
        // and then stops. A burst of 50 under a cap of 20 is cut to 20.
        int emitted;
        bool playing;  // afterwards
    } cases[] = {
        {"rate over time", 10, 0, 1000, 100, true, 1.05, 10, true},
        {"rate of 1000 a second", 1000, 0, 5000, 100, true, 0.51, 500, true},
        {"burst at the start", 0, 25, 1000, 100, true, 0.5, 25, true},
        {"burst and rate", 10, 5, 1000, 100, true, 1.05, 15, true},
        {"cap stops emission", 100, 50, 20, 100, true, 1.05, 20, true},
        {"burst every cycle", 0, 3, 1000, 0.5f, true, 1.1, 9, true},
        {"one cycle only", 10, 2, 1000, 0.5f, false, 2.05, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // MakeEffect and Run both go through World::Current(), so they work on this world and not
        // on the fixture's.
        World fresh;  // each case starts on a whole fixed step
        ParticleEffect* e = MakeEffect();
        e->rate = c.rate;
        e->burstCount = c.burst;
        e->maxParticles = c.max;
        e->duration = c.duration;
        e->loop = c.loop;
        e->Play();
        Run(c.seconds);
        EXPECT_EQ(e->EmittedCount(), c.emitted);
        EXPECT_EQ(e->AliveCount(), c.emitted);  // nothing has expired
        EXPECT_EQ(e->isPlaying(), c.playing);
    }
}

TEST_F(ParticleEffectTest, ParticlesExpireAfterTheirLifetimeAndStopLetsThemFinish) {
    ParticleEffect* e = MakeEffect();
    e->lifetime = 1;
    e->rate = 10;
    e->Play();
    Run(0.55);
    // Fatal on failure, because every later count in this test builds on these five.
    ASSERT_EQ(e->AliveCount(), 5);
    e->Stop();
    EXPECT_FALSE(e->isPlaying());
    // isPlaying tells whether the effect is emitting, IsAlive whether particles remain, so after
    // Stop the two differ until the last one expires.
    EXPECT_TRUE(e->IsAlive());
    Run(0.3);  // 0.85 s: nothing new, nothing expired yet
    EXPECT_EQ(e->EmittedCount(), 5);
    EXPECT_EQ(e->AliveCount(), 5);
    Run(0.7);  // 1.55 s: the last of the five was born at 0.48 s
    EXPECT_EQ(e->AliveCount(), 0);
    EXPECT_FALSE(e->IsAlive());

    e->Emit(3);
    // Zero and negative counts add nothing: the three from the call above are all there is.
    e->Emit(0);
    e->Emit(-2);
    EXPECT_EQ(e->AliveCount(), 3);
    // The two runs straddle the lifetime of 1 s: at 0.9 s all three are alive, at 1.1 s none is.
    Run(0.9);
    EXPECT_EQ(e->AliveCount(), 3);
    Run(0.2);
    EXPECT_EQ(e->AliveCount(), 0);
    EXPECT_FALSE(e->isPlaying());  // Emit does not start the effect

    // The cap holds for Emit as well as for the rate, so a request for 10 is cut to 4.
    e->maxParticles = 4;
    e->Emit(10);
    EXPECT_EQ(e->AliveCount(), 4);
    e->Clear();
    EXPECT_EQ(e->AliveCount(), 0);
}

TEST_F(ParticleEffectTest, ParticlesLeaveFromTheObjectAlongItsForwardAxisAndFall) {
    ParticleEffect* e = MakeEffect({1, 2, 3});
    e->gameObject().transform.localRotation = Quat::Euler(0, 90, 0);  // forward is +x
    e->startSpeed = 10;
    e->Emit(1);
    ASSERT_EQ(e->AliveCount(), 1);
    // Read before any step has run, so this is the birth position itself.
    EXPECT_EQ(e->Positions()[0], (Vec3{1, 2, 3}));
    Run(0.5);  // 25 steps of 0.02 s
    const Vec3 p = e->Positions()[0];
    // Starting at x = 1 and moving at 10 for 0.5 s ends at 6, while y and z keep their starting
    // values.
    EXPECT_NEAR(p.x, 6, 1e-3);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-3);
    EXPECT_NEAR(e->Ages()[0], 0.5f, 1e-4);

    // Moving the object moves where the next particles start; live ones stay in the world.
    e->gameObject().transform.localPosition = {0, 10, 0};
    e->gameObject().transform.localRotation = Quat{};
    e->gravity = 10;
    // Removes the first particle, so that index 0 below is the one emitted from the new place.
    e->Clear();
    e->Emit(1);
    Run(0.5);
    const Vec3 q = e->Positions()[0];
    EXPECT_NEAR(q.z, 5, 1e-3);
    // Updating velocity before position, 25 steps fall 10 x 0.02 x 0.02 x (1 + ... + 25) = 1.3
    // instead of the exact 1.25, well inside the tolerance.
    EXPECT_NEAR(q.y, 10 - 0.5 * 10 * 0.25, 0.15);  // explicit steps fall a little further
    EXPECT_NEAR(e->Velocities()[0].y, -5, 1e-3);
}

TEST_F(ParticleEffectTest, SpreadKeepsEveryDirectionInsideTheCone) {
    ParticleEffect* e = MakeEffect();
    e->spreadAngle = 30;
    e->startSpeed = 1;
    e->Emit(500);
    float minCos = 1;
    float maxSide = 0;
    // No step has run since Emit, so these are the launch velocities, untouched by motion.
    for (const Vec3& v : e->Velocities()) {
        // With speed 1 and an unrotated emitter facing +z, v.z is the cosine of the angle to the
        // axis; the smallest one belongs to the widest particle.
        minCos = std::min(minCos, v.z);
        maxSide = std::max(maxSide, std::max(std::abs(v.x), std::abs(v.y)));
        EXPECT_NEAR(v.Length(), 1, 1e-4);
    }
    EXPECT_GE(minCos, std::cos(30 * 3.14159265f / 180) - 1e-4);
    // At 30 degrees the sideways part can reach sin 30 = 0.5, so among 500 particles some should
    // pass 0.3.
    EXPECT_GT(maxSide, 0.3f);  // actually spread, not a jet
}

TEST_F(ParticleEffectTest, AHitReachesBothObjectsWithTheOtherAsArgumentThenTheParticleDies) {
    ParticleEffect* e = MakeEffect();
    e->collide = true;
    e->startSpeed = 10;
    auto* own = e->gameObject().AddComponent<ParticleEffectTestProbe>();
    ParticleEffectTestProbe* target = MakeTarget({0, 0, 3}, 0.5f);
    e->Emit(1);
    // The target's near face is at z = 3 - 0.5 = 2.5, which a particle at speed 10 reaches after
    // 0.25 s, between the two runs.
    Run(0.2);  // 2 m: not there yet
    EXPECT_TRUE(target->others.empty());
    Run(0.2);
    ASSERT_EQ(target->others.size(), 1u);
    EXPECT_EQ(target->others[0], &e->gameObject());
    ASSERT_EQ(own->others.size(), 1u);
    EXPECT_EQ(own->others[0], &target->gameObject());
    EXPECT_EQ(e->AliveCount(), 0);
}

TEST_F(ParticleEffectTest, NoHitIsDeliveredOnceTheTargetIsDestroyed) {
    ParticleEffect* e = MakeEffect();
    e->collide = true;
    e->startSpeed = 10;
    auto* own = e->gameObject().AddComponent<ParticleEffectTestProbe>();
    ParticleEffectTestProbe* target = MakeTarget({0, 0, 3}, 0.5f);
    target->destroyOnHit = true;
    // Taken while the target still exists. Afterwards the Ref can be tested for the object being
    // gone, whereas the probe pointer must not be used.
    Ref<GameObject> targetObject(&target->gameObject());
    e->Emit(5);  // a jet: all five hit in the same step
    Run(0.4);
    EXPECT_FALSE(targetObject);
    EXPECT_EQ(own->others.size(), 1u);  // only the hit that came before the Destroy
    EXPECT_EQ(e->AliveCount(), 0);      // the others still struck the collider

    e->Emit(3);  // nothing left in the way
    // In 0.6 s the particles go 6 m, well past z = 3, so three survivors show that the collider is
    // gone too.
    Run(0.6);
    EXPECT_EQ(own->others.size(), 1u);
    EXPECT_EQ(e->AliveCount(), 3);
}

TEST_F(ParticleEffectTest, TheLayerMaskChoosesWhatParticlesHit) {
    struct Case {
        int layer;
        // Bit n stands for layer n: -1 accepts every layer, 1 << 3 only layer 3, ~(1 << 3) all but
        // layer 3, and 0 none.
        int32_t mask;
        bool hit;
    } cases[] = {{0, -1, true}, {3, 1 << 3, true}, {3, ~(1 << 3), false}, {0, 0, false}};
    for (const Case& c : cases) {
        ParticleEffect* e = MakeEffect({0, 100, 0});
        e->collide = true;
        e->startSpeed = 10;
        e->collisionMask = c.mask;
        ParticleEffectTestProbe* target = MakeTarget({0, 100, 2}, 0.5f, c.layer);
        e->Emit(1);
        Run(0.4);
        EXPECT_EQ(target->others.size(), c.hit ? 1u : 0u) << c.layer << " " << c.mask;
        // Every case uses the same spot, so both objects go and a frame runs before the next case;
        // a leftover target would take its hits.
        Destroy(e->gameObject());
        Destroy(target->gameObject());
        Run(1.0 / 60.0);
    }
}

TEST_F(ParticleEffectTest, ABouncingParticleTurnsBackAndLivesOn) {
    ParticleEffect* e = MakeEffect();
    e->collide = true;
    e->startSpeed = 10;
    e->onHit = ParticleHit::Bounce;
    e->bounciness = 1;
    ParticleEffectTestProbe* target = MakeTarget({0, 0, 3}, 0.5f);
    e->Emit(1);
    // The particle meets the face at z = 2.5 after 0.25 s and has 0.15 s left to travel back,
    // about 1.5 m.
    Run(0.4);
    ASSERT_EQ(target->others.size(), 1u);
    // Must hold before index 0 is read below.
    ASSERT_EQ(e->AliveCount(), 1);
    EXPECT_LT(e->Velocities()[0].z, -9);
    EXPECT_LT(e->Positions()[0].z, 2.5f);
}

TEST_F(ParticleEffectTest, DisablingClearsAndReEnablingPlaysAgain) {
    ParticleEffect* e = MakeEffect();
    // Set after the effect was created, so Play is still called by hand; the flag matters when the
    // object is switched on again.
    e->playOnAwake = true;
    e->rate = 10;
    e->Play();
    Run(0.55);
    ASSERT_EQ(e->AliveCount(), 5);
    e->gameObject().SetActive(false);
    EXPECT_EQ(e->AliveCount(), 0);
    EXPECT_FALSE(e->isPlaying());
    e->Emit(2);  // disabled: only a log line
    e->Play();
    EXPECT_EQ(e->AliveCount(), 0);
    EXPECT_TRUE(world.System<ParticleWorld>().Effects().empty());
    e->gameObject().SetActive(true);
    EXPECT_TRUE(e->isPlaying());
    // Five and not ten: emission starts over, with nothing carried across from before the
    // switch-off.
    Run(0.55);
    EXPECT_EQ(e->AliveCount(), 5);
}

TEST_F(ParticleEffectTest, ContentCheckNamesTheBadField) {
    ParticleEffect* e = MakeEffect();
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(ParticleEffect&);
        const char* field;
    } cases[] = {
        {[](ParticleEffect& p) { p.duration = 0; }, "duration"},
        {[](ParticleEffect& p) { p.lifetime = -1; }, "lifetime"},
        {[](ParticleEffect& p) { p.rate = -1; }, "rate"},
        {[](ParticleEffect& p) { p.burstCount = -1; }, "burstCount"},
        {[](ParticleEffect& p) { p.maxParticles = -1; }, "maxParticles"},
        {[](ParticleEffect& p) { p.radius = -0.1f; }, "radius"},
        {[](ParticleEffect& p) { p.spreadAngle = 181; }, "spreadAngle"},
        {[](ParticleEffect& p) { p.bounciness = 2; }, "bounciness"},
    };
    // An unspoiled effect gives no problem, so whatever a case reports comes from its one changed
    // field. It also shows that rate 0 is accepted, while duration 0 is not.
    EXPECT_FALSE(e->CheckContent());
    for (const Case& c : cases) {
        ParticleEffect* fresh = MakeEffect();
        c.spoil(*fresh);
        auto problem = fresh->CheckContent();
        // Stops here if nothing was reported, since the next line dereferences the result.
        ASSERT_TRUE(problem) << c.field;
        EXPECT_EQ(problem->field, c.field);
    }
}

}  // namespace
}  // namespace kw

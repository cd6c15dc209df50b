// The physical world under a stress scene: 2,000 agent capsules walking on a 60 x 20 m
// field (densely packed, every one moving every step) and 8 triggers (clouds and zones,
// two of them moving). Measures one fixed step (sync, trigger contacts, reports), the same
// with 1,000 particle segment casts per step, and, for reference, Bullet's own queries and
// pair handling on the same scene (docs/physics.md has the figures).

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/SphereCollider.h"

namespace kw {
namespace {

constexpr int kAgents = 2000;
constexpr float kHalfX = 30, kHalfZ = 10;
constexpr float kAgentRadius = 0.3f, kAgentHeight = 1.8f, kAgentSpeed = 3.5f;
constexpr int kParticles = 1000;
constexpr float kParticleSpeed = 8, kParticleRadius = 0.05f;

// Walks every agent in a straight line at kAgentSpeed, turning back at the field's edge.
class PhysicsBenchCrowd : public Component {
public:
    std::vector<GameObject*> agents;
    std::vector<Vec3> velocity;
    void FixedUpdate() override {
        const float dt = Time::FixedDeltaTime();
        for (size_t i = 0; i < agents.size(); ++i) {
            Vec3& p = agents[i]->transform.localPosition;
            Vec3& v = velocity[i];
            p += v * dt;
            if (p.x < -kHalfX || p.x > kHalfX) v.x = -v.x;
            if (p.z < -kHalfZ || p.z > kHalfZ) v.z = -v.z;
        }
    }
};
KW_COMPONENT(PhysicsBenchCrowd)

// Flies particles through the crowd: one segment cast per particle per fixed step, as the
// particle effects do; a particle that hits or leaves the field starts again.
class PhysicsBenchParticles : public WorldSystem {
public:
    std::mt19937 rng{3};
    std::vector<Vec3> position, velocity;
    double castSeconds = 0;
    long casts = 0, hits = 0;
    bool on = false;

    void Respawn(size_t i) {
        std::uniform_real_distribution<float> x(-kHalfX, kHalfX), z(-kHalfZ, kHalfZ), y(0.2f, 2.5f),
            d(-1, 1);
        position[i] = {x(rng), y(rng), z(rng)};
        velocity[i] = Vec3{d(rng), d(rng) * 0.3f, d(rng)}.Normalized() * kParticleSpeed;
    }
    void Start() {
        position.resize(kParticles);
        velocity.resize(kParticles);
        for (size_t i = 0; i < position.size(); ++i) Respawn(i);
        on = true;
    }
    void FixedStep() override {
        if (!on) return;
        auto t0 = std::chrono::steady_clock::now();
        const float dt = Time::FixedDeltaTime();
        for (size_t i = 0; i < position.size(); ++i) {
            Vec3 next = position[i] + velocity[i] * dt;
            RaycastHit hit;
            ++casts;
            if (Physics::SegmentCast(position[i], next, kParticleRadius, hit)) {
                ++hits;
                Respawn(i);
            } else if (std::fabs(next.x) > kHalfX || std::fabs(next.z) > kHalfZ) {
                Respawn(i);
            } else {
                position[i] = next;
            }
        }
        castSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

struct Scene {
    World world;
    PhysicsWorld* physics = nullptr;
    PhysicsBenchParticles particles;

    Scene() {
        physics = &world.System<PhysicsWorld>();  // steps before the particles
        world.AddSystem(&particles);
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> x(-kHalfX, kHalfX), z(-kHalfZ, kHalfZ),
            turn(0, 6.2831853f);
        auto* crowd = GameObject::Create("Crowd")->AddComponent<PhysicsBenchCrowd>();
        for (int i = 0; i < kAgents; ++i) {
            GameObject* agent = GameObject::Create("Agent");
            agent->layer = 8;
            agent->transform.localPosition = {x(rng), kAgentHeight / 2, z(rng)};
            auto* capsule = agent->AddComponent<CapsuleCollider>();
            capsule->radius = kAgentRadius;
            capsule->height = kAgentHeight;
            float a = turn(rng);
            crowd->agents.push_back(agent);
            crowd->velocity.push_back(Vec3{std::cos(a), 0, std::sin(a)} * kAgentSpeed);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* cloud = GameObject::Create("Cloud");
            cloud->transform.localPosition = {-22.5f + 15 * i, 1, -4};
            auto* sphere = cloud->AddComponent<SphereCollider>();
            sphere->radius = 3;
            sphere->isTrigger = true;
            GameObject* zone = GameObject::Create("Zone");
            zone->transform.localPosition = {-22.5f + 15 * i, 1, 5};
            auto* box = zone->AddComponent<BoxCollider>();
            box->size = {6, 2, 4};
            box->isTrigger = true;
            if (i < 2) {  // two of them drift with the crowd
                crowd->agents.push_back(i == 0 ? cloud : zone);
                crowd->velocity.push_back({1.5f, 0, 0});
            }
        }
        GameObject* ground = GameObject::Create("Ground");
        ground->transform.localPosition = {0, -0.5f, 0};
        ground->AddComponent<BoxCollider>()->size = {2 * kHalfX, 1, 2 * kHalfZ};
        world.Frame(Time::FixedDeltaTime(), 0);
    }
    ~Scene() { world.RemoveSystem(&particles); }
    void Step() { world.Frame(Time::FixedDeltaTime(), 0); }
};

// Runs the timed steps, keeping each one's duration for the 99th percentile.
void RunSteps(benchmark::State& state, Scene& scene) {
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.Step();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["p99_ms"] = times[times.size() * 99 / 100];
}

void Report(benchmark::State& state, Scene& scene) {
    const auto& s = scene.physics->stats();
    state.counters["colliders"] = static_cast<double>(s.colliders);
    state.counters["moved"] = static_cast<double>(s.moved);
    state.counters["candidates"] = static_cast<double>(s.candidatePairs);
    state.counters["touching"] = static_cast<double>(s.touchingPairs);
}

// One fixed step of the stress scene; the argument is the tree's leaf margin in mm.
void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    gDbvtMargin = static_cast<btScalar>(state.range(0)) / 1000;
    for (int i = 0; i < 20; ++i) scene.Step();
    RunSteps(state, scene);
    Report(state, scene);
}
BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The same with 1,000 particles casting a segment each per step; the argument again the
// leaf margin in mm (wider leaves: fewer tree updates, more cast candidates).
void BM_PhysicsStepWithCasts(benchmark::State& state) {
    Scene scene;
    gDbvtMargin = static_cast<btScalar>(state.range(0)) / 1000;
    scene.particles.Start();
    for (int i = 0; i < 20; ++i) scene.Step();
    scene.particles.castSeconds = 0;
    scene.particles.casts = scene.particles.hits = 0;
    RunSteps(state, scene);
    Report(state, scene);
    const double steps = static_cast<double>(state.iterations());
    state.counters["casts_ms_per_step"] = scene.particles.castSeconds * 1000 / steps;
    state.counters["hit_ratio"] =
        static_cast<double>(scene.particles.hits) / std::max(1L, scene.particles.casts);
}
BENCHMARK(BM_PhysicsStepWithCasts)->Arg(50)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// For reference: 1,000 of the same casts through Bullet's own queries on the mirror world
// (rayTest for radius 0, convexSweepTest with a sphere otherwise).
void BM_BulletCasts(benchmark::State& state) {
    Scene scene;
    const bool sweep = state.range(0) != 0;
    scene.particles.Start();
    btCollisionWorld* bullet = scene.physics->bulletWorld();
    btSphereShape sphere(kParticleRadius);
    struct RayAll : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
    };
    struct SweepAll : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
    };
    long hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kParticles; ++i) {
            Vec3 a = scene.particles.position[i];
            Vec3 b = a + scene.particles.velocity[i] * Time::FixedDeltaTime();
            btVector3 from(a.x, a.y, a.z), to(b.x, b.y, b.z);
            if (!sweep) {
                RayAll cb(from, to);
                bullet->rayTest(from, to, cb);
                hits += cb.hasHit();
            } else {
                SweepAll cb(from, to);
                btTransform f(btQuaternion::getIdentity(), from),
                    t(btQuaternion::getIdentity(), to);
                bullet->convexSweepTest(&sphere, f, t, cb);
                hits += cb.hasHit();
            }
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_BulletCasts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// For reference: the same crowd in a plain Bullet collision world, pairs from Bullet's
// broadphase pair cache and contact manifolds from its narrowphase. 0: untuned (every pair,
// solid or not); 1: agents kept out of each other's pairs by filter masks (triggers still
// get Bullet's narrowphase). The second argument is the leaf margin in mm.
void BM_BulletPairCache(benchmark::State& state) {
    const bool masked = state.range(0) != 0;
    gDbvtMargin = static_cast<btScalar>(state.range(1)) / 1000;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btCapsuleShape capsule(kAgentRadius, kAgentHeight - 2 * kAgentRadius);
    btSphereShape cloud(3);
    btBoxShape zone(btVector3(3, 1, 2));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btVector3> velocity;
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(-kHalfX, kHalfX), z(-kHalfZ, kHalfZ), turn(0, 6.283f);
    for (int i = 0; i < kAgents + 8; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        bool trigger = i >= kAgents;
        btVector3 at =
            trigger ? btVector3(-22.5f + 15 * ((i - kAgents) / 2), 1, (i - kAgents) % 2 ? 5 : -4)
                    : btVector3(x(rng), kAgentHeight / 2, z(rng));
        o->setCollisionShape(
            trigger ? ((i - kAgents) % 2 ? static_cast<btCollisionShape*>(&zone) : &cloud)
                    : &capsule);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        int group = trigger ? 2 : 1, mask = masked ? (trigger ? 3 : 2) : -1;
        world.addCollisionObject(o.get(), group, mask);
        float a = turn(rng);
        velocity.push_back(trigger ? btVector3(0, 0, 0)
                                   : btVector3(std::cos(a), 0, std::sin(a)) * kAgentSpeed *
                                         Time::FixedDeltaTime());
        objects.push_back(std::move(o));
    }
    for (auto _ : state) {
        for (int i = 0; i < kAgents; ++i) {
            btTransform& t = objects[i]->getWorldTransform();
            btVector3 p = t.getOrigin() + velocity[i];
            if (p.x() < -kHalfX || p.x() > kHalfX) velocity[i].setX(-velocity[i].x());
            if (p.z() < -kHalfZ || p.z() > kHalfZ) velocity[i].setZ(-velocity[i].z());
            t.setOrigin(p);
        }
        world.performDiscreteCollisionDetection();
    }
    state.counters["pairs"] =
        static_cast<double>(broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}
BENCHMARK(BM_BulletPairCache)
    ->Args({0, 50})  // Bullet's own leaf margin
    ->Args({1, 50})
    ->Args({1, 200})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kw

BENCHMARK_MAIN();

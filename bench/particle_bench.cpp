// The cost of the particles' fixed step.
//   BM_ParticleStep: 1,000 (and 10,000) particles in flight, no collision: emission, motion
//     and expiry only (target: a few hundred µs for 1,000; it is far below).
//   BM_ParticleStress/1: 1,000 particles in flight swept against 2,000 moving capsules, each
//     hit delivered to both objects; one frame of one fixed step of the whole world per
//     iteration (the capsules' moves, the physics sync, casts and deliveries included).
//   BM_ParticleStress/0: the same without collision; the difference is the casts' cost.

#include <benchmark/benchmark.h>

#include <cmath>

#include "host/core/World.h"
#include "host/media/ParticleEffect.h"
#include "host/media/ParticleWorld.h"
#include "host/physics/CapsuleCollider.h"

namespace kw {
namespace {

constexpr double kStep = 0.02;  // one fixed step per frame

// An emitter that always has `count` particles in flight: a high rate refills what expired.
ParticleEffect* MakeFullEmitter(Vec3 at, int count, float lifetime) {
    GameObject* o = GameObject::Create("emitter");
    o->transform.localPosition = at;
    auto* e = o->AddComponent<ParticleEffect>();
    e->maxParticles = count;
    e->rate = 1e6f;
    e->lifetime = lifetime;
    e->startSpeed = 8;
    e->spreadAngle = 180;
    e->gravity = 2;
    return e;
}

void BM_ParticleStep(benchmark::State& state) {
    World world;
    ParticleEffect* e = MakeFullEmitter({0, 1, 0}, static_cast<int>(state.range(0)), 0.5f);
    world.Frame(kStep, 0);
    ParticleWorld& particles = world.System<ParticleWorld>();
    for (auto _ : state) {
        particles.FixedStep();
    }
    benchmark::DoNotOptimize(e->Positions().data());
    state.counters["particles"] = particles.LastStep().particles;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Walks its capsule round a small circle, so every cast meets moving colliders.
class ParticleBenchMover : public Component {
public:
    Vec3 home;
    float phase = 0;
    void FixedUpdate() override {
        phase += 0.05f;
        transform().localPosition = home + Vec3{std::cos(phase), 0, std::sin(phase)} * 0.5f;
    }
};
KW_COMPONENT(ParticleBenchMover)

void BM_ParticleStress(benchmark::State& state) {
    const bool collide = state.range(0) != 0;
    World world;
    // 2,000 capsules on a 50 x 40 grid, 2 m apart.
    for (int i = 0; i < 2000; ++i) {
        GameObject* o = GameObject::Create("unit");
        auto* c = o->AddComponent<CapsuleCollider>();
        c->radius = 0.4f;
        c->height = 1.8f;
        auto* m = o->AddComponent<ParticleBenchMover>();
        m->home = {static_cast<float>(i % 50) * 2 - 49, 0.9f, static_cast<float>(i / 50) * 2 - 39};
        m->phase = static_cast<float>(i);
        o->transform.localPosition = m->home;
    }
    // Ten emitters on a ring among them, each shooting outwards across the crowd.
    for (int i = 0; i < 10; ++i) {
        const float deg = static_cast<float>(i) * 36;
        const float rad = deg * 3.14159265f / 180;
        ParticleEffect* e = MakeFullEmitter({std::sin(rad) * 20, 1.0f, std::cos(rad) * 20}, 100, 3);
        e->gameObject().transform.localRotation = Quat::Euler(0, deg, 0);
        e->spreadAngle = 10;
        e->gravity = 0;
        e->collide = collide;
    }
    for (int i = 0; i < 50; ++i) world.Frame(kStep, 0);  // settle into a steady state
    ParticleWorld& particles = world.System<ParticleWorld>();
    double casts = 0, hits = 0, alive = 0;
    for (auto _ : state) {
        world.Frame(kStep, 0);
        casts += particles.LastStep().casts;
        hits += particles.LastStep().hits;
        alive += particles.LastStep().particles;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["particles"] = alive / n;
    state.counters["casts_per_step"] = casts / n;
    state.counters["hits_per_step"] = hits / n;
}
// Arg 0: the same scene without collision, to tell the casts apart from the rest.
BENCHMARK(BM_ParticleStress)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kw

BENCHMARK_MAIN();

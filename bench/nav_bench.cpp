// Navigation costs: the navmesh build of a 60 x 20 m field with four box obstacles, and one
// crowd fixed step for 500 / 1000 / 2000 agents walking it to the far end (an agent that
// arrives starts again at the near end, so the crowd keeps its size). The crowd presets
// are the tuning steps of docs/navigation.md, from the library's sample settings to ours.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "host/nav/NavAgent.h"
#include "host/nav/NavObstacle.h"
#include "host/nav/NavSurface.h"
#include "host/nav/NavigationWorld.h"

namespace kw {
namespace {

constexpr float kHalfLength = 30, kHalfWidth = 10;
constexpr float kStartX = -29.5f, kGoalX = 28.5f;
constexpr float kAgentRadius = 0.25f;
constexpr float kAreaPerAgent = 0.266f;  // m² each at the start, as in crowd-2000

// The field of the stress scenes.
void MakeField() {
    GameObject::Create("Ground")->AddComponent<NavSurface>()->size = {2 * kHalfLength, 0,
                                                                      2 * kHalfWidth};
    const Vec3 spots[4] = {{6, 1, -5}, {6, 1, 5}, {14, 1, 0}, {20, 1, -6}};
    for (const Vec3& at : spots) {
        auto* o = GameObject::Create("Rock")->AddComponent<NavObstacle>();
        o->transform().localPosition = at;
        o->size = {2, 2, 2};
    }
}

void BM_NavMeshBuild(benchmark::State& state) {
    World world;
    MakeField();
    NavigationWorld& nav = NavigationWorld::Get();
    for (auto _ : state) {
        nav.Rebuild();
        benchmark::DoNotOptimize(nav.polygonCount());
    }
    state.counters["polygons"] = nav.polygonCount();
    state.counters["build_ms"] = nav.lastBuildMs();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

struct Preset {
    const char* name;
    CrowdSettings settings;
};

// Each step changes one thing from the one before it.
std::vector<Preset> Presets() {
    std::vector<Preset> p;
    CrowdSettings s = CrowdSettings::Untuned();
    p.push_back({"untuned", s});
    s.optimizeVisibility = false;
    p.push_back({"no_vis_opt", s});
    s.separationWeight = 0;
    p.push_back({"no_separation", s});
    s.forceQuality = static_cast<int>(AvoidanceQuality::Medium);
    p.push_back({"medium", s});
    s.forceQuality = static_cast<int>(AvoidanceQuality::Low);
    p.push_back({"low", s});
    s.collisionQueryRange = 8;
    p.push_back({"low_range8", s});
    s.neighbourCell = 1;
    p.push_back({"low_range8_cell1", s});
    s.collisionQueryRange = 4;
    p.push_back({"low_range4_cell1", s});
    s.avoidanceRelativeSpeed = 1;
    p.push_back({"calm1", s});
    s.neighbourCell = 2;
    p.push_back({"calm1_cell2", s});
    s.neighbourCell = 1;
    s.forceQuality = static_cast<int>(AvoidanceQuality::None);
    p.push_back({"none", s});
    s.forceQuality = static_cast<int>(AvoidanceQuality::Low);
    s.updateEvery = 2;
    p.push_back({"calm1_25hz", s});
    p.push_back({"default", CrowdSettings{}});
    return p;
}

void BM_CrowdStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Preset preset = Presets()[static_cast<size_t>(state.range(1))];
    state.SetLabel(preset.name);
    World world;
    MakeField();
    NavigationWorld& nav = NavigationWorld::Get();
    nav.crowdSettings = preset.settings;
    const float depth = static_cast<float>(count) * kAreaPerAgent / (2 * kHalfWidth - 1.4f);
    const int rows =
        static_cast<int>(std::ceil(std::sqrt(count * (2 * kHalfWidth - 1.4f) / depth)));
    const int cols = (count + rows - 1) / rows;
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create("Walker");
        const float x = kStartX + (static_cast<float>(i / rows) + 0.5f) / cols * depth;
        const float z = -kHalfWidth + 0.7f +
                        (static_cast<float>(i % rows) + 0.5f) / rows * (2 * kHalfWidth - 1.4f);
        o->transform.localPosition = {x, 0, z};
        auto* a = o->AddComponent<NavAgent>();
        a->radius = kAgentRadius;
        a->SetDestination({kGoalX, 0, z});
        agents.push_back(a);
    }
    auto recycle = [&] {
        for (NavAgent* a : agents) {
            const Vec3 p = a->transform().Position();
            if (p.x < kGoalX - 1.5f) continue;
            a->Warp({kStartX + 1, 0, p.z});
            a->SetDestination({kGoalX, 0, p.z});
        }
    };
    for (int i = 0; i < 50; ++i) nav.FixedStep();  // paths found, the crowd on its way
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        nav.FixedStep();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
        recycle();
    }
    // How well the crowd keeps apart: agents on their way (past the start, where the
    // recycled ones are dropped) overlapping a neighbour by over a fifth of their radii.
    int overlapping = 0, counted = 0;
    for (size_t i = 0; i < agents.size(); ++i) {
        const Vec3 p = agents[i]->transform().Position();
        if (p.x < kStartX + depth + 2 || p.x > kGoalX - 2) continue;
        ++counted;
        for (size_t j = 0; j < agents.size(); ++j) {
            if (i == j) continue;
            const Vec3 d = agents[j]->transform().Position() - p;
            if (d.x * d.x + d.z * d.z < (1.6f * kAgentRadius) * (1.6f * kAgentRadius)) {
                ++overlapping;
                break;
            }
        }
    }
    state.counters["overlap_pct"] = counted ? 100.0 * overlapping / counted : 0;
    std::sort(us.begin(), us.end());
    state.counters["p99_ms"] = us.empty() ? 0 : us[us.size() * 99 / 100] / 1000;
    state.counters["agents"] = nav.agentCount();
}

void CrowdArgs(benchmark::internal::Benchmark* b) {
    const int presets = static_cast<int>(Presets().size());
    for (int preset = 0; preset < presets; ++preset) {
        for (int n : {500, 1000, 2000}) b->Args({n, preset});
    }
}
BENCHMARK(BM_CrowdStep)
    ->Apply(CrowdArgs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace kw

BENCHMARK_MAIN();

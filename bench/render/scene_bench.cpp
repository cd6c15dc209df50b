// What turning a world into the frame's instances costs on the CPU (SceneCollector, no GL):
// N walking raiders with the game's looks, animators on, a lane and the ground. The GL
// side is measured in the window (keepwatch play --stats).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/SkinnedRenderer.h"
#include "host/nav/NavSurface.h"
#include "render/SceneCollector.h"

namespace kw {
namespace {

void BM_Collect(benchmark::State& state) {
    World world;
    Looks looks = Looks::Load(std::filesystem::path(KW_SOURCE_CONTENT_DIR) / "looks.json");
    GameObject::Create("Field")->AddComponent<NavSurface>()->size = {16, 0, 64};
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* unit = GameObject::Create("Raider");
        unit->transform.localPosition = {static_cast<float>(i % 16) - 8, 0,
                                         static_cast<float>(i / 16) * 0.5f - 30};
        GameObject* body = GameObject::Create("Body", unit);
        body->AddComponent<Animator>()->states = {"run0"};
        body->GetComponent<Animator>()->SetBool("run0", true);
        body->AddComponent<SkinnedRenderer>()->materials = {"raider", "raider_hit"};
    }
    SceneCollector collector(looks);
    CameraView view;
    DrawList list;
    double now = 0;
    for (auto _ : state) {
        collector.Collect(world, view, now += 1.0 / 60, list);
        benchmark::DoNotOptimize(list.Total());
    }
    state.counters["instances"] = static_cast<double>(list.Total());
}
BENCHMARK(BM_Collect)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kw

BENCHMARK_MAIN();

// The cost of one frame of the engine: 1,000 components with a trivial Update and 100
// routines that resume every frame (target: at most 50 µs per frame on one core).

#include <benchmark/benchmark.h>

#include "host/core/World.h"

namespace kw {
namespace {

class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
KW_COMPONENT(Spinner)

Routine Ticker(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame();
    }
}

void BM_Frame(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    World world;
    int ticks = 0;
    for (int i = 0; i < components; ++i) {
        auto* s = GameObject::Create("unit")->AddComponent<Spinner>();
        if (i < routines) s->StartRoutine(Ticker(ticks));
    }
    world.Frame(1.0 / 60.0, 0);  // everything started
    for (auto _ : state) {
        world.Frame(1.0 / 60.0, 0);
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)->Args({1000, 100})->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kw

BENCHMARK_MAIN();

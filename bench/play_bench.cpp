// Ten minutes of play on the default content, headless, with no input after the play
// button: the whole sim step (waves, units, warriors, navigation, physics, particles, UI)
// as the sim runs it, 1/60 s frames, seed 1. Reports how many times faster than real time
// the frames run (target 200x, goal 1,000x), and the step's mean and p99 for the busiest
// minute (the minute with the highest mean step). Argument 0: a fresh first run; 1: the
// first run's money on three boost-damage levels first, so the battle lasts longer.
//
//     taskset -c 3 build/release/bench/play_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/MainBuild.h"
#include "economy/BoostDamage.h"
#include "economy/Wallet.h"
#include "flow/MenuUI.h"
#include "host/core/Random.h"
#include "host/core/Reflection.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/platform/LocalClock.h"
#include "host/platform/Log.h"
#include "host/platform/Store.h"
#include "host/sim/GameSession.h"
#include "host/sim/Sim.h"

namespace kw {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerMinute = 3600;
constexpr int kMinutes = 10;

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_TenMinutesOfPlay(benchmark::State& state) {
    log::SetLevel(log::Level::Warning);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("kw-play-bench-" + std::to_string(getpid()));
    std::vector<double> stepsMs;
    double wallSeconds = 0, fellAt = -1;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        // A returning player's store: past the first-run tutorial, the play button starts play.
        Store::Open(GameSession::StorePath(data)).SetInt("TutorialUI", 1);
        StaticRegistry::ResetAll();
        DateTime start;
        ParseDateTime(kDefaultSimClock, start);
        LocalClock::UseVirtualClock(start);
        Random::Seed(1);
        stepsMs.clear();
        fellAt = -1;
        {
            GameSession session({data, KW_SOURCE_CONTENT_DIR, ""});
            World& world = session.world();
            if (state.range(0) == 1) {
                world.Frame(kFrame, kFrame);  // the wallet's first-run grant
                if (Wallet* wallet = world.FindObjectOfType<Wallet>()) wallet->SetMoney(-1500);
                if (BoostDamage* boost = world.FindObjectOfType<BoostDamage>()) {
                    for (int i = 0; i < 3; ++i) boost->Upgrade();
                }
            }
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            for (int frame = 0; frame < kMinutes * kFramesPerMinute + 60; ++frame) {
                // The play button, one second in (as `at 1 call MenuUI StartGame`).
                if (frame == 60) {
                    if (MenuUI* menu = world.FindObjectOfType<MenuUI>()) menu->StartGame();
                }
                const auto s0 = std::chrono::steady_clock::now();
                world.Frame(kFrame, Time::UnscaledTime() + kFrame);
                const auto s1 = std::chrono::steady_clock::now();
                LocalClock::Advance(kFrame);
                if (frame >= 60) {
                    stepsMs.push_back(std::chrono::duration<double, std::milli>(s1 - s0).count());
                    if (fellAt < 0 && MainBuild::Isdead) fellAt = (frame - 60) * kFrame;
                }
            }
            wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);

    int busiest = 0;
    double busiestMean = -1;
    for (int m = 0; m < kMinutes; ++m) {
        double sum = 0;
        for (int i = 0; i < kFramesPerMinute; ++i) sum += stepsMs[m * kFramesPerMinute + i];
        const double mean = sum / kFramesPerMinute;
        if (mean > busiestMean) {
            busiestMean = mean;
            busiest = m;
        }
    }
    const std::vector<double> minute(stepsMs.begin() + busiest * kFramesPerMinute,
                                     stepsMs.begin() + (busiest + 1) * kFramesPerMinute);
    state.counters["x_realtime"] = kMinutes * 60 / wallSeconds;
    state.counters["busiest_minute"] = busiest + 1;
    state.counters["busiest_mean_ms"] = busiestMean;
    state.counters["busiest_p99_ms"] = Percentile(minute, 0.99);
    state.counters["busiest_max_ms"] = *std::max_element(minute.begin(), minute.end());
    state.counters["all_p99_ms"] = Percentile(stepsMs, 0.99);
    state.counters["base_fell_s"] = fellAt;
}
BENCHMARK(BM_TenMinutesOfPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kw

BENCHMARK_MAIN();

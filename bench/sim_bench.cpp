// The sim's own step on the default content, as `keepwatch sim --stats` times it: ten minutes
// of play held by the scripts in bench/scripts/ (argument 0: plain10.kws, no spells; 1:
// spells10.kws, a spell every four seconds; 2: buttons10.kws, the same through the HUD's
// buttons with the markers dragged and dropped), seed 1, from a fresh data dir that starts past
// the first-run tutorial. Reports the mean step (goal: 1/60 ms, 1,000x real time) and the
// p99 of the steps, and how many times faster than real time the frames ran.
//
//     taskset -c 3 build/release/bench/sim_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/Random.h"
#include "host/core/Reflection.h"
#include "host/core/Time.h"
#include "host/platform/LocalClock.h"
#include "host/platform/Log.h"
#include "host/platform/Store.h"
#include "host/sim/GameSession.h"
#include "host/sim/Script.h"
#include "host/sim/ScriptRunner.h"
#include "host/sim/Sim.h"

namespace kw {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kScripts[] = {"plain10.kws", "spells10.kws", "buttons10.kws"};

void BM_ScriptedTenMinutes(benchmark::State& state) {
    log::SetLevel(log::Level::Warning);
    const std::filesystem::path script =
        std::filesystem::path(KW_SOURCE_CONTENT_DIR).parent_path() / "bench" / "scripts" /
        kScripts[state.range(0)];
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("kw-sim-bench-" + std::to_string(getpid()));
    const Script parsed = Script::Load(script);
    std::vector<double> stepsMs;
    double stepSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        {
            Store store = Store::Open(GameSession::StorePath(data));
            store.SetInt("TutorialUI", 1);
            store.Flush();
        }
        StaticRegistry::ResetAll();
        DateTime start;
        ParseDateTime(kDefaultSimClock, start);
        LocalClock::UseVirtualClock(start);
        Random::Seed(1);
        stepsMs.clear();
        stepSeconds = 0;
        {
            GameSession session({data, KW_SOURCE_CONTENT_DIR, ""});
            std::ostringstream out;
            ScriptRunner runner(parsed, session, out);
            state.ResumeTiming();
            // The sim's loop (host/sim/Sim.cpp), timing the frames alone as --stats does.
            for (uint64_t frame = 0;; ++frame) {
                const double now = static_cast<double>(frame) * kFrame;
                runner.RunDue(now);
                if (session.quit() || now + 1e-9 >= runner.StopTime()) break;
                const auto t0 = std::chrono::steady_clock::now();
                session.Frame(kFrame, Time::UnscaledTime() + kFrame);
                const auto t1 = std::chrono::steady_clock::now();
                stepsMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                stepSeconds += std::chrono::duration<double>(t1 - t0).count();
                LocalClock::Advance(kFrame);
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
    double sum = 0;
    for (double s : stepsMs) sum += s;
    std::vector<double> sorted = stepsMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["step_mean_ms"] = sum / static_cast<double>(stepsMs.size());
    state.counters["step_p99_ms"] = sorted[static_cast<size_t>(0.99 * (sorted.size() - 1))];
    state.counters["x_realtime"] = static_cast<double>(stepsMs.size()) * kFrame / stepSeconds;
}
BENCHMARK(BM_ScriptedTenMinutes)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace kw

BENCHMARK_MAIN();

#include "host/sim/Sim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <vector>

#include "host/core/HookFailures.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/platform/LocalClock.h"
#include "host/platform/Log.h"
#include "host/platform/ProcessStats.h"
#include "host/platform/Store.h"
#include "host/platform/TraceWriter.h"
#include "host/sim/ExitStatus.h"
#include "host/sim/GameSession.h"
#include "host/sim/ScriptRunner.h"

namespace kw {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void PrintStats(std::vector<double> stepsMs, std::ostream& out) {
    double mean = 0, p50 = 0, p99 = 0, max = 0;
    if (!stepsMs.empty()) {
        for (double s : stepsMs) mean += s;
        mean /= static_cast<double>(stepsMs.size());
        std::sort(stepsMs.begin(), stepsMs.end());
        auto at = [&](double q) {
            size_t i = static_cast<size_t>(q * static_cast<double>(stepsMs.size() - 1) + 0.5);
            return stepsMs[std::min(i, stepsMs.size() - 1)];
        };
        p50 = at(0.5);
        p99 = at(0.99);
        max = stepsMs.back();
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "step_ms mean=%.4f p50=%.4f p99=%.4f max=%.4f frames=%zu rss_mb=%.1f "
                  "failed_hooks=%llu\n",
                  mean, p50, p99, max, stepsMs.size(), ResidentMemoryMb(),
                  static_cast<unsigned long long>(HookFailures::Count()));
    out << line;
}

}  // namespace

int RunSim(const SimOptions& options, std::ostream& out) {
    Script script;
    if (int status = RunWithExitStatus([&] {
            if (options.script) script = Script::Load(*options.script);
        })) {
        return status;
    }
    DateTime start;
    if (!ParseDateTime(options.clock.empty() ? kDefaultSimClock : options.clock, start)) {
        log::Error("--clock: expected MM/dd/yyyy HH:mm:ss, got \"" + options.clock + "\"");
        return 2;
    }
    LocalClock::UseVirtualClock(start);
    Random::Seed(options.seed);

    TraceWriter trace;
    if (options.trace) {
        if (!trace.Open(*options.trace)) {
            log::Error(log::Cat("--trace: ", trace.LastError()));
            return 1;
        }
        SetTrace(&trace);
    }
    struct TraceOff {
        ~TraceOff() { SetTrace(nullptr); }
    } traceOff;

    // A trace that cannot be written (a full disk) ends the run at once: a run whose
    // record is missing lines would be taken for a complete one.
    bool traceLost = false;
    const auto checkTrace = [&] {
        if (traceLost || !trace.WriteFailed()) return traceLost;
        log::Error(log::Cat("--trace: ", trace.LastError(), "; the run stops"));
        traceLost = true;
        return true;
    };

    int status = RunWithExitStatus([&] {
        GameSession session({options.dataDir, options.contentDir, options.scene, options.dev});
        ScriptRunner runner(script, session, out);
        double stop = options.until.value_or(1e300);
        if (!options.until && !options.script) stop = 0;
        std::vector<double> stepsMs;
        uint64_t frame = 0;
        while (true) {
            const double now = static_cast<double>(frame) * kFrame;
            // Events of the script's commands carry the time they run at and the frame about
            // to run, as game code reading the clocks there would see them.
            trace.SetClock(Time::TimeSinceStart(), static_cast<int64_t>(frame));
            runner.RunDue(now);
            if (checkTrace()) return;
            stop = std::min(stop, runner.StopTime());
            if (session.quit() || now + 1e-9 >= stop) break;
            if (!options.until && runner.Finished() && runner.StopTime() > 1e299) break;
            // Events of this frame carry the game time the frame reaches.
            trace.SetClock(Time::TimeSinceStart() + kFrame * Time::TimeScale(),
                           static_cast<int64_t>(frame));
            auto t0 = std::chrono::steady_clock::now();
            // Headless, real time is the unscaled time of this launch: it starts again at a
            // relaunch, as it would in a new process.
            session.world().Frame(kFrame, Time::UnscaledTime() + kFrame);
            auto t1 = std::chrono::steady_clock::now();
            stepsMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            LocalClock::Advance(kFrame);
            ++frame;
            if (checkTrace()) return;
        }
        if (options.stats) PrintStats(std::move(stepsMs), out);
    });
    // The session's shutdown (inside the run) writes the leave time, traced too.
    if (checkTrace() && status == 0) status = 1;
    return status;
}

}  // namespace kw

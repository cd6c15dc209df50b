#include "host/sim/Sim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>

#include "host/core/HookFailures.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/platform/LocalClock.h"
#include "host/platform/Log.h"
#include "host/platform/ProcessStats.h"
#include "host/platform/Store.h"
#include "host/platform/TimeHistogram.h"
#include "host/platform/TraceWriter.h"
#include "host/sim/ExitStatus.h"
#include "host/sim/GameSession.h"
#include "host/sim/ScriptRunner.h"

namespace kw {
namespace {

constexpr double kFrame = 1.0 / 60.0;
using Clock = std::chrono::steady_clock;

void PrintStats(const TimeHistogram& steps, std::ostream& out) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "step_ms mean=%.4f p50=%.4f p99=%.4f max=%.4f frames=%llu rss_mb=%.1f "
                  "failed_hooks=%llu\n",
                  steps.Mean(), steps.Percentile(0.5), steps.Percentile(0.99), steps.Max(),
                  static_cast<unsigned long long>(steps.count()), ResidentMemoryMb(),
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
        // Only a run that prints its figures times its steps, in constant memory however
        // long it runs.
        std::optional<TimeHistogram> steps;
        if (options.stats) steps.emplace();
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
            const Clock::time_point t0 = steps ? Clock::now() : Clock::time_point{};
            // Headless, real time is the unscaled time of this launch: it starts again at a
            // relaunch, as it would in a new process.
            session.Frame(kFrame, Time::UnscaledTime() + kFrame);
            if (steps) {
                const Clock::time_point t1 = Clock::now();
                steps->Add(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
            LocalClock::Advance(kFrame);
            ++frame;
            if (checkTrace()) return;
        }
        if (steps) PrintStats(*steps, out);
        session.Close();
    });
    // The session's shutdown (inside the run) writes the leave time, traced too.
    if (checkTrace() && status == 0) status = 1;
    return status;
}

}  // namespace kw

// A sim killed in the middle of a battle keeps every money write that its trace had
// acknowledged: the wallet writes "_money" and only then is the write traced, one flushed
// line each, so after a SIGKILL the store holds the last traced value, or the one write
// that was under way when the signal came.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/platform/Store.h"
#include "support/KeepwatchProcess.h"
#include "support/TextFiles.h"
#include "support/TraceEvent.h"

namespace kw::test {
namespace {

// Battle without pause: play, and a restart straight into play every two minutes, so that
// kills keep paying for the whole run.
std::string EndlessBattle() {
    std::string script = "at 1 call MenuUI StartGame\n";
    for (int t = 120; t < 3600; t += 120) {
        script += "at " + std::to_string(t) + " call GameUI RestartGame 1\n";
    }
    return script;
}

TEST(MoneyKillTest, AcknowledgedMoneyWritesSurviveSigkill) {
    KeepwatchProcess sim;
    const auto script = sim.Write("battle.kws", EndlessBattle());
    const auto data = sim.dir() / "data";
    ASSERT_TRUE(sim.PastTheTutorial(data));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(0, 400);

    for (int round = 0; round < 8 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto trace = sim.dir() / ("round" + std::to_string(round) + ".trace");
        const pid_t pid = sim.Start(
            {"--log-level", "warning", "--data-dir", data.string(), "sim", "--seed",
             std::to_string(round), "--script", script.string(), "--trace", trace.string()},
            "round");
        ASSERT_GT(pid, 0);
        // Into the battle (the first money write of the run is traced), then a while more.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ReadAll(trace).find("\"_money\"") == std::string::npos &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        const int status = KeepwatchProcess::Wait(pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the sim ended on its own, status " << status << "\n"
            << ReadAll(sim.dir() / "round.err");

        // The last money write the trace acknowledged, and the change after it that could
        // have been under way (a kill pays 0.4, a boss 2).
        const std::string text = ReadAll(trace);
        ASSERT_TRUE(text.empty() || text.back() == '\n') << "a torn trace line";
        float acked = 0;
        int writes = 0;
        for (const TraceEvent& e : ReadTrace(trace)) {
            if (e.event() == "store" && e.Text("key") == "_money") {
                acked = e.Float("value");
                ++writes;
            }
        }
        ASSERT_GT(writes, 0) << "killed before the battle began";
        Store store = Store::Open(data / "store.db");
        ASSERT_TRUE(store.HasKey("_money"));
        const float stored = store.GetFloat("_money");
        EXPECT_TRUE(stored == acked || stored == acked + 0.4f || stored == acked + 2.0f)
            << "store " << stored << ", last acknowledged " << acked << " (write " << writes << ")";
    }
}

}  // namespace
}  // namespace kw::test

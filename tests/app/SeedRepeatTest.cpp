// The sim repeats itself: two runs of the default content with the same seed and script
// write the same trace, byte for byte (spawns, hits, deaths, money, levels, store writes,
// scene loads), through taps, the developer key, a pause, a restart and a relaunch.

#include <gtest/gtest.h>

#include <string>

#include "support/KeepwatchProcess.h"
#include "support/TextFiles.h"

namespace kw::test {
namespace {

const char* const kScript =
    "at 1 call MenuUI StartGame\n"
    "at 6 tap-object /Field/SpawnMiddle\n"
    "at 7 tap 540 1100\n"
    "at 12 key N\n"
    "at 20 call GameUI PauseActive\n"
    "at 23 call GameUI PauseActive\n"
    "at 60 call GameUI RestartGame 1\n"
    "at 100 relaunch\n"
    "at 101 call MenuUI StartGame\n"
    "at 240 until 240\n";

TEST(SeedRepeatTest, SameSeedSameTrace) {
    KeepwatchProcess sim;
    const auto script = sim.Write("repeat.kws", kScript);
    for (const char* data : {"data1", "data2", "data3"})
        ASSERT_TRUE(sim.PastTheTutorial(sim.dir() / data));
    ASSERT_TRUE(sim.RunSim(sim.dir() / "data1", script, sim.dir() / "first.trace", 7));
    ASSERT_TRUE(sim.RunSim(sim.dir() / "data2", script, sim.dir() / "second.trace", 7));
    const std::string first = ReadAll(sim.dir() / "first.trace");
    EXPECT_GT(first.size(), 10000u) << "too short a trace to say much";
    EXPECT_TRUE(first == ReadAll(sim.dir() / "second.trace"));

    // The seed does reach the game (the catapults' first shots, the warriors' swings), so
    // the equality above is not the trace of a run that ignores it.
    ASSERT_TRUE(sim.RunSim(sim.dir() / "data3", script, sim.dir() / "other.trace", 8));
    EXPECT_FALSE(first == ReadAll(sim.dir() / "other.trace"));
}

}  // namespace
}  // namespace kw::test

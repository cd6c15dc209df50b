// The default content's balance, checked on seeded runs of the sim through its trace: an
// untouched first run gets its first kill quickly, lasts a few levels and falls well before
// level 20; the first run's money spent on flat upgrades carries the base through the first
// boss level.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/KeepwatchProcess.h"
#include "support/TextFiles.h"
#include "support/TraceEvent.h"

namespace kw::test {
namespace {

// What a run's trace says about its battle.
struct Battle {
    std::optional<double> start;      // the play button
    std::optional<double> firstKill;  // the first enemy or boss death
    std::optional<double> baseFell;
    int levelAtFall = -1;  // 0-based level when the base fell
    int topLevel = 0;      // highest level reached while the base stood
    std::vector<double> bossSpawns, bossDeaths;

    explicit Battle(const std::vector<TraceEvent>& events) {
        int level = 0;
        for (const TraceEvent& e : events) {
            const std::string& kind = e.event();
            const std::string unit = e.Text("unit");
            if (kind == "startGame" && !start) start = e.t();
            if (kind == "death" && (unit == "enemy" || unit == "boss") && !firstKill) {
                firstKill = e.t();
            }
            if (kind == "death" && unit == "boss") bossDeaths.push_back(e.t());
            if (kind == "spawn" && e.Text("kind") == "boss") bossSpawns.push_back(e.t());
            if (kind == "level") {
                level = e.json["level"].get<int>();
                if (!baseFell) topLevel = std::max(topLevel, level);
            }
            if (kind == "death" && unit == "base" && !baseFell) {
                baseFell = e.t();
                levelAtFall = level;
            }
        }
    }
};

class BalanceTest : public ::testing::Test {
protected:
    // Runs the script on a fresh saved game past the first-run tutorial for ten minutes of
    // play, seed 1.
    Battle Run(const std::string& script) {
        const auto trace = sim_.dir() / "battle.trace";
        sim_.PastTheTutorial(sim_.dir() / "data");
        EXPECT_TRUE(sim_.RunSim(sim_.dir() / "data", sim_.Write("battle.kws", script), trace, 1,
                                {"--until", "600"}))
            << ReadAll(sim_.dir() / "battle.err");
        events_ = ReadTrace(trace);
        return Battle(events_);
    }

    KeepwatchProcess sim_;
    std::vector<TraceEvent> events_;
};

TEST_F(BalanceTest, UntouchedFirstRunKillsSoonLastsAFewLevelsAndFalls) {
    const Battle b = Run("at 1 call MenuUI StartGame\n");
    ASSERT_TRUE(b.start);
    ASSERT_TRUE(b.firstKill);
    EXPECT_LE(*b.firstKill - *b.start, 10.0);
    EXPECT_GE(b.topLevel, 3) << "shown as " << b.topLevel + 1;
    ASSERT_TRUE(b.baseFell) << "the base still stands at level " << b.topLevel + 1;
    EXPECT_LT(b.levelAtFall, 19) << "fell at level " << b.levelAtFall + 1;
    // Once it has fallen the level stands still.
    for (const TraceEvent& e : events_) {
        if (e.event() == "level" && e.t() > *b.baseFell) {
            ADD_FAILURE() << "level rose after the fall: " << e.line;
        }
    }
}

TEST_F(BalanceTest, FirstRunMoneyOnBoostDamageCarriesTheBaseThroughTheFirstBoss) {
    // The flat upgrades are raised by timed research, which starts at 250 x (level + 1):
    // 250 + 500 + 750 spend the first run's 1500 on three boost-damage levels (+30 on every
    // catapult shot, bayonet, flame and blast). The research itself is not in the scene,
    // so the script pays its price and completes its levels.
    const Battle b =
        Run("at 0.5 call Wallet SetMoney -1500\n"
            "at 0.5 call BoostDamage Upgrade\n"
            "at 0.5 call BoostDamage Upgrade\n"
            "at 0.5 call BoostDamage Upgrade\n"
            "at 1 call MenuUI StartGame\n");
    bool spentAll = false, boosted = false;
    for (const TraceEvent& e : events_) {
        if (e.event() == "money" && e.t() < 1 && e.Float("value") == 0.0f) spentAll = true;
        // A bayonet's 15 with the raised boost of 31.
        if (e.event() == "damage" && e.Text("unit") == "enemy" && e.json["damage"] == 46) {
            boosted = true;
        }
    }
    EXPECT_TRUE(spentAll);
    EXPECT_TRUE(boosted);
    // Levels move on while the boss walks: the boss level is survived when the boss dies
    // and the base still stands.
    ASSERT_FALSE(b.bossSpawns.empty());
    ASSERT_FALSE(b.bossDeaths.empty()) << "the first boss was never killed";
    EXPECT_GT(b.bossDeaths.front(), b.bossSpawns.front());
    if (b.baseFell) {
        EXPECT_GT(*b.baseFell, b.bossDeaths.front());
    }
    EXPECT_GE(b.topLevel, 5);
}

}  // namespace
}  // namespace kw::test

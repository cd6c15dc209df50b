// Every key the game keeps, holding the values a damaged, hand-edited or very old save can
// hold: the int limits, -1 and 0, huge, tiny and non-finite floats, a float where an int is
// read, text where a number is read, an over-long text and dates that do not parse or lie
// far away. Each batch writes one such value under every key of a fresh store, then plays the
// built-in content for a few seconds: start, tap, buy every upgrade, rush the researches,
// leave and come back, relaunch an hour later. The run must end with status 0 and log no
// error; in the sanitize build any undefined behaviour (an int step past the limit) aborts
// the run. A second run of each batch keeps every research running with nothing left to
// wait, so that the level steps of the research targets happen on the extreme values.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "host/platform/Store.h"
#include "support/KeepwatchProcess.h"
#include "support/TextFiles.h"

namespace kw::test {
namespace {

enum class Kind { Int, Float, String };

struct Key {
    std::string name;
    Kind kind;
};

// Every key the components read, composed keys with the ids the built-in content uses.
std::vector<Key> EveryKey() {
    std::vector<Key> keys = {
        {"_money", Kind::Float},
        {"_gems", Kind::Int},
        {"firstStart", Kind::Int},
        {"MoneyForKill", Kind::Float},
        {"level_goldPerKill", Kind::Int},
        {"TapDamageValue", Kind::Int},
        {"boostDamage", Kind::Int},
        {"catapultCycle", Kind::Int},
        {"_currentLevelCatapult", Kind::Int},
        {"SessionTimer", Kind::Float},
        {"timerRampage", Kind::Float},
        {"earnLevel", Kind::Int},
        {"LastSession", Kind::String},
        {"recordLevel", Kind::Int},
        {"tempLevel", Kind::Int},
        {"_waveLevelContinue", Kind::Int},
        {"NextLevel", Kind::Int},
        {"username", Kind::String},
        {"gameCouner", Kind::Int},
        {"tutorial", Kind::Int},
        {"TutorialUI", Kind::Int},
        {"freeRandomSpell", Kind::Int},
        {"showWin", Kind::Int},
    };
    for (int research = 0; research <= 5; ++research) {
        const std::string id = std::to_string(research);
        keys.push_back({"Level" + id, Kind::Int});
        keys.push_back({"_isprocess" + id, Kind::Int});
        keys.push_back({"timer" + id, Kind::Float});
    }
    for (int line = 0; line <= 1; ++line) {
        const std::string id = std::to_string(line);
        for (const char* prefix : {"currentLevel", "counter", "cycleCounter",
                                   "counterWarriorEnable", "_isprocessWarrior", "Level_Line"}) {
            keys.push_back({prefix + id, Kind::Int});
        }
    }
    for (int warrior : {0, 1, 2, 3, 4, 5, 34, 35, 36, 37, 38, 39}) {
        const std::string id = std::to_string(warrior);
        keys.push_back({"warriorLevel" + id, Kind::Int});
        keys.push_back({"warriorEnable" + id, Kind::Int});
    }
    return keys;
}

// How a batch fills the store.
enum class Written {
    AsRead,      // each key with its own type: whole, real and date values below
    AllFloats,   // every key a float, also where an int or a text is read
    AllStrings,  // every key a text, also where a number is read
};

struct Batch {
    const char* name;
    Written written;
    int32_t whole;     // the int keys (AsRead)
    float real;        // the float keys (AsRead), every key (AllFloats)
    std::string text;  // "LastSession" (AsRead), every key (AllStrings)
};

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

std::vector<Batch> Batches() {
    using F = std::numeric_limits<float>;
    return {
        {"intMax", Written::AsRead, kIntMax, 2147483647.0f, "12/31/9999 23:59:59"},
        {"intMin", Written::AsRead, kIntMin, -2147483648.0f, "01/01/0001 00:00:00"},
        {"minusOne", Written::AsRead, -1, -1.0f, "13/45/2024 99:99:99"},
        {"zero", Written::AsRead, 0, 0.0f, ""},
        {"hugeFloat", Written::AsRead, kIntMax, F::max(), "02/30/2024 12:00:00"},
        {"minusHugeFloat", Written::AsRead, kIntMin, -F::max(), "1/1/2024 1:1:1"},
        {"infinity", Written::AsRead, 1, F::infinity(), "12/26/2024 09:15:30 and more"},
        {"minusInfinity", Written::AsRead, -1, -F::infinity(), "99/99/99999 00:00:00"},
        {"nan", Written::AsRead, 0, F::quiet_NaN(), "00/00/0000 00:00:00"},
        {"tinyFloat", Written::AsRead, 1, F::denorm_min(), "12/26/2024 09:15:30"},
        {"minusTinyFloat", Written::AsRead, -1, -F::denorm_min(),
         "12/26/2024 09:15:30.1234567890123456789012345678901234567890"},
        {"minusZero", Written::AsRead, 0, -0.0f, "-12/-26/-2024 -09:-15:-30"},
        {"floatForInt", Written::AllFloats, 0, 2.5f, ""},
        {"hugeFloatForInt", Written::AllFloats, 0, 3.0e9f, ""},
        {"stringForNumber", Written::AllStrings, 0, 0, "12abc"},
        {"overLongString", Written::AllStrings, 0, 0, std::string(65536, '9')},
    };
}

// Every research running, nothing left to wait: each completes on its first frame.
void KeepResearchesRunning(Store& store) {
    for (int research = 0; research <= 5; ++research) {
        const std::string id = std::to_string(research);
        store.SetInt("Level" + id, 0);
        store.SetInt("_isprocess" + id, 1);
        store.SetFloat("timer" + id, 0);
    }
}

void Fill(const std::filesystem::path& data, const Batch& batch, bool researching) {
    std::filesystem::create_directories(data);
    Store store = Store::Open(data / "store.db");
    for (const Key& key : EveryKey()) {
        switch (batch.written) {
            case Written::AsRead:
                if (key.kind == Kind::Int) store.SetInt(key.name, batch.whole);
                if (key.kind == Kind::Float) store.SetFloat(key.name, batch.real);
                if (key.kind == Kind::String) {
                    store.SetString(key.name, key.name == "LastSession" ? batch.text : "Bob");
                }
                break;
            case Written::AllFloats:
                store.SetFloat(key.name, batch.real);
                break;
            case Written::AllStrings:
                store.SetString(key.name, batch.text);
                break;
        }
    }
    if (researching) KeepResearchesRunning(store);
}

// A few seconds of play that touch every stored value: the first scene, a relaunch an hour
// later (offline earnings, every saved countdown resumed) and play again.
constexpr const char* kPlay = R"(at 0.1 call MenuUI StartGame
at 0.2 tap 540 900
at 0.3 call Wallet SetMoney 100000
at 0.3 call Wallet SetGems 100
at 0.4 call /Game/Lines/Line0 WarriorsCoreUpgrade Upgrade
at 0.4 call /Game/Lines/Line1 WarriorsCoreUpgrade Upgrade
at 0.5 call /Game/Research/Idle UpgradeDetails Upgrade
at 0.5 call /Game/Research/MoneyPerKill UpgradeDetails Upgrade
at 0.5 call /Game/Research/Rampage UpgradeDetails Upgrade
at 0.5 call /Game/Research/BoostDamage UpgradeDetails Upgrade
at 0.5 call /Game/Research/TapDamage UpgradeDetails Upgrade
at 0.5 call /Game/Research/Catapults UpgradeDetails Upgrade
at 0.6 call /Game/Research/Idle UpgradeDetails AdsUpgradeProcess
at 0.6 call /Game/Research/MoneyPerKill UpgradeDetails GemUpgradeProcess
at 0.6 call /Game/Research/Rampage UpgradeDetails GemUpgradeProcess
at 0.6 call /Game/Research/BoostDamage UpgradeDetails GemUpgradeProcess
at 0.6 call /Game/Research/TapDamage UpgradeDetails GemUpgradeProcess
at 0.6 call /Game/Research/Catapults UpgradeDetails GemUpgradeProcess
at 0.7 call Rampage Upgrade
at 0.7 call Rampage UseRampage 0
at 0.7 call Rampage UseRampage 1
at 0.8 key N
at 0.8 key T
at 1   tap 540 700
at 1.5 app pause
at 1.5 app resume
at 2   relaunch +3600
at 2.2 call MenuUI StartGame
at 2.3 call /Field/GoldMine EarnBuild CloseWindow
at 2.4 tap 540 900
at 2.5 call /Game/Lines/Line0 WarriorsCoreUpgrade Upgrade
at 2.5 call /Game/Research/MoneyPerKill UpgradeDetails Upgrade
at 2.5 call /Game/Research/MoneyPerKill UpgradeDetails GemUpgradeProcess
at 2.5 call GameUI AddGameCounter 1
at 3   key N
at 3.5 until 3.5
)";

// The log lines of a run that report an error (the log writes them as "[error] ...").
std::vector<std::string> ErrorLines(const std::string& err) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        if (end == std::string::npos) end = err.size();
        const std::string line = err.substr(start, end - start);
        if (line.find("[error]") != std::string::npos ||
            line.find("runtime error") != std::string::npos) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

TEST(StoreExtremesTest, EveryKeyAtEveryExtremeValuePlaysWithoutErrorOrUndefinedBehaviour) {
    KeepwatchProcess sim;
    const auto script = sim.Write("play.kws", kPlay);
    struct Run {
        std::string name;
        pid_t pid;
    };
    // Side by side, a few at a time, so that the whole table stays quick under the sanitizers.
    constexpr size_t kAtOnce = 4;
    std::vector<Run> running;
    const auto finish = [&](const Run& run) {
        const int status = KeepwatchProcess::Wait(run.pid);
        const std::string err = ReadAll(sim.dir() / (run.name + ".err"));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << run.name << ": wait status " << status << "\n"
            << err.substr(0, 4000);
        for (const std::string& line : ErrorLines(err)) {
            ADD_FAILURE() << run.name << ": " << line.substr(0, 400);
        }
    };
    for (const Batch& batch : Batches()) {
        for (const bool researching : {false, true}) {
            const std::string name = std::string(batch.name) + (researching ? "-researching" : "");
            const auto data = sim.dir() / ("data-" + name);
            Fill(data, batch, researching);
            if (running.size() == kAtOnce) {
                finish(running.front());
                running.erase(running.begin());
            }
            const pid_t pid =
                sim.Start({"--log-level", "warning", "--data-dir", data.string(), "sim", "--seed",
                           "1", "--clock", "01/01/2026 12:00:00", "--script", script.string()},
                          name);
            ASSERT_GT(pid, 0);
            running.push_back({name, pid});
        }
    }
    for (const Run& run : running) finish(run);
}

}  // namespace
}  // namespace kw::test

// A sim killed (SIGKILL) while a research runs loses nothing it had saved: every key it
// wrote reads back as written, and the next launch resumes the research from its saved
// keys alone: the countdown saved at the start less the time since "LastSession", which
// after a kill still holds the last time the player left (here an app pause), not the
// moment of the kill. Launched later than the whole duration, the research completes while
// the scene is created, and the first scene of that run offers the offline earnings.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "host/platform/LocalClock.h"
#include "host/platform/Store.h"
#include "support/KeepwatchProcess.h"
#include "support/TextFiles.h"
#include "support/TraceEvent.h"

namespace kw::test {
namespace {

// Starts two researches, leaves once (app pause writes "LastSession"), writes a few more
// keys, then pauses the game (time scale 0), so that nothing writes any more and the
// countdowns stand while the process waits for its kill.
constexpr const char* kFirstRun = R"(at 0.5 call /Game/Research/TapDamage UpgradeDetails Upgrade
at 1   app pause
at 1   app resume
at 1.5 call /Game/Research/BoostDamage UpgradeDetails Upgrade
at 1.5 call Wallet SetGems 7
at 1.5 call GameUI AddGameCounter 4
at 2   call GameUI PauseActive
at 2.5 print store _isprocess4
at 100000 until 100000
)";

constexpr const char* kLaterRun =
    R"(at 0   print field /Game/Research/TapDamage UpgradeDetails _isprocess
at 0   print field /Game/Research/TapDamage UpgradeDetails Level
at 0   print field /Game/Research/TapDamage UpgradeDetails timer
at 0   print field /Game/Research/BoostDamage UpgradeDetails timer
at 0.1 print field /Field/GoldMine EarnBuild OfflineEarn
at 0.1 print static TapDamage TapDamageValue
at 0.1 print static BoostDamage damage
at 0.1 until 0.1
)";

// The value a print line of the later run shows for `what`, or "" when it printed none.
std::string Printed(const std::string& out, const std::string& what) {
    const std::string marker = " " + what + " = ";
    const size_t at = out.find(marker);
    if (at == std::string::npos) return "";
    const size_t start = at + marker.size();
    return out.substr(start, out.find('\n', start) - start);
}

TEST(ResearchKillTest, AKilledRunKeepsItsKeysAndTheNextLaunchResumesFromThem) {
    KeepwatchProcess sim;
    const auto data = sim.dir() / "data";
    const auto script = sim.Write("first.kws", kFirstRun);
    const auto trace = sim.dir() / "first.trace";
    const pid_t pid =
        sim.Start({"--log-level", "warning", "--data-dir", data.string(), "sim", "--seed", "1",
                   "--script", script.string(), "--trace", trace.string()},
                  "first");
    ASSERT_GT(pid, 0);
    // The marker line comes after every write of the script.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadAll(sim.dir() / "first.out").find("_isprocess4 = 1") == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    const int status = KeepwatchProcess::Wait(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the sim ended on its own, status " << status << "\n"
        << ReadAll(sim.dir() / "first.err");
    ASSERT_NE(ReadAll(sim.dir() / "first.out").find("_isprocess4 = 1"), std::string::npos)
        << "killed before the research started";

    // Every key the run wrote holds its last written value.
    std::map<std::string, TraceEvent> last;
    for (const TraceEvent& e : ReadTrace(trace)) {
        if (e.event() == "store") last.insert_or_assign(e.Text("key"), e);
    }
    ASSERT_GT(last.size(), 10u);
    float timer4 = 0;
    std::string leftAt;
    {
        Store store = Store::Open(data / "store.db");
        for (const auto& [key, e] : last) {
            SCOPED_TRACE(key);
            const StoreValue stored = store.Get(key);
            if (e.json.contains("deleted")) {
                EXPECT_EQ(StoreTypeOf(stored), StoreType::None);
            } else if (e.json["value"].is_string()) {
                EXPECT_EQ(FormatStoreValue(stored), e.json["value"].dump());
            } else if (e.json["value"].is_number_integer() &&
                       std::holds_alternative<int32_t>(stored)) {
                EXPECT_EQ(std::get<int32_t>(stored), e.json["value"].get<int32_t>());
            } else {
                ASSERT_TRUE(std::holds_alternative<float>(stored)) << FormatStoreValue(stored);
                EXPECT_EQ(std::get<float>(stored), e.Float("value"));
            }
        }
        EXPECT_EQ(store.GetInt("_isprocess4"), 1);
        EXPECT_EQ(store.GetInt("_isprocess3"), 1);
        EXPECT_FALSE(store.HasKey("Level4"));
        EXPECT_EQ(store.GetInt("_gems"), 17);
        EXPECT_EQ(store.GetInt("gameCouner"), 5);
        EXPECT_EQ(store.GetFloat("_money"), 1000);
        timer4 = store.GetFloat("timer4");
        leftAt = store.GetString("LastSession");
    }
    EXPECT_EQ(timer4, 60) << "saved at the start, and only then";
    EXPECT_EQ(leftAt, "01/01/2026 12:00:01") << "the app pause, the last leave before the kill";

    DateTime left;
    ASSERT_TRUE(ParseDateTime(leftAt, left));
    const struct {
        const char* name;
        double later;  // seconds after "LastSession" at which the next launch starts
    } launches[] = {{"soon", 20}, {"hourLater", 3600}};
    for (const auto& launch : launches) {
        SCOPED_TRACE(launch.name);
        const auto copy = sim.dir() / (std::string("data-") + launch.name);
        std::filesystem::copy(data, copy, std::filesystem::copy_options::recursive);
        const auto later = sim.Write(std::string(launch.name) + ".kws", kLaterRun);
        const std::string clock = FormatDateTime(left.AddSeconds(launch.later));
        ASSERT_TRUE(sim.RunSim(copy, later, sim.dir() / (std::string(launch.name) + ".trace"), 1,
                               {"--clock", clock}))
            << ReadAll(sim.dir() / (std::string(launch.name) + ".err"));
        const std::string out = ReadAll(sim.dir() / (std::string(launch.name) + ".out"));
        const double away = DiffSeconds(left.AddSeconds(launch.later), left);
        if (away < 60) {
            // Still running: the saved 60 s less the time away, and nothing raised yet.
            const float remaining = timer4 - static_cast<float>(away);
            EXPECT_EQ(Printed(out, "field /Game/Research/TapDamage UpgradeDetails _isprocess"),
                      "1");
            EXPECT_EQ(Printed(out, "field /Game/Research/TapDamage UpgradeDetails Level"), "0");
            EXPECT_EQ(
                std::stof(Printed(out, "field /Game/Research/TapDamage UpgradeDetails timer")),
                remaining);
            EXPECT_EQ(
                std::stof(Printed(out, "field /Game/Research/BoostDamage UpgradeDetails timer")),
                remaining);
            EXPECT_EQ(Printed(out, "field /Field/GoldMine EarnBuild OfflineEarn"), "0");
            EXPECT_EQ(Printed(out, "static TapDamage TapDamageValue"), "2");
        } else {
            // Away longer than the whole duration: both complete while the scene is created,
            // and this run's first scene offers an hour of income at level 1.
            EXPECT_EQ(Printed(out, "field /Game/Research/TapDamage UpgradeDetails _isprocess"),
                      "0");
            EXPECT_EQ(Printed(out, "field /Game/Research/TapDamage UpgradeDetails Level"), "1");
            EXPECT_EQ(Printed(out, "static TapDamage TapDamageValue"), "7");
            EXPECT_EQ(Printed(out, "static BoostDamage damage"), "11");
            EXPECT_EQ(Printed(out, "field /Field/GoldMine EarnBuild OfflineEarn"), "60");
        }
    }
}

}  // namespace
}  // namespace kw::test

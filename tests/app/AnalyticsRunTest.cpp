// A run's analytics file: every event of both services, one line each, in the order the
// game sent them, with this install's id as the analytics user.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/KeepwatchProcess.h"
#include "support/TextFiles.h"

namespace kw::test {
namespace {

TEST(AnalyticsRunTest, ARunsEventsReachTheFileInOrderUnderTheInstallsId) {
    KeepwatchProcess app;
    const auto data = app.dir() / "data";
    ASSERT_TRUE(app.PastTheTutorial(data));
    // Play, lose at level index 4, restart (an interstitial from index 3 on).
    const auto script = app.Write("run.kws",
                                  "at 0.5 tap 540 420\n"
                                  "at 1   set field PlayerData level 4\n"
                                  "at 1   call GameUI PlayerDeath\n"
                                  "at 2   call GameUI RestartGame 0\n"
                                  "at 3   until 3\n");
    ASSERT_TRUE(app.RunSim(data, script, app.dir() / "run.trace", 1));

    std::istringstream lines(ReadAll(data / "analytics.jsonl"));
    std::vector<std::string> events;
    std::string user;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        const std::string service = j.at("service");
        std::string e = service + ":" + j.at("event").get<std::string>();
        const nlohmann::json& p = j.at("params");
        if (p.contains("level_name")) e += "=" + p["level_name"].get<std::string>();
        if (p.contains("level")) e += "=" + std::to_string(p["level"].get<int>());
        if (p.contains("ad_unit_name")) e += "=" + p["ad_unit_name"].get<std::string>();
        if (p.contains("placement_id")) e += "=" + p["placement_id"].get<std::string>();
        events.push_back(e);
        if (service == "app") {
            if (user.empty()) user = j.at("user");
            EXPECT_EQ(j.at("user"), user) << line;
        }
    }
    const std::vector<std::string> expected = {
        "app:login",                       // the client got ready
        "app:level_start=5",               // the base fell at index 4: level 5 reached
        "engine:gameLevel=5",              //
        "app:ad_impression=interstitial",  // the restart's interstitial showed
        "engine:ad_impression=interstitial",
        "app:login",  // the restarted scene's client start
    };
    EXPECT_EQ(events, expected);
    // The user is this install's id, the one kept in the data dir.
    EXPECT_EQ(user, ReadAll(data / "device-id").substr(0, 32));
}

}  // namespace
}  // namespace kw::test

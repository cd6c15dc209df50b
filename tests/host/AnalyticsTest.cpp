// The local analytics services and their file: one valid JSON object a line, the services'
// answers later on the main thread, nothing kept before collection starts, the messaging
// token never in the log, and every line whole after a SIGKILL.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/core/MainThread.h"
#include "host/platform/DeviceId.h"
#include "host/platform/Log.h"
#include "host/services/LocalAppAnalytics.h"
#include "host/services/LocalEngineAnalytics.h"
#include "host/services/Services.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Sends events through the app and engine analytics services into one AnalyticsLog in a new
// temporary directory, then reads the file back and compares it line by line. Answers and handler
// calls wait in the MainThread queue until MainThread::Drain, so the tests look at the state both
// before and after a drain. The fixture clears that shared queue around each test. The last test
// forks children that write to the same file and are killed in the middle of it.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parsing throws on an empty or broken line, so reading the file this way already checks that each
// line is a complete JSON value. A missing file reads as empty text and gives no lines.
std::vector<nlohmann::json> Lines(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::istringstream in(ReadAll(p));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::Clear();
        char pattern[] = "/tmp/kw-analytics-XXXXXX";
        // mkdtemp fills in the X's in place, so the pattern has to be a writable array and not a
        // string literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file.Open(dir);
    }
    void TearDown() override {
        // Tasks a test left undrained hold references to its local variables, which are gone by
        // now, so they must be dropped and not run.
        MainThread::Clear();
        file.Close();
        fs::remove_all(dir);
    }
    fs::path dir;
    AnalyticsLog file;
};

TEST_F(AnalyticsTest, EveryEventIsOneJsonLineWithItsParametersInOrder) {
    LocalAppAnalytics app(file);
    LocalEngineAnalytics engine(file);
    EXPECT_FALSE(fs::exists(dir / AnalyticsLog::kFileName)) << "no event, no file";
    app.LogEvent(analytics::kEventLogin, {});
    // Set after the login event, so the first line must have no user and the second must have one.
    app.SetUserId("0123abcd");
    app.LogEvent(analytics::kEventAdImpression,
                 {{analytics::kParamAdUnitName, std::string("get_10_gems \"x\"\n")},
                  {analytics::kParamValue, 2.5}});
    // Turns off the app service alone; the engine service still writes to the same file
    // afterwards.
    app.SetCollectionEnabled(false);
    app.LogEvent("dropped", {});
    engine.CustomEvent("before-start", {});  // not collecting yet: dropped
    // The callback may be null. The drain has to come before StartDataCollection, which throws
    // while the answer is still waiting, as the next test shows.
    engine.Initialize(nullptr);
    MainThread::Drain();
    engine.StartDataCollection();
    engine.CustomEvent("gameLevel", {{"level", int64_t{5}}, {"coin", int64_t{7}}});
    AdImpressionRecord record;
    record.placementId = record.placementName = "banner";
    engine.AdImpression(record);
    // Counts only the engine's own event from before the start, not the one the app service
    // discarded.
    EXPECT_EQ(engine.Dropped(), 1u);

    const auto lines = Lines(dir / AnalyticsLog::kFileName);
    // Six events were sent and two dropped, which leaves login, the ad impression, gameLevel and
    // the engine's ad impression.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["service"], "app");
    EXPECT_EQ(lines[0]["event"], "login");
    EXPECT_FALSE(lines[0].contains("user"));
    EXPECT_TRUE(lines[0]["t"].is_number() && lines[0]["frame"].is_number());
    EXPECT_EQ(lines[1]["user"], "0123abcd");
    // The quotes and the newline must be escaped in the file; a raw newline would split the event
    // over two lines and Lines would throw.
    EXPECT_EQ(lines[1]["params"]["ad_unit_name"], "get_10_gems \"x\"\n");
    EXPECT_EQ(lines[1]["params"]["value"], 2.5);
    EXPECT_EQ(lines[2]["service"], "engine");
    EXPECT_EQ(lines[2]["event"], "gameLevel");
    // Parameters keep the order the event gave them.
    EXPECT_NE(ReadAll(dir / AnalyticsLog::kFileName).find("{\"level\":5,\"coin\":7}"),
              std::string::npos);
    // This comparison ignores the order of keys but fails on a missing or extra one, which is why
    // the order is checked on the raw text above. The test never sets status or provider, so their
    // values here are the defaults.
    EXPECT_EQ(lines[3]["params"], nlohmann::json::parse(R"({"status":"completed","provider":"other",
        "placement_id":"banner","placement_name":"banner"})"));
}

TEST_F(AnalyticsTest, AnswersComeLaterAndFailuresAreTold) {
    LocalAppAnalytics app(file);
    LocalEngineAnalytics engine(file);
    std::vector<std::string> told;
    app.SetDependencyStatus(DependencyStatus::UnavailableMissing);
    app.CheckDependencies([&](DependencyStatus s) { told.push_back(DependencyStatusName(s)); });
    engine.SetInitAnswer(false, "no network");
    engine.Initialize([&](bool ok, const std::string& e) { told.push_back(ok ? "ok" : e); });
    // Neither callback may run inside the call that asked for the answer.
    EXPECT_TRUE(told.empty());
    EXPECT_THROW(engine.StartDataCollection(), std::runtime_error);
    MainThread::Drain();
    // The answers arrive in the order they were asked for.
    EXPECT_EQ(told, (std::vector<std::string>{"UnavailableMissing", "no network"}));
    EXPECT_THROW(engine.StartDataCollection(), std::runtime_error) << "a failed start stays failed";
}

TEST_F(AnalyticsTest, TheTokenArrivesLaterAndTheLogNeverShowsIt) {
    const fs::path logFile = dir / "log.txt";
    ASSERT_TRUE(log::OpenFile(logFile));
    LocalAppAnalytics app(file);
    std::string token;
    std::vector<std::string> from;
    app.OnTokenReceived([&](const std::string& t) { token = t; });
    const int second = app.OnTokenReceived([&](const std::string& t) { EXPECT_EQ(t, token); });
    const int messages =
        app.OnMessageReceived([&](const AppMessage& m) { from.push_back(m.from); });
    // Handlers are removed by the number their registration returned, here before the token has
    // been handed out.
    app.RemoveHandler(second);
    EXPECT_TRUE(token.empty());
    app.Deliver({"news", {{"k", "v"}}});
    MainThread::Drain();
    // The first message is drained while the handler is still registered and the second is sent
    // after its removal, so only "news" may be collected.
    app.RemoveHandler(messages);
    app.Deliver({"gone", {}});
    MainThread::Drain();
    log::CloseFile();
    // An empty token would be found at position 0 of any text, so the search below means something
    // only when a token really came.
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(from, (std::vector<std::string>{"news"}));
    const std::string logged = ReadAll(logFile);
    // Shows that the arrival was logged at all; otherwise an empty log would pass the check for
    // the token.
    EXPECT_NE(logged.find("messaging: a registration token arrived"), std::string::npos) << logged;
    EXPECT_EQ(logged.find(token), std::string::npos) << logged;
}

TEST_F(AnalyticsTest, TheUserIdIsThisInstallsDeviceId) {
    const std::string withoutDir = Services::DeviceIdentifier();
    EXPECT_TRUE(DeviceId::IsValid(withoutDir));
    EXPECT_EQ(Services::DeviceIdentifier(), withoutDir) << "one id for the process";
    Services::SetDataDir(dir);
    const std::string id = Services::DeviceIdentifier();
    // The directory is kept in static state, so it is reset here, before TearDown deletes the
    // folder it names.
    Services::SetDataDir({});
    EXPECT_EQ(id, DeviceId::Get(dir)) << "the id kept in the data dir";
    EXPECT_NE(id, withoutDir);
}

// The child: sends events as fast as it can until it is killed.
[[noreturn]] void SendUntilKilled(const fs::path& dir) {
    // The child opens the file through its own log object instead of using the fixture's copy
    // inherited by the fork.
    AnalyticsLog file;
    file.Open(dir);
    LocalAppAnalytics app(file);
    app.SetUserId("0123abcd");
    const std::string big(300, 'x');
    // The counter starts at 0 in each child, which lets the reader tell a new round from a lost
    // line.
    for (int64_t i = 0;; ++i) {
        app.LogEvent(
            analytics::kEventAdImpression,
            {{analytics::kParamAdUnitName, big}, {"n", i}, {"half", static_cast<double>(i) / 2}});
    }
}

TEST_F(AnalyticsTest, ASigkillLeavesEveryLineWrittenBeforeItWhole) {
    const fs::path path = dir / AnalyticsLog::kFileName;
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // SendUntilKilled never returns, so the child cannot go on into the rest of the test or
        // its clean-up.
        if (child == 0) SendUntilKilled(dir);
        // Kill it mid-stream: once the file has grown past a few lines.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The targets are total file sizes of 200000, 400000 and 600000 bytes, so each round waits
        // for more than the round before.
        const uintmax_t target = (round + 1) * 200000u;
        // The deadline keeps a child that writes nothing from hanging the test. The existence
        // check comes first because file_size throws on a missing file.
        while (std::chrono::steady_clock::now() < deadline &&
               (!fs::exists(path) || fs::file_size(path) < target)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(child, SIGKILL);
        int status = 0;
        // Collects the child, so no process is left behind, and gives the status that proves it
        // died by a signal and did not exit by itself.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    const std::string text = ReadAll(path);
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n') << "the last line was cut";
    std::istringstream in(text);
    size_t count = 0;
    int64_t previous = -1;
    for (std::string line; std::getline(in, line); ++count) {
        nlohmann::json j = nlohmann::json::parse(line);  // throws on a broken line
        ASSERT_TRUE(j.is_object());
        const int64_t n = j["params"]["n"];
        // Accepts 0, 1, 2, 0, 1 as two rounds but stops at 0, 1, 3. Since previous starts at -1,
        // the first line has to be 0.
        ASSERT_TRUE(n == previous + 1 || n == 0) << "a line went missing before " << line;
        previous = n;
    }
    // A line holds a 300-character name and a few short fields, so 600000 bytes make well over 300
    // lines; fewer would mean the children hardly ran.
    EXPECT_GT(count, 300u);
}

}  // namespace
}  // namespace kw

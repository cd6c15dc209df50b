/*
 * Drives a TraceWriter against real files in a fresh temporary directory and compares the text
 * left on disk with the expected JSON lines. Tests open the writer, emit events and read the file
 * back through the fixture, often while the writer is still open, so an event has to be readable
 * without a Close. The remaining cases cover a killed process, failed opens and writes, malformed
 * text and the process-wide pointer that SetTrace installs.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/platform/TraceWriter.h"
#include "support/TempDir.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

class TraceWriterTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshTempDir("trace");
        path_ = dir_ / "trace.jsonl";
    }
    void TearDown() override {
        // The installed writer is process-wide state, so it is cleared here to keep one test from
        // leaking into the next.
        SetTrace(nullptr);
        fs::remove_all(dir_);
    }

    // A missing file gives an empty vector. getline also returns a last line that has no newline.
    std::vector<std::string> Lines() const {
        std::ifstream in(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir_, path_;
};

TEST_F(TraceWriterTest, WritesOneJsonObjectPerLine) {
    TraceWriter trace;
    ASSERT_TRUE(trace.Open(path_)) << trace.LastError();
    // Events without their own time and frame take these. The explicit values passed below don't
    // replace them: the fourth line is back at 12.5 and 750.
    trace.SetClock(12.5, 750);
    trace.Event("store", {{"key", "_money"}, {"value", 1500.4f}});
    std::string name = "tab\there \"q\"";
    size_t count = 3;
    // As a double this sum is 0.30000000000000004, yet the line must show 0.3. JSON has no
    // infinity, so that field is expected as the string "inf".
    trace.Event(0.1 + 0.2, 18, "mix",
                {{"n", count},
                 {"neg", -7},
                 {"big", int64_t{1} << 40},
                 {"d", 0.1},
                 {"on", true},
                 {"name", name},
                 {"view", std::string_view("v")},
                 {"inf", INFINITY}});
    trace.Event(20.0, 1200, "bare");
    std::vector<TraceField> built = {{"a", 1}, {"b", 2.5f}};
    trace.Event("built", built);

    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"t":12.5,"frame":750,"event":"store","key":"_money","value":1500.4})");
    EXPECT_EQ(lines[1], R"({"t":0.3,"frame":18,"event":"mix","n":3,"neg":-7,"big":1099511627776,)"
                        R"("d":0.1,"on":true,"name":"tab\there \"q\"","view":"v","inf":"inf"})");
    EXPECT_EQ(lines[2], R"({"t":20,"frame":1200,"event":"bare"})");
    EXPECT_EQ(lines[3], R"({"t":12.5,"frame":750,"event":"built","a":1,"b":2.5})");

    for (const std::string& line : lines) {
        // ordered_json keeps the keys as written; plain json would sort them and hide a wrong
        // order.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
        ASSERT_TRUE(j.is_object()) << line;
        auto it = j.begin();
        EXPECT_EQ(it.key(), "t");
        EXPECT_EQ((++it).key(), "frame");
        EXPECT_EQ((++it).key(), "event");
    }
    auto mix = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(mix["name"], name);
    EXPECT_EQ(mix["d"].get<double>(), 0.1);
}

TEST_F(TraceWriterTest, KilledProcessLeavesWholeLines) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TraceWriter trace;
        // The child leaves through _exit, since returning would run the rest of the test program a
        // second time. Exit code 2 then fails the WIFSIGNALED check in the parent.
        if (!trace.Open(path_)) ::_exit(2);
        for (int i = 0; i < 3; ++i) trace.Event(i * 0.5, i, "tick", {{"i", i}});
        ::kill(::getpid(), SIGKILL);  // no destructor, no exit handlers
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> lines = Lines();
    // SIGKILL can't be caught, so text still buffered inside the process would be lost. Three
    // lines mean each event was handed to the system before the kill.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], R"({"t":1,"frame":2,"event":"tick","i":2})");
}

TEST_F(TraceWriterTest, OpenFailsWithAReasonAndTruncatesOnReopen) {
    TraceWriter trace;
    fs::path bad = dir_ / "missing" / "trace.jsonl";
    EXPECT_FALSE(trace.Open(bad));
    EXPECT_FALSE(trace.IsOpen());
    EXPECT_NE(trace.LastError().find(bad.string()), std::string::npos) << trace.LastError();
    EXPECT_NE(trace.LastError().find("No such file"), std::string::npos) << trace.LastError();
    trace.Event("dropped");  // harmless when closed

    ASSERT_TRUE(trace.Open(path_));
    trace.Event("first");
    // Reopening without a Close empties the file, so "first" is gone and only "second" remains.
    ASSERT_TRUE(trace.Open(path_));
    trace.Event("second");
    trace.Close();
    trace.Event("after-close");
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("second"), std::string::npos);
}

TEST_F(TraceWriterTest, LinesStayValidJsonForAnyText) {
    TraceWriter trace;
    ASSERT_TRUE(trace.Open(path_));
    // The explicit length 6 keeps the NUL byte inside the value.
    trace.Event("store", {{"key", "name\xff"}, {"value", std::string("Bob\xc3\0\x1b", 6)}});
    // The literal is split because \x80 would otherwise take the following "e" as another hex
    // digit.
    trace.Event(
        "bad\x80"
        "event",
        {{"key\xe2\x9c", 1}});
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
    nlohmann::json store = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(store["key"], "name\xef\xbf\xbd");
    // The lone \xc3 becomes the three-byte U+FFFD, so 6 bytes grow to 8; NUL and escape survive
    // the round trip.
    EXPECT_EQ(store["value"], std::string("Bob\xef\xbf\xbd\0\x1b", 8));
}

TEST_F(TraceWriterTest, AFailedWriteClosesTheTraceAndSaysSo) {
    TraceWriter trace;
    // On Linux this device opens normally but refuses every write for lack of space, so the
    // failure first shows at the event.
    ASSERT_TRUE(trace.Open("/dev/full"));
    EXPECT_FALSE(trace.WriteFailed());
    trace.Event("first");
    EXPECT_TRUE(trace.WriteFailed());
    EXPECT_FALSE(trace.IsOpen());
    EXPECT_NE(trace.LastError().find("cannot write trace file /dev/full"), std::string::npos)
        << trace.LastError();
    ASSERT_TRUE(trace.Open(path_));  // a new file starts clean
    EXPECT_FALSE(trace.WriteFailed());
}

TEST_F(TraceWriterTest, ProcessWideAccessor) {
    EXPECT_EQ(Trace(), nullptr);
    {
        TraceWriter trace;
        SetTrace(&trace);
        EXPECT_EQ(Trace(), nullptr);  // installed but not open
        ASSERT_TRUE(trace.Open(path_));
        EXPECT_EQ(Trace(), &trace);
        if (auto* t = Trace()) t->Event("via-accessor");
    }
    EXPECT_EQ(Trace(), nullptr);  // a destroyed writer uninstalls itself
    EXPECT_EQ(Lines().size(), 1u);
}

}  // namespace
}  // namespace kw

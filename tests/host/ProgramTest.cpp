// The keepwatch program as a user runs it: its help, the store command, the sim's exit
// statuses and messages for bad input, a data dir it cannot use, a damaged store file and
// the statistics line. Each case starts the real binary once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/KeepwatchProcess.h"
#include "support/SignalledRun.h"
#include "support/TextFiles.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

using ProgramResult = test::KeepwatchProcess::Result;
using test::Lines;

// Gives a test its own working dir and a data dir path below it. The fixture does not create the
// data dir, so a test that needs something in it beforehand must make it first.
class ProgramTest : public ::testing::Test {
protected:
    // keepwatch with these arguments, run to its end.
    ProgramResult Keepwatch(std::vector<std::string> args) {
        return keepwatch_.Run(std::move(args));
    }

    // keepwatch --data-dir DATA followed by `args`.
    ProgramResult OnData(std::vector<std::string> args) {
        // The data dir option belongs to the program, not the subcommand, so it goes in front:
        // {"store", "dump"} is run as --data-dir DATA store dump.
        args.insert(args.begin(), {"--data-dir", data_.string()});
        return Keepwatch(std::move(args));
    }

    // Puts the file beside the data dir, not in it, so inputs never mix with what the store keeps
    // there.
    fs::path Write(const std::string& name, const std::string& text) {
        return keepwatch_.Write(name, text);
    }

    // Declaration order matters: dir_ is initialised from keepwatch_ and data_ from dir_, so
    // moving one up would read a member not yet built.
    test::KeepwatchProcess keepwatch_;
    const fs::path dir_ = keepwatch_.dir();
    const fs::path data_ = dir_ / "data";
};

// The patterns want a line with the name, spaces and then some text, so a subcommand listed
// without a description fails.
TEST_F(ProgramTest, HelpListsTheSubcommands) {
    ProgramResult r = Keepwatch({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\n +sim +\\S"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\n +store +\\S"))) << r.out;
}

// Each step is a new process, so a value seen by the next one must have reached the disk.
TEST_F(ProgramTest, StoreCommandRoundTripsAndTheSimSeesIt) {
    EXPECT_EQ(OnData({"store", "set", "_gems", "int", "25"}).status, 0);
    EXPECT_EQ(OnData({"store", "set", "_money", "float", "1500.4"}).status, 0);
    // The space in the key and the quotes in the value make the dump below quote the key and
    // escape the value.
    EXPECT_EQ(OnData({"store", "set", "player name", "string", "Knight \"Bob\""}).status, 0);

    ProgramResult r = OnData({"store", "get", "_money"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1500.4\n");
    // A missing key is an answer, not an error: the word goes to stdout and the status stays 0.
    r = OnData({"store", "get", "_never"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "absent\n");
    r = OnData({"store", "dump"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "_gems int 25\n_money float 1500.4\n\"player name\" string \"Knight "
              "\\\"Bob\\\"\"\n");

    const fs::path script = Write("money.kws", "at 0 print store _money\n");
    r = OnData({"sim", "--script", script.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "t=0.000 store _money = 1500.4\n");

    // Text that does not parse as the named type is a usage error, status 2, and the message
    // quotes it.
    r = OnData({"store", "set", "_gems", "int", "lots"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("\"lots\" is not a 32-bit integer"), std::string::npos) << r.err;

    EXPECT_EQ(OnData({"store", "clear"}).status, 0);
    r = OnData({"store", "dump"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(ProgramTest, BadOptionsAndScriptsExitWithStatus2) {
    // The fault sits on the second line, so the message has to carry the right line number.
    const fs::path bad = Write("bad.kws", "at 0 print store _money\nat 1 jump\n");
    // Even counted in seconds, 300000000000 is about 9,500 years, which from 2026 ends well past
    // 9999.
    const fs::path far = Write("far.kws", "at 0 clock +300000000000\nat 0 print store _money\n");
    const std::string data = data_.string();
    // A usage error wins over a data dir that could not be used.
    const std::string unusable = (Write("plain-file", "") / "data").string();
    // The seed cases sit around the 64-bit limit: 18446744073709551615 is 2^64 - 1, so the number
    // ending in 616 is the first one too large. The exponent form is refused although it is a
    // number.
    const struct {
        std::vector<std::string> args;
        const char* message;  // in stderr
    } cases[] = {
        {{"--data-dir", data, "sim", "--until", "1", "--bogus"}, "--bogus"},
        {{"--data-dir", unusable, "sim"}, "give --script, --until or both"},
        {{"--data-dir", data, "sim", "--until", "-1"},
         "--until: expected a number of seconds, 0 or more, got -1"},
        {{"--data-dir", data, "sim", "--until", "nan"},
         "--until: expected a number of seconds, 0 or more, got nan"},
        {{"--data-dir", data, "sim", "--script", (dir_ / "missing.kws").string()}, "missing.kws"},
        {{"--data-dir", data, "sim", "--script", bad.string()},
         "bad.kws:2: unknown command 'jump'"},
        // An empty dir would quietly be the player's real save.
        {{"--data-dir", "", "sim", "--until", "1"}, "--data-dir: an empty DIR"},
        {{"--data-dir", data, "--seed", "-1", "sim", "--until", "1"},
         "--seed: expected a whole number from 0 to 18446744073709551615, got -1"},
        {{"--data-dir", data, "--seed", "18446744073709551616", "sim", "--until", "1"},
         "got 18446744073709551616"},
        {{"--data-dir", data, "--seed", "1e23", "sim", "--until", "1"}, "got 1e23"},
        {{"--data-dir", data, "sim", "--script", "/dev/zero"},
         "/dev/zero: the script file is larger than 16 MiB"},
        {{"--data-dir", data, "sim", "--script", far.string()},
         "far.kws:1: clock +300000000000: the local clock stands at 01/01/2026 12:00:00 and "
         "would leave the years 1 to 9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ProgramResult r = Keepwatch(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");  // a bad script stops before its first line runs
    }
}

// The arguments are right here, so the run gets as far as the data dir and ends with 1, the status
// for a failure of the surroundings, where a usage error gives 2.
TEST_F(ProgramTest, UnusableDataDirExitsWithStatus1AndOneMessage) {
    const fs::path file = Write("plain-file", "");
    ProgramResult r = Keepwatch({"--data-dir", (file / "data").string(), "sim", "--until", "1"});
    EXPECT_EQ(r.status, 1);
    // An assertion on the count keeps one cause from being reported twice, once by the store and
    // again by its caller.
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find((file / "data").string()), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(ProgramTest, DamagedStoreIsMovedAsideAndTheSimRuns) {
    fs::create_directories(data_);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(data_ / "store.db", std::ios::binary) << "not a store at all, just text";
    ProgramResult r = OnData({"sim", "--until", "0.5"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The move is counted twice over, in the messages and in the directory, so a message without a
    // renamed file fails, and so does a silent rename.
    int moved = 0;
    for (const std::string& line : Lines(r.err)) {
        if (line.find("moved it to") != std::string::npos) ++moved;
    }
    EXPECT_EQ(moved, 1) << r.err;
    int aside = 0;
    for (const auto& e : fs::directory_iterator(data_)) {
        // Just the start of the name is compared, as the part after the dash is not fixed by this
        // test.
        if (e.path().filename().string().rfind("store.db.corrupt-", 0) == 0) ++aside;
    }
    EXPECT_EQ(aside, 1);
}

// Also the default content running a second of the game.
TEST_F(ProgramTest, EdgeSeedsAndTheLastDateAreKept) {
    // The clock starts one second before the last date it can hold and the script quits at 2 s, so
    // the limit is reached while the sim is still running. The seed is the largest 64-bit value.
    const fs::path script = Write("last.kws", "at 2 print store LastSession\nat 2 app quit\n");
    ProgramResult r = OnData({"--seed", "18446744073709551615", "sim", "--script", script.string(),
                              "--clock", "12/31/9999 23:59:58"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The clock stops at the last second it can save rather than run into the year 10000.
    EXPECT_NE(r.err.find("[warning] local clock: reached 12/31/9999 23:59:59"), std::string::npos)
        << r.err;
    // A second process reads the date back, so it is the saved value that is checked and not the
    // one in memory.
    r = OnData({"store", "get", "LastSession"});
    EXPECT_EQ(r.out, "\"12/31/9999 23:59:59\"\n");
}

// Two different failures: /dev/full opens but refuses the data written to it, while the second
// path lies in a directory that does not exist and cannot be opened.
TEST_F(ProgramTest, AnUnwritableTraceStopsTheRunWithStatus1) {
    ProgramResult r = OnData({"sim", "--until", "5", "--trace", "/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[error] --trace: cannot write trace file /dev/full"), std::string::npos)
        << r.err;
    r = OnData({"sim", "--until", "1", "--trace", (dir_ / "no" / "t.jsonl").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot open trace file"), std::string::npos) << r.err;
}

// Text from a saved game, a script file or a key must not forge log lines, drive the
// terminal or break a line of `store dump`.
TEST_F(ProgramTest, OutsideTextCannotForgeLinesOrDriveTheTerminal) {
    // Holds for a whole stderr: each line opens with a level tag and has no control byte. The cast
    // is needed where char is signed, as a byte such as 0xff would be -1 there and count as below
    // 0x20.
    const auto checkLines = [](const std::string& err) {
        for (const std::string& line : Lines(err)) {
            EXPECT_EQ(line.rfind("[", 0), 0u) << line;
            for (char c : line) {
                EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << line;
            }
        }
    };
    // The value carries a line break, a fake error tag and terminal escapes. The sim reads
    // LastSession when it starts, so even a run of 0 seconds reports it.
    ASSERT_EQ(OnData({"store", "set", "LastSession", "string",
                      "01/01/2026\r\n[error] forged\x1b[2J\x1b[H"})
                  .status,
              0);
    ProgramResult r = OnData({"sim", "--until", "0"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The exact escaped text is matched because the fake line begins with a tag of its own.
    EXPECT_NE(r.err.find("cannot read \"01/01/2026\\r\\n[error] forged\\x1b[2J\\x1b[H\""),
              std::string::npos)
        << r.err;
    checkLines(r.err);

    static const char kBinary[] = "at 0 \0\0\xff\x1b[31m junk\nat 1 until 1\n";
    // The length comes from sizeof, less one for the terminator, since building the string from
    // the pointer alone would stop at the first zero byte.
    const fs::path binary = Write("binary.kws", std::string(kBinary, sizeof kBinary - 1));
    r = OnData({"sim", "--script", binary.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("binary.kws:1: unknown command '\\x00\\x00\\xff\\x1b[31m'"),
              std::string::npos)
        << r.err;
    checkLines(r.err);

    // Printed raw, this key would split its dump line in two, and the second half would read as an
    // entry for a key named forged.
    ASSERT_EQ(OnData({"store", "set", "a\nforged int 1", "int", "2"}).status, 0);
    r = OnData({"store", "dump"});
    EXPECT_NE(r.out.find("\"a\\nforged int 1\" int 2\n"), std::string::npos) << r.out;
    for (const std::string& line : Lines(r.out)) EXPECT_NE(line.rfind("forged", 0), 0u) << r.out;
}

TEST_F(ProgramTest, StatsLineAfterARunOfTheDefaultContent) {
    ProgramResult r = OnData({"sim", "--until", "1", "--stats"});
    EXPECT_EQ(r.status, 0) << r.err;
    // One second is 60 frames of 1/60 s, and that count is pinned while the timings vary by
    // machine. The whole of stdout must match, so nothing else may be printed there.
    const std::regex stats(
        "step_ms mean=[0-9.]+ p50=[0-9.]+ p99=[0-9.]+ max=[0-9.]+ frames=60 rss_mb=[0-9.]+ "
        "failed_hooks=0\n");
    EXPECT_TRUE(std::regex_match(r.out, stats)) << r.out;
}

// Ctrl-C in a terminal (SIGINT) or a session manager's SIGTERM ends a running sim the way
// the game's own quit does: between frames, with the leave time saved and the usual exit
// status.
TEST_F(ProgramTest, TerminationSignalsEndTheSimThroughItsQuitPath) {
    // The print at 0.5 s gives the text that RunAndSignal is told to look for, and the far end
    // time keeps the sim from finishing before the signal comes.
    const fs::path script =
        Write("long.kws", "at 0.5 print static MenuUI IsGame\nat 100000 until 100000\n");
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // Without this the second pass could find the LastSession saved by the first and pass
        // without saving one itself.
        fs::remove_all(data_);
        test::SignalledRun r = test::RunAndSignal(
            {KW_TEST_KEEPWATCH, "--data-dir", data_.string(), "sim", "--script", script.string()},
            dir_, "t=0.500", signal);
        // Without a signal the status and the saved time would say nothing about the quit path, so
        // the test stops here.
        ASSERT_TRUE(r.signalSent) << r.err;
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(signal == SIGTERM ? "SIGTERM" : "SIGINT"), std::string::npos) << r.err;
        ProgramResult stored = OnData({"store", "get", "LastSession"});
        // The moment of the signal differs from run to run, so the shape of the date is checked
        // and not its value.
        EXPECT_TRUE(
            std::regex_match(stored.out, std::regex(R"("\d\d/\d\d/\d{4} \d\d:\d\d:\d\d"\n)")))
            << stored.out;
    }
}

}  // namespace
}  // namespace kw

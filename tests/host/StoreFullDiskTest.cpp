// A disk that refuses writes (a full disk, a failing device), played through FaultyDisk: no
// write throws into the game, memory keeps every value, the refused keys reach the file in
// one go once the disk takes writes again, and a run that ends with keys unwritten says so
// and exits 1.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/Random.h"
#include "host/core/Reflection.h"
#include "host/core/Time.h"
#include "host/platform/FaultyDisk.h"
#include "host/platform/LocalClock.h"
#include "host/platform/Store.h"
#include "host/platform/TextFormat.h"
#include "host/sim/GameSession.h"
#include "host/sim/Script.h"
#include "host/sim/ScriptRunner.h"
#include "host/sim/Sim.h"
#include "support/KeepwatchProcess.h"
#include "support/TempDir.h"

namespace kw {

bool operator==(const StoreEntry& a, const StoreEntry& b) {
    return a.key == b.key && FormatStoreValue(a.value) == FormatStoreValue(b.value);
}

namespace {

namespace fs = std::filesystem;

std::string Dump(const std::vector<StoreEntry>& entries) {
    std::string out;
    for (const auto& e : entries) out += e.key + "=" + FormatStoreValue(e.value) + "\n";
    return out;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class StoreFullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        FaultyDisk::Install();
        dir_ = test::FreshTempDir("fulldisk");
        file_ = dir_ / "store.db";
    }
    void TearDown() override {
        FaultyDisk::Fail(0);
        fs::remove_all(dir_);
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(StoreFullDiskTest, RefusedWritesStayInMemoryAndReachTheFileOnceTheDiskTakesThem) {
    for (int code : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
        SCOPED_TRACE(code);
        fs::remove_all(dir_);
        std::vector<std::string> seen;
        std::vector<StoreEntry> memory;
        {
            Store store = Store::Open(file_);
            store.SetObserver([&](std::string_view key, const StoreValue& value) {
                seen.push_back(std::string(key) + "=" + FormatStoreValue(value));
            });
            store.SetInt("a", 1);
            store.SetString("b", "x");
            store.SetFloat("c", 1.5f);
            testing::internal::CaptureStderr();
            FaultyDisk::Fail(code);
            EXPECT_NO_THROW({
                store.SetInt("a", 2);
                store.SetString("b", "y");
                store.DeleteKey("c");
                store.SetInt("d", 4);
                store.SetInt("a", 3);
            });
            EXPECT_EQ(store.GetInt("a"), 3);
            EXPECT_EQ(store.GetString("b"), "y");
            EXPECT_FALSE(store.HasKey("c"));
            EXPECT_EQ(store.GetInt("d"), 4);
            EXPECT_EQ(store.Unsaved(), 4u);
            EXPECT_FALSE(store.Flush());
            FaultyDisk::Fail(0);
            // No write needed: the session's once-a-second Flush gets them in.
            EXPECT_TRUE(store.Flush());
            EXPECT_EQ(store.Unsaved(), 0u);
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(Count(log, "cannot save progress"), 1u) << log;
            EXPECT_EQ(Count(log, "saved again"), 1u) << log;
            memory = store.Entries();
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "b=\"x\"", "c=1.5", "a=2", "b=\"y\"",
                                                  "c=absent", "d=4", "a=3"}));
        EXPECT_EQ(Dump(Store::Open(file_).Entries()), Dump(memory));
        EXPECT_EQ(Dump(memory), "a=3\nb=\"y\"\nd=4\n");
    }
}

TEST_F(StoreFullDiskTest, NextWriteAfterTheDiskFreesSavesEveryUnsavedKey) {
    {
        Store store = Store::Open(file_);
        store.SetInt("kept", 7);
        FaultyDisk::Fill();
        store.SetInt("x", 1);
        store.SetInt("y", 2);
        store.SetInt("x", 3);
        FaultyDisk::Fail(0);
        store.SetInt("z", 4);
        EXPECT_EQ(store.Unsaved(), 0u);
    }
    EXPECT_EQ(Dump(Store::Open(file_).Entries()), "kept=7\nx=3\ny=2\nz=4\n");
}

TEST_F(StoreFullDiskTest, RefusedDeleteAllEmptiesTheFileLater) {
    {
        Store store = Store::Open(file_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        FaultyDisk::Fill();
        store.SetInt("c", 3);  // unsaved before the delete-all
        store.DeleteAll();
        EXPECT_TRUE(store.Entries().empty());
        store.SetInt("d", 4);
        FaultyDisk::Fail(0);
        EXPECT_TRUE(store.Flush());
        // A refused delete-all with nothing unsaved before it.
        store.SetInt("e", 5);
        FaultyDisk::Fill();
        store.DeleteAll();
        EXPECT_EQ(store.Unsaved(), 2u);
        FaultyDisk::Fail(0);
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_TRUE(Store::Open(file_).Entries().empty());
}

TEST_F(StoreFullDiskTest, ClosingWithTheDiskStillFullKeepsTheFileAsItWas) {
    {
        Store store = Store::Open(file_);
        store.SetInt("a", 1);
        FaultyDisk::Fill();
        store.SetInt("a", 2);
        store.SetInt("b", 2);
    }
    FaultyDisk::Fail(0);
    EXPECT_EQ(Dump(Store::Open(file_).Entries()), "a=1\n");
}

// The real game, played by a script, with the disk full for a stretch of it.
constexpr const char* kPlay = R"(at 1   call MenuUI StartGame
at 2   call Wallet SetMoney 500
at 2.5 call BoostDamage Upgrade
at 3   call BoostDamage Upgrade
at 3.5 call Wallet SetGems 3
at 4   print field Wallet _money
at 4   print static BoostDamage damage
at 4   print field PlayerData recordLevel
at 6   print store boostDamage
at 6   print store _gems
at 9   print field Wallet _money
at 9   print field PlayerData level
at 9   print field PlayerData recordLevel
)";
constexpr double kFrame = 1.0 / 60.0;

struct Played {
    std::string printed;
    std::string memory;  // the store's entries in memory at the end
    std::string disk;    // the file's entries after the run
    size_t unsavedWhileFull = 0;
    std::string log;
};

// Plays kPlay for `frames` frames on a fresh data dir; the disk is full from frame `fillAt`
// up to `freeAt` (none when fillAt < 0).
Played Play(const fs::path& data, int frames, int fillAt, int freeAt) {
    fs::remove_all(data);
    fs::create_directories(data);
    StaticRegistry::ResetAll();
    DateTime start;
    ParseDateTime(kDefaultSimClock, start);
    LocalClock::UseVirtualClock(start);
    Random::Seed(1);
    Played p;
    std::ostringstream out;
    const Script script = Script::Parse(kPlay, "play.kws");
    testing::internal::CaptureStderr();
    {
        GameSession session({data, KW_TEST_SOURCE_DIR "/content", "", false});
        ScriptRunner runner(script, session, out);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == fillAt) FaultyDisk::Fill();
            if (frame == freeAt) {
                p.unsavedWhileFull = session.store().Unsaved();
                FaultyDisk::Fail(0);
            }
            runner.RunDue(frame * kFrame);
            session.Frame(kFrame, Time::UnscaledTime() + kFrame);
            LocalClock::Advance(kFrame);
        }
        session.Quit();  // writes the leave time
        p.memory = Dump(session.store().Entries());
        EXPECT_NO_THROW(session.Close());
    }
    p.log = testing::internal::GetCapturedStderr();
    p.printed = out.str();
    p.disk = Dump(Store::Open(GameSession::StorePath(data)).Entries());
    return p;
}

TEST_F(StoreFullDiskTest, PlayGoesOnUnchangedAndEveryValueReachesTheDisk) {
    const Played normal = Play(dir_ / "normal", 600, -1, -1);
    ASSERT_NE(normal.printed.find("BoostDamage damage = 21"), std::string::npos) << normal.printed;
    EXPECT_EQ(normal.disk, normal.memory);
    // Full from 1.5 s to 7 s: the upgrades, gems and kills all happen meanwhile.
    const Played full = Play(dir_ / "full", 600, 90, 420);
    EXPECT_GE(full.unsavedWhileFull, 3u);  // money, gems, boost damage
    EXPECT_EQ(full.printed, normal.printed);
    EXPECT_EQ(full.memory, normal.memory);
    EXPECT_EQ(full.disk, full.memory);
    EXPECT_EQ(Count(full.log, "cannot save progress"), 1u) << full.log;
    EXPECT_EQ(Count(full.log, "saved again"), 1u) << full.log;
    EXPECT_EQ(Count(full.log, "[error]"), 0u) << full.log;
}

TEST_F(StoreFullDiskTest, SessionTriesUnsavedKeysAgainEverySecond) {
    StaticRegistry::ResetAll();
    GameSession session({dir_, KW_TEST_SOURCE_DIR "/content", "", false});
    int frame = 1;
    for (; frame <= 10; ++frame) session.Frame(kFrame, frame * kFrame);
    FaultyDisk::Fill();
    session.store().SetInt("a", 1);
    FaultyDisk::Fail(0);
    // Once started, the menu writes nothing by itself, so only the session's retry can save
    // the key.
    for (; frame <= 60; ++frame) session.Frame(kFrame, frame * kFrame);
    EXPECT_EQ(session.store().Unsaved(), 1u);
    for (; frame <= 80; ++frame) session.Frame(kFrame, frame * kFrame);
    EXPECT_EQ(session.store().Unsaved(), 0u);
    session.Close();
    EXPECT_EQ(Store::Open(GameSession::StorePath(dir_)).GetInt("a"), 1);
}

TEST_F(StoreFullDiskTest, ClosingWithKeysUnwrittenNamesHowMany) {
    StaticRegistry::ResetAll();
    GameSession session({dir_, KW_TEST_SOURCE_DIR "/content", "", false});
    session.Frame(kFrame, kFrame);
    FaultyDisk::Fill();
    session.store().SetInt("a", 1);
    session.store().SetInt("b", 2);
    try {
        session.Close();
        ADD_FAILURE() << "no error for the unwritten keys";
    } catch (const StoreError& e) {
        // The leave time written at the quit is the third.
        EXPECT_NE(std::string(e.what()).find("3 keys"), std::string::npos) << e.what();
    }
}

// The whole program: the sim's output is the same with a full disk, but it exits 1 and says
// how many keys it could not save.
TEST_F(StoreFullDiskTest, SimWithTheDiskFullExitsOneNamingTheUnwrittenKeys) {
    test::KeepwatchProcess kw;
    const fs::path script = kw.Write("play.kws",
                                     "at 1 call MenuUI StartGame\n"
                                     "at 2 call Wallet SetMoney 5\n"
                                     "at 2 print store _money\n");
    const auto normal = kw.Run({"--data-dir", (kw.dir() / "a").string(), "sim", "--script",
                                script.string(), "--until", "3"},
                               "normal");
    ASSERT_EQ(normal.status, 0) << normal.err;
    setenv(FaultyDisk::kEnvironmentVariable, "1", 1);
    const auto full = kw.Run({"--data-dir", (kw.dir() / "b").string(), "sim", "--script",
                              script.string(), "--until", "3"},
                             "full");
    unsetenv(FaultyDisk::kEnvironmentVariable);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out, normal.out);
    EXPECT_NE(full.err.find("[error] progress is lost: "), std::string::npos) << full.err;
    EXPECT_NE(full.err.find(" keys of the saved game could not be written"), std::string::npos)
        << full.err;
    EXPECT_EQ(Count(full.err, "cannot save progress"), 1u) << full.err;
    // Nothing of the run reached the file.
    const auto dump = kw.Run({"--data-dir", (kw.dir() / "b").string(), "store", "dump"}, "dump");
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out.find("_money"), std::string::npos) << dump.out;
}

}  // namespace
}  // namespace kw

/*
 * Checks that DeviceId makes an id once, stores it in a file named device-id and returns the same
 * one from then on. Each test gets an empty temp directory, calls Get on it, and compares the
 * returned id with the raw bytes on disk. Tests of bad content write the file first and also
 * capture stderr, since a warning is part of the expected result.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/core/Random.h"
#include "host/platform/DataDir.h"
#include "host/platform/DeviceId.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

class DeviceIdTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kw-deviceid-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps line endings as they are, so the newline after the id can be compared
    // exactly. A file that cannot be opened reads as "".
    std::string FileText() const {
        std::ifstream in(dir_ / "device-id", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Replaces the whole content. The temporary stream closes at the end of the statement, so the
    // text is on disk before Get reads it.
    void WriteFile(const std::string& text) const {
        std::ofstream(dir_ / "device-id", std::ios::binary) << text;
    }
    // Only the device-id file, no temp files left behind.
    void ExpectOnlyTheIdFile() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            EXPECT_EQ(entry.path().filename(), "device-id");
            ++count;
        }
        EXPECT_EQ(count, 1);
    }

    fs::path dir_;
};

TEST_F(DeviceIdTest, MadeOnceThenKept) {
    // Each capture has to be ended by GetCapturedStderr before another one starts. A first start
    // with no file is normal and must not warn.
    testing::internal::CaptureStderr();
    std::string id = DeviceId::Get(dir_);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("[warning]"), std::string::npos);
    EXPECT_TRUE(DeviceId::IsValid(id)) << id;
    EXPECT_EQ(FileText(), id + "\n");
    EXPECT_EQ(DeviceId::Get(dir_), id);
    EXPECT_EQ(DeviceId::Get(dir_), id);
    ExpectOnlyTheIdFile();
}

TEST_F(DeviceIdTest, NotTiedToTheGameSeed) {
    // Seeding twice with the same value would give two equal ids if Make drew from the game's
    // generator.
    Random::Seed(1);
    std::string first = DeviceId::Make();
    Random::Seed(1);
    std::string second = DeviceId::Make();
    EXPECT_NE(first, second);
}

TEST_F(DeviceIdTest, KeepsAHandEditedFileWithoutItsNewline) {
    const std::string id = "0123456789abcdef0123456789abcdef";
    // Trailing line ends are dropped on reading, whether there are none, "\r\n" or two "\n"; the
    // 32 hex digits before them are the id.
    for (const std::string& text : {id, id + "\r\n", id + "\n\n"}) {
        WriteFile(text);
        EXPECT_EQ(DeviceId::Get(dir_), id);
    }
}

TEST_F(DeviceIdTest, DamagedFileIsReplacedWithOneWarning) {
    // The last three entries have the right length of 32, so they are refused for their characters
    // alone.
    const char* damaged[] = {
        "",
        "0123456789abcdef",                   // too short
        "0123456789abcdef0123456789abcdef0",  // too long
        "0123456789abcdef0123456789abcdeg",   // not hex
        "0123456789ABCDEF0123456789ABCDEF",   // not a form Get writes
        "01234567 89abcdef0123456789abcde",   // blank inside
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        WriteFile(text);
        testing::internal::CaptureStderr();
        std::string id = DeviceId::Get(dir_);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(DeviceId::IsValid(id));
        EXPECT_NE(id, text);
        EXPECT_EQ(FileText(), id + "\n");
        size_t warning = err.find("[warning]");
        // Must be an ASSERT: with npos, warning + 1 would wrap to 0 and the next search would
        // start at the beginning.
        ASSERT_NE(warning, std::string::npos) << err;
        EXPECT_EQ(err.find("[warning]", warning + 1), std::string::npos) << err;
        EXPECT_NE(err.find((dir_ / "device-id").string()), std::string::npos) << err;
        EXPECT_EQ(DeviceId::Get(dir_), id);  // and kept from then on
        ExpectOnlyTheIdFile();
    }
}

TEST_F(DeviceIdTest, UnsavableIdThrows) {
    // A directory with something in it takes the file's name, so it can be neither read as an id
    // nor replaced by a file.
    fs::create_directories(dir_ / "device-id" / "in-the-way");
    try {
        DeviceId::Get(dir_);
        FAIL() << "no error";
    } catch (const DataDirError& e) {
        EXPECT_NE(std::string(e.what()).find("device-id"), std::string::npos) << e.what();
    }
    // No half-written temp file is left beside it.
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename(), "device-id");
    }
}

}  // namespace
}  // namespace kw

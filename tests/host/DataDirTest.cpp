/*
 * Checks how DataDir picks the data directory and gets it ready on disk, using the process's real
 * environment variables and a real temp directory. The Resolve tests swap the variables through
 * ScopedEnv and compare the resulting path. The Prepare tests work under a root that the fixture
 * makes anew for each test, and read failures as text through PrepareError. Environment and disk
 * are shared with the whole process, so each test has to put back what it changes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "host/platform/DataDir.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // A null value unsets the variable, while "" leaves it set but empty; the tests need both.
    // Only the pointer to the name is kept, so pass a string that outlives this object, such as a
    // literal.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the setenv or unsetenv below may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty optional means the variable did not exist before, so the destructor removes it instead
    // of setting it to "".
    std::optional<std::string> old_;
};

class DataDirTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs that happen at the same time out of each other's
        // directories.
        root_ = fs::temp_directory_path() /
                ("kw-datadir-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
        // A test may leave a directory without write permission, which would make remove_all fail.
        // The iterator enters a directory only when it advances, so each one gets its permissions
        // back before its contents are read.
        for (auto& entry : fs::recursive_directory_iterator(root_)) {
            std::error_code ec;
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root_);
    }

    // The DataDirError message of Prepare(dir), or "" if it succeeded.
    static std::string PrepareError(const fs::path& dir) {
        // Only DataDirError becomes text; another exception type escapes and fails the test.
        try {
            DataDir::Prepare(dir);
        } catch (const DataDirError& e) {
            return e.what();
        }
        return "";
    }

    fs::path root_;
};

TEST_F(DataDirTest, ResolveOrder) {
    // An explicit directory wins, then an absolute XDG_DATA_HOME, then HOME with .local/share.
    // Empty or relative XDG values are passed over. "/data/kw/../kw2/" becomes "/data/kw2/" with
    // its slash, which matters because path comparison tells the two endings apart.
    const struct {
        const char* explicitDir;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/kw", "/xdg", "/home/u", "/data/kw"},
        {"/data/kw/../kw2/", nullptr, nullptr, "/data/kw2/"},
        {"", "/xdg", "/home/u", "/xdg/keepwatch"},
        {"", "", "/home/u", "/home/u/.local/share/keepwatch"},
        {"", "relative/xdg", "/home/u", "/home/u/.local/share/keepwatch"},
        {"", nullptr, "/home/u", "/home/u/.local/share/keepwatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataDir::Resolve(c.explicitDir), fs::path(c.expected));
    }
}

TEST_F(DataDirTest, ResolveMakesAnExplicitDirAbsolute) {
    EXPECT_EQ(DataDir::Resolve("save/here"), fs::current_path() / "save" / "here");
}

TEST_F(DataDirTest, ResolveWithNothingToGoOnThrows) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_THROW(DataDir::Resolve(""), DataDirError);
    EXPECT_EQ(DataDir::Resolve("/given"), fs::path("/given"));
}

TEST_F(DataDirTest, PrepareCreatesParentsAndLeavesNoProbe) {
    fs::path dir = root_ / "a" / "b" / "keepwatch";
    EXPECT_EQ(PrepareError(dir), "");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(PrepareError(dir), "");  // an existing dir is fine too
}

TEST_F(DataDirTest, PrepareFailuresNameThePathAndTheReason) {
    // A regular file blocks both cases: as the parent of "sub", and as the directory itself.
    fs::path file = root_ / "plain-file";
    std::ofstream(file) << "x";
    const struct {
        fs::path dir;
        const char* reason;
    } cases[] = {
        {file / "sub", "Not a directory"},
        {file, "Not a directory"},
    };
    for (const auto& c : cases) {
        std::string message = PrepareError(c.dir);
        EXPECT_NE(message.find(c.dir.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST_F(DataDirTest, PrepareRejectsAReadOnlyDir) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    fs::path dir = root_ / "locked";
    fs::create_directories(dir);
    // Read and execute allow listing and entering, but creating an entry needs write. So Prepare
    // fails on the directory itself and also on a child it would have to create.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    std::string message = PrepareError(dir);
    EXPECT_NE(message.find(dir.string()), std::string::npos) << message;
    EXPECT_NE(message.find("not writable: Permission denied"), std::string::npos) << message;
    EXPECT_NE(PrepareError(dir / "child"), "");
}

}  // namespace
}  // namespace kw

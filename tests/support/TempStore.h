#pragma once
// For tests of game components: a fresh store in a temporary folder, installed as the
// saved game (Prefs) for the life of the object, and removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/platform/Prefs.h"
#include "host/platform/Store.h"

namespace kw::test {

inline std::filesystem::path FreshTempDir(const std::string& what) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("kw-" + what + "-" + std::to_string(::getpid()) + "-" +
         (info ? info->test_suite_name() + std::string(".") + info->name() : std::string("x")));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class TempStore {
public:
    TempStore() : dir_(FreshTempDir("store")), store_(Store::Open(dir_ / "store.db")) {
        Prefs::Use(&store_);
    }
    ~TempStore() {
        Prefs::Use(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    Store& store() { return store_; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    Store store_;
};

}  // namespace kw::test

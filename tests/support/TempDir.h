#pragma once
// A fresh, empty folder for one test case, named after the case and the process so that
// tests run side by side (ctest -j) never share one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace kw::test

#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace game::testing
{

/// An empty folder of the running test's own below the system's temporary folder, removed again with
/// Remove: a save folder that makes each test a fresh install.
struct TestFolder
{
    /// Makes (or empties) "<tmp>/<prefix>-<pid>/<suite>.<test>" and returns its path.
    static std::string Fresh(const std::string& prefix)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           (prefix + "-" + std::to_string(::getpid())) /
                                           (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path.string();
    }

    /// Removes a folder made by Fresh, quietly.
    static void Remove(const std::string& path)
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

} // namespace game::testing

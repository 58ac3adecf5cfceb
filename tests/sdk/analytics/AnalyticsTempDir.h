// A fresh directory per test for analytics stores and remote templates.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// Process id and test name together keep parallel runs and separate tests apart, so an object can
// be built only while a test is running; leftovers are cleared on construction, and the directory
// goes with the object.
class AnalyticsTempDir {
public:
    AnalyticsTempDir()
        : dir_(std::filesystem::temp_directory_path() /
               ("starlap-analytics-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~AnalyticsTempDir() { std::filesystem::remove_all(dir_); }

    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
    const std::filesystem::path& path() const { return dir_; }

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the file is written and closed before the path is
        // returned.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }

private:
    std::filesystem::path dir_;
};

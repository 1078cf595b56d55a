/*
 * Points the file layer at a folder named after the process and the running test, so that parallel
 * runs stay apart. A fixture that overrides SetUp or TearDown has to call these versions too.
 */
#pragma once
// A fresh persistent data directory for each test, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace testing_support {

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("gc-saves-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder_);
        platform::files::setDataDirectory(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

}  // namespace testing_support

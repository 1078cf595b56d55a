/*
 * Checks atomic writing, reading and listing of files in a temporary folder. The folder's name
 * carries the process id, so test programs running side by side don't share it; SetUp creates it
 * and TearDown removes it with its contents.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("gc-files-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndClearsTemporariesOfKilledWriters) {
    const std::string save = path("general.save");
    ASSERT_TRUE(platform::files::writeAtomic(save, {1, 2, 3}));
    std::ofstream(save + ".tmp123456") << "half a save";
    // This write must do two things: replace the old bytes and sweep up the planted temporary,
    // which leaves one file in the folder.
    ASSERT_TRUE(platform::files::writeAtomic(save, {4, 5}));
    EXPECT_EQ(platform::files::readAll(save), (std::vector<std::uint8_t>{4, 5}));
    EXPECT_FALSE(fs::exists(save + ".tmp123456"));
    EXPECT_EQ(platform::files::listFiles(dir.string()).size(), 1u);
}

TEST_F(FilesTest, AWriteThatCannotStartReportsFailureAndLeavesNothing) {
    EXPECT_FALSE(platform::files::writeAtomic(path("no-such-folder/general.save"), {1}));
    EXPECT_TRUE(platform::files::listFiles(dir.string()).empty());
    EXPECT_FALSE(platform::files::readAll(path("missing.save")));
}

}  // namespace

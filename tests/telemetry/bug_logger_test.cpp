// Log files: one new file per start with the device line first, the five newest earlier files
// kept, every platform message appended as an entry while the logger is enabled, and a write
// failure reported once without feeding itself back into the file.

#include "telemetry/bug_logger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "core/common_log.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

// Each test works in its own temporary data directory, where the logger creates its "Logs" folder,
// and starts the logger by adding it to a node of the active scene. Messages sent through the
// common log functions then travel over the platform log to the logger, which writes them to the
// file named by the static logPath. The fixture listens to the same platform log and collects
// errors, so a failure of the logger itself becomes visible to the test.
class BugLoggerTest : public platform::testing::EngineTest {
  protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    fs::path dir = fs::temp_directory_path() / ("gc-logs-" + std::to_string(getpid()));
    fs::path logs = dir / "Logs";
    std::vector<std::string> errors;
    int subscription = 0;

    void SetUp() override {
        fs::remove_all(dir);
        // Must come before startLogger, because the logger takes its folder from the data
        // directory.
        platform::files::setDataDirectory(dir);
        platform::Log::setStderrEnabled(false);
        // The callback holds a pointer to this fixture, so the number is kept and TearDown
        // unsubscribes before the fixture is destroyed.
        subscription = platform::Log::subscribe([this](const platform::LogEntry& e) {
            if (e.level == platform::LogLevel::Error) errors.push_back(e.message);
        });
        scene();
    }
    void TearDown() override {
        platform::Log::unsubscribe(subscription);
        platform::Log::setStderrEnabled(true);
        fs::remove_all(dir);
    }

    BugLogger* startLogger() {
        return engine.activeScene().createNode("Logger")->addBehaviour<BugLogger>();
    }
    // Reads a file line by line without the line ends; a file that can't be opened gives an empty
    // list.
    static std::vector<std::string> lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(logs)) all.push_back(e.path().filename());
        // A directory is listed in no fixed order, so the names are sorted to give a stable
        // result.
        std::sort(all.begin(), all.end());
        return all;
    }
};

TEST_F(BugLoggerTest, ANewFileStartsWithTheDeviceAndOnlyTheFiveNewestOldOnesStay) {
    fs::create_directories(logs);
    const auto now = fs::file_time_type::clock::now();
    for (int k = 1; k <= 7; ++k) {
        const fs::path old = logs / ("old" + std::to_string(k) + ".log");
        std::ofstream(old) << "x";
        // Ages are set by hand, since files written this quickly could share one time. They run
        // from 7 hours for old1 down to 1 hour for old7.
        fs::last_write_time(old, now - std::chrono::hours(8 - k));  // old1 is the oldest
    }
    BugLogger* logger = startLogger();
    EXPECT_TRUE(logger->init);
    EXPECT_EQ(logger->logFolder, dir.string() + "/Logs/");
    const std::vector<std::string> left = names();
    // Five of the seven old files plus the new one; the two oldest must be the ones removed.
    ASSERT_EQ(left.size(), 6u);
    for (const char* gone : {"old1.log", "old2.log"}) {
        EXPECT_EQ(std::count(left.begin(), left.end(), gone), 0) << gone;
    }
    const std::vector<std::string> content = lines(BugLogger::logPath);
    ASSERT_FALSE(content.empty());
    EXPECT_EQ(content[0].rfind("device model: ", 0), 0u) << content[0];
    for (const char* part : {"; device name: ", "; op. system: ", "; systemMemorySize: "}) {
        EXPECT_NE(content[0].find(part), std::string::npos) << part;
    }
}

TEST_F(BugLoggerTest, TwoStartsInARowWriteTwoFiles) {
    startLogger();
    const std::string first = BugLogger::logPath;
    // Follows the first start almost at once, so file names must differ even when the clock has
    // hardly moved. The first file must also survive the second start.
    startLogger();
    EXPECT_NE(BugLogger::logPath, first);
    EXPECT_TRUE(fs::exists(first));
}

TEST_F(BugLoggerTest, EntriesCarryTheClockTheLevelTheTextAndTheTrace) {
    struct Case {
        double clock;
        platform::LogLevel level;
        const char* text;
    };
    // The clock is rounded to two decimals and written with a comma, so 12.346 becomes "12,35" and
    // 3 becomes "3,00". The Info level appears as "Log".
    for (const Case& c : {Case{12.346, platform::LogLevel::Warning, "12,35: Warning, text = <<m>>"},
                          Case{3, platform::LogLevel::Error, "3,00: Error, text = <<m>>"},
                          Case{0.5, platform::LogLevel::Info, "0,50: Log, text = <<m>>"}}) {
        EXPECT_EQ(BugLogger::FormatEntry(c.clock, "m", "at f()", c.level),
                  std::string(c.text) + ", stackTrace = <<at f()>>");
    }
}

TEST_F(BugLoggerTest, MessagesReachTheFileWhileEnabledExceptMaterialOnes) {
    BugLogger* logger = startLogger();
    Common::DebugLogWarning("hull breach");
    Common::DebugLog("Material missing on the hull");
    Common::DebugLog("material is only a word here");
    logger->setEnabled(false);
    Common::DebugLog("after switching off");
    // The file is read while the logger still exists, so entries must already be on disk and not
    // wait for it to close.
    const std::string all = [&] {
        std::ifstream in(BugLogger::logPath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    EXPECT_NE(all.find(": Warning, text = <<hull breach>>"), std::string::npos) << all;
    // The filter depends on capitals: the message starting with "Material missing" is dropped,
    // while the one with a small "material" is kept.
    EXPECT_EQ(all.find("Material missing"), std::string::npos);
    EXPECT_NE(all.find("material is only a word here"), std::string::npos);
    EXPECT_EQ(all.find("after switching off"), std::string::npos);
}

TEST_F(BugLoggerTest, AWriteFailureIsReportedOnceAndTheGamePlaysOn) {
    startLogger();
    fs::remove_all(logs);
    // A folder can't be opened for writing, so the next entry is sure to fail, whereas a file that
    // was merely deleted could be created again.
    fs::create_directories(fs::path(BugLogger::logPath));  // a folder where the file was
    Common::DebugLog("lost");
    // The report is itself a platform error message, which the logger also hears. Exactly one
    // entry shows that reporting the failure doesn't set off another write and another report.
    ASSERT_EQ(errors.size(), 1u) << errors[0] << " / " << errors[1];
    EXPECT_NE(errors[0].find("cannot write"), std::string::npos) << errors[0];
    frames(2);
}

}  // namespace

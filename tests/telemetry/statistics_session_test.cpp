// The running game and the statistics receiver on this machine: the reports a headless battle
// sends arrive with their fields and headers and one identifier across starts; with no server
// named, or with the settings' switch off, nothing arrives; a server that is not there is
// logged once however many reports fail, and one that is slow holds up no frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "persistence/save_file.h"
#include "persistence/settings.h"
#include "platform/files.h"
#include "receiver_process.h"

namespace {

namespace fs = std::filesystem;
using receiver_test::Receiver;

// A headless frame is 1/60 s of real time, so 3900 frames hold the reports at the start and
// after 60 s, and the time for the second to arrive.
constexpr int kTwoReports = 3900;
// Frames enough for the first report to arrive before the run ends.
constexpr int kOneReport = 600;

struct GameRun {
    int exitCode = -1;
    std::string output;
    std::string log;

    int logged(const std::string& message) const {
        int count = 0;
        for (auto at = log.find(message); at != std::string::npos; at = log.find(message, at + 1))
            ++count;
        return count;
    }
};

/// The battle headless for that many frames, or the scene and input script of `extra`.
GameRun runGame(const fs::path& dataDir, int frames, std::vector<std::string> extra = {}) {
    GameRun run;
    fs::remove_all(dataDir / "Logs");
    if (extra.empty()) extra = {"--scene", "Main", "--no-dialogues"};
    std::vector<std::string> args = {GC_GAME_EXECUTABLE,     "--headless", "--frames",
                                     std::to_string(frames), "--data-dir", dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    run.exitCode = receiver_test::runProgram(args, dataDir / "game.out");
    run.output = receiver_test::readFile(dataDir / "game.out");
    if (fs::is_directory(dataDir / "Logs")) {
        // The log files only, not the replays' folder beside them.
        for (const auto& e : fs::directory_iterator(dataDir / "Logs")) {
            if (e.is_regular_file()) run.log += receiver_test::readFile(e.path());
        }
    }
    return run;
}

class StatisticsSessionTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("gc-stat-session-" + std::to_string(getpid()));
    fs::path data = dir / "data";

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(StatisticsSessionTest, TheGamesReportsArriveWithTheirFieldsAndHeaders) {
    Receiver receiver(dir);
    ASSERT_NE(receiver.port(), 0) << receiver.output();
    receiver_test::writeServerFile(data / "statistics.json", receiver.endpoint());

    const GameRun first = runGame(data, kTwoReports);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto rows = receiver.reports();
    ASSERT_EQ(rows.size(), 2u) << receiver.output() << first.log;
    EXPECT_EQ(first.logged("Received: ok"), 2) << first.log;
    for (const auto& row : rows) {
        EXPECT_EQ(row.at("user_agent"),
                  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWeb$$anonymous$$it/537.36 "
                  "($$anonymous$$HTML, like Gecko) Chrome/51.0.2704.106 Safari/537.36");
        EXPECT_EQ(row.at("accept"),
                  "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/"
                  "apng,*/*;q=0.8");
        EXPECT_EQ(row.at("command"), "update");
        EXPECT_EQ(row.at("ID"), rows[0].at("ID"));
        EXPECT_EQ(std::count(row.at("totalDamage").begin(), row.at("totalDamage").end(), '|'), 4)
            << "five damage types";
    }
    // The second report carries the minute between them.
    EXPECT_GE(std::stod(rows[1].at("totalTime")) - std::stod(rows[0].at("totalTime")), 59.0);

    // The next start of the game reports under the same identifier.
    const GameRun second = runGame(data, kOneReport);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    rows = receiver.reports();
    ASSERT_EQ(rows.size(), 3u) << receiver.output();
    EXPECT_EQ(rows[2].at("ID"), rows[0].at("ID"));
}

TEST_F(StatisticsSessionTest, NothingArrivesWithoutAServerOrWithTheSwitchOff) {
    Receiver receiver(dir);
    ASSERT_NE(receiver.port(), 0) << receiver.output();
    // The player turns the reports off on the settings panel and saves.
    fs::create_directories(data / "off");
    const GameRun panel = runGame(
        data / "off", 100,
        {"--input", std::string(GC_SOURCE_DIR) + "/content/scripts/menu_statistics_off.txt"});
    ASSERT_EQ(panel.exitCode, 0) << panel.output;
    EXPECT_EQ(panel.logged("Statistics reports off"), 1) << panel.log;
    platform::files::setDataDirectory(data / "off");
    const std::optional<Settings> saved = Settings::Load();
    ASSERT_TRUE(saved) << panel.output;
    EXPECT_FALSE(saved->sendStatistics);
    receiver_test::writeServerFile(data / "off" / "statistics.json", receiver.endpoint());
    fs::create_directories(data / "none");
    receiver_test::writeServerFile(data / "none" / "statistics.json", "");

    const struct {
        const char* folder;
        const char* says;
    } cases[] = {
        {"off", "Statistics are counted but not sent: switched off"},
        {"none", "Statistics are counted but not sent: no server in statistics.json"},
    };
    for (const auto& c : cases) {
        const GameRun run = runGame(data / c.folder, kTwoReports);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.logged(c.says), 1) << c.folder << "\n" << run.log;
        // The counters are still kept, with the identifier made on the first start.
        EXPECT_TRUE(fs::exists(data / c.folder / "stat.data")) << c.folder;
    }
    EXPECT_TRUE(receiver.reports().empty()) << receiver.output();
}

TEST_F(StatisticsSessionTest, AServerThatIsNotThereIsLoggedOnce) {
    int port = 0;
    {
        // A port just given up: nothing listens there.
        Receiver gone(dir);
        port = gone.port();
    }
    ASSERT_NE(port, 0);
    receiver_test::writeServerFile(data / "statistics.json",
                                   "http://127.0.0.1:" + std::to_string(port));
    const GameRun run = runGame(data, kTwoReports);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.logged(": Error: "), 1) << run.log;
    EXPECT_EQ(run.logged("Received: "), 0);
}

TEST_F(StatisticsSessionTest, AServerSlowerThanTheTimeoutHoldsUpNoFrame) {
    // The answers would come after the game's 20 s limit: a game that waited for them would
    // log a time-out for the first report before it could send the second.
    Receiver slow(dir, 25000);
    ASSERT_NE(slow.port(), 0) << slow.output();
    receiver_test::writeServerFile(data / "statistics.json", slow.endpoint());
    const GameRun run = runGame(data, kTwoReports);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(slow.reports().size(), 2u) << slow.output();
    EXPECT_EQ(run.logged(": Error: "), 0) << run.log;
    EXPECT_EQ(run.logged("Received: "), 0) << run.log;
}

}  // namespace

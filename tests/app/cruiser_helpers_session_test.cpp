// The cruiser-mode helpers in the real game, driven by the authored input scripts: every
// refused press answered in order, ten mixed steps undone back to the state before them, and a
// view panned to its limits and brought home.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_services.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    std::string output;
    int exitCode = -1;
    std::vector<std::string> statuses;  // without their "t=..." head
    std::vector<std::string> unexpectedErrors;
    std::string log;  // the start's log file
};

GameRun play(const std::string& script, int frames, const std::string& status) {
    const fs::path dir = fs::temp_directory_path() / ("gc-helpers-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string command =
        std::string(GC_GAME_EXECUTABLE) + " --headless --scene Main --frames " +
        std::to_string(frames) + " --status " + status + " --data-dir " + dir.string() +
        " --input " + GC_SOURCE_DIR + "/content/scripts/" + script + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int code = pipe ? pclose(pipe) : -1;
    run.exitCode = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("t=", 0) == 0) run.statuses.push_back(line.substr(line.find(' ') + 1));
        if (line.find("[error]") != std::string::npos && !level::ReportsPendingService(line))
            run.unexpectedErrors.push_back(line);
    }
    for (const auto& entry : fs::directory_iterator(dir / "Logs")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path());
        run.log += std::string(std::istreambuf_iterator<char>(file), {});
    }
    fs::remove_all(dir);
    return run;
}

/// The messages the log file holds after "Refused: ", in order.
std::vector<std::string> refusals(const std::string& log) {
    std::vector<std::string> said;
    const std::string mark = "Refused: ";
    for (auto at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const auto from = at + mark.size();
        said.push_back(log.substr(from, log.find(">>", from) - from));
    }
    return said;
}

TEST(CruiserHelpersSession, EveryRefusedPressIsAnsweredWhereItHappens) {
    const GameRun run = play("cruiser_refusals.txt", 1150, "1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.output;
    const std::vector<std::string> expected{
        "This cell is already taken",
        "Build next to the cruiser",
        "This block needs a different neighbour: see \"?\"",
        "Not enough money: 50 needed",
        "A wire cannot lead back to the same block",
        "Wire too long: 12 cells at most",
        "A wire joins only blocks that hold energy: stations, batteries, junction boxes, turrets",
        "The core block cannot be sold",
        "These blocks are already wired",
    };
    EXPECT_EQ(refusals(run.log), expected) << run.log;
    // The refused wire between the same two blocks is still reported as the rules say.
    EXPECT_NE(run.log.find("UNAVAILABLE CONNECTION: ALREADY CONNECTED"), std::string::npos);
}

TEST(CruiserHelpersSession, TenUndosBringBackMoneyBlocksWiresAndCharges) {
    const GameRun run = play("cruiser_undo.txt", 1800, "0.002");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.output;
    ASSERT_FALSE(run.statuses.empty());
    // The first step (armour for 20) takes the money from 160 to 140: the line before it is
    // the state the undos must bring back.
    std::size_t first = 0;
    while (first < run.statuses.size() && run.statuses[first].rfind("money=140 ", 0) != 0) ++first;
    ASSERT_GT(first, 0u);
    ASSERT_LT(first, run.statuses.size());
    const std::string& before = run.statuses[first - 1];
    ASSERT_EQ(before.rfind("money=160 blocks=4 ", 0), 0u) << before;
    EXPECT_NE(before.find("battery@100,101 3"), std::string::npos) << "charged: " << before;
    EXPECT_NE(before.find("wires=2 101,100>103,100 103,100>100,101"), std::string::npos);
    const std::string& after = run.statuses.back();
    EXPECT_EQ(after.substr(0, after.find(" | view=")), before.substr(0, before.find(" | view=")));
    const std::set<std::string> states(run.statuses.begin() + static_cast<long>(first),
                                       run.statuses.end());
    EXPECT_GE(states.size(), 10u);
}

TEST(CruiserHelpersSession, APannedViewStopsAtTheMarginAndRecentreBringsItHome) {
    const GameRun run = play("cruiser_pan.txt", 900, "0.0005");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    float lowX = 1e9f, lowY = 1e9f, highX = -1e9f, highY = -1e9f, x = 0, y = 0;
    for (const std::string& s : run.statuses) {
        const auto at = s.find("view=");
        ASSERT_NE(at, std::string::npos) << s;
        ASSERT_EQ(std::sscanf(s.c_str() + at, "view=%f,%f", &x, &y), 2) << s;
        lowX = std::min(lowX, x);
        lowY = std::min(lowY, y);
        highX = std::max(highX, x);
        highY = std::max(highY, y);
    }
    // The core block's cell is the whole cruiser, 1 unit wide from (-0.5, -0.5); the margin
    // of content/cruiser/controls.json is 6.
    EXPECT_FLOAT_EQ(highX, 6.5f);
    EXPECT_FLOAT_EQ(highY, 6.5f);
    EXPECT_FLOAT_EQ(lowX, -6.5f);
    EXPECT_FLOAT_EQ(lowY, -6.5f);
    // A glide ends once it is within sqrt(0.2) of its target.
    EXPECT_LT(std::hypot(x + 0.5f, y + 0.5f), std::sqrt(0.2f)) << x << "," << y;
}

}  // namespace

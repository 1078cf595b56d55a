// The upgrade windows and the way into the grade tree through the real game: levels bought
// with the level's money scale the shuttle, are kept only when that money is, and never touch
// the grade tree's file; the menu and the map lead to the tree and back.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "headless_run.h"
#include "persistence/save_file.h"
#include "persistence/stored/grade_levels.h"
#include "platform/files.h"

namespace {

/// The upgrade windows' part of the last status line.
struct Panels {
    std::string cruiser, shuttle;
    float speed = 0, health = 0;
};

std::optional<Panels> lastPanels(const headless::Run& run) {
    const std::size_t at = run.output.rfind("| panels ");
    if (at == std::string::npos) return std::nullopt;
    char cruiser[64] = {}, shuttle[64] = {};
    Panels p;
    float accel = 0, turn = 0, magnet = 0, attack = 0;
    if (std::sscanf(run.output.c_str() + at,
                    "| panels cruiser=%63s shuttle=%63s accel=%f speed=%f turn=%f magnet=%f "
                    "attack=%f health=%f",
                    cruiser, shuttle, &accel, &p.speed, &turn, &magnet, &attack, &p.health) != 8) {
        return std::nullopt;
    }
    p.cruiser = cruiser;
    p.shuttle = shuttle;
    return p;
}

std::string lastScene(const headless::Run& run) {
    const std::size_t at = run.output.rfind("scene=");
    if (at == std::string::npos) return {};
    return run.output.substr(at + 6, run.output.find(' ', at) - at - 6);
}

constexpr const char* kShuttleRun = "--scene Main --frames 200 --status 1";

TEST(PanelsSession, BoughtShuttleLevelsScaleTheShuttleOnceAndAreKeptOnlyWithTheLevelsMoney) {
    const headless::Run first = headless::run("panels-shuttle", "panels_shuttle.txt", kShuttleRun);
    // A second start of the level gets its stored money back, so what was bought with it is
    // not kept either: the level was left without storing its record.
    const headless::Run second = headless::runIn(first.dir, "panels_shuttle.txt", kShuttleRun);
    const headless::Run plain = headless::runIn(first.dir, "", kShuttleRun);
    const bool treeFileWritten = std::filesystem::exists(first.dir / "upgrades.save");
    const bool ownFileWritten = std::filesystem::exists(first.dir / "campaignGrades.save");
    headless::cleanUp(first);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(first.unexpectedErrors.empty()) << first.unexpectedErrors.front();
    ASSERT_FALSE(first.statuses.empty() || second.statuses.empty()) << second.output;
    // Speed twice (40, 65) and Health once (45) out of 400.
    EXPECT_EQ(first.statuses.back().money, 400 - 40 - 65 - 45);
    EXPECT_EQ(second.statuses.back().money, 400 - 40 - 65 - 45);
    const auto bought = lastPanels(first);
    const auto again = lastPanels(second);
    const auto base = lastPanels(plain);
    ASSERT_TRUE(bought && again && base) << first.output;
    EXPECT_EQ(bought->shuttle, "0,0,2,0,0,0,1");
    EXPECT_EQ(again->shuttle, "0,0,2,0,0,0,1");
    EXPECT_EQ(base->shuttle, "0,0,0,0,0,0,0");
    // The content's Speed (Convergent 5, +3, force 0.2) and Health (100 + 15 a level) over the
    // start shuttle's 5 and 100, applied once although the window closed twice.
    auto speed = [](int level) { return 5 + 3 * 0.2f * level / (0.2f * level + 2); };
    EXPECT_NEAR(bought->speed / base->speed, speed(2) / speed(0), 1e-3);
    EXPECT_NEAR(bought->health / base->health, 115.0f / 100.0f, 1e-3);
    EXPECT_FALSE(ownFileWritten);
    EXPECT_FALSE(treeFileWritten);
}

TEST(PanelsSession, TheEndlessRunsShuttleLevelsLeaveTheGradeTreesFileAlone) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-panels-endless-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    test_support::markDialoguesWatched(dir);
    platform::files::setDataDirectory(dir);
    GradeTree::GradesData tree;
    tree.GradeLevels[3] = 2;
    SaveFile::write("upgrades.save", tree);
    const auto treeBytes = SaveFile::readBytes("upgrades.save");

    const headless::Run run =
        headless::runIn(dir, "panels_shuttle.txt", "--endless --frames 200 --status 1");
    const auto kept = SaveFile::readBytes("upgrades.save");
    const auto panels = lastPanels(run);
    headless::cleanUp(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
    EXPECT_EQ(kept, treeBytes);
    ASSERT_TRUE(panels) << run.output;
    EXPECT_EQ(panels->shuttle, "0,0,2,0,0,0,1");
}

TEST(PanelsSession, TheCruiserWindowSellsItsRowsFromCruiserMode) {
    const headless::Run run = headless::run("panels-cruiser", "panels_cruiser.txt",
                                            "--scene Main --frames 300 --status 1");
    // Not stored: the level's money was not (the first level has no record to store).
    const bool written = std::filesystem::exists(run.dir / "campaignbBigShipUpgrades.save");
    headless::cleanUp(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
    const auto panels = lastPanels(run);
    ASSERT_TRUE(panels) << run.output;
    EXPECT_EQ(panels->cruiser, "1,0,1,0");
    EXPECT_EQ(run.statuses.back().money, 400 - 40 - 60);
    EXPECT_FALSE(written);
}

TEST(PanelsSession, TheMenuAndTheMapLeadToTheGradeTreeAndItsBackReturnsThere) {
    struct Case {
        int frames;
        const char* scene;
    };
    // The menu's Grades, Back, the map, its Grades, Back (see the script).
    for (const Case c :
         {Case{120, "Grades"}, Case{220, "Menu"}, Case{430, "Grades"}, Case{519, "LevelSelect"}}) {
        const headless::Run run = headless::runWith(
            "panels-grades", "menu_grades.txt", "--frames " + std::to_string(c.frames), "LANG=C");
        headless::cleanUp(run);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
        EXPECT_EQ(lastScene(run), c.scene) << "after " << c.frames << " frames";
    }
}

}  // namespace

// The grade tree through the real game: grades bought on the tree screen with the points of the
// general save, kept in the grades file, and found on the cruiser's turrets in the next battle.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "persistence/save_file.h"
#include "persistence/stored/general_data.h"
#include "persistence/stored/grade_levels.h"
#include "platform/files.h"

namespace {

std::string runGame(const std::string& arguments) {
    const std::string command =
        std::string(GC_GAME_EXECUTABLE) + " --headless " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 1024> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    if (pipe) pclose(pipe);
    return output;
}

struct TurretFigures {
    float damage = 0, range = 0, turning = 0;
};

/// The grades part of the last status line: the first player turret's figures.
std::optional<TurretFigures> lastTurret(const std::string& output) {
    std::optional<TurretFigures> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("| grades turret=");
        if (at == std::string::npos) continue;
        TurretFigures f;
        if (std::sscanf(line.c_str() + at, "| grades turret=%f,%f,%f", &f.damage, &f.range,
                        &f.turning) == 3) {
            found = f;
        }
    }
    return found;
}

TEST(GradesSession, BoughtGradesAreKeptAndStrengthenTheNextBattlesTurrets) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-grades-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::files::setDataDirectory(dir);
    // Enough for turret damage three times (10, 15, 20) and turret range once (12); the
    // shuttle speed the script then tries to buy costs 8 more.
    GeneralSaver::GeneralData general;
    general.gradePoints = 57;
    SaveFile::write("general.save", general);
    const std::string battle = "--scene Main --frames 500 --status 5 --data-dir " + dir.string() +
                               " --input " + GC_SOURCE_DIR + "/content/scripts/turret_demo.txt";

    const std::string before = runGame(battle);
    const std::string tree =
        runGame("--scene Grades --frames 150 --data-dir " + dir.string() + " --input " +
                GC_SOURCE_DIR + "/content/scripts/grades_buy.txt");
    const std::string after = runGame(battle);

    const auto grades = SaveFile::read<GradeTree::GradesData>("upgrades.save");
    const auto left = SaveFile::read<GeneralSaver::GeneralData>("general.save");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(grades) << tree;
    EXPECT_EQ(grades->GradeLevels, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 1}))
        << "damage three times, range once (not while locked), no speed without the points";
    ASSERT_TRUE(left);
    EXPECT_EQ(left->gradePoints, 0);

    const auto plain = lastTurret(before);
    const auto graded = lastTurret(after);
    ASSERT_TRUE(plain && graded) << before << after;
    EXPECT_FLOAT_EQ(graded->damage, plain->damage * 1.3f);
    EXPECT_NEAR(graded->range, plain->range + 6 * 0.2f / 2.2f, 1e-2);
    EXPECT_FLOAT_EQ(graded->turning, plain->turning);
}

}  // namespace

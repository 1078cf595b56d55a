// The scripted turret session through the real game: a station, a cannon and a rocket launcher
// built from the Weapons page and wired to the station, whose stores then fill.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(TurretSession, BuildsTwoTurretsFromTheWeaponsPageAndChargesThemThroughWires) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-turrets-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string command = std::string(GC_GAME_EXECUTABLE) +
                                " --headless --scene Main --frames 1500 --status 1 --data-dir " +
                                dir.string() + " --input " + GC_SOURCE_DIR +
                                "/content/scripts/turret_demo.txt 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 1024> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    std::string last;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("t=", 0) == 0) last = line;
    }
    // Core, station, cannon and rocket launcher; 400 less 100, 80, 140 and two copper wires.
    EXPECT_NE(last.find("money=60 blocks=4"), std::string::npos) << output;
    EXPECT_NE(last.find("turret@100,101 10.00/10"), std::string::npos) << output;
    EXPECT_NE(last.find("turret@99,100 12.00/12"), std::string::npos) << output;
}

}  // namespace

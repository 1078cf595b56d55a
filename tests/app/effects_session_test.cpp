// The scripted effects session through the real game: on the third level the rocket ship's
// rockets burst in lightning over the cruiser and switch a turret's store off for a while.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

TEST(EffectsSession, TheRocketShipsLightningSwitchesATurretOff) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-effects-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string command =
        std::string(GC_GAME_EXECUTABLE) +
        " --headless --scene Main --level 3 --frames 3600 --status 0.5 --data-dir " + dir.string() +
        " --input " + GC_SOURCE_DIR + "/content/scripts/effects_demo.txt 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 1024> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    // A switched-off store reads -1; nothing else in the session takes a store below 0.
    bool switchedOff = false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("t=", 0) == 0 && line.find("turret@") != std::string::npos &&
            line.find(" -1.00/") != std::string::npos) {
            switchedOff = true;
        }
    }
    EXPECT_TRUE(switchedOff) << output;
}

}  // namespace

// A tiny balance run of the real game: two endless levels, one run. The table has its columns
// and a line per level played, the picture is a PNG, and the run leaves nothing behind in the
// player's data folder or the temporary folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string output;
};

Result runGame(const std::string& environment, const std::string& arguments) {
    const std::string command =
        environment + " " + std::string(GC_GAME_EXECUTABLE) + " " + arguments + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 1024> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
    return out;
}

class SimulateSession : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("gc-simulate-" + std::to_string(getpid()));
    // The player's folders and the temporary folder of the run, all watched.
    std::string environment;
    void SetUp() override {
        fs::remove_all(dir);
        for (const char* sub : {"home", "xdg", "tmp"}) fs::create_directories(dir / sub);
        environment = "HOME=" + (dir / "home").string() +
                      " XDG_DATA_HOME=" + (dir / "xdg").string() +
                      " TMPDIR=" + (dir / "tmp").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    static bool empty(const fs::path& folder) { return fs::is_empty(folder); }
};

TEST_F(SimulateSession, TwoLevelsGiveTheTableAndThePlot) {
    const fs::path csv = dir / "t.csv";
    const fs::path png = dir / "t.png";
    const Result r = runGame(environment,
                             "--simulate endless --levels 2 --runs 1 --seed 3 "
                             "--strategy turtle --csv " +
                                 csv.string() + " --plot " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("x real time, drawing off"), std::string::npos) << r.output;

    std::ifstream in(csv);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header,
              "run,level,budget,enemies,damage_taken,blocks_lost,money_earned,result,seconds");
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(split(line));
    // The first level always falls to the starting turrets; the run then ends at level 2 at
    // the latest, passed or not.
    ASSERT_EQ(rows.size(), 2u) << r.output;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        ASSERT_EQ(rows[k].size(), 9u);
        EXPECT_EQ(rows[k][0], "1");
        EXPECT_EQ(rows[k][1], std::to_string(k + 1));
        EXPECT_GT(std::stod(rows[k][2]), 0);  // budget
        EXPECT_GT(std::stoi(rows[k][3]), 0);  // enemies
        EXPECT_GT(std::stod(rows[k][8]), 0);  // seconds
    }
    EXPECT_EQ(rows[0][7], "cleared");
    EXPECT_TRUE(rows[1][7] == "cleared" || rows[1][7] == "lost") << rows[1][7];

    std::ifstream picture(png, std::ios::binary);
    std::array<unsigned char, 24> head{};
    picture.read(reinterpret_cast<char*>(head.data()), head.size());
    ASSERT_TRUE(picture) << "no plot written";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(head.data()) + 1, 3), "PNG");
    const auto be32 = [&](int at) {
        return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    EXPECT_EQ(be32(16), 1280);
    EXPECT_EQ(be32(20), 720);

    // Each run played in a data folder of its own, removed afterwards.
    EXPECT_TRUE(empty(dir / "home")) << "the player's folder was written";
    EXPECT_TRUE(empty(dir / "xdg")) << "the player's folder was written";
    EXPECT_TRUE(empty(dir / "tmp")) << "a run's folder was left behind";
}

TEST_F(SimulateSession, AnUnknownStrategyNamesTheKnownOnes) {
    const Result r = runGame(environment, "--simulate endless --strategy hedgehog");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("strategies/hedgehog.json: no such strategy (strategies: "
                            "glass_cannon turtle)"),
              std::string::npos)
        << r.output;
}

}  // namespace

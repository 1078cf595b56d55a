#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs the real game executable and returns what it printed.
std::string run(const std::string& args, int& exitCode) {
    const std::string command = std::string(GC_GAME_EXECUTABLE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// The run's closing "scene=... hash=..." line; what comes before it may differ between a
// first start and a later one (files made on first start say so).
std::string resultLine(const std::string& out) {
    const auto end = out.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const auto start = out.rfind('\n', end);
    return out.substr(start == std::string::npos ? 0 : start + 1,
                      end - (start == std::string::npos ? 0 : start + 1) + 1);
}

class HeadlessRun : public ::testing::Test {
  protected:
    // CTest runs tests in parallel processes: each needs a folder of its own.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-headless-" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(HeadlessRun, SameSeedAndScriptGiveTheSameStateOtherSeedsDoNot) {
    const auto script = dir / "clicks.txt";
    std::ofstream(script) << "30 mouse move 640 360\n31 mouse down 0\n32 mouse up 0\n"
                             "90 touch begin 0 100 100\n92 touch end 0 100 100\n";
    const std::string common =
        "--headless --frames 240 --data-dir " + dir.string() + " --input " + script.string();
    int rc1 = 0, rc2 = 0, rc3 = 0;
    // Each run a first start: a later start differs on purpose (the first-run hint stays
    // away), so the saves of one run are cleared before the next.
    auto firstStart = [&](const std::string& seed, int& rc) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path() != script) std::filesystem::remove_all(entry.path());
        }
        return run(common + seed, rc);
    };
    const std::string a = firstStart(" --seed 7", rc1);
    const std::string b = firstStart(" --seed 7", rc2);
    const std::string c = firstStart(" --seed 8", rc3);
    EXPECT_EQ(rc1, 0) << a;
    EXPECT_EQ(resultLine(a), resultLine(b));
    EXPECT_NE(resultLine(a), resultLine(c));
    EXPECT_NE(a.find("frames=240"), std::string::npos) << a;
}

TEST_F(HeadlessRun, BadArgumentsAndScriptsExitWithAMessage) {
    int rc = 0;
    EXPECT_NE(run("--headless --frames many", rc).find("not a number of frames"),
              std::string::npos);
    EXPECT_EQ(rc, 2);
    EXPECT_NE(run("--headless --scene Atlantis", rc).find("no scene named 'Atlantis'"),
              std::string::npos);
    EXPECT_EQ(rc, 2);
    const auto script = dir / "bad.txt";
    std::ofstream(script) << "5 mouse fly\n";
    EXPECT_NE(run("--headless --input " + script.string(), rc).find("line 1: unknown event"),
              std::string::npos);
    EXPECT_EQ(rc, 2);
}

TEST_F(HeadlessRun, AControlPathThatMatchesNothingStopsTheRunAtItsLine) {
    const auto script = dir / "paths.txt";
    std::ofstream(script) << "# the mode button exists, the other one does not\n"
                             "10 tap Canvas/ChangeMode\n"
                             "40 tap Canvas/NoSuchButton\n";
    int rc = 0;
    const std::string out = run("--headless --scene Main --frames 100 --data-dir " + dir.string() +
                                    " --input " + script.string(),
                                rc);
    EXPECT_EQ(rc, 2) << out;
    EXPECT_NE(out.find("line 3: 'Canvas/NoSuchButton' matches nothing"), std::string::npos) << out;
    EXPECT_EQ(out.find("hash="), std::string::npos) << out;
}

}  // namespace

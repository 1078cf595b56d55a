// Which scenes a start offers: the players' scenes by default, the developers' ones only with
// --dev-scenes; and every start, of any scene, writes its log file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the game through the shell and returns what it printed, with stderr merged into stdout so
// that refusals and log lines can be searched too. exitCode gets the program's own code, or -1
// when the pipe did not open or the process ended without exiting normally, so a crash cannot pass
// for 0.
std::string run(const std::string& args, int& exitCode) {
    const std::string command = std::string(GC_GAME_EXECUTABLE) + " " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 1024> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(SceneList, PlayersSeeTheirScenesAndDevelopersAskForTheirs) {
    int rc = -1;
    EXPECT_EQ(run("--list-scenes", rc),
              "Menu\nLevelSelect\nMain\nShuttleRange\nGrades\nHangar\nStory\n");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(run("--list-scenes --dev-scenes", rc),
              "Menu\nLevelSelect\nMain\nShuttleRange\nGrades\nHangar\nStory\nDemo\nSandbox\nDriftin"
              "gCruiser\n");
    // The scene name is valid, so the refusal comes from the missing flag alone, with exit code 2.
    const std::string refused = run("--headless --frames 5 --scene Demo", rc);
    EXPECT_EQ(rc, 2);
    EXPECT_NE(refused.find("'Demo' is a developers' scene: add --dev-scenes"), std::string::npos)
        << refused;
}

TEST(SceneList, EveryStartWritesItsLogFile) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("gc-scenes-" + std::to_string(getpid()));
    for (const std::string scene :
         {"", "--scene Main", "--dev-scenes --scene Demo", "--dev-scenes --scene Sandbox"}) {
        SCOPED_TRACE(scene);
        // Without this the log of the previous start would still be there and be counted for this
        // one.
        fs::remove_all(dir);
        int rc = -1;
        const std::string out =
            run("--headless --frames 5 " + scene + " --data-dir " + dir.string(), rc);
        ASSERT_EQ(rc, 0) << out;
        std::size_t files = 0;
        // With an error code a missing Logs folder yields an empty range, so the count stays 0 and
        // the check below fails instead of an exception ending the test.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir / "Logs", ec)) {
            files += entry.path().extension() == ".log" && fs::file_size(entry.path()) > 0;
        }
        EXPECT_EQ(files, 1u);
    }
    fs::remove_all(dir);
}

}  // namespace

// Replays end to end: the real game records a scripted battle, plays it again and compares the
// state it reaches; damaged, foreign and crashed recordings are handled as a player needs.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "../support/dialogues_watched.h"
#include "app/replay_file.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string output;
};

Result game(const std::string& args, const std::string& executable = GC_GAME_EXECUTABLE) {
    const std::string command = executable + " " + args + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 1024> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The hash of the run's "scene=… nodes=… hash=…" line; "" when no run was played.
std::string hashOf(const std::string& output) {
    for (std::size_t at = output.find(" nodes="); at != std::string::npos;
         at = output.find(" nodes=", at + 1)) {
        const std::size_t hash = output.find(" hash=", at);
        const std::size_t end = output.find('\n', at);
        if (hash != std::string::npos && hash < end) return output.substr(hash + 6, 16);
    }
    return {};
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string script(const std::string& name) {
    return std::string(GC_SOURCE_DIR) + "/content/scripts/" + name;
}

// Writes a sound replay file, every sum made anew: a test's stand-in for a file from another
// game, other content or another run.
void write(const fs::path& path, const app::Replay& replay) {
    app::ReplayChecksum sum;
    std::string text;
    auto part = [&](const std::string& lines) {
        text += lines;
        sum.add(lines);
        const std::string s = app::formatReplaySum(sum);
        text += s;
        sum.add(s);
    };
    part(app::formatReplayStart(replay.start));
    for (const app::ReplayEvent& e : replay.events) part(app::formatReplayEvent(e));
    if (replay.frames) part(app::formatReplayEnd(*replay.frames, replay.hash));
    std::ofstream(path, std::ios::binary) << text;
}

app::Replay parsed(const fs::path& path) {
    app::ReplayReadResult r = app::parseReplay(read(path));
    EXPECT_TRUE(r.replay) << r.error;
    return r.replay.value_or(app::Replay{});
}

class Replays : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("gc-replays-" + std::to_string(getpid()));
    fs::path data = dir / "data";
    fs::path replay = dir / "battle.replay";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(dir); }

    // An endless battle of 4000 frames, recorded over the saves an earlier run left (the run
    // in progress, the inventory): the replay must bring them along.
    std::string recordBattle() {
        test_support::markDialoguesWatched(data);
        const std::string battle = "--headless --endless 1 --scene Main --data-dir " +
                                   data.string() + " --input " + script("endless_run.txt");
        EXPECT_EQ(game(battle + " --frames 2000").exitCode, 0);
        const Result recorded = game(battle + " --frames 4000 --record " + replay.string());
        EXPECT_EQ(recorded.exitCode, 0) << recorded.output;
        return hashOf(recorded.output);
    }
};

TEST_F(Replays, ARecordedBattlePlaysAgainToTheSameStateAndLeavesTheSavesAlone) {
    const std::string recorded = recordBattle();
    ASSERT_FALSE(recorded.empty());
    const std::string savesBefore = read(data / "endless.save");
    ASSERT_FALSE(savesBefore.empty());
    // From another folder, as a developer plays a player's file.
    const Result again = game("--headless --replay " + replay.string());
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(hashOf(again.output), recorded);
    EXPECT_NE(again.output.find("recorded hash=" + recorded), std::string::npos) << again.output;
    EXPECT_NE(again.output.find("the same"), std::string::npos) << again.output;
    EXPECT_EQ(read(data / "endless.save"), savesBefore);
}

TEST_F(Replays, DamagedOrForeignReplaysAreRefused) {
    recordBattle();
    const std::string good = read(replay);
    // The game finds its content beside its executable: a copy of both, one byte of the content
    // changed, is the same game with other content.
    const fs::path otherGame = dir / "other" / "gridcruiser";
    fs::create_directories(otherGame.parent_path());
    fs::copy_file(GC_GAME_EXECUTABLE, otherGame);
    fs::copy(std::string(GC_SOURCE_DIR) + "/content", otherGame.parent_path() / "content",
             fs::copy_options::recursive);
    std::ofstream(otherGame.parent_path() / "content" / "levels" / "campaign.json", std::ios::app)
        << ' ';
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string executable;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a touch moved by a pixel",
         [&] {
             std::string text = good;
             const std::size_t at = text.find(" touch-begin 0 ");
             text.replace(at, 15, " touch-begin 0 1");
             std::ofstream(replay, std::ios::binary) << text;
         },
         GC_GAME_EXECUTABLE, "damaged or was changed"},
        {"other content", [] {}, otherGame.string(), "other content"},
        {"another version of the game",
         [&] {
             app::Replay r = parsed(replay);
             r.start.gameVersion = "0.0-old";
             write(replay, r);
         },
         GC_GAME_EXECUTABLE, "version 0.0-old"},
    };
    for (const Case& c : cases) {
        std::ofstream(replay, std::ios::binary) << good;
        c.spoil();
        const Result r = game("--headless --replay " + replay.string(), c.executable);
        EXPECT_EQ(r.exitCode, 2) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_EQ(hashOf(r.output), "") << c.what << ": nothing may be played";
    }
}

// A sound file whose run went otherwise than recorded: the replay says so and fails.
TEST_F(Replays, AStateOtherThanTheRecordedOneFails) {
    recordBattle();
    app::Replay r = parsed(replay);
    // The tap that opens the build menu left out: nothing the script builds gets built.
    ASSERT_GT(r.events.size(), 4u);
    r.events.erase(r.events.begin() + 3, r.events.begin() + 5);
    write(replay, r);
    const Result again = game("--headless --replay " + replay.string());
    EXPECT_EQ(again.exitCode, 3) << again.output;
    EXPECT_NE(again.output.find("DIFFERENT"), std::string::npos) << again.output;
}

// The window runner steps at the recorded frame length whatever the display's pace, so a run in
// a window plays again headless to the same state. (No display: SDL draws off screen.)
TEST_F(Replays, AWindowRunPlaysAgainHeadlessToTheSameState) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The off-screen video driver's own allocations are not this test's business.
        setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
        std::freopen((dir / "window.txt").c_str(), "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(GC_GAME_EXECUTABLE, GC_GAME_EXECUTABLE, "--level", "1", "--data-dir", data.c_str(),
              "--record", replay.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // A second or two of the battle, then the window is closed as a player would.
    int status = 0;
    bool ended = false;
    for (int tries = 0; tries < 600 && !ended; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const app::ReplayReadResult r = app::parseReplay(read(replay));
        if (r.replay && r.replay->lastFrame >= 60) break;
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!ended) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    const std::string window = read(dir / "window.txt");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && window.empty())
        GTEST_SKIP() << "this SDL cannot draw off screen";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << window;
    const app::Replay recorded = parsed(replay);
    ASSERT_TRUE(recorded.frames) << window;
    EXPECT_GT(*recorded.frames, 30);
    const Result again = game("--headless --replay " + replay.string());
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("the same"), std::string::npos) << again.output;
}

// A player's game crashes: stderr and the log file name the run's rolling replay, which plays
// the run again up to the crashed frame.
TEST_F(Replays, ACrashNamesTheRollingReplayOfItsRun) {
    const std::string log = (dir / "stderr.txt").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::freopen(log.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        const std::string input = script("level_one.txt");
        execl(GC_GAME_EXECUTABLE, GC_GAME_EXECUTABLE, "--headless", "--scene", "Main", "--frames",
              "1000000", "--data-dir", data.c_str(), "--input", input.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Crash it once it has played a while.
    const fs::path replays = data / "Logs" / "Replays";
    fs::path rolling;
    for (int tries = 0; tries < 600 && rolling.empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(replays, ec)) {
            const app::ReplayReadResult r = app::parseReplay(read(entry.path()));
            if (r.replay && r.replay->lastFrame >= 300) rolling = entry.path();
        }
    }
    kill(pid, SIGSEGV);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_FALSE(rolling.empty()) << "no rolling replay got to frame 300";
    // The handler that was there before has the last word: the default dies of the signal, a
    // sanitizer's reports it and aborts.
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0) << status;

    const std::string report = read(log);
    EXPECT_NE(report.find("crashed: SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("--replay " + rolling.string()), std::string::npos) << report;
    std::string logs;
    for (const auto& entry : fs::directory_iterator(data / "Logs")) {
        if (entry.is_regular_file()) logs += read(entry.path());
    }
    EXPECT_NE(logs.find("the replay of this run is " + rolling.string()), std::string::npos);

    const app::ReplayReadResult crashed = app::parseReplay(read(rolling));
    ASSERT_TRUE(crashed.replay) << crashed.error;
    EXPECT_FALSE(crashed.replay->frames);
    const Result again = game("--headless --replay " + rolling.string());
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(
        again.output.find("played " + std::to_string(crashed.replay->lastFrame + 1) + " frames"),
        std::string::npos)
        << again.output;
}

TEST_F(Replays, TheRollingReplaysOfTheLastFiveRunsStay) {
    for (int run = 0; run < 7; ++run) {
        ASSERT_EQ(game("--headless --frames 2 --data-dir " + data.string()).exitCode, 0);
    }
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(data / "Logs" / "Replays")) {
        count += entry.path().extension() == ".replay";
        EXPECT_TRUE(app::parseReplay(read(entry.path())).replay) << entry.path();
    }
    EXPECT_EQ(count, 5u);
}

}  // namespace

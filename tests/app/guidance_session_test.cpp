// Guidance in the real game, by the authored scripts: the energy readout of a known cruiser
// and its warning of a cut network, a piece of a drifting cruiser leaving with its motion, and
// the first-run hint shown on a first start only.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "headless_run.h"

namespace {

TEST(GuidanceSession, TheReadoutGivesEachNetworksFiguresAndNamesTheCellOfASplit) {
    const headless::Run run =
        headless::run("readout", "energy_readout.txt", "--scene Main --frames 1100");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.output;
    // Station (5/s, room 20) wired to a battery (room 100); three empty batteries wired
    // together, none fed: they starve.
    EXPECT_GT(run.logged("Energy readout: makes 5.0/s · holds "), 0) << run.log;
    EXPECT_NE(run.log.find("/120.0 · spends 0.0/s | makes 0.0/s · holds 0.0/300.0 · spends 0.0/s  "
                           "starving: 3"),
              std::string::npos)
        << run.log;
    EXPECT_EQ(run.logged("Energy network split at cell 99 100"), 1) << run.log;
    headless::cleanUp(run);
}

struct Motion {
    float vx = 0, vy = 0, spin = 0;
};

Motion islandMotion(const std::string& log) {
    Motion m;
    const auto at = log.find("with velocity (");
    if (at != std::string::npos)
        std::sscanf(log.c_str() + at, "with velocity (%f, %f) and spin %f", &m.vx, &m.vy, &m.spin);
    return m;
}

TEST(GuidanceSession, APieceOfAMovingCruiserLeavesWithItsMotion) {
    struct Case {
        const char* scene;
        bool moving;
    } cases[] = {{"--dev-scenes --scene DriftingCruiser", true}, {"--scene Main", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const headless::Run run =
            headless::run("island", "island_motion.txt", std::string(c.scene) + " --frames 700");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.logged("Island of 1 block breaks away"), 1) << run.log;
        const Motion m = islandMotion(run.log);
        if (c.moving) {
            // The drift is (0.3, 0.1) turning at 2 deg/s; the piece sits right of the centre,
            // so the turn adds upward speed.
            EXPECT_NEAR(m.vx, 0.3f, 0.05f);
            EXPECT_GT(m.vy, 0.1f);
            EXPECT_FLOAT_EQ(m.spin, 2);
        } else {
            EXPECT_EQ(m.vx, 0);
            EXPECT_EQ(m.vy, 0);
            EXPECT_EQ(m.spin, 0);
        }
        headless::cleanUp(run);
    }
}

TEST(GuidanceSession, TheFirstRunHintShowsOnceAndFollowsItsThreeSteps) {
    const headless::Run first = headless::run("hint", "first_run.txt", "--scene Main --frames 400");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.logged("First-run hint shown"), 1) << first.log;
    EXPECT_EQ(first.logged("First-run hint at step 2"), 1);
    EXPECT_EQ(first.logged("First-run hint at step 3"), 1);
    EXPECT_EQ(first.logged("First-run hint done"), 1) << first.log;
    // The same data folder again: the settings file says it was seen.
    const std::string again = std::string(GC_GAME_EXECUTABLE) +
                              " --headless --scene Main --frames 30 --data-dir " +
                              first.dir.string() + " 2>&1";
    ASSERT_EQ(std::system(again.c_str()), 0);
    headless::Run second;
    for (const auto& entry : std::filesystem::directory_iterator(first.dir / "Logs")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        second.log += std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Both starts' logs are there now; the hint was shown in one of them only.
    EXPECT_EQ(second.logged("First-run hint shown"), 1) << second.log;
    headless::cleanUp(first);
}

}  // namespace

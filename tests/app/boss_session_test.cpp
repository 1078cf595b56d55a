// The boss level, the campaign's last, won through the real game: with the testing marker's
// money the script builds a defence that shoots the boss apart, the level ends only once the
// shuttle has flown to the engine the boss dropped, and the campaign's ending follows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "headless_run.h"

namespace {

using headless::Status;

// Its presence in the data folder makes the level start with money for anything.
constexpr const char* kTestingMarker = "wabblequint7.txt";
constexpr long kTestingMoney = 999999999;
constexpr int kBossLevel = 10;
constexpr int kBossLevelWaves = 3;

TEST(BossSession, TheLevelWaitsForTheBossEngineAndPassesOnceTheShuttlePicksItUp) {
    const headless::Run run =
        headless::run("boss-level", "boss_level.txt",
                      "--scene Main --level 10 --frames 12600 --status 1", {kTestingMarker});
    const bool progressSaved = std::filesystem::exists(run.dir / "campaign.save");
    headless::cleanUp(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
    ASSERT_FALSE(run.statuses.empty()) << run.output;

    // The marker's money paid for the whole defence: four stations and twelve turrets.
    EXPECT_EQ(run.statuses.front().level, kBossLevel);
    const auto built = std::find_if(run.statuses.begin(), run.statuses.end(),
                                    [](const Status& s) { return s.blocks >= 17; });
    ASSERT_NE(built, run.statuses.end()) << "the defence was never built\n" << run.output;
    EXPECT_LT(built->money, kTestingMoney);
    EXPECT_GT(built->money, kTestingMoney - 5000);

    // Every wave shown and every ship dead, the boss included: the level still waits.
    const auto cleared =
        std::find_if(run.statuses.begin(), run.statuses.end(), [](const Status& s) {
            return s.wavesShown == s.waveCount && s.waveCount == kBossLevelWaves && s.enemies == 0;
        });
    ASSERT_NE(cleared, run.statuses.end()) << "the boss was never destroyed\n" << run.output;
    ASSERT_EQ(cleared->level, kBossLevel);
    const auto passed = std::find_if(cleared, run.statuses.end(),
                                     [](const Status& s) { return s.level != kBossLevel; });
    ASSERT_NE(passed, run.statuses.end()) << "the level never passed\n" << run.output;
    // The shuttle sets off only several seconds after the boss is gone.
    EXPECT_GT(passed->t - cleared->t, 5.0) << "the level passed without its engine";

    // Passed as the last campaign level: counted once, recorded, no level follows, and the
    // battle leaves for the ending.
    EXPECT_EQ(passed->level, kBossLevel + 1);
    EXPECT_EQ(run.logged("Level passed!"), 1) << run.log;
    EXPECT_EQ(run.logged("End of game."), 1) << run.log;
    EXPECT_EQ(run.logged("Story the_end started"), 1) << run.log;
    EXPECT_NE(run.output.find("scene=Story"), std::string::npos) << run.output;
    EXPECT_TRUE(progressSaved);
    for (auto s = passed; s != run.statuses.end(); ++s) {
        EXPECT_EQ(s->enemies, 0) << "ships after the end at t=" << s->t;
    }

    // The core stood to the end of the battle (the story scene after it reads no level). (The
    // wrecks' cogs may have expired before the sweep reached them; the engine never does.)
    for (const Status& s : run.statuses) {
        if (s.level > 0) {
            EXPECT_GT(s.core, 0) << "core lost at t=" << s.t;
        }
    }
}

}  // namespace

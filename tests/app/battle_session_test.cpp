// The battle as a player meets it, through the real game and the authored input scripts: the
// first campaign level held with two turrets and a station while the shuttle gathers the
// money, a cruiser without defences lost to the same level, and endless levels one after the
// other.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "headless_run.h"

namespace {

using headless::Status;

/// The first status for which the condition holds, or none.
template <class F>
const Status* firstWhere(const std::vector<Status>& statuses, F condition) {
    const auto found = std::find_if(statuses.begin(), statuses.end(), condition);
    return found == statuses.end() ? nullptr : &*found;
}

TEST(BattleSession, TwoTurretsAndAStationHoldTheFirstLevelWhileTheShuttleGathersTheMoney) {
    const headless::Run run =
        headless::run("level-one", "level_one.txt", "--scene Main --frames 6600 --status 1");
    headless::cleanUp(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
    ASSERT_FALSE(run.statuses.empty()) << run.output;

    // Station 100, cannon 80, rocket launcher 140 and two copper wires out of 400.
    const Status* built = firstWhere(run.statuses, [](const Status& s) { return s.blocks == 4; });
    ASSERT_NE(built, nullptr) << run.output;
    EXPECT_EQ(built->money, 60);

    // The level ends only once its last wave is shown and every ship of it is dead: the last
    // status of level 1 shows all three waves, the first of level 2 none of its own yet and no
    // ship left, and the core stands until then (a turret may fall in the last wave).
    const auto nextAt = std::find_if(run.statuses.begin(), run.statuses.end(),
                                     [](const Status& s) { return s.level == 2; });
    ASSERT_NE(nextAt, run.statuses.end()) << run.output;
    ASSERT_NE(nextAt, run.statuses.begin());
    const Status& lastOfOne = *std::prev(nextAt);
    EXPECT_EQ(lastOfOne.wavesShown, 3);
    EXPECT_EQ(lastOfOne.waveCount, 3);
    EXPECT_EQ(nextAt->enemies, 0);
    EXPECT_EQ(nextAt->wavesShown, 0);
    EXPECT_EQ(nextAt->waveCount, 3);
    for (auto s = run.statuses.begin(); s != nextAt; ++s) {
        EXPECT_EQ(s->level, 1) << "t=" << s->t;
        EXPECT_GT(s->core, 200) << "the core fell low at t=" << s->t;
        if (s->t >= built->t) {
            EXPECT_GE(s->blocks, 3) << "blocks lost at t=" << s->t;
        }
    }
    // The next level's waves come after the pause between levels.
    EXPECT_NE(
        firstWhere(run.statuses, [](const Status& s) { return s.level == 2 && s.enemies > 0; }),
        nullptr)
        << run.output;
    EXPECT_EQ(run.logged("Level passed!"), 1) << run.log;

    // Kills pay only through the drops the shuttle flies over: the money rises after the build.
    EXPECT_GT(lastOfOne.money, built->money) << run.output;
}

/// The share of the picture's colour that is red, over all pixels.
double redShare(const std::filesystem::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    double red = 0, all = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            red += row[4 * x];
            all += row[4 * x] + row[4 * x + 1] + row[4 * x + 2];
        }
    }
    SDL_FreeSurface(rgba);
    return all > 0 ? red / all : 0;
}

TEST(BattleSession, WithoutDefencesTheCoreFallsTheDeathScreenShowsAndTheLevelStops) {
    const headless::Run run =
        headless::run("core-lost", "core_lost.txt",
                      "--scene Main --frames 9000 --status 1 --screenshot {dir}/lost-{frame}.png"
                      " --screenshot-frame 3000,9000");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
    ASSERT_FALSE(run.statuses.empty()) << run.output;

    const auto lost = std::find_if(run.statuses.begin(), run.statuses.end(),
                                   [](const Status& s) { return s.core <= 0; });
    ASSERT_NE(lost, run.statuses.end()) << run.output;
    ASSERT_NE(lost, run.statuses.begin()) << "the core was never whole";
    EXPECT_GT(std::prev(lost)->core, 0);
    const Status& last = run.statuses.back();
    // The rest of the cruiser goes with the core, the ships stay, and no level is passed.
    EXPECT_EQ(last.blocks, 0);
    EXPECT_GT(last.enemies, 0);
    EXPECT_EQ(last.level, 1);
    EXPECT_EQ(run.logged("Level passed!"), 0) << run.log;
    // Time slows to a crawl: long after the loss only a few seconds of game time have run.
    EXPECT_LT(last.t - lost->t, 10.0) << run.output;

    // The death screen reddens the whole picture; the battle before it is dark blue.
    const double before = redShare(run.dir / "lost-3000.png");
    const double after = redShare(run.dir / "lost-9000.png");
    headless::cleanUp(run);
    ASSERT_GE(before, 0) << "no screenshot before the loss";
    ASSERT_GE(after, 0) << "no screenshot after the loss";
    EXPECT_LT(before, 0.4);
    EXPECT_GT(after, 0.6);
}

TEST(BattleSession, EndlessLevelsFollowOneAnotherFromTheFirst) {
    const headless::Run run = headless::run("endless", "endless_run.txt",
                                            "--scene Main --endless 1 --frames 15000 --status 1");
    headless::cleanUp(run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
    ASSERT_FALSE(run.statuses.empty()) << run.output;
    EXPECT_EQ(run.statuses.front().level, 1);

    // Levels 1 to 5 in turn, none skipped, each with ships of its own that the turrets shoot
    // down, since only a wiped-out last wave passes a level.
    int level = 1;
    for (const Status& s : run.statuses) {
        ASSERT_TRUE(s.level == level || s.level == level + 1)
            << "level " << s.level << " after " << level << " at t=" << s.t;
        level = s.level;
    }
    EXPECT_GE(level, 5) << run.output;
    EXPECT_GE(run.logged("Level passed!"), 4) << run.log;
    for (int l = 1; l < 5; ++l) {
        int most = 0;
        for (const Status& s : run.statuses) {
            if (s.level == l) most = std::max(most, s.enemies);
        }
        EXPECT_GT(most, 0) << "level " << l << " had no ships";
    }
    // The default start holds the first level whole: the core untouched when the second begins.
    const Status* second = firstWhere(run.statuses, [](const Status& s) { return s.level == 2; });
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->core, 250);
    EXPECT_GT(run.statuses.back().core, 0);
    EXPECT_GT(run.statuses.back().money, 20) << "no money gathered";
}

}  // namespace

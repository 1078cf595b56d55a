// The endless generator: wave counts and cumulative gaps, the budget that buys the ships, the
// check of the kinds against the driver's, and a buying loop that ends for every level with
// the shipped content and with content that breaks the order of the kinds.

#include "enemies/endless_generator.h"

#include <gtest/gtest.h>

#include "enemies/level_content.h"
#include "enemies/level_manager.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

EndlessGenerator::MobAsymptotics kind(int minimumLevel, float difficulty, float weight = 1) {
    EndlessGenerator::MobAsymptotics k;
    k.minimumLevel = minimumLevel;
    k.difficulty = difficulty;
    k.chanceCurve.Multiplyer = 0;
    k.chanceCurve.baseValue = weight;
    return k;
}

int shipsOf(const Wave& w, std::size_t k) {
    EXPECT_EQ(w.ships[k].x, w.ships[k].y);  // exact counts
    return w.ships[k].x;
}

TEST(EndlessGenerator, LevelZeroBuysOneOrTwoShipsOfKindZero) {
    EndlessGenerator g;
    g.mobs = {kind(0, 1), kind(0, 3)};
    platform::Random random(3);
    bool sawOne = false, sawTwo = false;
    for (int i = 0; i < 200; ++i) {
        const Wave w = g.GenerateWave(0, random);
        const int n = shipsOf(w, 0);
        EXPECT_TRUE(n == 1 || n == 2) << n;
        EXPECT_EQ(shipsOf(w, 1), 0);  // costs more than the budget
        sawOne |= n == 1;
        sawTwo |= n == 2;
    }
    EXPECT_TRUE(sawOne && sawTwo);
}

TEST(EndlessGenerator, TheBudgetIsSpentByCostAndKindsWaitForTheirLevel) {
    EndlessGenerator g;
    g.mobs = {kind(0, 1), kind(0, 2), kind(20, 3)};
    platform::Random random(5);
    for (int i = 0; i < 100; ++i) {
        const Wave w = g.GenerateWave(10, random);
        const int spent = shipsOf(w, 0) + 2 * shipsOf(w, 1);
        EXPECT_GE(spent, 14);  // 18 x [0.8, 2.2], rounded
        EXPECT_LE(spent, 40);
        EXPECT_EQ(shipsOf(w, 2), 0);  // its minimum level is 20
    }
}

TEST(EndlessGenerator, WaveCountsAndCumulativeGaps) {
    struct Case {
        float waves;
        int expected;
    };
    for (const Case c : {Case{0.7f, 1}, Case{3.9f, 3}, Case{-2, 1}}) {
        EndlessGenerator g;
        g.mobs = {kind(0, 1)};
        g.waveNumberFunction.baseValue = c.waves;
        g.waveNumberFunction.Multiplyer = 0;
        g.waveIntervalFunction.baseValue = 10;
        g.waveIntervalFunction.Multiplyer = 0;
        platform::Random random(1);
        const auto waves = g.GenerateLevel(4, 1, random);
        ASSERT_TRUE(waves);
        ASSERT_EQ(static_cast<int>(waves->size()), c.expected) << c.waves;
        EXPECT_FLOAT_EQ((*waves)[0].time, 6);
        for (std::size_t k = 1; k < waves->size(); ++k) {
            const float gap = (*waves)[k].time - (*waves)[k - 1].time;
            EXPECT_GE(gap, 10 * 0.8f - 1e-4f);
            EXPECT_LE(gap, 10 * 2.2f + 1e-4f);
        }
    }
}

TEST(EndlessGenerator, KindsThatDoNotMatchTheDriverYieldNoLevel) {
    std::vector<std::string> errors;
    const int subscription =
        platform::Log::subscribe([&](const platform::LogEntry& e) { errors.push_back(e.message); });
    platform::Log::setStderrEnabled(false);
    EndlessGenerator g;
    g.mobs = {kind(0, 1)};
    platform::Random random(1);
    EXPECT_FALSE(g.GenerateLevel(1, 7, random));
    platform::Log::setStderrEnabled(true);
    platform::Log::unsubscribe(subscription);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Endless generator mobs not set correctly!"), std::string::npos);
}

// Kind 0 out of reach at level 0 while the budget still pays for it: without a bound the loop
// never buys and never ends.
TEST(EndlessGenerator, ABrokenKindZeroStopsBuyingAtTheBound) {
    platform::Log::setStderrEnabled(false);
    EndlessGenerator g;
    g.mobs = {kind(5, 1)};
    platform::Random random(1);
    const Wave w = g.GenerateWave(0, random);
    platform::Log::setStderrEnabled(true);
    EXPECT_EQ(shipsOf(w, 0), 0);
}

// Only the buying loop can run without end (the number of waves is a plain count), so every
// level's wave is bought, and every hundredth level is generated whole.
TEST(EndlessGenerator, TheShippedContentEndsEveryLevelUpToTenThousand) {
    std::vector<std::string> errors;
    const EndlessGenerator g = enemy_content::loadEndless(std::string(GC_SOURCE_DIR) + "/content",
                                                          LevelManager::mobsNames.size(), errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    platform::Random random(11);
    for (int level = 0; level <= 10000; ++level) {
        const Wave w = g.GenerateWave(level, random);
        int bought = 0;
        for (const Vector2Int r : w.ships) bought += r.x;
        ASSERT_GT(bought, 0) << level;
    }
    for (int level = 0; level <= 10000; level += 100) {
        const auto waves = g.GenerateLevel(level, LevelManager::mobsNames.size(), random);
        ASSERT_TRUE(waves) << level;
        ASSERT_FALSE(waves->empty()) << level;
        int ships = 0;
        for (const Wave& w : *waves) {
            for (const Vector2Int r : w.ships) ships += r.x;
        }
        ASSERT_GT(ships, 0) << level;
    }
}

}  // namespace

// Folding the rows of the balance runs per level, and the table they are written as.

#include "sim/level_summary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using sim::LevelResult;
using sim::LevelRow;

// The columns not passed in are derived from the level and the blocks lost: level 2 with 3 lost
// gives 4 enemies, 31.5 damage and 200 money.
LevelRow row(int run, int level, float budget, int lost, LevelResult result) {
    LevelRow r;
    r.run = run;
    r.level = level;
    r.budget = budget;
    r.enemies = level * 2;
    r.damageTaken = 10.5f * static_cast<float>(lost);
    r.blocksLost = lost;
    r.moneyEarned = 100 * level;
    r.result = result;
    r.seconds = 30;
    return r;
}

TEST(LevelSummary, SharesCountEveryRunAndMeansOnlyTheRunsThatGotThere) {
    // Run 0 passes both levels; run 1 is lost in level 2; run 2 times out in level 1.
    const std::vector<LevelRow> rows = {
        row(0, 1, 2, 0, LevelResult::Cleared),  row(0, 2, 6, 1, LevelResult::Cleared),
        row(1, 1, 4, 2, LevelResult::Cleared),  row(1, 2, 8, 5, LevelResult::Lost),
        row(2, 1, 3, 1, LevelResult::TimedOut),
    };
    const std::vector<sim::LevelSummary> levels = sim::summarise(rows);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_EQ(levels[0].played, 3);
    EXPECT_EQ(levels[0].cleared, 2);
    // The mean of 2, 4 and 3. The timed-out run counts here and in the number played, but not
    // among the cleared.
    EXPECT_FLOAT_EQ(levels[0].budget, 3);
    EXPECT_FLOAT_EQ(levels[0].blocksLost, 1);
    EXPECT_EQ(levels[1].played, 2);
    EXPECT_EQ(levels[1].cleared, 1);
    // Only runs 0 and 1 reached level 2, so the mean is (6 + 8) / 2 = 7. Dividing by all three
    // runs would give about 4.67.
    EXPECT_FLOAT_EQ(levels[1].budget, 7);
    EXPECT_FLOAT_EQ(levels[1].blocksLost, 3);
    // No rows give no levels, not one level of zeros.
    EXPECT_TRUE(sim::summarise({}).empty());
}

TEST(LevelSummary, TheTableHasOneLinePerLevelAndRunUnderItsHeader) {
    std::ostringstream out;
    // Run 0 is written as 1. Budget and damage get one decimal and seconds two, so 6 becomes 6.0
    // and 30 becomes 30.00.
    sim::writeCsv({row(0, 1, 2.5f, 1, LevelResult::Cleared), row(0, 2, 6, 3, LevelResult::Lost)},
                  out);
    EXPECT_EQ(out.str(),
              "run,level,budget,enemies,damage_taken,blocks_lost,money_earned,result,seconds\n"
              "1,1,2.5,2,10.5,1,100,cleared,30.00\n"
              "1,2,6.0,4,31.5,3,200,lost,30.00\n");
}

TEST(LevelSummary, AnUnwritableTableIsReportedNotSwallowed) {
    std::string error;
    // With no rows to write, the missing folder is what makes this fail, and the error has to name
    // the path.
    EXPECT_FALSE(sim::writeCsvFile({}, "/nonexistent-folder/table.csv", error));
    EXPECT_NE(error.find("/nonexistent-folder/table.csv"), std::string::npos);
}

}  // namespace

// The pickups' content file: the game's own reads cleanly with its cogs in value order, and
// mistakes are reported at their line.

#include "combat/loot/loot_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/loot/collectable.h"

namespace {

const char* kDrops = R"({
  "cogs": [
    {"value": 25, "scale": 0.4},
    {"value": 1, "scale": 0.2},
    {"value": 5}
  ],
  "repairKit": {"healPercent": 30}
})";

TEST(LootContent, TheGamesFileReadsCleanly) {
    std::vector<std::string> errors;
    const loot::LootContent drops = loot::loadLootContent(GC_SOURCE_DIR "/content", errors);
    // The message is only evaluated when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(drops.cogs.empty());
    EXPECT_NE(drops.repairKit, nullptr);
}

TEST(LootContent, CogsComeInValueOrderAndTheKitKeepsItsHeal) {
    std::vector<std::string> errors;
    const loot::LootContent drops = loot::parseLootContent(kDrops, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::vector<int> values;
    for (const auto& cog : drops.cogs)
        values.push_back(cog->prototype().getBehaviour<Cog>()->value);
    EXPECT_EQ(values, (std::vector<int>{1, 5, 25}));
    ASSERT_NE(drops.repairKit, nullptr);
    EXPECT_EQ(drops.repairKit->prototype().getBehaviour<RepairComplect>()->healPercent, 30);
}

TEST(LootContent, MistakesAreReportedAtTheirLine) {
    const struct {
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"\"value\": 1,", "\"value\": 0,", "drops.json:4: a money drop needs a whole \"value\""},
        {"\"scale\": 0.4", "\"scale\": -1", "drops.json:3: \"scale\" must be a number above zero"},
        {"\"healPercent\": 30", "\"healPercent\": \"all\"", "drops.json:7: \"healPercent\""},
        {"{\"value\": 5}", "{\"value\": 5", "drops.json:6:"},
    };
    for (const auto& c : cases) {
        std::string text = kDrops;
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        std::vector<std::string> errors;
        loot::parseLootContent(text, errors);
        ASSERT_EQ(errors.size(), 1u) << c.expected;
        EXPECT_EQ(errors.front().rfind(c.expected, 0), 0u) << errors.front();
    }
}

}  // namespace

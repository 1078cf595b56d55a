/*
 * Checks the container helpers and the 2D array on small inputs whose results can be worked out by
 * hand. The pair lookup runs under a fixture that collects logged errors, so a test can tell a
 * quiet miss from a logged one. The shuffle is driven by a scripted source, by seeded generators
 * and by the running engine. The remaining tests cover picking by score, joining to text and cell
 * layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "../platform/error_log.h"
#include "core/common_collections.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

using Common::ValuePair;

class CollectionsTest : public ::testing::Test {
  protected:
    // errors is a reference into log, so log has to stay declared above it to be constructed
    // first.
    platform::testing::ErrorLog log;
    std::vector<std::string>& errors = log.errors;
};

TEST_F(CollectionsTest, GetBFindsTheFirstPairWithTheKey) {
    // Key 3 occurs twice, so getting "armour" and not "x" proves that the earlier pair wins.
    const std::vector<ValuePair<int, std::string>> pairs{{3, "armour"}, {7, "turret"}, {3, "x"}};
    EXPECT_EQ(Common::getB(pairs, 3), "armour");
    EXPECT_EQ(Common::getB(pairs, 7), "turret");
    // A key missing from a filled list gives the default value and logs nothing; only the empty
    // list below is reported.
    EXPECT_EQ(Common::getB(pairs, 4), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(CollectionsTest, GetBOnAnEmptyListLogsAndGivesDefault) {
    const std::vector<ValuePair<int, const int*>> pairs;
    EXPECT_EQ(Common::getB(pairs, 1), nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"CANNOT SEARCH IN EMPTY"}));
}

TEST(Shuffle, DrawsFromTheRestAndRefillsTheTakenSlot) {
    const std::vector<char> source{'a', 'b', 'c', 'd'};
    const int draws[] = {2, 3, 2, 3};
    std::vector<std::pair<int, int>> asked;
    int next = 0;
    const auto result = Common::Shuffle(source, [&](int min, int max) {
        asked.emplace_back(min, max);
        return draws[next++];
    });
    // 0: take c, slot 2 gets a; 1: take d, slot 3 gets b; 2: a; 3: b.
    EXPECT_EQ(result, (std::vector<char>{'c', 'd', 'a', 'b'}));
    // The lower bound climbs with the slot being filled while the upper one stays at the size, 4.
    // A source must return less than the upper bound, as index 4 would lie past the end.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
}

TEST(Shuffle, SeededSourceGivesAPermutationAndReplays) {
    const std::list<int> source{1, 2, 3, 4, 5, 6, 7, 8};
    platform::Random first(42);
    platform::Random second(42);
    // Drawing advances the generator, so the replay needs a second one with the same seed.
    auto shuffled = Common::Shuffle(source, first);
    EXPECT_EQ(shuffled, Common::Shuffle(source, second));
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (std::vector<int>(source.begin(), source.end())));
    EXPECT_TRUE(Common::Shuffle(std::vector<int>{}, first).empty());
}

TEST(Shuffle, WithoutASourceUsesTheRunningEngines) {
    const std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8};
    // The overload without a source draws from this engine, so the engine must exist before the
    // call and share its seed, 7, with the generator it is compared to.
    platform::Engine engine(7);
    platform::Random same(7);
    EXPECT_EQ(Common::Shuffle(source), Common::Shuffle(source, same));
}

TEST(SelectBest, PicksTheHighestScoreAndKeepsTheFirstOnTies) {
    const int a = 1, b = 5, c = 5, d = 2;
    const std::vector<const int*> entities{&a, &b, &c, &d};
    const auto closeTo = [](const int* e, int target) { return -std::abs(*e - target); };
    // For target 6 the scores are -5, -1, -1 and -4; b and c tie and b comes first.
    EXPECT_EQ(Common::SelectBest(entities, 6, closeTo), &b);
    EXPECT_EQ(Common::SelectBest(entities, 0, closeTo), &a);
    EXPECT_EQ(Common::SelectBest(std::vector<const int*>{}, 0, closeTo), nullptr);
}

TEST(ContainerToString, JoinsTextsAndShowsNullForNothing) {
    const std::vector<int> guns{3, 0, 12};
    EXPECT_EQ(Common::ContainerToString(guns, "|"), "3|0|12");
    EXPECT_EQ(Common::ContainerToString(std::vector<std::string>{"a", "b"}, ", "), "a, b");
    EXPECT_EQ(Common::ContainerToString(std::vector<int>{}, "|"), "null");
    const std::vector<int>* missing = nullptr;
    EXPECT_EQ(Common::ContainerToString(missing, "|"), "null");
    EXPECT_EQ(Common::ContainerToString(&guns, ";"), "3;0;12");
}

TEST(Array2D, FirstIndexIsXAndCellsAreIndependent) {
    core::Array2D<int> map(3, 2);
    map.at(2, 0) = 99;
    map.at(0, 1) = 7;
    EXPECT_EQ(map.width(), 3);
    EXPECT_EQ(map.height(), 2);
    // Cells are stored row by row at x + y * width: (2, 0) lands at index 2 and (0, 1) at 0 + 1 *
    // 3 = 3.
    EXPECT_EQ(map.cells(), (std::vector<int>{0, 0, 99, 7, 0, 0}));
    EXPECT_TRUE(map.contains(2, 1));
    EXPECT_FALSE(map.contains(1, 2));
    EXPECT_FALSE(map.contains(-1, 0));
}

}  // namespace

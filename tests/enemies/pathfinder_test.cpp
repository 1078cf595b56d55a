/*
 * Checks the scoring functions that Pathfinder hands out per search type by calling them directly
 * on two free-standing nodes, so no engine or scene runs.
 */
#include "enemies/pathfinder.h"

#include <gtest/gtest.h>

#include "platform/node.h"

namespace {

TEST(PathfinderTest, CriteriaScoreSquaredDistances) {
    platform::Node searcher("Searcher");
    platform::Node candidate("Candidate");
    searcher.setPosition({1, 1, 0});
    candidate.setPosition({4, 5, 2});
    candidate.setRotation(70);  // turning in the plane leaves the forward (z) axis alone

    struct Case {
        Pathfinder::TargetSearchTypes type;
        std::any extra;
        float score;
    };
    // The candidate is 3, 4 and 2 away per axis; AtDistance adds the extra value to the z part, so
    // 4 gives 6² and -2 gives 0, and an empty extra counts as 0.
    const Case cases[] = {
        {Pathfinder::TargetSearchTypes::Closest, 4.0f, 29},     // 9 + 16 + 4
        {Pathfinder::TargetSearchTypes::AtDistance, 4.0f, 61},  // 9 + 16 + 6²
        {Pathfinder::TargetSearchTypes::AtDistance, -2.0f, 25},
        {Pathfinder::TargetSearchTypes::AtDistance, std::any{}, 29},
    };
    for (const Case& c : cases) {
        const auto criterion = Pathfinder::GetFuncBySearchType(c.type);
        ASSERT_NE(criterion, nullptr);
        EXPECT_FLOAT_EQ(criterion(searcher, candidate, c.extra), c.score);
    }
    EXPECT_EQ(Pathfinder::GetFuncBySearchType(static_cast<Pathfinder::TargetSearchTypes>(5)),
              nullptr);
}

}  // namespace

/*
 * Checks that a struct with a Fresh member can be copied and assigned while that member starts
 * over from its defaults.
 */
#include "platform/fresh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct State {
    int shots = -1;
    std::vector<std::string> seen;
};

struct Holder {
    int authored = 0;
    platform::Fresh<State> state;
};

TEST(FreshTest, CopiesStartFromTheDefaultsWhileTheRestIsCopied) {
    Holder original;
    original.authored = 7;
    original.state->shots = 3;
    original.state->seen.push_back("target");

    Holder copy = original;
    EXPECT_EQ(copy.authored, 7);
    EXPECT_EQ(copy.state->shots, -1);
    EXPECT_TRUE(copy.state->seen.empty());

    Holder assigned;
    // The 9 set here must give way to -1: neither the old value nor the original's 3 may survive
    // the assignment.
    assigned.state->shots = 9;
    assigned = original;
    EXPECT_EQ(assigned.authored, 7);
    EXPECT_EQ(assigned.state->shots, -1);

    // The original keeps its own state.
    EXPECT_EQ(original.state->shots, 3);
    EXPECT_EQ(original.state->seen.size(), 1u);
}

}  // namespace

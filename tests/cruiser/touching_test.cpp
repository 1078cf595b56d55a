// Which blocks touch: patterns, footprints, one-way reaches and the block's orientation.

#include <gtest/gtest.h>

#include "cruiser/islands.h"
#include "cruiser_fixture.h"
#include "energy/energy_manager.h"

namespace {

using Common::SearchTypes;
using cruiser_testing::CruiserTest;

class TouchingTest : public CruiserTest {};

// Each row places a fresh pair and asks both blocks, one way and mutually. In every row the mutual
// answer is true exactly when both one-way reaches are, so a new row should keep mutual equal to
// aReach && bReach.
TEST_F(TouchingTest, PatternsDecideTouchingBothWaysOrOneWay) {
    struct Case {
        const char* name;
        // A footprint grows right and up from its cell. A 2x2 block at (50, 50) covers 50 to 51 on
        // both axes, so (52, 51) lies beside its upper row and (52, 52) meets only its corner. A
        // 3x3 block has its middle row at 51, which is why the thin cross reaches (53, 51) but not
        // (53, 50).
        Vector2Int aSize;
        SearchTypes aType;
        Vector2Int bCell;  // a sits at (50, 50)
        Vector2Int bSize;
        SearchTypes bType;
        bool mutual;  // a.IsTouching(b, false), the same both ways
        bool aReach;  // a.IsTouching(b, true)
        bool bReach;  // b.IsTouching(a, true)
    } cases[] = {
        {"crosses side by side",
         {1, 1},
         SearchTypes::Cross3x3,
         {51, 50},
         {1, 1},
         SearchTypes::Cross3x3,
         true,
         true,
         true},
        {"crosses on a diagonal",
         {1, 1},
         SearchTypes::Cross3x3,
         {51, 51},
         {1, 1},
         SearchTypes::Cross3x3,
         false,
         false,
         false},
        {"full patterns on a diagonal",
         {1, 1},
         SearchTypes::Normal,
         {51, 51},
         {1, 1},
         SearchTypes::Normal,
         true,
         true,
         true},
        {"full pattern meets a cross on a diagonal",
         {1, 1},
         SearchTypes::Normal,
         {51, 51},
         {1, 1},
         SearchTypes::Cross3x3,
         false,
         true,
         false},
        {"one gap apart",
         {1, 1},
         SearchTypes::Cross3x3,
         {52, 50},
         {1, 1},
         SearchTypes::Cross3x3,
         false,
         false,
         false},
        {"right-only facing a cross",
         {1, 1},
         SearchTypes::OnRight,
         {51, 50},
         {1, 1},
         SearchTypes::Cross3x3,
         true,
         true,
         true},
        {"right-only behind a right-only",
         {1, 1},
         SearchTypes::OnRight,
         {51, 50},
         {1, 1},
         SearchTypes::OnRight,
         false,
         true,
         false},
        {"up-and-down pattern ignores the side",
         {1, 1},
         SearchTypes::OnLeftRight,
         {51, 50},
         {1, 1},
         SearchTypes::Cross3x3,
         false,
         false,
         true},
        {"2x2 cross beside a 1x1 at its upper row",
         {2, 2},
         SearchTypes::Cross4x4thick,
         {52, 51},
         {1, 1},
         SearchTypes::Cross3x3,
         true,
         true,
         true},
        {"2x2 cross and a 1x1 at its corner",
         {2, 2},
         SearchTypes::Cross4x4thick,
         {52, 52},
         {1, 1},
         SearchTypes::Cross3x3,
         false,
         false,
         false},
        {"3x3 thin cross off its middle",
         {3, 3},
         SearchTypes::Cross5x5thin,
         {53, 50},
         {1, 1},
         SearchTypes::Cross3x3,
         false,
         false,
         true},
        {"3x3 thin cross at its middle",
         {3, 3},
         SearchTypes::Cross5x5thin,
         {53, 51},
         {1, 1},
         SearchTypes::Cross3x3,
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block* a = add({50, 50}, c.aSize, c.aType);
        Block* b = add(c.bCell, c.bSize, c.bType);
        // The blocks get their patterns when they start, so the questions must wait for this
        // frame.
        frames(1);
        EXPECT_EQ(a->IsTouching(b, false), c.mutual);
        EXPECT_EQ(b->IsTouching(a, false), c.mutual);
        EXPECT_EQ(a->IsTouching(b, true), c.aReach);
        EXPECT_EQ(b->IsTouching(a, true), c.bReach);
        // The next row uses the same cells again, so this pair has to be gone before it is built.
        engine.destroy(a->node());
        engine.destroy(b->node());
        frames(1);
    }
    // Each pattern in the table is large enough for its block, so even the negative answers must
    // come without a logged error.
    EXPECT_TRUE(errors.empty());
}

TEST_F(TouchingTest, TheNodeRotationTurnsThePattern) {
    // A right-only block at (50, 50) turned by the node: which neighbour does it reach?
    // 45 degrees is -0.5 turns and 135 is -1.5: halves go to the even count, 0 and 2.
    struct Case {
        // Positive angles turn counterclockwise: 90 takes the reach from right to up. Angles wrap,
        // so -90 acts as 270 and 450 as 90, and those between go to the nearest quarter, 44 back
        // to 0 and 46 on to 90.
        float degrees;
        Vector2Int reached;
    } cases[] = {{0, {51, 50}},   {90, {50, 51}},  {180, {49, 50}}, {270, {50, 49}},
                 {-90, {50, 49}}, {450, {50, 51}}, {44, {51, 50}},  {46, {50, 51}},
                 {45, {51, 50}},  {135, {49, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Block* turned = add({50, 50}, {1, 1}, SearchTypes::OnRight, c.degrees);
        std::vector<Block*> around{add({51, 50}), add({50, 51}), add({49, 50}), add({50, 49})};
        frames(1);
        // All four sides are asked, so the turned block must reach the expected neighbour and also
        // miss the other three.
        for (Block* other : around) {
            EXPECT_EQ(turned->IsTouching(other, true), other->state->coordinate == c.reached)
                << other->state->coordinate.x << "," << other->state->coordinate.y;
        }
        EXPECT_EQ(turned->def.size, (Vector2Int{1, 1}));
        engine.destroy(turned->node());
        for (Block* other : around) engine.destroy(other->node());
        frames(1);
    }
}

TEST_F(TouchingTest, APatternTooSmallForItsRingIsLoggedAndTouchesNothing) {
    // A 3x3 block given the 1x1 cross: its ring is 5x5, its pattern 3x3.
    Block* big = add({50, 50}, {3, 3}, SearchTypes::Cross3x3);
    Block* small = add({53, 51});
    frames(1);
    // The small block reaches the big one, but the mutual question then needs the reverse test,
    // and that runs past the end of the big block's 3x3 pattern. The error is logged once and the
    // answer is false.
    EXPECT_FALSE(small->IsTouching(big, false));
    EXPECT_EQ(errors, std::vector<std::string>{"WTF"});
    EXPECT_TRUE(small->IsTouching(big, true));  // the one-way reach needs no reverse test
    errors.clear();
    EXPECT_FALSE(big->IsTouching(small, true));  // its own scan runs out of pattern too
    EXPECT_EQ(errors, std::vector<std::string>{"WTF"});
    // A block that has not started has no pattern yet.
    Block* left = add({48, 50});
    frames(1);
    Block* fresh = add({49, 50});
    // A block takes its cell when it starts. This one has not, so the cell is set by hand to let
    // its neighbour reach it and get as far as the missing pattern.
    fresh->state->coordinate = {49, 50};
    errors.clear();
    EXPECT_FALSE(left->IsTouching(fresh, false));
    EXPECT_EQ(errors, std::vector<std::string>{"WTF"});
}

TEST_F(TouchingTest, TouchingBlocksComeInListOrderAndFloatingBlocksTouchNothing) {
    Block* centre = add({50, 50});
    Block* up = add({50, 51});
    Block* left = add({49, 50});
    add({52, 50});  // not adjacent
    Block* right = add({51, 50});
    frames(1);
    // The order is that in which the blocks were added, not their position around the centre; the
    // block two cells away is left out.
    EXPECT_EQ(centre->GetTouchingBlocks(false), (std::vector<Block*>{up, left, right}));
    // Only the flag changes: the cells are still adjacent, yet the block no longer counts as a
    // neighbour.
    right->state->isFloating = true;
    EXPECT_EQ(centre->GetTouchingBlocks(false), (std::vector<Block*>{up, left}));
    centre->state->isFloating = true;
    EXPECT_TRUE(centre->GetTouchingBlocks(true).empty());
}

TEST_F(TouchingTest, ABlockRegistersItsCellAndIsFoundByCellInListOrder) {
    // Covers x 50 to 52 and y 50 to 51, so (52, 51) belongs to both blocks while (53, 51) is just
    // outside.
    Block* wide = add({50, 50}, {3, 2}, SearchTypes::Cross5x4);
    Block* overlapping = add({52, 51});
    frames(1);
    EXPECT_EQ(wide->state->coordinate, (Vector2Int{50, 50}));
    EXPECT_EQ(Common::AllBlocks, (std::vector<Block*>{wide, overlapping}));
    EXPECT_EQ(Common::FindTransformByCell({52, 51}), wide->node());  // first in the list wins
    EXPECT_EQ(Common::FindTransformByCell({53, 51}), nullptr);
    EXPECT_EQ(EnergyManager::FindBlockAtCell({50, 51}), wide->node());
    // A floating block drops out of the search by cell, so the shared cell now yields the second
    // block and (50, 50) yields nothing.
    wide->MakeFloating();
    EXPECT_EQ(Common::FindTransformByCell({52, 51}), overlapping->node());
    EXPECT_EQ(Common::FindTransformByCell({50, 50}), nullptr);
}

TEST_F(TouchingTest, ADestroyedBlockLeavesEveryList) {
    Block* a = add({50, 50});
    Block* b = add({51, 50});
    frames(1);
    // The island and uncollected lists are filled while both blocks are alive. Without this the
    // checks below could not show that destroying a block also removes it from lists built
    // earlier.
    Common::GetBlockIsland(a, true, nullptr);
    Common::uncollected = Common::AllBlocks;
    engine.destroy(b->node());
    frames(1);
    EXPECT_EQ(Common::AllBlocks, std::vector<Block*>{a});
    EXPECT_EQ(Common::island, std::vector<Block*>{a});
    EXPECT_EQ(Common::uncollected, std::vector<Block*>{a});
}

}  // namespace

/*
 * Checks the boolean patterns that mark which neighbours of a block matter, the lookup that picks
 * a pattern for a search type, and the rotation of patterns. The first index is x and the second
 * is y, with y growing upwards, so (1, 2) is the cell above the centre of a 3x3 pattern. EdgeRing
 * builds the expected cross shapes by rule, so the stored patterns are not simply compared with a
 * second copy of themselves.
 */
#include <gtest/gtest.h>

#include "core/neighbour_matrices.h"

namespace {

using Common::Rotations;
using Common::SearchTypes;
using core::BoolMatrix;

// The edge neighbours of a block that fills the inside of a [w, h] pattern: the ring cells
// without its four corners.
BoolMatrix EdgeRing(int w, int h) {
    BoolMatrix m(w, h);
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const bool onXEdge = i == 0 || i == w - 1;
            const bool onYEdge = j == 0 || j == h - 1;
            // A corner lies on both edges and an inner cell on neither, so the inequality is true
            // just for the ring cells between the corners.
            m.at(i, j) = onXEdge != onYEdge;
        }
    }
    return m;
}

int TrueCount(const BoolMatrix& m) {
    int n = 0;
    for (int i = 0; i < m.width(); ++i) {
        for (int j = 0; j < m.height(); ++j) n += m.at(i, j) ? 1 : 0;
    }
    return n;
}

TEST(NeighbourMatrices, CrossPatternsAreTheEdgeNeighboursOfTheirBlock) {
    EXPECT_EQ(Common::crossMatrix3x3, EdgeRing(3, 3));
    EXPECT_EQ(Common::crossMatrix4x4, EdgeRing(4, 4));
    // A 5x4 pattern surrounds a block of 3x2, as the ring adds one cell on each side.
    EXPECT_EQ(Common::crossMatrix5x4, EdgeRing(5, 4));
    EXPECT_EQ(Common::crossMatrix5x5thick, EdgeRing(5, 5));
    EXPECT_EQ(Common::trueMatrix4x4, BoolMatrix(4, 4, true));
}

TEST(NeighbourMatrices, SingleSidePatternsHoldOneCellEach) {
    EXPECT_TRUE(Common::OnLeftMatrix3x3.at(0, 1));
    EXPECT_TRUE(Common::OnRightMatrix3x3.at(2, 1));
    EXPECT_TRUE(Common::OnTopMatrix3x3.at(1, 2));
    EXPECT_TRUE(Common::OnDownMatrix3x3.at(1, 0));
    for (const BoolMatrix* m : {&Common::OnLeftMatrix3x3, &Common::OnRightMatrix3x3,
                                &Common::OnTopMatrix3x3, &Common::OnDownMatrix3x3}) {
        EXPECT_EQ(TrueCount(*m), 1);
    }
    // Below and above, whatever the name says.
    EXPECT_EQ(Common::OnLeftRightMatrix3x3, BoolMatrix::WithCells(3, 3, {{1, 0}, {1, 2}}));
    // Only the middle cell of each side is set, 4 in all, where the thick version has 12.
    EXPECT_EQ(Common::crossMatrix5x5thin,
              BoolMatrix::WithCells(5, 5, {{0, 2}, {2, 0}, {2, 4}, {4, 2}}));
}

TEST(ToMatrix, ReturnsTheSharedPatternOfEachType) {
    struct Case {
        SearchTypes type;
        int blockSize;
        const BoolMatrix* expected;
    };
    // Normal depends on the block size: size n gives a full square of n + 2 cells a side for 1 to
    // 3, and null beyond that range. The other types ignore the size, which is why Cross5x4 is
    // tried with 7.
    const Case cases[] = {
        {SearchTypes::Normal, 1, &Common::trueMatrix3x3},
        {SearchTypes::Normal, 2, &Common::trueMatrix4x4},
        {SearchTypes::Normal, 3, &Common::trueMatrix5x5},
        {SearchTypes::Normal, 4, nullptr},
        {SearchTypes::Normal, 0, nullptr},
        {SearchTypes::Cross3x3, 3, &Common::crossMatrix3x3},
        {SearchTypes::Cross4x4thick, 1, &Common::crossMatrix4x4},
        {SearchTypes::Cross5x5thin, 1, &Common::crossMatrix5x5thin},
        {SearchTypes::Cross5x5thick, 1, &Common::crossMatrix5x5thick},
        {SearchTypes::OnTop, 1, &Common::OnTopMatrix3x3},
        {SearchTypes::OnDown, 1, &Common::OnDownMatrix3x3},
        {SearchTypes::OnLeft, 1, &Common::OnLeftMatrix3x3},
        {SearchTypes::OnRight, 1, &Common::OnRightMatrix3x3},
        {SearchTypes::OnLeftRight, 1, &Common::OnLeftRightMatrix3x3},
        {SearchTypes::Cross5x4, 7, &Common::crossMatrix5x4},
        {static_cast<SearchTypes>(11), 1, nullptr},
    };
    for (const auto& c : cases) {
        // Pointers are compared, so the lookup has to return the shared pattern itself; an equal
        // copy would fail.
        EXPECT_EQ(Common::ToMatrix(c.type, c.blockSize), c.expected)
            << "type " << static_cast<int>(c.type) << " size " << c.blockSize;
    }
}

TEST(RotateMatrix, TurnsSideCellsClockwiseOrCounterclockwise) {
    // Turning right moves cell (x, y) to (y, width - 1 - x), so the right cell (2, 1) lands on (1,
    // 0), below the centre.
    EXPECT_EQ(Common::RotateMatrix(&Common::OnRightMatrix3x3, Rotations::right),
              Common::OnDownMatrix3x3);
    EXPECT_EQ(Common::RotateMatrix(&Common::OnRightMatrix3x3, Rotations::left),
              Common::OnTopMatrix3x3);
    EXPECT_EQ(Common::RotateMatrix(&Common::OnTopMatrix3x3, Rotations::right),
              Common::OnRightMatrix3x3);
}

TEST(RotateMatrix, SwapsTheSidesOfANonSquarePattern) {
    // Only the left-down cell of a 3-wide, 2-high pattern.
    const BoolMatrix corner = BoolMatrix::WithCells(3, 2, {{0, 0}});
    // The result is 2 wide and 3 high. The cell (0, 0) goes to (0, 3 - 1 - 0) = (0, 2); turning
    // left it goes to (height - 1 - y, x) = (1, 0).
    const auto right = Common::RotateMatrix(&corner, Rotations::right);
    ASSERT_TRUE(right);
    EXPECT_EQ(*right, BoolMatrix::WithCells(2, 3, {{0, 2}}));  // left-up
    EXPECT_EQ(Common::RotateMatrix(&corner, Rotations::left),
              BoolMatrix::WithCells(2, 3, {{1, 0}}));  // right-down

    EXPECT_EQ(Common::RotateMatrix(&Common::crossMatrix5x4, Rotations::right), EdgeRing(4, 5));
}

TEST(RotateMatrix, FourTurnsOrATurnAndItsInverseGiveThePatternBack) {
    // This pattern looks different after a half turn, so a rotation that did too few or too many
    // turns would be noticed.
    const BoolMatrix odd = BoolMatrix::WithCells(3, 2, {{0, 0}, {2, 0}, {1, 1}});
    for (const Rotations r : {Rotations::left, Rotations::right}) {
        // RotateMatrix takes and returns an optional, so its calls can be chained without
        // unwrapping the result.
        std::optional<BoolMatrix> m = odd;
        for (int k = 0; k < 4; ++k) m = Common::RotateMatrix(m, r);
        EXPECT_EQ(m, odd);
    }
    const auto back =
        Common::RotateMatrix(Common::RotateMatrix(&odd, Rotations::left), Rotations::right);
    EXPECT_EQ(back, odd);
}

TEST(RotateMatrix, NullStaysNullAndAnUnknownRotationClearsEveryCell) {
    EXPECT_FALSE(Common::RotateMatrix(static_cast<const BoolMatrix*>(nullptr), Rotations::left));
    // The size is still swapped from 5x4 to 4x5, but no cell is copied, so the result is all
    // false.
    const auto cleared = Common::RotateMatrix(&Common::crossMatrix5x4, static_cast<Rotations>(2));
    EXPECT_EQ(cleared, BoolMatrix(4, 5));
}

}  // namespace

/*
 * Checks the conversion between world positions and map cells, two ways of rounding to a cell, and
 * the search for a child node by position. The conversions take a grid, made of a cell size and a
 * map size, or use the shared one of the scene. Most cases pin down values that lie right on a
 * boundary, where a small change in the rounding would move a block by one cell.
 */
#include <gtest/gtest.h>

#include "core/common_grid.h"
#include "platform/node.h"

namespace {

using core::GridGeometry;

struct WorldCase {
    glm::vec3 world;
    Vector2Int cell;
};

TEST(WorldToCell, DefaultGridPutsBoundariesOnTheRightSideOfTheOrigin) {
    const core::GridGeometry grid;
    // The position is cut toward zero, half the map is added, and positive values get one more:
    // 0.5 gives 0 + 100 + 1 = 101, -0.5 gives 100. A boundary therefore goes to the cell farther
    // from the origin, 1 to 102 and -1 to 99, and 0 itself to 100.
    const WorldCase cases[] = {
        {{0.5f, 0.5f, 0}, {101, 101}},  {{-0.5f, -0.5f, 0}, {100, 100}}, {{0, 0, 0}, {100, 100}},
        {{1, 1, 0}, {102, 102}},        {{-1, -1, 0}, {99, 99}},         {{2, -2, 7}, {103, 98}},
        {{-99.5f, 99.5f, 0}, {1, 200}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::WorldToCell(grid, c.world), c.cell)
            << "world " << c.world.x << ", " << c.world.y;
    }
}

TEST(WorldToCell, UsesCellSizePerAxisAndIntegerHalfOfAnOddMap) {
    const core::GridGeometry grid{{2.0f, 0.5f}, {7, 7}};
    EXPECT_EQ(grid.half(), (Vector2Int{3, 3}));
    // 3 / 2 = 1.5 is cut to 1, and 1 + 3 + 1 = 5; -0.75 / 0.5 = -1.5 is cut to -1, and -1 + 3 = 2.
    EXPECT_EQ(Common::WorldToCell(grid, {3.0f, -0.75f, 0}), (Vector2Int{5, 2}));
    EXPECT_EQ(Common::WorldToCell(grid, {4.0f, -0.5f, 0}), (Vector2Int{6, 2}));
}

TEST(CellToWorld, GivesTheCellCentre) {
    const core::GridGeometry grid;
    // The centre is (cell - half - 0.5) * size, here 100 - 100 - 0.5 = -0.5.
    EXPECT_EQ(Common::CellToWorld(grid, Vector2Int{100, 100}), glm::vec3(-0.5f, -0.5f, 0));
    EXPECT_EQ(Common::CellToWorld(grid, Vector2Int{0, 199}), glm::vec3(-100.5f, 98.5f, 0));
    // Fractional cells are allowed, so the middle of a block spanning two cells can be found:
    // 100.5 lies on the border at 0.
    EXPECT_EQ(Common::CellToWorld(grid, glm::vec2{100.5f, 101}), glm::vec3(0, 0.5f, 0));
}

TEST(CellToWorld, RoundTripsThroughWorldToCellForEveryCell) {
    // Odd and uneven maps are included because half is an integer division; a map one cell wide
    // has a half of 0.
    const core::GridGeometry grids[] = {{}, {{0.64f, 1.28f}, {7, 9}}, {{3, 3}, {1, 2}}};
    for (const auto& grid : grids) {
        for (int x = 0; x < grid.MapSize.x; ++x) {
            for (int y = 0; y < grid.MapSize.y; ++y) {
                const Vector2Int cell{x, y};
                ASSERT_EQ(Common::WorldToCell(grid, Common::CellToWorld(grid, cell)), cell)
                    << x << ", " << y << " on a " << grid.MapSize.x << "x" << grid.MapSize.y;
            }
        }
    }
}

TEST(GridGeometry, KnowsWhichCellsAreOnTheMap) {
    const core::GridGeometry grid{{1, 1}, {3, 2}};
    EXPECT_TRUE(grid.IsInside({0, 0}));
    EXPECT_TRUE(grid.IsInside({2, 1}));
    EXPECT_FALSE(grid.IsInside({3, 1}));
    EXPECT_FALSE(grid.IsInside({0, 2}));
    EXPECT_FALSE(grid.IsInside({-1, 0}));
}

TEST(GridGeometry, SharedWrappersFollowTheSceneGeometry) {
    // The geometry is shared by the whole program, so it is saved here and put back at the end.
    const core::GridGeometry saved = core::gridGeometry();
    core::gridGeometry() = core::GridGeometry{{2, 2}, {10, 10}};
    EXPECT_EQ(Common::WorldToCell(glm::vec3{1, 1, 0}), (Vector2Int{6, 6}));
    EXPECT_EQ(Common::CellToWorld(Vector2Int{5, 5}), glm::vec3(-1, -1, 0));
    EXPECT_EQ(Common::CellToWorld(glm::vec2{6, 5}), glm::vec3(1, -1, 0));
    core::gridGeometry() = saved;
}

TEST(RoundToCell, SendsHalvesToEvenAndIgnoresZ) {
    EXPECT_EQ(Common::RoundToCell({0.5f, 1.5f, 9}), (Vector2Int{0, 2}));
    // Ties go to the even neighbour on the negative side too: -0.5 to 0 and -1.5 to -2.
    EXPECT_EQ(Common::RoundToCell({-0.5f, -1.5f, 0}), (Vector2Int{0, -2}));
    EXPECT_EQ(Common::RoundToCell({2.4f, -2.6f, 0}), (Vector2Int{2, -3}));
}

TEST(TruncateToCell, NudgesUpThenTruncatesTowardZero) {
    EXPECT_EQ(Common::TruncateToCell({2.995f, -0.5f}), (Vector2Int{3, 0}));
    // The nudge is too small to lift 1.98 to 2, and -1.995 is cut toward zero to -1.
    EXPECT_EQ(Common::TruncateToCell({1.98f, -1.995f}), (Vector2Int{1, -1}));
}

class FindChildByPositionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // In world space the children are at (15, 0, 0), (11, 1, 3) and (11, 1.1, 0), and they are
        // searched in the order of creation.
        parent.setPosition({10, 0, 0});
        far = parent.createChild("far");
        far->setLocalPosition({5, 0, 0});
        raised = parent.createChild("raised");
        raised->setLocalPosition({1, 1, 3});
        near = parent.createChild("near");
        near->setLocalPosition({1, 1.1f, 0});
    }
    platform::Node parent{"Cruiser"};
    platform::Node* far = nullptr;
    platform::Node* raised = nullptr;
    platform::Node* near = nullptr;
};

TEST_F(FindChildByPositionTest, ReturnsTheFirstChildWithinThePrecision) {
    EXPECT_EQ(Common::FindChildByPosition(&parent, {11, 1, 0}, true, 0.25f), raised);
    // Once z counts, raised is 3 away and drops out, so near, 0.1 away, is found.
    EXPECT_EQ(Common::FindChildByPosition(&parent, {11, 1, 0}, false, 0.25f), near);
    EXPECT_EQ(Common::FindChildByPosition(&parent, {15, 0, 0}, false, 0.01f), far);
}

TEST_F(FindChildByPositionTest, NoChildWithinThePrecisionGivesNullEvenWhenOneIsClose) {
    EXPECT_EQ(Common::FindChildByPosition(&parent, {11, 1.05f, 0}, false, 0.001f), nullptr);
    EXPECT_EQ(Common::FindChildByPosition(nullptr, {0, 0, 0}, true, 1), nullptr);
}

}  // namespace

// The occupancy map: IDs per cell, and footprints that hang over its edge.

#include "cruiser/cell_map.h"

#include <gtest/gtest.h>

namespace {

TEST(CellMapTest, AFootprintOverTheEdgeMarksOnlyTheCellsOnTheMap) {
    CellMap map({4, 3});
    // The footprint spans x 2 to 4 and y 1 to 3, but the map ends at x 3 and y 2, so four cells
    // are marked.
    map.Fill({2, 1}, {3, 3}, 7);
    EXPECT_EQ(map.Get({2, 1}), 7);
    EXPECT_EQ(map.Get({3, 2}), 7);
    EXPECT_EQ(map.Get({1, 1}), CellMap::Free);
    EXPECT_EQ(map.Get({4, 1}), CellMap::Outside);
    EXPECT_EQ(map.Get({-1, 0}), CellMap::Outside);
    map.Fill({-1000, -1000}, {2, 2}, 0);  // a floating block's coordinate touches nothing
    int marked = 0;
    // Counting over the whole storage also catches a cell that spilled past a row's end into
    // another row.
    for (const int id : map.cells().cells()) marked += id == 7 ? 1 : 0;
    EXPECT_EQ(marked, 4);
}

TEST(CellMapTest, TheLevelMapFollowsTheGridSize) {
    core::gridGeometry().MapSize = {7, 5};
    cruiser::RecreateOccupancyMap();
    EXPECT_EQ(cruiser::occupancyMap().MapSize(), (Vector2Int{7, 5}));
    cruiser::occupancyMap().Set({6, 4}, 99);
    EXPECT_EQ(cruiser::occupancyMap().Get({6, 4}), 99);
    // The geometry is global, so the default goes back before the map is rebuilt. The rebuilt map
    // also drops the 99.
    core::gridGeometry() = core::GridGeometry{};
    cruiser::RecreateOccupancyMap();
    EXPECT_EQ(cruiser::occupancyMap().MapSize(), (Vector2Int{200, 200}));
    EXPECT_EQ(cruiser::occupancyMap().Get({6, 4}), 0);
}

}  // namespace

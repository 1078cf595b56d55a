// The placement rules on a bare map: free footprint cells first, then every neighbour
// requirement through its turned pattern.

#include "cruiser/build/build_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cruiser/cell_map.h"

namespace {

using Common::SearchTypes;

// The block ID these tests write into the map; 0 is what a free cell holds.
constexpr int kArmour = 7;

// One row of the table below. The lists types and needed run in parallel: needed[i] says which
// cell values satisfy requirement i, and types[i] says in which cells around the item to look for
// them. rotation counts quarter turns, positive ones clockwise.
struct Placement {
    std::string name;
    std::vector<Vector2Int> armour;  // cells holding armour, around the corner (10, 10)
    Vector2Int size;
    std::vector<SearchTypes> types;
    std::vector<NumberEnumeration> needed;
    int rotation;
    BuildCellTypes expected;
};

// Each set has a single solo value, so one requirement is met by armour and the other by a free
// cell.
const NumberEnumeration kNeedArmour({}, {kArmour});
const NumberEnumeration kNeedFree({}, {0});

class PlacementTest : public ::testing::TestWithParam<Placement> {};

TEST_P(PlacementTest, Check) {
    const Placement& p = GetParam();
    // Large enough that the cells around (10, 10) stay clear of the edges, which have a test of
    // their own.
    CellMap map({20, 20});
    for (Vector2Int cell : p.armour) map.Set(cell, kArmour);
    EXPECT_EQ(cruiser::CheckPlacement(map, {10, 10}, p.size, p.types, p.needed, p.rotation),
              p.expected);
}

const SearchTypes kCross = SearchTypes::Cross3x3;
const SearchTypes kLeft = SearchTypes::OnLeft;
constexpr BuildCellTypes kGood = BuildCellTypes::Good;
constexpr BuildCellTypes kBad = BuildCellTypes::Bad;

// The footprint grows right and up from (10, 10), so a 2 x 2 item covers (11, 11) and its ring
// runs from 9 to 12. There (12, 11) touches a side and counts for the thick cross, while the
// corner (12, 12) does not. Turning moves the wanted cell clockwise: left (9, 10), then above (10,
// 11), then right (11, 10), and below (10, 9) for -1. One matching cell is enough for a
// requirement, but each requirement must be met. In EveryRequirementMet the armour on the left
// serves the first, and a free cell of the cross serves the second.
INSTANTIATE_TEST_SUITE_P(
    Rules, PlacementTest,
    ::testing::Values(
        Placement{"NoRequirementFree", {}, {1, 1}, {}, {}, 0, kGood},
        Placement{"NoRequirementTaken", {{10, 10}}, {1, 1}, {}, {}, 0, kBad},
        Placement{"BigFootprintPartlyTaken", {{11, 11}}, {2, 2}, {}, {}, 0, kBad},
        Placement{"CrossLeft", {{9, 10}}, {1, 1}, {kCross}, {kNeedArmour}, 0, kGood},
        Placement{"CrossRight", {{11, 10}}, {1, 1}, {kCross}, {kNeedArmour}, 0, kGood},
        Placement{"CrossAbove", {{10, 11}}, {1, 1}, {kCross}, {kNeedArmour}, 0, kGood},
        Placement{"CrossBelow", {{10, 9}}, {1, 1}, {kCross}, {kNeedArmour}, 0, kGood},
        Placement{
            "CrossDiagonalOnly", {{9, 9}, {11, 11}}, {1, 1}, {kCross}, {kNeedArmour}, 0, kBad},
        Placement{"CrossNothingNear", {{12, 10}}, {1, 1}, {kCross}, {kNeedArmour}, 0, kBad},
        Placement{"ZeroInSetMetByFreeCell", {}, {1, 1}, {kLeft}, {kNeedFree}, 0, kGood},
        Placement{"ZeroInSetTakenCell", {{9, 10}}, {1, 1}, {kLeft}, {kNeedFree}, 0, kBad},
        Placement{
            "LeftTurnedRightNeedsAbove", {{10, 11}}, {1, 1}, {kLeft}, {kNeedArmour}, 1, kGood},
        Placement{"LeftTurnedRightNotLeft", {{9, 10}}, {1, 1}, {kLeft}, {kNeedArmour}, 1, kBad},
        Placement{"LeftTurnedLeftNeedsBelow", {{10, 9}}, {1, 1}, {kLeft}, {kNeedArmour}, -1, kGood},
        Placement{"LeftHalfTurnNeedsRight", {{11, 10}}, {1, 1}, {kLeft}, {kNeedArmour}, 2, kGood},
        Placement{"EveryRequirementMet",
                  {{9, 10}},
                  {1, 1},
                  {kLeft, kCross},
                  {kNeedArmour, kNeedFree},
                  0,
                  kGood},
        Placement{"OneRequirementFails",
                  {{9, 10}},
                  {1, 1},
                  {kLeft, SearchTypes::OnRight},
                  {kNeedArmour, kNeedArmour},
                  0,
                  kBad},
        Placement{"BigCrossReachesFarSide",
                  {{12, 11}},
                  {2, 2},
                  {SearchTypes::Cross4x4thick},
                  {kNeedArmour},
                  0,
                  kGood},
        Placement{"BigCrossSkipsCorner",
                  {{12, 12}},
                  {2, 2},
                  {SearchTypes::Cross4x4thick},
                  {kNeedArmour},
                  0,
                  kBad},
        // Faulty authoring must not read past the arrays: a requirement without a search type,
        // a type without a pattern for the size, a pattern smaller than the ring.
        Placement{"MissingSearchType", {{9, 10}}, {1, 1}, {}, {kNeedArmour}, 0, kBad},
        Placement{"NormalWithoutPattern",
                  {{9, 10}},
                  {4, 1},
                  {SearchTypes::Normal},
                  {kNeedArmour},
                  0,
                  kBad},
        Placement{"SmallPatternOnBigItem", {{13, 10}}, {3, 1}, {kCross}, {kNeedArmour}, 0, kBad}),
    [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

// The cells run from 0 to 4, so a 2 x 1 item at (4, 4) would need column 5, while a 1 x 1 item
// still fits in that last cell. For the ring, cells off the map are left out: they neither satisfy
// a requirement nor spoil the placement.
TEST(PlacementEdge, FootprintOffTheMapIsBadAndTheRingIsClipped) {
    CellMap map({5, 5});
    const std::vector<SearchTypes> types{SearchTypes::Normal};
    const std::vector<NumberEnumeration> needed{NumberEnumeration({}, {kArmour})};
    EXPECT_EQ(cruiser::CheckPlacement(map, {4, 4}, {2, 1}, {}, {}, 0), BuildCellTypes::Bad);
    EXPECT_EQ(cruiser::CheckPlacement(map, {-1, 0}, {1, 1}, {}, {}, 0), BuildCellTypes::Bad);
    EXPECT_EQ(cruiser::CheckPlacement(map, {4, 4}, {1, 1}, {}, {}, 0), BuildCellTypes::Good);
    // At the map's corner the ring has no cells below or left of it.
    EXPECT_EQ(cruiser::CheckPlacement(map, {0, 0}, {1, 1}, types, needed, 0), BuildCellTypes::Bad);
    // Diagonal to the corner cell: the Normal pattern accepts it for a 1 x 1 item, where the 3 x 3
    // cross would not.
    map.Set({1, 1}, kArmour);
    EXPECT_EQ(cruiser::CheckPlacement(map, {0, 0}, {1, 1}, types, needed, 0), BuildCellTypes::Good);
}

// Whole turns are dropped first, then three quarters one way become one quarter the other way: 3
// gives -1, and -7 leaves -3, which gives 1. A half turn keeps its sign, so 6 gives 2 but -2 stays
// -2.
TEST(BuildRotation, StaysWithinTwoQuarterTurns) {
    const std::vector<std::pair<int, int>> cases{{0, 0},   {1, 1},  {2, 2},  {3, -1},
                                                 {4, 0},   {5, 1},  {6, 2},  {-1, -1},
                                                 {-2, -2}, {-3, 1}, {-4, 0}, {-7, 1}};
    for (auto [value, stored] : cases) {
        EXPECT_EQ(cruiser::NormalizeBuildRotation(value), stored) << value;
    }
}

// The reasons are told apart by distance. The ring around (10, 10) ends at 11, so armour at (13,
// 10) leaves nothing to touch. Armour at (9, 9) lies in the ring but outside the cross, so there
// the neighbour is missing. A corner off the map, such as column 20 when the last is 19, is
// reported like a taken cell.
TEST(PlacementFault, TellsWhyAPlacementIsBad) {
    // Around the corner (10, 10) of a 20 x 20 map, for a 1 x 1 item that needs armour in its
    // cross.
    const struct {
        const char* name;
        std::vector<Vector2Int> armour;
        Vector2Int corner;
        PlacementFault expected;
    } cases[] = {
        {"fits", {{9, 10}}, {10, 10}, PlacementFault::None},
        {"taken", {{10, 10}}, {10, 10}, PlacementFault::CellTaken},
        {"off the map", {}, {20, 10}, PlacementFault::CellTaken},
        {"nothing around", {{13, 10}}, {10, 10}, PlacementFault::NothingToTouch},
        {"only a corner", {{9, 9}}, {10, 10}, PlacementFault::NeighbourMissing},
    };
    const std::vector<SearchTypes> types{SearchTypes::Cross3x3};
    const std::vector<NumberEnumeration> needed{kNeedArmour};
    for (const auto& c : cases) {
        // A new map for each case, so armour from one row cannot satisfy the next.
        CellMap map({20, 20});
        for (Vector2Int cell : c.armour) map.Set(cell, kArmour);
        EXPECT_EQ(cruiser::FindPlacementFault(map, c.corner, {1, 1}, types, needed, 0), c.expected)
            << c.name;
    }
}

}  // namespace

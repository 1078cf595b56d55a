// Finding the block on a cell: while the blocks are held steady the lookup reads an index of
// their cells, and it must answer exactly as the scan of the block list does.

#include "cruiser_fixture.h"

namespace {

using namespace cruiser_testing;

class BlockCellsTest : public CruiserTest {};

TEST_F(BlockCellsTest, TheHeldIndexAnswersAsTheScanForEveryCell) {
    Block* wide = add({2, 2}, {3, 2});
    Block* overlapping = add({3, 3}, {2, 2});  // shares (3,3) and (4,3) with the wide one
    Block* far = add({-40, 25});
    Block* empty = add({0, 0}, {0, 0});  // covers nothing
    frames(1);
    ASSERT_EQ(Common::AllBlocks.size(), 4u);

    std::vector<platform::Node*> scanned;
    for (int y = -2; y <= 27; ++y) {
        for (int x = -42; x <= 7; ++x) scanned.push_back(Common::FindTransformByCell({x, y}));
    }
    {
        const cruiser::SteadyBlocks steady;
        std::size_t k = 0;
        for (int y = -2; y <= 27; ++y) {
            for (int x = -42; x <= 7; ++x, ++k) {
                ASSERT_EQ(Common::FindTransformByCell({x, y}), scanned[k]) << x << "," << y;
            }
        }
    }
    // The first block in list order keeps a shared cell.
    EXPECT_EQ(Common::FindTransformByCell({3, 3}), wide->node());
    EXPECT_EQ(Common::FindTransformByCell({4, 4}), overlapping->node());
    EXPECT_EQ(Common::FindTransformByCell({-40, 25}), far->node());
    EXPECT_NE(Common::FindTransformByCell({0, 0}), empty->node());
}

TEST_F(BlockCellsTest, ABlockThatComesAfterTheHoldEndsIsFound) {
    add({0, 0});
    frames(1);
    {
        const cruiser::SteadyBlocks outer;
        {
            const cruiser::SteadyBlocks inner;
            EXPECT_EQ(Common::FindTransformByCell({5, 5}), nullptr);
        }
        // Still held by the outer one: the index built before stays.
        EXPECT_EQ(Common::FindTransformByCell({5, 5}), nullptr);
    }
    Block* later = add({5, 5});
    frames(1);
    const cruiser::SteadyBlocks again;
    EXPECT_EQ(Common::FindTransformByCell({5, 5}), later->node());
}

}  // namespace

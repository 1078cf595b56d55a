// Island search and splitting: which island stays, floating islands, their push and deaths.

#include "cruiser/islands.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "cruiser/island_index.h"
#include "cruiser_fixture.h"
#include "platform/random.h"

namespace {

using Common::SearchTypes;
using cruiser_testing::CruiserTest;

// Looks at a split from three sides: the block list and its order, the state of single blocks, and
// the island nodes in the scene.
class IslandsTest : public CruiserTest {
  protected:
    // Sees only direct children of the scene root, matched by name. An island whose blocks have
    // all died is still counted as long as its node exists.
    std::vector<platform::Node*> islandNodes() {
        std::vector<platform::Node*> found;
        for (const auto& child : engine.activeScene().root()->children()) {
            if (child->name() == "Island") found.push_back(child.get());
        }
        return found;
    }
    // Writes 7 under each block's footprint so that a test can see which cells a split frees. Call
    // it before the split: a floating block's coordinate is Block::FloatingCoordinate and no
    // longer tells where its cells were.
    static void markMap(const std::vector<Block*>& blocks) {
        for (const Block* b : blocks)
            cruiser::occupancyMap().Fill(b->state->coordinate, b->def.size, 7);
    }
    // Half-open range: slice(line, 1, 3) gives line[1] and line[2]. The range must lie within the
    // vector, as nothing checks it.
    static std::vector<Block*> slice(const std::vector<Block*>& all, std::size_t from,
                                     std::size_t to) {
        return {all.begin() + static_cast<std::ptrdiff_t>(from),
                all.begin() + static_cast<std::ptrdiff_t>(to)};
    }
};

TEST_F(IslandsTest, KillingABlockWithOneNeighbourSplitsNothing) {
    std::vector<Block*> line = picture({"###"}, {50, 50});
    line[0]->Kill(true);
    frames(1);
    EXPECT_EQ(Common::AllBlocks, slice(line, 1, 3));
    EXPECT_FALSE(line[1]->state->isFloating);
    EXPECT_TRUE(islandNodes().empty());
}

// Cells x = 50 to 56 in one row. Without the link at 54, four blocks remain on the left (50 to 53)
// and two on the right (55 and 56), so the right half floats.
TEST_F(IslandsTest, TheOnlyLinkGoesAndTheLighterHalfFloatsAwayAsOneBody) {
    std::vector<Block*> line = picture({"#######"}, {50, 50});
    markMap(line);
    Block* link = line[4];
    link->Kill(true);
    EXPECT_EQ(Common::AllBlocks, slice(line, 0, 4));
    const std::vector<Block*> floating = slice(line, 5, 7);
    for (Block* b : floating) {
        EXPECT_TRUE(b->state->isFloating);
        EXPECT_EQ(b->state->coordinate, Block::FloatingCoordinate);
    }
    // The dead link's cell 54 is freed along with cells 55 and 56 of the floating half, while 53
    // in the half that stays keeps its mark.
    for (int x = 54; x <= 56; ++x) EXPECT_EQ(cruiser::occupancyMap().Get({x, 50}), 0);
    EXPECT_EQ(cruiser::occupancyMap().Get({53, 50}), 7);

    const std::vector<platform::Node*> islands = islandNodes();
    ASSERT_EQ(islands.size(), 1u);
    platform::Node* island = islands[0];
    ASSERT_EQ(island->childCount(), 2u);
    EXPECT_EQ(island->child(0), floating[0]->node());
    EXPECT_EQ(island->child(1), floating[1]->node());
    // Centred on its cells (55, 50) and (56, 50), blocks kept where they were.
    const glm::vec3 centre = Common::CellToWorld(glm::vec2(55.5f, 50));
    EXPECT_FLOAT_EQ(island->position().x, centre.x);
    EXPECT_FLOAT_EQ(island->position().y, centre.y);
    EXPECT_FLOAT_EQ(floating[0]->node()->position().x, Common::CellToWorld(Vector2Int{55, 50}).x);

    auto* body = island->getBehaviour<platform::RigidBody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 2);
    frames(1);  // one physics step with the push: 45 N over 1/60 s on 2 kg, away from the link
    // 45 / 60 / 2 gives 0.375 along x. The sign is positive because the link at x = 54 lies left
    // of the island's centre at 55.5, and y stays 0 because both are in row 50.
    EXPECT_NEAR(body->velocity().x, 45.0f / 60 / 2, 1e-3);
    EXPECT_NEAR(body->velocity().y, 0, 1e-4);
}

// Both halves weigh two cells, so weight cannot decide. The link's neighbour that comes first in
// Common::AllBlocks does, and that order follows the order in which the blocks were added.
TEST_F(IslandsTest, OnEqualWeightTheHalfOfTheFirstListedNeighbourStays) {
    struct Case {
        const char* name;
        bool rightRegisteredFirst;
    } cases[] = {{"left first", false}, {"right first", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Block*> left;
        std::vector<Block*> right;
        // Adding the right half before or after the rest changes only the list order, 53, 54, 50,
        // 51, 52 against 50 to 54, and leaves the cells the same.
        auto addRight = [&] { right = {add({53, 50}), add({54, 50})}; };
        if (c.rightRegisteredFirst) addRight();
        left = {add({50, 50}), add({51, 50})};
        Block* link = add({52, 50});
        if (!c.rightRegisteredFirst) addRight();
        frames(1);
        link->Kill(true);
        const std::vector<Block*>& stays = c.rightRegisteredFirst ? right : left;
        const std::vector<Block*>& floats = c.rightRegisteredFirst ? left : right;
        EXPECT_EQ(Common::AllBlocks, stays);
        for (Block* b : floats) EXPECT_TRUE(b->state->isFloating);
        // SetUp runs once for both cases, so the scene is replaced here to drop the first case's
        // blocks. That destroys the host as well, so a new one is made and handed to
        // Common::alwaysActiveMono again.
        engine.startScene("Next", [&](platform::Scene& s) {
            host = s.createNode("Always")->addBehaviour<cruiser_testing::Host>();
        });
        Common::alwaysActiveMono = host;
    }
}

// Cells per arm are 3 on the right, 4 + 1 = 5 on the left, 1 above and 2 below. The left arm stays
// although the right one has more blocks and is listed first.
TEST_F(IslandsTest, WeightCountsCellsAndEachCutOffArmFloatsOnItsOwn) {
    // Right arm first in the list, three 1x1 blocks; the left arm is a 2x2 block and a 1x1
    // one: fewer blocks, more cells.
    std::vector<Block*> right{add({51, 50}), add({52, 50}), add({53, 50})};
    Block* centre = add({50, 50});
    // Covers x 47 to 48 and y 50 to 51, so the 1x1 block at 49 is what joins it to the centre.
    Block* big = add({47, 50}, {2, 2}, SearchTypes::Cross4x4thick);
    Block* joint = add({49, 50});
    Block* up = add({50, 51});
    Block* down = add({50, 49});
    Block* downer = add({50, 48});
    frames(1);
    centre->Kill(true);
    EXPECT_EQ(Common::AllBlocks, (std::vector<Block*>{big, joint}));
    // The right, upper and lower arms each get a node of their own, and the two lower blocks share
    // one.
    EXPECT_EQ(islandNodes().size(), 3u);
    for (Block* b : {right[0], right[1], right[2], up, down, downer})
        EXPECT_TRUE(b->state->isFloating);
    EXPECT_FALSE(big->state->isFloating);
}

// ring[4] is row 1, column 1 of the picture, cell (51, 51). Its four neighbours still reach each
// other around the ring, so there is only one island left and nothing may float.
TEST_F(IslandsTest, ARingAroundTheLostBlockStaysWhole) {
    std::vector<Block*> ring = picture({"###", "###", "###"}, {50, 52});
    Block* middle = ring[4];
    middle->Kill(true);
    EXPECT_EQ(Common::AllBlocks.size(), 8u);
    EXPECT_TRUE(islandNodes().empty());
}

TEST_F(IslandsTest, AOneWayReachDoesNotJoinTheIsland) {
    Block* a = add({50, 50});
    // Reaches only up and down, so it does not reach a back.
    Block* b = add({51, 50}, {1, 1}, SearchTypes::OnLeftRight);
    Block* c = add({49, 50});
    frames(1);
    // Passing true starts from the full block list, while the later calls pass false and go on
    // with the blocks not yet taken.
    EXPECT_EQ(Common::GetBlockIsland(a, true, nullptr), (std::vector<Block*>{a, c}));
    EXPECT_EQ(Common::uncollected, std::vector<Block*>{b});
    // The same search again: a is taken, so its island is empty now.
    EXPECT_TRUE(Common::GetBlockIsland(a, false, nullptr).empty());
    EXPECT_EQ(Common::GetBlockIsland(b, false, nullptr), std::vector<Block*>{b});
}

// Killing line[5] leaves five blocks on the left and four on the right, so line[6] to line[9]
// float.
TEST_F(IslandsTest, FloatingBlocksDieTwoToFiveSecondsLaterAndSplitNothing) {
    std::vector<Block*> line = picture({"##########"}, {50, 50});
    std::vector<platform::Ref<Block>> floating;
    // A Ref turns false once its block is destroyed, so it can be tested after the death, when a
    // raw pointer would dangle.
    for (std::size_t i = 6; i < 10; ++i) floating.emplace_back(line[i]);
    line[5]->Kill(true);
    ASSERT_EQ(Common::AllBlocks.size(), 5u);
    // The two waits check just before 2 s and then just after 5 s, since 1.95 + 3.1 = 5.05.
    runFor(1.95f);
    for (const auto& b : floating) EXPECT_TRUE(b) << "died before 2 s";
    runFor(3.1f);
    for (const auto& b : floating) EXPECT_FALSE(b) << "alive after 5 s";
    EXPECT_EQ(Common::AllBlocks, slice(line, 0, 5));
    // The island node outlives the blocks it carried.
    EXPECT_EQ(islandNodes().size(), 1u);
}

// The push is settled when the block is killed: time runs again for three frames, and the body
// must still be at rest.
TEST_F(IslandsTest, FrozenTimeMakesTheIslandButDoesNotPushIt) {
    std::vector<Block*> line = picture({"#####"}, {50, 50});
    engine.time().setTimeScale(0);
    line[3]->Kill(true);
    EXPECT_TRUE(line[4]->state->isFloating);
    ASSERT_EQ(islandNodes().size(), 1u);
    auto* body = islandNodes()[0]->getBehaviour<platform::RigidBody2D>();
    engine.time().setTimeScale(1);
    frames(3);
    EXPECT_EQ(body->velocity(), glm::vec2(0, 0));
    EXPECT_TRUE(errors.empty());
}

// The centre of cells 50 and 52 is 51, the source itself, so the push has a direction of zero
// length. Normalising that would give NaN, which the exact comparisons below would catch.
TEST_F(IslandsTest, AnIslandCentredOnItsSourceIsNotPushed) {
    Block* a = add({50, 50});
    Block* b = add({52, 50});
    frames(1);
    const glm::vec3 source = Common::CellToWorld(Vector2Int{51, 50});
    Common::CreateFloatingBlockFromIsland({a, b}, {source.x, source.y});
    ASSERT_EQ(islandNodes().size(), 1u);
    auto* body = islandNodes()[0]->getBehaviour<platform::RigidBody2D>();
    frames(2);
    EXPECT_EQ(body->velocity(), glm::vec2(0, 0));
    EXPECT_EQ(body->position(), glm::vec2(source.x, source.y));
}

// The missing template costs one logged error and the shared node, but the cut-off block must
// still be marked as floating and die within 5 s.
TEST_F(IslandsTest, WithoutAnIslandTemplateTheBlocksStillFloatAndDie) {
    Common::islandPrefab.reset();
    std::vector<Block*> line = picture({"####"}, {50, 50});
    const platform::Ref<Block> cut = line[3];
    line[2]->Kill(true);
    EXPECT_TRUE(line[3]->state->isFloating);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(islandNodes().empty());
    runFor(5.1f);
    EXPECT_FALSE(cut);
}

TEST_F(IslandsTest, IslandsFollowTheListOrderOfAPlainSearch) {
    // A random patch of mixed patterns, turns and sizes, some sharing cells; the search must
    // give the islands, in the same order, that collecting through the whole unvisited list
    // gives. A stray block far off makes the index drop its grid for a sorted cell list.
    auto plainIsland = [](Block* start, std::vector<Block*>& unvisited, Block* exclude) {
        // Reference search: found doubles as a queue, and each block in it collects what it
        // touches from unvisited. The loop uses an index because found grows while it runs. The
        // exclude block leaves unvisited before the first search, so no path can lead through it.
        std::vector<Block*> found;
        if (std::find(unvisited.begin(), unvisited.end(), start) == unvisited.end()) return found;
        if (start != exclude) found.push_back(start);
        if (exclude) {
            std::erase(unvisited, exclude);
            start->GetTouchingBlocks(found, unvisited, false);
        }
        std::erase(unvisited, start);
        for (std::size_t i = 0; i < found.size(); ++i) {
            found[i]->GetTouchingBlocks(found, unvisited, false);
        }
        return found;
    };
    const SearchTypes types[] = {SearchTypes::Cross3x3, SearchTypes::Normal, SearchTypes::OnRight,
                                 SearchTypes::OnLeftRight, SearchTypes::OnTop};
    for (const bool stray : {false, true}) {
        SCOPED_TRACE(stray ? "with a stray block" : "one patch");
        // Fixed seeds give the same patch on every run, so a failing index can be found again.
        platform::Random random(stray ? 7 : 99);
        for (int x = 40; x < 52; ++x) {
            for (int y = 40; y < 52; ++y) {
                if (random.value() < 0.3f) continue;
                add({x, y}, {1, 1}, types[random.Range(0, 5)], 90.0f * random.Range(0, 4));
            }
        }
        // Origins run from 40 to 50, so a 2x2 block reaches 51 at most and stays inside the patch.
        for (int k = 0; k < 6; ++k) {
            add({random.Range(40, 51), random.Range(40, 51)}, {2, 2}, SearchTypes::Cross4x4thick);
        }
        if (stray) add({5000, -5000});
        frames(1);
        const std::vector<Block*> all = Common::AllBlocks;
        IslandIndex probe;
        probe.Build(all);
        EXPECT_EQ(probe.Dense(), !stray);

        std::vector<Block*> unvisited = all;
        std::size_t islands = 0;
        // Both searches carry their state from one start to the next: Common::uncollected on one
        // side, unvisited on the other. A start that was already taken gives an empty island on
        // both.
        for (std::size_t i = 0; i < all.size(); ++i) {
            const std::vector<Block*> expected = plainIsland(all[i], unvisited, nullptr);
            EXPECT_EQ(Common::GetBlockIsland(all[i], i == 0, nullptr), expected) << i;
            EXPECT_EQ(Common::uncollected, unvisited) << i;
            islands += expected.empty() ? 0 : 1;
        }
        // Guards the test itself: a patch that held together as one island would hardly check the
        // order.
        EXPECT_GT(islands, 3u);
        // Each seventh block is left out in turn and the search starts from the next one in the
        // list, wrapping at the end. Every round begins with the full list again.
        for (std::size_t i = 0; i < all.size(); i += 7) {
            unvisited = all;
            Block* start = all[(i + 1) % all.size()];
            const std::vector<Block*> expected = plainIsland(start, unvisited, all[i]);
            EXPECT_EQ(Common::GetBlockIsland(start, true, all[i]), expected);
        }
        EXPECT_TRUE(errors.empty());
        // Clears the patch so that the second pass sees only its own blocks in Common::AllBlocks.
        for (Block* b : all) engine.destroy(b->node());
        frames(1);
    }
}

// The cells are x = 50 to 54. Losing 51 cuts off 50 and losing 53 cuts off 54, while losing either
// end leaves the other four joined.
TEST_F(IslandsTest, ALoadBearingBlockIsOneWhoseLossCutsSomethingOff) {
    // ###NX   N has the full pattern, which covers its own cell too.
    std::vector<Block*> line = picture({"###"}, {50, 50});
    Block* full = add({53, 50}, {1, 1}, SearchTypes::Normal);
    Block* leaf = add({54, 50});
    frames(1);
    struct Case {
        const char* name;
        Block* block;
        bool loadBearing;
    } cases[] = {{"end of the line", line[0], false},
                 {"middle of the line", line[1], true},
                 {"full-pattern link", full, true},
                 {"leaf beside the full pattern", leaf, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.block->IsBasicStructure(), c.loadBearing);
    }
    // Asking must not change anything: all five blocks are still listed.
    EXPECT_EQ(Common::AllBlocks.size(), 5u);
}

}  // namespace

// A block leaving the structure: death, removal without death, its explosion and the damage
// it deals to the blocks around it.

#include <gtest/gtest.h>

#include "../support/service_double.h"
#include "core/services/camera_shake.h"
#include "cruiser/build_check_display.h"
#include "cruiser_fixture.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/power_station.h"
#include "energy/wire_connection.h"

namespace {

using Common::SearchTypes;
using cruiser_testing::CruiserTest;

// Listens to the two services that a leaving block calls, so a test can count camera shakes and
// build check refreshes. The watchers member must stay ahead of the others: members are
// constructed in the order they are declared, and the installers and the two references are all
// bound to it.
class BlockDeathTest : public CruiserTest {
  protected:
    // One object answers for both interfaces; each call is recorded and nothing else happens.
    struct Watchers : CameraShake, BuildCheckDisplay {
        std::vector<std::pair<float, float>> shakes;
        int buildChecks = 0;
        void Shake(float a, float d) override { shakes.emplace_back(a, d); }
        void RefreshBuildCheck() override { ++buildChecks; }
    } watchers;
    InstalledService<CameraShake> camera{watchers};
    InstalledService<BuildCheckDisplay> buildMenu{watchers};
    std::vector<std::pair<float, float>>& shakes = watchers.shakes;
    int& buildChecks = watchers.buildChecks;
};

TEST_F(BlockDeathTest, DeathFreesTheCellsTheEnergyNodeAndTheLists) {
    // Two cells wide, so it covers (50, 50) and (51, 50), and the consumer at (52, 50) touches its
    // right side.
    Block* station = add({50, 50}, {2, 1}, SearchTypes::Normal);
    auto* generator = station->node()->addBehaviour<PowerStation>();
    Block* consumer = add({52, 50});
    auto* store = consumer->node()->addBehaviour<PowerNode>();
    frames(1);
    // Gives the death a wire to cut: afterwards it must be gone from the manager's list and from
    // the surviving store's own connections.
    WireConnection::Create(generator, store, 5, nullptr, nullptr, true);
    // Both cells hold 4 before the kill, so the zeros read below can only come from the death
    // clearing the footprint.
    cruiser::occupancyMap().Fill(station->state->coordinate, station->def.size, 4);
    // The reference reads as false once the node is destroyed. That comes with the next frame, so
    // until then the dead block can still be read, as the checks right after the kill do.
    const platform::Ref<platform::Node> object = station->node();

    station->Kill(true);
    EXPECT_TRUE(station->killed);
    EXPECT_EQ(cruiser::occupancyMap().Get({50, 50}), 0);
    EXPECT_EQ(cruiser::occupancyMap().Get({51, 50}), 0);
    EXPECT_EQ(Common::AllBlocks, std::vector<Block*>{consumer});
    EXPECT_EQ(Common::AllPlayerEn.size(), 1u);
    EXPECT_EQ(EnergyManager::powerNodes, std::vector<PowerNode*>{store});
    EXPECT_TRUE(EnergyManager::powerStations.empty());
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    EXPECT_TRUE(store->connections.empty());
    EXPECT_EQ(shakes, (std::vector<std::pair<float, float>>{{0.14f, 0.14f}}));
    EXPECT_EQ(buildChecks, 1);
    frames(1);
    EXPECT_FALSE(object);
}

TEST_F(BlockDeathTest, AFloatingIslandLeavesTheEnergyNetworkWholeAtOnce) {
    //      .N#     N: a store, J: a junction box whose ring holds N on its corner
    //      J.#
    //  #####L#     L: the link that goes
    std::vector<Block*> row = picture({"#####"}, {50, 50});
    Block* boxBlock = add({54, 51});
    auto* box = boxBlock->node()->addBehaviour<JunctionBox>();
    // The link at (55, 50) is the one side-to-side joint between the row and the right-hand
    // column. The store at (55, 52) hangs on that column and meets the box at (54, 51) only by a
    // corner, so it goes adrift with the column when the link dies.
    Block* link = add({55, 50});
    std::vector<Block*> far{add({56, 50}), add({56, 51}), add({56, 52})};
    Block* storeBlock = add({55, 52});
    auto* store = storeBlock->node()->addBehaviour<PowerNode>();
    auto* other = far[0]->node()->addBehaviour<PowerNode>();
    frames(1);
    WireConnection::Create(box, other, 5, nullptr, nullptr, true);
    // Precondition: the box reaches the store through its ring without a wire, while the wire goes
    // to the other node. The kill thus has to undo both kinds of link.
    ASSERT_EQ(box->wirelessReceivers.size(), 1u);
    ASSERT_EQ(box->wirelessReceivers[0].get(), store);

    link->Kill(true);
    // No frame runs between the kill and these checks, so the network must already be consistent
    // when Kill returns.
    EXPECT_TRUE(storeBlock->state->isFloating);
    EXPECT_FALSE(boxBlock->state->isFloating);
    EXPECT_TRUE(box->wirelessReceivers.empty());
    EXPECT_TRUE(box->connections.empty());
    EXPECT_TRUE(box->outputConnections.empty());
    EXPECT_EQ(EnergyManager::powerNodes, std::vector<PowerNode*>{box});
    EXPECT_EQ(EnergyManager::junctionBoxes, std::vector<JunctionBox*>{box});
}

TEST_F(BlockDeathTest, TheDeathExplosionSitsAtTheFootprintCentreAndTheSaleOneAtTheNode) {
    // A cell size other than 1 tells world units from cells: a 3 x 2 footprint has its centre (3 -
    // 1) / 2 = 1 cell right and half a cell up from the node, which is the offset (2, 1) in world
    // units.
    core::gridGeometry().cellSize = {2, 2};
    auto blast = std::make_shared<platform::Template>(std::make_unique<platform::Node>("Boom"));
    struct Case {
        const char* name;
        bool sold;
        Vector2Int size;
        glm::vec2 offset;
    } cases[] = {{"3x3 death", false, {3, 3}, {2, 2}},
                 {"3x2 death", false, {3, 2}, {2, 1}},
                 {"1x1 death", false, {1, 1}, {0, 0}},
                 {"3x3 sale", true, {3, 3}, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block* block = add({50, 50}, c.size, SearchTypes::Cross5x5thick);
        block->Explosion = blast;
        frames(1);
        // The explosion exists before the block leaves, so it is fetched here, along with the
        // block's position, while the block can still be asked.
        platform::Node* explosion = block->curExplosion.get();
        ASSERT_NE(explosion, nullptr);
        const glm::vec3 at = block->node()->position();
        if (c.sold) {
            block->Uninstall(false, true, false, false);
        } else {
            block->Kill(false);
        }
        EXPECT_TRUE(explosion->activeSelf());
        EXPECT_FLOAT_EQ(explosion->position().x, at.x + c.offset.x);
        EXPECT_FLOAT_EQ(explosion->position().y, at.y + c.offset.y);
        // Lets the block that left be destroyed before the next case builds on the same cell.
        frames(1);
    }
}

// A block with death damage 3 takes its touching neighbours from 10 health to 7, although their
// armour of 100 is far above the damage. A negative delay counts by its size, so -0.25 lands after
// 0.25 seconds, and a delay of 0 lands within Kill itself.
TEST_F(BlockDeathTest, TouchingBlocksLoseHealthAfterTheDelayWhateverTheirArmor) {
    struct Case {
        float delay;
        float expectedAfter;  // game seconds until the damage lands
    } cases[] = {{0.1f, 0.1f}, {-0.25f, 0.25f}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // ###.#   the middle one blows up; the far one is no neighbour
        std::vector<Block*> row = picture({"###.#"}, {50, 50});
        for (Block* b : row) b->Armor = 100;
        Block* bomb = row[1];
        bomb->def.damageTouchingOnDeath = 3;
        bomb->def.damageTouchingDelay = c.delay;
        bomb->Kill(true);
        bomb->Kill(true);  // health is read again before the object goes: no second blast
        const float expectedNow = c.expectedAfter > 0 ? 10.0f : 7.0f;
        EXPECT_FLOAT_EQ(row[0]->Health(), expectedNow);
        EXPECT_FLOAT_EQ(row[2]->Health(), expectedNow);
        if (c.expectedAfter > 0) {
            // Looks just before and just after the due time: for 0.25 the health is still 10 at
            // 0.20 seconds and must be 7 by 0.30.
            runFor(c.expectedAfter - 0.05f);
            EXPECT_FLOAT_EQ(row[0]->Health(), 10);
            runFor(0.1f);
        }
        EXPECT_FLOAT_EQ(row[0]->Health(), 7);
        EXPECT_FLOAT_EQ(row[2]->Health(), 7);  // floating by now, hit all the same
        EXPECT_FLOAT_EQ(row[3]->Health(), 10);
        // A new scene clears this case's blocks away. The host belonged to the old scene, so a new
        // one is made and alwaysActiveMono is pointed at it.
        engine.startScene("Next", [&](platform::Scene& s) {
            host = s.createNode("Always")->addBehaviour<cruiser_testing::Host>();
        });
        Common::alwaysActiveMono = host;
    }
}

TEST_F(BlockDeathTest, ASplitNeighbourThatDiesOfTheBlastDiesAsUsual) {
    std::vector<Block*> row = picture({"###"}, {50, 50});
    // More than the 10 health a block from the picture has, so the blast is deadly to a neighbour.
    row[1]->def.damageTouchingOnDeath = 20;
    row[0]->Kill(true);
    // A leaf with no death damage; now the middle one, whose blast kills the last.
    const platform::Ref<Block> last = row[2];
    row[1]->Kill(true);
    // Time for the delayed blast to land and for the blocks it kills to be destroyed.
    runFor(0.2f);
    EXPECT_FALSE(last);
    EXPECT_TRUE(Common::AllBlocks.empty());
}

TEST_F(BlockDeathTest, UninstallTakesTheBlockOutWithoutADeath) {
    std::vector<Block*> row = picture({"#####"}, {50, 50});
    for (Block* b : row) cruiser::occupancyMap().Fill(b->state->coordinate, b->def.size, 3);
    Block* sold = row[3];
    int deaths = 0;
    sold->onDeath = [&] { ++deaths; };
    const platform::Ref<platform::Node> object = sold->node();
    // Taking a block out still calls onDeath once, but killed stays false. The sold block and the
    // end block it cut off both leave AllBlocks, so five become three, while AllPlayerEn loses
    // just the sold one and keeps four.
    sold->Uninstall(true, false, true, true);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(sold->killed);
    EXPECT_EQ(Common::AllBlocks.size(), 3u);
    EXPECT_TRUE(row[4]->state->isFloating);
    EXPECT_EQ(cruiser::occupancyMap().Get({53, 50}), 0);
    EXPECT_EQ(cruiser::occupancyMap().Get({52, 50}), 3);
    EXPECT_EQ(Common::AllPlayerEn.size(), 4u);
    EXPECT_EQ(shakes.size(), 1u);
    EXPECT_EQ(buildChecks, 1);
    sold->Kill(true);  // a stray hit before the object goes
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(sold->killed);
    frames(1);
    EXPECT_FALSE(object);
}

TEST_F(BlockDeathTest, NoShakeWhenTheBlockDoesNotAskForIt) {
    // Two ways to leave quietly: the first block dies with its shake flag off, the second is
    // uninstalled with all four arguments false.
    std::vector<Block*> row = picture({"##"}, {50, 50});
    row[0]->def.ShakeCameraOnDeath = false;
    row[0]->Kill(true);
    row[1]->Uninstall(false, false, false, false);
    EXPECT_TRUE(shakes.empty());
}

}  // namespace

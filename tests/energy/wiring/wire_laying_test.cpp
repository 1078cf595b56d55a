// Laying wires with the wire tool: the two presses, refused cells, the direction check, the
// price, the drawn points and the animation value while the build menu opens and closes.

#include <gtest/gtest.h>

#include <cmath>

#include "../../support/service_double.h"
#include "cruiser/build/build_services.h"
#include "wiring_fixture.h"

namespace {

using namespace wiring_testing;

class WireLayingTest : public WiringTest {
  protected:
    PowerNode* a = nullptr;
    PowerNode* b = nullptr;

    void SetUp() override {
        WiringTest::SetUp();
        a = battery({4, 4});
        b = battery({8, 6});
        Common::money = 100;
        menu->ToggleBuildMode(true);
        wireItem->SelectThis();
    }
};

TEST_F(WireLayingTest, TwoPressesJoinTheNodesAndCharge) {
    press({4, 4});
    EXPECT_TRUE(builder->HasFirstPoint());
    EXPECT_EQ(builder->source.get(), a);
    EXPECT_TRUE(firstMarker->activeSelf());
    EXPECT_EQ(firstMarker->position(), wirePoint({4, 4}));
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    EXPECT_EQ(Common::money, 100);

    press({8, 6});
    ASSERT_EQ(EnergyManager::wireConnections.size(), 1u);
    const WireConnection& wc = *EnergyManager::wireConnections[0];
    EXPECT_EQ(wc.source.get(), a);
    EXPECT_EQ(wc.receiver.get(), b);
    EXPECT_FLOAT_EQ(wc.energyPerSec, kWireRate);
    EXPECT_EQ(a->connections.size(), 1u);
    EXPECT_EQ(b->connections.size(), 1u);
    ASSERT_NE(wc.wire.get(), nullptr);
    EXPECT_EQ(wc.wire->WireBlockID, kWireID);
    EXPECT_EQ(wc.wireTransform->parent(), ship);
    ASSERT_NE(wc.lineRend.get(), nullptr);
    EXPECT_EQ(wc.lineRend->positions(),
              (std::vector<glm::vec3>{wirePoint({4, 4}), wirePoint({8, 6})}));
    EXPECT_FLOAT_EQ(glitch(wc), -200);
    EXPECT_EQ(Common::money, 100 - kWirePrice);
    EXPECT_FALSE(builder->HasFirstPoint());
    EXPECT_FALSE(firstMarker->activeSelf());
    EXPECT_TRUE(infos.empty());

    // The template itself is untouched: the next wire starts from a clean copy.
    EXPECT_EQ(wireItem->prefab->prototype().getBehaviour<platform::LineRenderer>()->positionCount(),
              0);
}

TEST_F(WireLayingTest, UnsuitableCellsAreRefusedAtBothPresses) {
    cruiser::occupancyMap().Set({2, 2}, kBattery);  // a good code, but no block holds a node there
    battery({10, 10}, {1, 1}, kArmour);             // a node under a code the wire may not end on
    for (Vector2Int refused : {Vector2Int{6, 6}, {2, 2}, {10, 10}}) {
        press(refused);
        EXPECT_FALSE(builder->HasFirstPoint()) << refused.x;
        EXPECT_FALSE(firstMarker->activeSelf());
    }

    press({4, 4});
    // The same cell again (the marker's z is not the wires' z) and the refused cells keep the
    // first point and build nothing.
    for (Vector2Int refused : {Vector2Int{4, 4}, {6, 6}, {2, 2}, {10, 10}}) {
        press(refused);
        EXPECT_TRUE(builder->HasFirstPoint()) << refused.x;
        EXPECT_EQ(builder->source.get(), a);
    }
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    EXPECT_TRUE(infos.empty());
    EXPECT_EQ(Common::money, 100);

    press({8, 6});
    EXPECT_EQ(EnergyManager::wireConnections.size(), 1u);
}

TEST_F(WireLayingTest, NodesAlreadyJoinedOrTheSameNodeAreRefused) {
    PowerNode* wide = battery({12, 4}, {2, 1});
    ASSERT_TRUE(lay({4, 4}, {8, 6}));
    struct Attempt {
        Vector2Int from, to;
    };
    // Back along the wire, forward again, and between two cells of one block.
    for (const Attempt& attempt : {Attempt{{8, 6}, {4, 4}}, {{4, 4}, {8, 6}}, {{12, 4}, {13, 4}}}) {
        infos.clear();
        EXPECT_EQ(lay(attempt.from, attempt.to), nullptr);
        EXPECT_EQ(infos, std::vector<std::string>{"UNAVAILABLE CONNECTION: ALREADY CONNECTED"});
        EXPECT_FALSE(builder->HasFirstPoint());
    }
    EXPECT_EQ(EnergyManager::wireConnections.size(), 1u);
    EXPECT_TRUE(wide->connections.empty());
    EXPECT_EQ(ship->childCount(), 1u);
    EXPECT_EQ(Common::money, 100 - kWirePrice);
}

TEST_F(WireLayingTest, ASourceGoneBeforeTheSecondPressBuildsNothing) {
    press({4, 4});
    cruiser::occupancyMap().Set({4, 4}, 0);
    a->node()->getBehaviour<Block>()->Kill(true);
    frames(1);
    press({8, 6});
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    EXPECT_FALSE(builder->HasFirstPoint());
    EXPECT_EQ(Common::money, 100);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WireLayingTest, SellingTheNewestWireLeavesTheTemplateToBuildFrom) {
    PowerNode* c = battery({4, 8});
    std::shared_ptr<WireConnection> first = lay({4, 4}, {8, 6});
    ASSERT_TRUE(first);
    first->Destroy();
    frames(1);
    std::shared_ptr<WireConnection> second = lay({8, 6}, {4, 8});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->receiver.get(), c);
    EXPECT_EQ(second->wire->WireBlockID, kWireID);
    EXPECT_EQ(second->lineRend->positionCount(), 2);
    EXPECT_EQ(ship->childCount(), 1u);
}

TEST_F(WireLayingTest, MenuOpeningAndClosingScalesEveryWiresAnimation) {
    std::shared_ptr<WireConnection> wc = lay({4, 4}, {8, 6});
    ASSERT_TRUE(wc);
    menu->ToggleBuildMode(false);
    EXPECT_FLOAT_EQ(glitch(*wc), -2);
    menu->ToggleBuildMode(true);
    EXPECT_FLOAT_EQ(glitch(*wc), -200);
    menu->ToggleBuildMode(false);
    EXPECT_FLOAT_EQ(glitch(*wc), -2);
}

TEST_F(WireLayingTest, CheckCellsOfAWireItemShowTheAnchors) {
    press({4, 4});  // selects (4, 4): the square covers (3..5, 3..5)
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const bool good = menu->checkCell(i, j)->color == Common::GoodCellColor;
            EXPECT_EQ(good, i == 1 && j == 1) << i << "," << j;
        }
    }
}

struct RefusalRecorder : RefusalDisplay {
    std::vector<Refusal> said;
    void Refuse(Refusal why, Vector2Int) override { said.push_back(why); }
};

TEST_F(WireLayingTest, EveryRefusedPressSaysWhyAndATooLongWireKeepsItsFirstEnd) {
    RefusalRecorder recorder;
    const InstalledService<RefusalDisplay> installed(recorder);
    const float span = std::hypot(4.0f, 2.0f);  // from (4, 4) to (8, 6), in cells
    builder->maxWireLength = span - 0.01f;
    press({6, 6});  // no node
    press({4, 4});
    press({4, 4});  // the same block
    press({8, 6});  // just too long
    EXPECT_TRUE(builder->HasFirstPoint());
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    builder->maxWireLength = span + 0.01f;
    press({8, 6});  // now it reaches
    ASSERT_EQ(EnergyManager::wireConnections.size(), 1u);
    press({8, 6});
    press({4, 4});  // the other way round between the same two
    EXPECT_EQ(recorder.said,
              (std::vector<Refusal>{Refusal::NoEnergyNode, Refusal::WireSameBlock,
                                    Refusal::WireTooLong, Refusal::WireAlreadyJoined}));
    EXPECT_EQ(Common::money, 100 - kWirePrice);
}

}  // namespace

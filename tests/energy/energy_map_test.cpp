/*
 * Checks how nodes, wires and junction boxes find each other on the grid and in EnergyManager. A
 * node joins the manager when it starts on its block, boxes gather the nodes around their
 * footprint, and WireConnection::Create enters a wire with the manager and with both ends. The
 * manager's lists are static, so the fixture clears them before and after each test. The loss of a
 * node reaches its wires and the boxes' receivers with EnergyManager::UpdateEnergyMap, and
 * destroyed objects are gone after the next frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/common_render.h"
#include "energy/wire.h"
#include "energy_fixture.h"
#include "platform/clone.h"
#include "platform/render/line_renderer.h"

namespace {

using energy_testing::EnergyTest;

class EnergyMapTest : public EnergyTest {
  protected:
    // Unwraps the references in the box's own order, so comparisons with the result check the
    // order too.
    static std::vector<PowerNode*> receivers(const JunctionBox* box) {
        std::vector<PowerNode*> out;
        for (const auto& r : box->wirelessReceivers) out.push_back(r.get());
        return out;
    }
};

TEST_F(EnergyMapTest, AnEntityLinksTheNodeOnItsObject) {
    PowerNode* n = make({57, 43}, 10, 0);
    EXPECT_EQ(n->thisCell, (Vector2Int{57, 43}));
    ASSERT_TRUE(n->connectedEntity);
    EXPECT_EQ(n->connectedEntity->powerNode.get(), n);
    EXPECT_EQ(EnergyManager::powerNodes, std::vector<PowerNode*>{n});
}

TEST_F(EnergyMapTest, ReceiversAreTheRingAroundTheFootprintWithoutBoxesOrStations) {
    JunctionBox* box = make<JunctionBox>({50, 50}, 10, 0);
    PowerNode* leftDown = make({49, 49}, 10, 0);
    PowerNode* leftUp = make({49, 51}, 10, 0);
    make<PowerStation>({49, 50}, 10, 0);
    make<JunctionBox>({50, 51}, 10, 0);
    PowerNode* below = make({50, 49}, 10, 0);
    PowerNode* rightUp = make({51, 51}, 10, 0);
    make({52, 50}, 10, 0);  // two cells away
    // The station at (49, 50) and the box at (50, 51) touch this box and are still left out. The
    // rest comes column by column from the left, each column from the bottom up.
    EXPECT_EQ(receivers(box), (std::vector<PowerNode*>{leftDown, leftUp, below, rightUp}));

    // A 2x1 box: the ring is 4 x 3 cells, corners included; a 2x2 node counts once.
    JunctionBox* wide = make<JunctionBox>({70, 70}, 10, 0, false);
    // The size has to be set before the node starts, so make() was told not to run a frame.
    wide->size = {2, 1};
    frames(1);
    PowerNode* corner = make({72, 71}, 10, 0);
    PowerNode* big = make({68, 69}, 10, 0, false);
    big->size = {2, 2};
    frames(1);
    // The big node covers x 68 to 69 and y 69 to 70 and meets the ring in two cells. It was made
    // after the corner but comes first, so the order follows the cells and not the creation.
    EXPECT_EQ(receivers(wide), (std::vector<PowerNode*>{big, corner}));
}

TEST_F(EnergyMapTest, ADeadEndIsSkippedByTheStepAndRemovedByTheNextMapUpdate) {
    PowerNode* a = make({10, 10}, 10, 5);
    PowerNode* b = make({12, 10}, 10, 0);
    platform::Node* wireObject = engine.activeScene().createNode("Wire");
    auto connection = WireConnection::Create(a, b, 10, wireObject, nullptr, true);
    const platform::Ref<platform::Node> wireRef = wireObject;
    platform::engine().destroy(b->node());
    frames(1);
    // The dead node leaves the manager's list by itself, while the wire that led to it stays until
    // the map update.
    EXPECT_EQ(EnergyManager::powerNodes, std::vector<PowerNode*>{a});
    EnergyManager::Step();  // the wire's receiver is gone: nothing moves, nothing breaks
    EXPECT_FLOAT_EQ(a->Energy(), 5);
    EXPECT_EQ(EnergyManager::wireConnections.size(), 1u);

    EnergyManager::UpdateEnergyMap();
    EXPECT_TRUE(a->connections.empty());
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    frames(1);
    EXPECT_FALSE(wireRef);
}

TEST_F(EnergyMapTest, AWireNeedsTwoEnds) {
    PowerNode* a = make({10, 10}, 10, 5);
    // The missing end is noticed before anything is registered, so the other node is not left with
    // half a wire.
    EXPECT_EQ(WireConnection::Create(a, nullptr, 10, nullptr, nullptr, true), nullptr);
    EXPECT_TRUE(a->connections.empty());
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
}

TEST_F(EnergyMapTest, WiresLinkWithTheirObjectAndLeaveEverythingWhenDestroyed) {
    JunctionBox* box = make<JunctionBox>({10, 10}, 10, 5);
    PowerNode* b = make({20, 10}, 10, 0);
    platform::Node* wireObject = engine.activeScene().createNode("Wire");
    auto* wireBehaviour = wireObject->addBehaviour<Wire>();
    auto* line = wireObject->addBehaviour<platform::LineRenderer>();
    // Create is not given the line; it finds the renderer on the wire's object.
    auto connection = WireConnection::Create(box, b, 10, wireObject, wireBehaviour, true);
    EXPECT_EQ(wireBehaviour->thisConnection, connection);
    EXPECT_EQ(connection->wire.get(), wireBehaviour);
    EXPECT_EQ(connection->lineRend.get(), line);
    EXPECT_EQ(box->outputConnections.size(), 1u);
    // Being connected ignores direction, whereas outputConnections holds just the wires that start
    // at the box.
    EXPECT_TRUE(box->IsConnectedTo(b));
    EXPECT_TRUE(b->IsConnectedTo(box));
    wireBehaviour->SetEnergyPerSec(4);
    EXPECT_FLOAT_EQ(connection->energyPerSec, 4);

    connection->Destroy();
    EXPECT_TRUE(box->connections.empty());
    EXPECT_TRUE(box->outputConnections.empty());
    EXPECT_TRUE(b->connections.empty());
    EXPECT_TRUE(EnergyManager::wireConnections.empty());
    EXPECT_FALSE(box->IsConnectedTo(b));
}

TEST_F(EnergyMapTest, ReversingSwapsTheDirectionTheBoxOutputsAndTheDrawnEnds) {
    JunctionBox* box = make<JunctionBox>({10, 10}, 10, 5);
    PowerNode* b = make({20, 10}, 10, 0);
    platform::Node* wireObject = engine.activeScene().createNode("Wire");
    auto* line = wireObject->addBehaviour<platform::LineRenderer>();
    // The points are unrelated to the cells, so the swap can be read off the line alone.
    line->SetPositions({{1, 0, 0}, {2, 0, 0}});
    auto connection = WireConnection::Create(box, b, 10, wireObject, nullptr, true);
    connection->Reverse();
    EXPECT_EQ(connection->source.get(), b);
    EXPECT_TRUE(box->outputConnections.empty());
    EXPECT_EQ(line->GetPosition(0), glm::vec3(2, 0, 0));
    connection->Reverse();
    EXPECT_EQ(box->outputConnections.size(), 1u);
    EXPECT_EQ(line->GetPosition(0), glm::vec3(1, 0, 0));
}

TEST_F(EnergyMapTest, OneWireAtATimeIsHighlighted) {
    PowerNode* a = make({10, 10}, 10, 5);
    PowerNode* b = make({20, 10}, 10, 0);
    auto makeWire = [&] {
        platform::Node* object = engine.activeScene().createNode("Wire");
        object->addBehaviour<platform::LineRenderer>();
        return WireConnection::Create(a, b, 10, object, nullptr, true);
    };
    auto first = makeWire();
    auto second = makeWire();
    first->HighlightOne();
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*first->lineRend, "_Highlight"), 10);
    second->HighlightOne();
    // Highlighting the second wire dims the first; no call on the first is needed.
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*first->lineRend, "_Highlight"), 0);
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*second->lineRend, "_Highlight"), 10);
    WireConnection::UnhighlightLast();
    EXPECT_FLOAT_EQ(Common::GetFloatFromBlock(*second->lineRend, "_Highlight"), 0);
    // The connection is still held by second, so the weak reference is empty because it was reset
    // and not because the wire died.
    EXPECT_TRUE(WireConnection::lastHighlighted.expired());
}

TEST_F(EnergyMapTest, ArcsAreAimedAtTheirReceiversAndShownWhenEnergyFlows) {
    platform::Template arcTemplate;
    arcTemplate.prototype().addBehaviour<WirelessArc>();
    JunctionBox* box = make<JunctionBox>({50, 50}, 10, 5, false);
    box->Lightning = std::make_shared<platform::Template>(arcTemplate);
    frames(1);
    PowerNode* left = make({49, 50}, 10, 0);
    PowerNode* right = make({51, 50}, 10, 10);  // full: gets nothing
    PowerNode* up = make({50, 51}, 10, 0);
    // The upper node was made last but sits in the column between the others, so it comes second,
    // and arc 1 belongs to it.
    ASSERT_EQ(receivers(box), (std::vector<PowerNode*>{left, up, right}));
    ASSERT_EQ(box->lightnings.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const WirelessArc* arc = box->lightnings[k].get();
        EXPECT_EQ(arc->node()->parent(), box->node());
        EXPECT_EQ(arc->Target, box->wirelessReceivers[k]->node()->position());
        EXPECT_FLOAT_EQ(arc->ZPos, box->node()->position().z - 0.1f);
        EXPECT_FALSE(arc->node()->activeSelf());
    }
    box->SendToWireless();
    EXPECT_TRUE(box->lightnings[0]->node()->activeSelf());
    EXPECT_TRUE(box->lightnings[1]->node()->activeSelf());
    EXPECT_FALSE(box->lightnings[2]->node()->activeSelf());

    // With fewer receivers the surplus arc stays, and the paired ones keep their receivers
    // through the rotation of a pass.
    platform::engine().destroy(up->node());
    frames(1);
    EnergyManager::UpdateEnergyMap();
    ASSERT_EQ(box->wirelessReceivers.size(), 2u);
    ASSERT_EQ(box->lightnings.size(), 3u);
    // With 9 of 10 this node has room again, so it no longer drops out of the pass as a full one.
    right->SetEnergy(9);
    box->SendToWireless();
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(box->lightnings[k]->Target, box->wirelessReceivers[k]->node()->position());
    }
}

}  // namespace

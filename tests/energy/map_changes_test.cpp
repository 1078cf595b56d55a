// A node or wire that comes or goes updates only the part of the energy map it reaches; the
// result must be what rebuilding the whole map would give.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "energy_fixture.h"

namespace {

using energy_testing::EnergyTest;

struct BoxState {
    std::vector<const WireConnection*> outputs;
    std::vector<const PowerNode*> receivers;
    bool operator==(const BoxState&) const = default;
};

struct MapState {
    std::vector<BoxState> boxes;
    std::vector<std::vector<const WireConnection*>> connections;
    bool operator==(const MapState&) const = default;
};

class MapChangesTest : public EnergyTest {
  protected:
    static MapState snapshot() {
        MapState state;
        for (const JunctionBox* box : EnergyManager::junctionBoxes) {
            BoxState& b = state.boxes.emplace_back();
            for (const auto& w : box->outputConnections) b.outputs.push_back(w.get());
            for (const auto& r : box->wirelessReceivers) b.receivers.push_back(r.get());
        }
        for (const PowerNode* node : EnergyManager::powerNodes) {
            auto& list = state.connections.emplace_back();
            for (const auto& w : node->connections) list.push_back(w.get());
        }
        return state;
    }

    /// The map as the changes left it, against the map rebuilt from scratch.
    static void expectSameAsRebuild(const char* after) {
        SCOPED_TRACE(after);
        const MapState changed = snapshot();
        EnergyManager::UpdateEnergyMap();
        EXPECT_EQ(changed, snapshot());
    }
};

TEST_F(MapChangesTest, EveryChangeLeavesTheMapAsAWholeRebuild) {
    JunctionBox* box = make<JunctionBox>({50, 50}, 10, 10);
    PowerNode* left = make({49, 50}, 10, 0);
    PowerNode* up = make({50, 51}, 10, 0);
    PowerNode* far = make({70, 70}, 10, 0);
    PowerNode* farther = make({80, 70}, 10, 0);
    ASSERT_EQ(box->wirelessReceivers.size(), 2u);
    expectSameAsRebuild("nodes added");

    auto toFar = wire(box, far, 10);
    auto toFarther = wire(box, farther, 10);
    expectSameAsRebuild("wires out of the box");

    // A send rotates the receivers; any later change starts them from the ring order again.
    box->SendToWireless();
    ASSERT_EQ(box->wirelessReceivers[0].get(), left);
    box->RotateReceivers();
    ASSERT_EQ(box->wirelessReceivers[0].get(), up);
    wire(far, farther, 10);
    expectSameAsRebuild("an unrelated wire after a send");
    EXPECT_EQ(box->wirelessReceivers[0].get(), left);

    // Reversed twice, a wire ends last in the outputs until the map puts it back in order.
    toFar->Reverse();
    toFar->Reverse();
    ASSERT_EQ(box->outputConnections.back(), toFar);
    wire(left, far, 10);
    expectSameAsRebuild("a wire after a reversal");

    PowerNode* below = make({50, 49}, 10, 0);
    const auto fromBelow = wire(below, far, 10);
    expectSameAsRebuild("a node in the ring");
    EXPECT_EQ(box->wirelessReceivers.size(), 3u);

    EnergyManager::RemoveNode(left);
    expectSameAsRebuild("a receiver removed");
    EXPECT_EQ(box->wirelessReceivers.size(), 2u);
    EXPECT_TRUE(left->connections.empty());

    // Destroyed without being removed: its wires go at the next change, wherever it is.
    platform::engine().destroy(below->node());
    frames(1);
    make({90, 90}, 10, 0);
    expectSameAsRebuild("a node destroyed, then one added far away");
    EXPECT_EQ(box->wirelessReceivers.size(), 1u);
    EXPECT_EQ(std::ranges::count(EnergyManager::wireConnections, fromBelow), 0);
    EXPECT_EQ(toFarther->source.get(), box);
}

TEST_F(MapChangesTest, InsideABatchTheChangesWaitForItsEnd) {
    JunctionBox* box = make<JunctionBox>({50, 50}, 10, 10);
    PowerNode* far = make({70, 70}, 10, 0);
    {
        const EnergyMapBatch batch;
        make({49, 50}, 10, 0);
        wire(box, far, 10);
        EXPECT_TRUE(box->wirelessReceivers.empty());
        EXPECT_TRUE(box->outputConnections.empty());
    }
    EXPECT_EQ(box->wirelessReceivers.size(), 1u);
    EXPECT_EQ(box->outputConnections.size(), 1u);
    expectSameAsRebuild("the batch's end");
}

TEST_F(MapChangesTest, AStepInsideABatchBringsTheMapUpToDateFirst) {
    JunctionBox* box = make<JunctionBox>({50, 50}, 10, 10);
    const EnergyMapBatch batch;
    PowerNode* left = make({49, 50}, 10, 0);
    EnergyManager::Step();
    EXPECT_GT(left->Energy(), 0) << "sent wirelessly by a box that knows it";
    EXPECT_LT(box->Energy(), 10);
}

// Answers for one cell only, so the box can find its receiver through nothing else.
class OneCellLookup final : public energy::CellLookup {
  public:
    Vector2Int cell;
    platform::Node* block = nullptr;
    int holds = 0;
    int deepestHold = 0;
    platform::Node* blockAt(Vector2Int c) override { return c == cell ? block : nullptr; }
    void holdSteady(bool hold) override {
        holds += hold ? 1 : -1;
        deepestHold = std::max(deepestHold, holds);
    }
};

TEST_F(MapChangesTest, AnInstalledLookupAnswersForTheGridAndIsHeldSteadyDuringARebuild) {
    OneCellLookup lookup;
    EnergyManager::SetCellLookup(&lookup);
    JunctionBox* box = make<JunctionBox>({50, 50}, 10, 10);
    make({49, 50}, 10, 0);  // next to the box, but the grid knows nothing of it
    PowerNode* elsewhere = make({80, 80}, 10, 0);
    lookup.cell = {51, 51};
    lookup.block = elsewhere->node();
    EnergyManager::UpdateEnergyMap();
    EnergyManager::SetCellLookup(nullptr);
    EXPECT_EQ(box->wirelessReceivers.size(), 1u);
    EXPECT_EQ(box->wirelessReceivers[0].get(), elsewhere);
    EXPECT_EQ(lookup.holds, 0);
    EXPECT_EQ(lookup.deepestHold, 1);
}

}  // namespace

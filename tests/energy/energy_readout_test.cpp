// The readout over the step's plain arrays: networks joined by wires and wireless rings, their
// figures, what was drawn between steps, and which nodes starve.

#include "energy/energy_readout.h"

#include <gtest/gtest.h>

namespace {

using energy::EnergyGraph;
using energy::EnergyReadout;

// Nodes: 0 station (5/s), 1 battery wired from it, 2 junction box with 3 in its ring, 4 alone.
EnergyGraph smallCruiser() {
    EnergyGraph g;
    g.nodes = {{10, 20}, {50, 100}, {0, 20}, {0, 100}, {0, 100}};
    g.stations = {{0, 5}};
    g.edges = {{0, 1, 4}};
    g.casters = {{0, false, 0, 1}, {1, false, 0, 1}};
    g.receivers = {3};
    g.roundGave = {0};
    g.sends = {{2, 6, 0, 1, 0}};
    return g;
}

TEST(EnergyReadout, NetworksFollowWiresAndRingsWithTheirFigures) {
    EnergyGraph g = smallCruiser();
    EnergyReadout r;
    r.beforeStep(g, true);
    energy::stepEnergy(g, 0.1f);
    r.afterStep(g, 0.1f);
    ASSERT_EQ(r.networks().size(), 3u);
    struct Row {
        std::uint32_t node, network, nodeCount;
        float produces, capacity;
        bool starving;
    } rows[] = {
        {0, 0, 2, 5, 120, false},
        {1, 0, 2, 5, 120, false},  // fed by the wire this step
        {3, 1, 2, 0, 120, true},   // the box holds nothing to send
        {4, 2, 1, 0, 100, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.node);
        EXPECT_EQ(r.networkOf(row.node), row.network);
        const energy::NetworkFigures& net = r.networks()[row.network];
        EXPECT_EQ(net.nodeCount, row.nodeCount);
        EXPECT_FLOAT_EQ(net.produces, row.produces);
        EXPECT_FLOAT_EQ(net.capacity, row.capacity);
        EXPECT_EQ(r.starving(row.node), row.starving);
    }
    // Energy is only moved inside a network: the first holds what it held plus 0.5 made.
    EXPECT_FLOAT_EQ(r.networks()[0].stores, 60.5f);
    EXPECT_EQ(r.networks()[0].anchor, 0u);
    EXPECT_FALSE(r.starving(2));  // junction boxes relay, they do not starve
}

TEST(EnergyReadout, WhatIsDrawnBetweenStepsIsSpentPerSecondAndADisabledStationMakesNothing) {
    EnergyGraph g = smallCruiser();
    EnergyReadout r;
    r.spendSmoothing = 1;  // the last step's drawing, unsmoothed
    r.beforeStep(g, true);
    energy::stepEnergy(g, 0.1f);
    r.afterStep(g, 0.1f);
    EXPECT_FLOAT_EQ(r.networks()[0].spends, 0);
    g.nodes[1].energy -= 3;  // a shot drew 3 from the battery
    g.nodes[0].enabled = false;
    r.beforeStep(g, false);
    energy::stepEnergy(g, 0.1f);
    r.afterStep(g, 0.1f);
    EXPECT_FLOAT_EQ(r.networks()[0].spends, 30);
    EXPECT_FLOAT_EQ(r.networks()[0].produces, 0);
    // Rebuilt arrays start counting afresh: their slots are other nodes now.
    g.nodes[1].energy -= 3;
    r.beforeStep(g, true);
    r.afterStep(g, 0.1f);
    EXPECT_FLOAT_EQ(r.networks()[0].spends, 0);
}

TEST(EnergyReadout, ReadBetweenStepsALowNodeStarvesOnlyWhereNothingIsMade) {
    EnergyGraph g = smallCruiser();
    g.nodes[1].energy = 0;  // a battery wired just now, still empty
    EnergyReadout r;
    r.beforeStep(g, true);
    r.afterStep(g, 0.1f, false);
    EXPECT_FALSE(r.starving(1));  // its station will fill it
    EXPECT_TRUE(r.starving(3));
    EXPECT_TRUE(r.starving(4));
    EXPECT_FLOAT_EQ(r.networks()[0].stores, 10);
}

}  // namespace

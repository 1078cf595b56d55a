/*
 * Turns node stores into figures for each separate network. beforeStep saves what the nodes hold;
 * afterStep groups them by union-find over wires and wireless sends, sums each group and marks
 * starving nodes. The last after_ against before_ shows what was drawn between steps, and before_
 * against the current stores shows what a step brought, so beforeStep must run before the stores
 * move.
 */
#include "energy/energy_readout.h"

#include <algorithm>

namespace energy {
namespace {

enum Role : std::uint8_t { kPlain = 0, kStation = 1, kBox = 2 };

// A disabled node reads -1; what it holds still counts as held.
float held(const EnergyNode& node) {
    return std::max(0.0f, node.energy);
}

}  // namespace

void EnergyReadout::beforeStep(const EnergyGraph& graph, bool rebuilt) {
    const std::size_t n = graph.nodes.size();
    // Slots may now stand for other nodes, so the old after_ and rates can't be compared; fresh_
    // makes the next readout count nothing as drawn.
    if (rebuilt || before_.size() != n) {
        fresh_ = true;
        spendRate_.assign(n, 0);
    }
    before_.resize(n);
    for (std::size_t i = 0; i < n; ++i) before_[i] = held(graph.nodes[i]);
}

std::uint32_t EnergyReadout::root(std::uint32_t node) {
    while (parent_[node] != node) {
        // Each visited node is hung on its grandparent, which shortens later walks without
        // changing the root.
        parent_[node] = parent_[parent_[node]];
        node = parent_[node];
    }
    return node;
}

void EnergyReadout::join(std::uint32_t a, std::uint32_t b) {
    if (a == kNoNode || b == kNoNode) return;
    a = root(a);
    b = root(b);
    // The lower root wins: joining 5 with 2, then 5 with 1, leaves all three under 1. findNetworks
    // needs this, as a root must be numbered before its members are reached.
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
}

void EnergyReadout::findNetworks(const EnergyGraph& graph) {
    const auto n = static_cast<std::uint32_t>(graph.nodes.size());
    parent_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) parent_[i] = i;
    for (const EnergyEdge& edge : graph.edges) join(edge.from, edge.to);
    for (const WirelessSend& send : graph.sends) {
        for (std::uint32_t k = 0; k < send.receiverCount; ++k)
            join(send.node, graph.receivers[send.firstReceiver + k]);
    }
    role_.assign(n, kPlain);
    for (const EnergyStation& station : graph.stations) role_[station.node] = kStation;
    for (const WirelessSend& send : graph.sends) role_[send.node] = kBox;
    networkOfNode_.resize(n);
    networks_.clear();
    // Roots are the lowest slot of their network, so networks come in the order of their
    // first node, which is registration order.
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t r = root(i);
        if (r == i) {
            networkOfNode_[i] = static_cast<std::uint32_t>(networks_.size());
            networks_.emplace_back();
        } else {
            networkOfNode_[i] = networkOfNode_[r];
        }
    }
}

void EnergyReadout::afterStep(const EnergyGraph& graph, float dt, bool stepped) {
    const std::size_t n = graph.nodes.size();
    if (before_.size() != n) beforeStep(graph, true);
    findNetworks(graph);
    starving_.assign(n, 0);
    const float perSecond = dt > 0 ? 1 / dt : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const EnergyNode& node = graph.nodes[i];
        // Drawn between the last step and this one: what the node held after the last step
        // and no longer held before this one.
        const float drawn = fresh_ ? 0 : std::max(0.0f, after_[i] - before_[i]);
        // With smoothing 0.2, 2 units drawn over a 0.1 s step (20 per second) lift a rate of 0 to
        // 4; an idle step then lowers it to 3.2.
        spendRate_[i] += (drawn * perSecond - spendRate_[i]) * spendSmoothing;
        NetworkFigures& net = networks_[networkOfNode_[i]];
        ++net.nodeCount;
        net.stores += held(node);
        net.capacity += std::max(0.0f, node.maxEnergy);
        net.spends += spendRate_[i];
        const auto slot = static_cast<std::uint32_t>(i);
        if (role_[i] == kStation) {
            // A station replaces a plain anchor but not an earlier station.
            if (net.anchor == kNoNode || role_[net.anchor] != kStation) net.anchor = slot;
        } else if (net.anchor == kNoNode) {
            net.anchor = slot;
        }
    }
    for (const EnergyStation& station : graph.stations) {
        if (graph.nodes[station.node].enabled)
            networks_[networkOfNode_[station.node]].produces += station.perSecond;
    }
    // A separate pass, because the unstepped test needs each network's produces complete. A node
    // with zero capacity can't starve: its store is never below 0.
    for (std::size_t i = 0; i < n; ++i) {
        const EnergyNode& node = graph.nodes[i];
        if (role_[i] != kPlain || !node.enabled || held(node) >= starveShare * node.maxEnergy)
            continue;
        NetworkFigures& net = networks_[networkOfNode_[i]];
        const bool gotNothing = stepped ? held(node) <= before_[i] + 1e-6f : net.produces == 0;
        if (!gotNothing) continue;
        starving_[i] = 1;
        ++net.starvingCount;
    }
    after_.resize(n);
    for (std::size_t i = 0; i < n; ++i) after_[i] = held(graph.nodes[i]);
    fresh_ = false;
    ++version_;
}

}  // namespace energy

// Finding where a removed node cut its network in two: its neighbours are remembered at the
// removal and looked up in the readout after the next step or refresh; and refreshing the
// readout between steps.

#include <algorithm>

#include "energy/energy_manager.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/wire_connection.h"

void EnergyManager::noteRemoval(PowerNode& node) {
    PendingSplit pending{node.thisCell, {}};
    auto add = [&](PowerNode* other) {
        if (!other || other == &node) return;
        for (const auto& known : pending.neighbours) {
            if (known.get() == other) return;
        }
        pending.neighbours.emplace_back(other);
    };
    for (const auto& wire : node.connections) {
        add(wire->source.get());
        add(wire->receiver.get());
    }
    if (auto* box = dynamic_cast<JunctionBox*>(&node)) {
        for (const auto& receiver : box->wirelessReceivers) add(receiver.get());
    }
    for (JunctionBox* box : junctionBoxes) {
        if (!box || box == &node) continue;
        for (const auto& receiver : box->wirelessReceivers) {
            if (receiver.get() == &node) add(box);
        }
    }
    // One neighbour cannot end up apart from itself.
    if (pending.neighbours.size() >= 2) pendingSplits_.push_back(std::move(pending));
}

void EnergyManager::findSplits() {
    for (const PendingSplit& pending : pendingSplits_) {
        std::uint32_t first = energy::kNoNode;
        bool apart = false;
        for (const auto& ref : pending.neighbours) {
            const PowerNode* other = ref.get();
            // Gone too, or out of the network since (a floating island's nodes).
            if (!other || other->graphEpoch_ != graphEpoch_) continue;
            const std::uint32_t network = readout_.networkOf(other->graphSlot_);
            if (first == energy::kNoNode) {
                first = network;
            } else if (network != first) {
                apart = true;
                break;
            }
        }
        if (apart) splits_.push_back({pending.cell});
    }
    pendingSplits_.clear();
}

void EnergyManager::RefreshReadout() {
    if (EnergyMapBatch::depth_ > 0) return;
    flushPendingMap();
    if (!graphStale()) return;
    gatherGraph();
    // Read as a step that moved nothing: the figures of the changed network, nothing drawn.
    readout_.beforeStep(graph_, true);
    readout_.afterStep(graph_, EnergyTimeStep, false);
    findSplits();
}

std::vector<EnergyManager::NetworkSplit> EnergyManager::TakeSplits() {
    std::vector<NetworkSplit> taken;
    taken.swap(splits_);
    return taken;
}

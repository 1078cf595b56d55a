// Between the scene's nodes and the step's arrays: building the arrays from the registries
// when the network has changed, refreshing the stores before a step, and afterwards writing
// them back and showing the result (fill shader values, receiver order, arcs).

#include <algorithm>

#include "energy/energy_manager.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/power_station.h"
#include "energy/wire_connection.h"
#include "platform/node.h"

std::uint32_t EnergyManager::slotOf(PowerNode* node) {
    if (!node) return energy::kNoNode;
    if (node->graphEpoch_ == graphEpoch_) return node->graphSlot_;
    // Ends of wires and receivers need not be registered: they get entries all the same.
    const auto slot = static_cast<std::uint32_t>(graph_.nodes.size());
    node->graphEpoch_ = graphEpoch_;
    node->graphSlot_ = slot;
    graph_.nodes.emplace_back();
    graphViews_.push_back(node);
    return slot;
}

void EnergyManager::gatherEdges(const std::vector<std::shared_ptr<WireConnection>>& wires) {
    for (const auto& wire : wires) {
        graph_.edges.push_back(
            {slotOf(wire->source.get()), slotOf(wire->receiver.get()), wire->energyPerSec});
    }
}

bool EnergyManager::graphStale() {
    // The sizes catch registries edited behind the manager's back.
    return graphVersion_ != networkVersion_ || graphShape_[0] != powerNodes.size() ||
           graphShape_[1] != powerStations.size() || graphShape_[2] != junctionBoxes.size() ||
           graphShape_[3] != wireConnections.size();
}

void EnergyManager::buildGraph() {
    ++graphEpoch_;
    graphVersion_ = networkVersion_;
    graphShape_ = {powerNodes.size(), powerStations.size(), junctionBoxes.size(),
                   wireConnections.size()};
    graph_.clear();
    graphViews_.clear();
    for (PowerNode* node : powerNodes) slotOf(node);
    for (PowerStation* station : powerStations) graph_.stations.push_back({slotOf(station), 0});
    for (JunctionBox* box : junctionBoxes) {
        energy::WirelessSend send;
        send.node = slotOf(box);
        send.firstReceiver = static_cast<std::uint32_t>(graph_.receivers.size());
        send.receiverCount = static_cast<std::uint32_t>(box->wirelessReceivers.size());
        for (const auto& receiver : box->wirelessReceivers) {
            graph_.receivers.push_back(slotOf(receiver.get()));
        }
        graph_.sends.push_back(send);
    }
    graph_.roundGave.assign(graph_.receivers.size(), 0);
    for (PowerNode* node : powerNodes) {
        if (!node) continue;
        energy::EnergyCaster caster;
        caster.node = node->graphSlot_;
        caster.sharesByDemand = node->sharesByDemand_;
        caster.firstEdge = static_cast<std::uint32_t>(graph_.edges.size());
        gatherEdges(caster.sharesByDemand ? static_cast<JunctionBox*>(node)->outputConnections
                                          : node->connections);
        caster.edgeCount = static_cast<std::uint32_t>(graph_.edges.size()) - caster.firstEdge;
        graph_.casters.push_back(caster);
    }
}

void EnergyManager::gatherGraph() {
    if (graphStale()) buildGraph();
    for (std::size_t i = 0; i < graph_.nodes.size(); ++i) {
        const PowerNode& node = *graphViews_[i];
        graph_.nodes[i] = {node._energy, node.maxEnergy, node.Enabled(), false};
    }
    for (std::size_t i = 0; i < graph_.stations.size(); ++i) {
        graph_.stations[i].perSecond = powerStations[i]->energyPerSecond;
    }
    for (std::size_t i = 0; i < graph_.sends.size(); ++i) {
        graph_.sends[i].budgetPerSecond = junctionBoxes[i]->WirelessEnergyPerSec;
    }
    std::fill(graph_.roundGave.begin(), graph_.roundGave.end(), 0);
}

void EnergyManager::showGraph() {
    for (std::size_t i = 0; i < graph_.nodes.size(); ++i) {
        const energy::EnergyNode& entry = graph_.nodes[i];
        if (!entry.changed) continue;
        PowerNode& node = *graphViews_[i];
        node._energy = entry.energy;
        node.SetMaterialEnergy(entry.energy / node.maxEnergy);
    }
    for (std::size_t b = 0; b < junctionBoxes.size(); ++b) {
        JunctionBox& box = *junctionBoxes[b];
        const energy::WirelessSend& send = graph_.sends[b];
        const bool arcs = box.HasLightningEffectBetweenWireless;
        if (arcs) {
            for (const auto& arc : box.lightnings) {
                if (WirelessArc* a = arc.get()) a->node()->setActive(false);
            }
        }
        if (send.receiverCount == 0) continue;
        box.ringDisturbed_ = true;
        // Round by round, as the send went: the first arc lights for a receiver that got
        // energy, then the paired arcs turn with the receivers.
        for (std::uint32_t k = 0; arcs && k < send.rotations; ++k) {
            if (graph_.roundGave[send.firstReceiver + k] && !box.lightnings.empty()) {
                if (WirelessArc* arc = box.lightnings.front().get()) {
                    if (!arc->node()->activeSelf()) arc->node()->setActive(true);
                }
            }
            box.RotateLightnings();
        }
        // The box's receivers and the arrays' copy of them turn alike.
        const std::uint32_t turn = send.rotations % send.receiverCount;
        auto& ring = box.wirelessReceivers;
        std::rotate(ring.begin(), ring.begin() + turn, ring.end());
        const auto first = graph_.receivers.begin() + send.firstReceiver;
        std::rotate(first, first + turn, first + send.receiverCount);
    }
}

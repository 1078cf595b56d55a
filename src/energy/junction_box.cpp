/*
 * Keeps a box's output wires and its ring of wireless receivers, and sends energy through both on
 * the live nodes. The wires are picked from the connections, the receivers searched in the cells
 * around the box; the found order is saved, since sending rotates the ring and restoreRing has to
 * return to it. Arcs are paired with receivers by index, so both lists turn together. Collecting,
 * searching and rotating report a network change, because the manager's arrays hold copies of
 * these lists.
 */
#include "energy/junction_box.h"

#include <algorithm>

#include "core/common_log.h"
#include "energy/energy_manager.h"
#include "energy/power_station.h"
#include "energy/wire_connection.h"
#include "platform/engine.h"

namespace {

// What a wire out of the box can take this step.
float demand(const WireConnection& wire) {
    const PowerNode* receiver = wire.receiver.get();
    if (!receiver) return 0;
    return std::min(receiver->maxEnergy - receiver->Energy(),
                    wire.energyPerSec * EnergyManager::EnergyTimeStep);
}

}  // namespace

JunctionBox::~JunctionBox() {
    // The registry holds raw pointers that the step follows, so the box has to leave it before its
    // memory goes. The base destructor then takes it out of the node list.
    std::erase(EnergyManager::junctionBoxes, this);
    EnergyManager::NetworkChanged();
}

float JunctionBox::RequiredEnergy() const {
    float sum = 0;
    for (const auto& ref : wirelessReceivers) {
        if (const PowerNode* receiver = ref.get()) sum += receiver->maxEnergy - receiver->Energy();
    }
    return sum;
}

void JunctionBox::start() {
    EnergyManager::junctionBoxes.push_back(this);
    EnergyManager::NetworkChanged();
    PowerNode::start();
}

void JunctionBox::CastEnergy() {
    // No Enabled test: a disabled box still casts, with its energy read as -1. Incoming wires
    // are left to their sources. Only wires that can take something share the energy: an
    // overfull receiver (a station between generation and excess removal) has a negative
    // demand, and counting it could leave a sum near zero that blows the other offers up.
    float sum = 0;
    for (const auto& wire : outputConnections) sum += std::max(0.0f, demand(*wire));
    if (sum == 0) return;
    const float energy = Energy();
    for (std::size_t i = 0; i < outputConnections.size(); ++i) {
        WireConnection& wire = *outputConnections[i];
        const float share = demand(wire);
        if (share > 0) wire.Cast(energy * share / sum);
    }
}

void JunctionBox::UpdateConnections() {
    // The base call goes first: it destroys wires that have lost an end, which keeps them out of
    // outputConnections.
    PowerNode::UpdateConnections();
    collectOutputs();
    FindReceivers();
}

void JunctionBox::collectOutputs() {
    outputsDirty_ = false;
    EnergyManager::NetworkChanged();
    outputConnections.clear();
    for (const auto& wire : connections) {
        if (wire->source.get() == this) outputConnections.push_back(wire);
    }
}

void JunctionBox::restoreRing() {
    ringDisturbed_ = false;
    EnergyManager::NetworkChanged();
    wirelessReceivers = ringOrder_;
    aimArcs();
}

void JunctionBox::FindReceivers() {
    EnergyManager::NetworkChanged();
    wirelessReceivers.clear();
    // For a box at (4, 7) of size 2 by 1, x runs from 3 to 6 and y from 6 to 8: 12 cells less the
    // 2 inner ones, corners included. The walk goes column by column from the left, and that order
    // decides who is served first.
    const int left = thisCell.x - 1;
    const int right = thisCell.x + size.x;
    const int bottom = thisCell.y - 1;
    const int top = thisCell.y + size.y;
    for (int x = left; x <= right; ++x) {
        for (int y = bottom; y <= top; ++y) {
            if (x != left && x != right && y != bottom && y != top) continue;  // the ring only
            const platform::Node* block = EnergyManager::FindBlockAtCell({x, y});
            if (!block) continue;
            PowerNode* found = block->getBehaviourInChildren<PowerNode>();
            if (!found || dynamic_cast<JunctionBox*>(found) || dynamic_cast<PowerStation*>(found))
                continue;
            // A block covering several ring cells is found once per cell; listed twice, it would
            // count twice in the required energy.
            if (std::find(wirelessReceivers.begin(), wirelessReceivers.end(),
                          platform::Ref<PowerNode>(found)) != wirelessReceivers.end())
                continue;
            wirelessReceivers.emplace_back(found);
        }
    }
    ringOrder_ = wirelessReceivers;
    ringDirty_ = false;
    ringDisturbed_ = false;
    aimArcs();
}

void JunctionBox::aimArcs() {
    if (!HasLightningEffectBetweenWireless) return;

    while (lightnings.size() < wirelessReceivers.size() && Lightning) {
        platform::Node* arcNode = platform::instantiate(Lightning->prototype(), node());
        WirelessArc* arc = arcNode->getBehaviour<WirelessArc>();
        if (!arc) {
            Common::DebugLogError("The arc template of " + node()->name() + " has no arc");
            platform::engine().destroy(arcNode);
            // The list has not grown, so without leaving the loop its condition would stay true
            // and the instantiating would go on forever.
            break;
        }
        lightnings.emplace_back(arc);
    }
    const glm::vec3 position = node()->position();
    const std::size_t paired = std::min(lightnings.size(), wirelessReceivers.size());
    for (std::size_t k = 0; k < paired; ++k) {
        WirelessArc* arc = lightnings[k].get();
        const PowerNode* receiver = wirelessReceivers[k].get();
        if (!arc || !receiver) continue;
        arc->Source = position;
        arc->Target = receiver->node()->position();
        arc->ZPos = position.z - 0.1f;
        arc->node()->setActive(false);
    }
}

void JunctionBox::SendToWireless() {
    // Arcs go dark even if nothing is sent afterwards, so a lit arc stands for a receiver served
    // by the latest send.
    if (HasLightningEffectBetweenWireless) {
        for (const auto& arc : lightnings) {
            if (WirelessArc* a = arc.get()) a->node()->setActive(false);
        }
    }
    if (wirelessReceivers.empty()) return;
    ringDisturbed_ = true;

    // The budget stays fixed while required falls by what was given. With budget 1 and rooms of 3
    // and 1, the first receiver gets 1 * 3 / 4 = 0.75, required drops to 3.25 and the second is
    // offered 1 / 3.25, about 0.31, if the box still holds that much.
    const float budget = std::min(Energy(), WirelessEnergyPerSec * EnergyManager::EnergyTimeStep);
    float required = RequiredEnergy();
    const std::size_t rounds = wirelessReceivers.size();
    for (std::size_t k = 0; k < rounds; ++k) {
        if (required <= 0.0001f || Energy() == 0) break;
        float amount = 0;
        if (PowerNode* receiver = wirelessReceivers.front().get()) {
            const float room = receiver->maxEnergy - receiver->Energy();
            amount = std::max(0.0f, std::min({Energy(), room, budget * room / required}));
            if (amount != 0) {
                if (HasLightningEffectBetweenWireless && !lightnings.empty()) {
                    if (WirelessArc* arc = lightnings.front().get()) {
                        if (!arc->node()->activeSelf()) arc->node()->setActive(true);
                    }
                }
                // A zero transfer writes nothing, so a disabled box keeps its stored energy.
                receiver->SetEnergy(receiver->Energy() + amount);
                SetEnergy(Energy() - amount);
            }
        }
        // Turns even after a zero transfer, or the next round would meet the same receiver again.
        // A full pass restores the order; an early stop leaves the next receiver in line at the
        // front.
        RotateReceivers();
        required -= amount;
    }
}

void JunctionBox::RotateReceivers() {
    if (wirelessReceivers.empty()) return;
    ringDisturbed_ = true;
    EnergyManager::NetworkChanged();
    std::rotate(wirelessReceivers.begin(), wirelessReceivers.begin() + 1, wirelessReceivers.end());
    if (HasLightningEffectBetweenWireless) RotateLightnings();
}

void JunctionBox::RotateLightnings() {
    // Only the arcs paired with receivers turn with them; surplus arcs stay at the end, so arc
    // k keeps pointing at receiver k.
    const std::size_t paired = std::min(lightnings.size(), wirelessReceivers.size());
    if (paired < 2) return;
    // With arcs A B C D E and three receivers the result is B C A D E.
    std::rotate(lightnings.begin(), lightnings.begin() + 1,
                lightnings.begin() + static_cast<std::ptrdiff_t>(paired));
}

void JunctionBox::remapReferences(const platform::CloneMap& map) {
    PowerNode::remapReferences(map);
    // These lists still name the original's neighbours and wires, so the copy drops them and marks
    // both to be found anew. The arcs are kept and redirected through the map.
    wirelessReceivers.clear();
    outputConnections.clear();
    ringOrder_.clear();
    outputsDirty_ = true;
    ringDirty_ = true;
    ringDisturbed_ = false;
    for (auto& arc : lightnings) map.remap(arc);
}

#include "energy/energy_manager.h"

#include <algorithm>
#include <unordered_map>

#include "combat/game_clock.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/power_station.h"
#include "energy/wire_connection.h"
#include "platform/node.h"

namespace {

struct CellHash {
    std::size_t operator()(Vector2Int c) const {
        return std::hash<std::int64_t>()((static_cast<std::int64_t>(c.x) << 32) ^
                                         static_cast<std::uint32_t>(c.y));
    }
};

// Node footprints by cell, built for one map update so receiver searches do not scan every
// node for every ring cell.
std::unordered_map<Vector2Int, PowerNode*, CellHash>& footprintIndex() {
    static std::unordered_map<Vector2Int, PowerNode*, CellHash> index;
    return index;
}

constexpr std::size_t kSearchesWorthAnIndex = 4;

bool covers(const PowerNode& node, Vector2Int cell) {
    return cell.x >= node.thisCell.x && cell.x < node.thisCell.x + node.size.x &&
           cell.y >= node.thisCell.y && cell.y < node.thisCell.y + node.size.y;
}

}  // namespace

platform::Task EnergyManager::management() {
    Step();
    double wait = EnergyTimeStep;
    double target = platform::engine().time().time() + wait;
    for (;;) {
        co_await platform::wait::seconds(wait);
        // A late wake-up shortens the next wait by the lateness.
        wait = target - platform::engine().time().time() + EnergyTimeStep;
        Step();
        target = platform::engine().time().time() + wait;
    }
}

void EnergyManager::Step() {
    // Changes are applied in the order they came, so bringing the map up to date early gives
    // what it would have been had no batch held them back.
    flushPendingMap();
    const std::uint64_t epoch = graphEpoch_;
    gatherGraph();
    readout_.beforeStep(graph_, epoch != graphEpoch_);
    energy::stepEnergy(graph_, EnergyTimeStep);
    readout_.afterStep(graph_, EnergyTimeStep);
    findSplits();
    showGraph();
}

void EnergyManager::UpdateEnergyMap() {
    if (EnergyMapBatch::depth_ > 0) {
        EnergyMapBatch::pendingFull_ = true;
        return;
    }
    rebuildMap();
}

void EnergyManager::rebuildMap() {
    // Nothing in an update moves blocks: the grid may index their cells for its lookups.
    const energy::SteadyLookup steady(cellLookup_);
    indexFootprints();
    for (std::size_t i = 0; i < powerNodes.size(); ++i) powerNodes[i]->UpdateConnections();
    footprintsIndexed_ = false;
    endpointsMayBeGone_ = false;
    NetworkChanged();
}

void EnergyManager::flushPendingMap() {
    const bool full = EnergyMapBatch::pendingFull_;
    const bool changes = EnergyMapBatch::pending_;
    EnergyMapBatch::pendingFull_ = false;
    EnergyMapBatch::pending_ = false;
    if (full) {
        rebuildMap();
    } else if (changes) {
        applyMapChanges();
    }
}

void EnergyManager::NodeAdded(const PowerNode& node) {
    markRingsNear(node);
    refreshMap();
}

void EnergyManager::NodeGone(const PowerNode& node) {
    // Only a node that still has wires leaves dead ends behind.
    if (!node.connections.empty()) endpointsMayBeGone_ = true;
    NetworkChanged();
    markRingsNear(node);
}

void EnergyManager::WireAdded(const WireConnection& wire) {
    OutputsChanged(wire.source.get());
    OutputsChanged(wire.receiver.get());
    refreshMap();
}

void EnergyManager::OutputsChanged(PowerNode* endpoint) {
    if (auto* box = dynamic_cast<JunctionBox*>(endpoint)) box->outputsDirty_ = true;
}

void EnergyManager::markRingsNear(const PowerNode& node) {
    // The node's block may be turned about its cell: allow its longer side every way.
    const int reach = std::max({node.size.x, node.size.y, 1}) - 1;
    const int left = node.thisCell.x - reach;
    const int right = node.thisCell.x + reach;
    const int bottom = node.thisCell.y - reach;
    const int top = node.thisCell.y + reach;
    for (JunctionBox* box : junctionBoxes) {
        const bool meets = left <= box->thisCell.x + box->size.x && right >= box->thisCell.x - 1 &&
                           bottom <= box->thisCell.y + box->size.y && top >= box->thisCell.y - 1;
        if (meets) box->ringDirty_ = true;
    }
}

void EnergyManager::refreshMap() {
    if (EnergyMapBatch::depth_ > 0) {
        EnergyMapBatch::pending_ = true;
        return;
    }
    applyMapChanges();
}

void EnergyManager::applyMapChanges() {
    if (endpointsMayBeGone_) {
        endpointsMayBeGone_ = false;
        for (std::size_t i = 0; i < powerNodes.size(); ++i) {
            powerNodes[i]->PowerNode::UpdateConnections();
        }
    }
    std::size_t searching = 0;
    for (const JunctionBox* box : junctionBoxes) searching += box->ringDirty_ ? 1 : 0;
    // An index of the cells pays for itself only when many rings are searched; a box or two
    // ask a few cells each.
    const bool manySearches = searching > kSearchesWorthAnIndex;
    const energy::SteadyLookup steady(manySearches ? cellLookup_ : nullptr);
    if (manySearches) indexFootprints();
    for (std::size_t i = 0; i < junctionBoxes.size(); ++i) {
        JunctionBox& box = *junctionBoxes[i];
        if (box.outputsDirty_) box.collectOutputs();
        if (box.ringDirty_) {
            box.FindReceivers();
        } else if (box.ringDisturbed_) {
            box.restoreRing();
        }
    }
    footprintsIndexed_ = false;
    NetworkChanged();
}

void EnergyManager::RemoveNode(PowerNode* energyNode) {
    if (!energyNode) return;
    noteRemoval(*energyNode);
    NetworkChanged();
    std::erase(powerNodes, energyNode);
    if (auto* station = dynamic_cast<PowerStation*>(energyNode)) {
        std::erase(powerStations, station);
    } else if (auto* box = dynamic_cast<JunctionBox*>(energyNode)) {
        std::erase(junctionBoxes, box);
    }
    while (!energyNode->connections.empty()) {
        const std::shared_ptr<WireConnection> wire = energyNode->connections.front();
        wire->Destroy();
        // Destroy takes the wire out of both ends; make sure the loop moves on regardless.
        if (!energyNode->connections.empty() && energyNode->connections.front() == wire) {
            energyNode->connections.erase(energyNode->connections.begin());
        }
    }
    markRingsNear(*energyNode);
    // Inside a batch (a floating island) the refresh waits for the batch to end.
    refreshMap();
}

EnergyMapBatch::~EnergyMapBatch() {
    if (--depth_ > 0) return;
    EnergyManager::flushPendingMap();
}

void EnergyManager::ClearAllData() {
    NetworkChanged();
    powerNodes.clear();
    junctionBoxes.clear();
    powerStations.clear();
    wireConnections.clear();
    pendingSplits_.clear();
    splits_.clear();
}

void EnergyManager::indexFootprints() {
    footprintsIndexed_ = false;
    if (cellLookup_ || junctionBoxes.empty()) return;
    auto& index = footprintIndex();
    index.clear();
    for (PowerNode* node : powerNodes) {
        for (int x = 0; x < node->size.x; ++x) {
            for (int y = 0; y < node->size.y; ++y) {
                // The first registered node wins a shared cell, as a scan would find it.
                index.try_emplace({node->thisCell.x + x, node->thisCell.y + y}, node);
            }
        }
    }
    footprintsIndexed_ = true;
}

platform::Node* EnergyManager::FindBlockAtCell(Vector2Int cell) {
    if (cellLookup_) return cellLookup_->blockAt(cell);
    if (footprintsIndexed_) {
        const auto& index = footprintIndex();
        const auto it = index.find(cell);
        return it == index.end() ? nullptr : it->second->node();
    }
    for (PowerNode* node : powerNodes) {
        if (covers(*node, cell)) return node->node();
    }
    return nullptr;
}

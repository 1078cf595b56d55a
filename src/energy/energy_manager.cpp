#include "energy/energy_manager.h"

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
    pendingFillWrites_.reserve(powerNodes.size());
    deferFillWrites_ = true;
    // Index loops: nothing in a step registers or removes nodes.
    for (std::size_t i = 0; i < powerStations.size(); ++i) powerStations[i]->Generate();
    for (std::size_t i = 0; i < junctionBoxes.size(); ++i) junctionBoxes[i]->SendToWireless();
    for (std::size_t i = 0; i < powerNodes.size(); ++i) powerNodes[i]->CastEnergy();
    for (std::size_t i = 0; i < powerStations.size(); ++i) {
        powerStations[i]->DissolveExcessEnergy();
    }
    deferFillWrites_ = false;
    for (PowerNode* node : pendingFillWrites_) node->writeMaterialEnergy();
    pendingFillWrites_.clear();
}

void EnergyManager::UpdateEnergyMap() {
    if (EnergyMapBatch::depth_ > 0) {
        EnergyMapBatch::pending_ = true;
        return;
    }
    // Nothing in an update moves blocks: the grid may index their cells for its lookups.
    struct SteadyBlocks {
        SteadyBlocks() {
            if (holdBlocksSteady) holdBlocksSteady(true);
        }
        ~SteadyBlocks() {
            if (holdBlocksSteady) holdBlocksSteady(false);
        }
    } steady;
    indexFootprints();
    for (std::size_t i = 0; i < powerNodes.size(); ++i) powerNodes[i]->UpdateConnections();
    footprintsIndexed_ = false;
}

EnergyMapBatch::~EnergyMapBatch() {
    if (--depth_ > 0 || !pending_) return;
    pending_ = false;
    EnergyManager::UpdateEnergyMap();
}

void EnergyManager::ClearAllData() {
    powerNodes.clear();
    junctionBoxes.clear();
    powerStations.clear();
    wireConnections.clear();
}

void EnergyManager::indexFootprints() {
    footprintsIndexed_ = false;
    if (blockAtCell || junctionBoxes.empty()) return;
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
    if (blockAtCell) return blockAtCell(cell);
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

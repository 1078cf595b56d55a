#pragma once
// The energy network's scheduler and registries. One step every EnergyTimeStep seconds of game
// time moves energy: generation, wireless sends, wire casts, then the stations' excess is cut.
// The lists keep registration order, which is the processing order of the step.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/common_grid.h"
#include "energy/cell_lookup.h"
#include "energy/energy_graph.h"
#include "energy/energy_readout.h"
#include "platform/object.h"
#include "platform/task.h"

namespace platform {
class Node;
}

class PowerNode;
class PowerStation;
class JunctionBox;
class WireConnection;

class EnergyManager {
  public:
    static inline std::vector<PowerNode*> powerNodes;
    static inline std::vector<JunctionBox*> junctionBoxes;
    static inline std::vector<PowerStation*> powerStations;
    static inline std::vector<std::shared_ptr<WireConnection>> wireConnections;
    /// Seconds of game time between steps; every rate is per second times this.
    static inline float EnergyTimeStep = 0.1f;

    /// Installs how blocks are found by cell (null: by the nodes' own footprints). The lookup
    /// must outlive its installation.
    static void SetCellLookup(energy::CellLookup* lookup) { cellLookup_ = lookup; }
    static energy::CellLookup* cellLookup() { return cellLookup_; }

    /// The timed task of the step: the first step runs inside the start call, later ones every
    /// EnergyTimeStep, a late wake-up shortening the next wait.
    static platform::Task management();
    /// One step on the network's plain arrays, then one pass that shows its result.
    static void Step();
    /// Every node refreshes its wires (and a junction box its outputs and receivers): the
    /// whole map, rebuilt.
    static void UpdateEnergyMap();
    static void ClearAllData();
    /// Nodes, wires, receivers or rates changed: the step's arrays are built again before the
    /// next step.
    static void NetworkChanged() { ++networkVersion_; }
    /// Takes a block's node out of the network at its death or sale: out of the lists, its
    /// wires destroyed, the map brought up to date around it.
    static void RemoveNode(PowerNode* node);

    /// The scene node of the block at a cell, or null.
    static platform::Node* FindBlockAtCell(Vector2Int cell);

    /// Where a removed node left the nodes it joined in more than one network.
    struct NetworkSplit {
        Vector2Int cell;
    };
    /// What each network does, as of the last step.
    static const energy::EnergyReadout& readout() { return readout_; }
    /// The node behind a slot of the readout, or null; null for every slot once the network
    /// has changed (a node may be gone), until the next step or refresh.
    static PowerNode* nodeOfSlot(std::uint32_t slot) {
        return !graphStale() && slot < graphViews_.size() ? graphViews_[slot] : nullptr;
    }
    /// Brings the readout up to date with a network that changed since the last step (a block
    /// built, sold or lost), without stepping: in slowed cruiser time the next step may be
    /// seconds away. Does nothing while the network is as the last step saw it.
    static void RefreshReadout();
    /// The splits found since the last call, oldest first; the list is emptied.
    static std::vector<NetworkSplit> TakeSplits();

  private:
    friend class PowerNode;
    friend class JunctionBox;
    friend class WireConnection;
    friend class EnergyMapBatch;

    // Changes bring the map up to date where they reach, with the result a whole rebuild
    // would give: the touched boxes refresh their outputs, boxes whose ring holds a changed
    // cell search their receivers again, and every other box that rotated since its last
    // search starts again from the order that search found.
    static void NodeAdded(const PowerNode& node);
    static void NodeGone(const PowerNode& node);
    static void WireAdded(const WireConnection& wire);
    static void OutputsChanged(PowerNode* endpoint);
    static void refreshMap();
    static void rebuildMap();
    static void flushPendingMap();
    static void applyMapChanges();
    static void markRingsNear(const PowerNode& node);
    static inline energy::CellLookup* cellLookup_ = nullptr;
    // A node was destroyed without being removed: its wires go at the next refresh.
    static inline bool endpointsMayBeGone_ = false;

    static void indexFootprints();
    static inline bool footprintsIndexed_ = false;

    // The step runs on plain arrays: gathered from the nodes, stepped, then shown.
    static bool graphStale();
    static void buildGraph();
    static void gatherGraph();
    static std::uint32_t slotOf(PowerNode* node);
    static void gatherEdges(const std::vector<std::shared_ptr<WireConnection>>& wires);
    static void showGraph();
    static inline energy::EnergyGraph graph_;
    static inline energy::EnergyReadout readout_;
    // A removed node's neighbours, checked after the next step for ending up apart.
    struct PendingSplit {
        Vector2Int cell;
        std::vector<platform::Ref<PowerNode>> neighbours;
    };
    static void noteRemoval(PowerNode& node);
    static void findSplits();
    static inline std::vector<PendingSplit> pendingSplits_;
    static inline std::vector<NetworkSplit> splits_;
    // The node behind each entry of graph_.nodes.
    static inline std::vector<PowerNode*> graphViews_;
    static inline std::uint64_t graphEpoch_ = 0;
    static inline std::uint64_t networkVersion_ = 1;
    static inline std::uint64_t graphVersion_ = 0;
    static inline std::array<std::size_t, 4> graphShape_{};
};

/// While one lives, map updates asked for are left to its end: one refresh for a whole floating
/// island or a whole rebuilt set of wires instead of one per node or wire. Open one only where
/// nothing reads the map in between; a step that runs meanwhile brings the map up to date
/// first. Batches nest; the outermost one refreshes what changed.
class EnergyMapBatch {
  public:
    EnergyMapBatch() { ++depth_; }
    ~EnergyMapBatch();
    EnergyMapBatch(const EnergyMapBatch&) = delete;
    EnergyMapBatch& operator=(const EnergyMapBatch&) = delete;

  private:
    friend class EnergyManager;
    static inline int depth_ = 0;
    static inline bool pending_ = false;
    static inline bool pendingFull_ = false;
};

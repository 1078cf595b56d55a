#pragma once
// The energy network's scheduler and registries. One step every EnergyTimeStep seconds of game
// time moves energy: generation, wireless sends, wire casts, then the stations' excess is cut.
// The lists keep registration order, which is the processing order of the step.

#include <memory>
#include <vector>

#include "core/common_grid.h"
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

    /// The block occupying a cell, when the cruiser's grid is there to ask; without it the
    /// network finds the node whose own footprint covers the cell.
    static inline platform::Node* (*blockAtCell)(Vector2Int cell) = nullptr;
    /// Told true as a map update starts and false as it ends: no block comes, goes or moves
    /// in between, so the grid may answer blockAtCell from an index of the blocks' cells.
    static inline void (*holdBlocksSteady)(bool hold) = nullptr;

    /// The timed task of the step: the first step runs inside the start call, later ones every
    /// EnergyTimeStep, a late wake-up shortening the next wait.
    static platform::Task management();
    static void Step();
    /// Every node refreshes its wires (and a junction box its outputs and receivers); inside
    /// an EnergyMapBatch, once at the batch's end.
    static void UpdateEnergyMap();
    static void ClearAllData();

    /// The scene node of the block at a cell, or null.
    static platform::Node* FindBlockAtCell(Vector2Int cell);

  private:
    friend class PowerNode;

    static void indexFootprints();
    static inline bool footprintsIndexed_ = false;
    // While a step runs, each node's fill shader value is written once, at the end of the
    // step, however often its energy changed.
    static inline bool deferFillWrites_ = false;
    static inline std::vector<PowerNode*> pendingFillWrites_;
};

/// While one lives, map updates asked for are left to its end: one refresh for a whole floating
/// island or a whole rebuilt set of wires instead of one per node or wire. Open one only where
/// nothing reads the map in between. Batches nest; the outermost one refreshes.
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
};

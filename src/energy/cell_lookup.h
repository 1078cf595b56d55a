#pragma once
// How the energy network finds the block on a grid cell. The cruiser, which owns the grid,
// installs one; without it the network finds the node whose own footprint covers the cell.

#include "core/common_grid.h"

namespace platform {
class Node;
}

namespace energy {

class CellLookup {
  public:
    virtual ~CellLookup() = default;
    /// The scene node of the block occupying the cell, or null.
    virtual platform::Node* blockAt(Vector2Int cell) = 0;
    /// Told true as a map update starts and false as it ends: no block comes, goes or moves in
    /// between, so the lookup may answer from an index of the blocks' cells. Holds nest.
    virtual void holdSteady(bool hold) = 0;
};

/// Holds the installed lookup steady for its lifetime.
class SteadyLookup {
  public:
    explicit SteadyLookup(CellLookup* lookup) : lookup_(lookup) {
        if (lookup_) lookup_->holdSteady(true);
    }
    ~SteadyLookup() {
        if (lookup_) lookup_->holdSteady(false);
    }
    SteadyLookup(const SteadyLookup&) = delete;
    SteadyLookup& operator=(const SteadyLookup&) = delete;

  private:
    CellLookup* lookup_;
};

}  // namespace energy

#pragma once
// The cruiser's grid as the energy network asks it for blocks by cell.

#include "energy/cell_lookup.h"

namespace cruiser {

class GridCellLookup final : public energy::CellLookup {
  public:
    platform::Node* blockAt(Vector2Int cell) override;
    void holdSteady(bool hold) override;
};

/// The one lookup of the grid, installed by the level bootstrap and by the first block.
GridCellLookup& gridCellLookup();

}  // namespace cruiser

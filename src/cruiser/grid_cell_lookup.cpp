/*
 * Passes cell queries and steady holds straight on to the block functions, through one lookup
 * created on first use.
 */
#include "cruiser/grid_cell_lookup.h"

#include "cruiser/block_registry.h"

namespace cruiser {

platform::Node* GridCellLookup::blockAt(Vector2Int cell) {
    return Common::FindTransformByCell(cell);
}

void GridCellLookup::holdSteady(bool hold) {
    HoldBlocksSteady(hold);
}

GridCellLookup& gridCellLookup() {
    static GridCellLookup lookup;
    return lookup;
}

}  // namespace cruiser

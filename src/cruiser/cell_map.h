#pragma once
// The occupancy map of the cruiser's grid: one ID per cell, 0 for a free cell, otherwise the
// build item ID of the block there (99 for the core block). The build menu owns it once it
// exists; until then the process keeps one map, reached through cruiser::occupancyMap().

#include <cstdint>

#include "core/common_collections.h"
#include "core/common_grid.h"

class CellMap {
  public:
    static constexpr std::int32_t Free = 0;
    static constexpr std::int32_t MotherBlockID = 99;
    /// What a cell outside the map reads as: never free, never a block.
    static constexpr std::int32_t Outside = -1;

    CellMap() = default;
    explicit CellMap(Vector2Int mapSize);

    Vector2Int MapSize() const { return {cells_.width(), cells_.height()}; }
    bool IsInside(Vector2Int cell) const { return cells_.contains(cell.x, cell.y); }
    std::int32_t Get(Vector2Int cell) const;
    /// Cells outside the map are left alone: a block hanging over the edge frees or marks only
    /// the part that lies on the map.
    void Set(Vector2Int cell, std::int32_t id);
    /// Marks the footprint of size cells from coordinate (its left-down cell).
    void Fill(Vector2Int coordinate, Vector2Int size, std::int32_t id);

    /// The raw [x, y] array.
    const core::Array2D<std::int32_t>& cells() const { return cells_; }

  private:
    core::Array2D<std::int32_t> cells_;
};

namespace cruiser {

/// The map of the running level; made empty at the grid's map size on first use.
CellMap& occupancyMap();

/// Throws the old map away for an empty one of the current grid's size: a new level, or a
/// stored layout about to be rebuilt.
void RecreateOccupancyMap();

}  // namespace cruiser

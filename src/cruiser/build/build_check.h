#pragma once
// Whether an item may be built with its left-down cell at a given cell: every footprint cell
// on the map and free, and every neighbour requirement met by some cell of the one-cell ring
// around the footprint. Money is not part of it: the build button tests that.

#include <cstdint>
#include <optional>
#include <span>

#include "core/common_grid.h"
#include "core/neighbour_matrices.h"
#include "core/number_enumeration.h"

class CellMap;

enum class BuildCellTypes : std::int32_t { Null = 0, Good = 1, Bad = 2 };

/// Why a placement is bad, to tell the player.
enum class PlacementFault {
    None,
    /// A footprint cell is off the map or already built on.
    CellTaken,
    /// No block at all around the footprint.
    NothingToTouch,
    /// Blocks around, but not the ones a requirement asks for.
    NeighbourMissing,
};

namespace cruiser {

/// A build rotation counter brought back to -2..2: the remainder by 4 (with the sign of the
/// value), three quarter turns one way being one turn the other way.
int NormalizeBuildRotation(int value);

/// The requirement pattern of a search type for a block width, turned right for positive
/// rotations and left for negative ones, |rotation| times. None when the type has no pattern.
std::optional<core::BoolMatrix> RequirementPattern(Common::SearchTypes type, int blockSize,
                                                   int rotation);

/// Requirement k pairs searchType[k] with neededBlocks[k]. A requirement without a search type
/// or without a pattern can never be met; ring cells the pattern does not cover count as false.
BuildCellTypes CheckPlacement(const CellMap& map, Vector2Int leftDownCorner, Vector2Int size,
                              std::span<const Common::SearchTypes> searchType,
                              std::span<const NumberEnumeration> neededBlocks, int rotation);

/// The first reason CheckPlacement says Bad, or None where it says Good.
PlacementFault FindPlacementFault(const CellMap& map, Vector2Int leftDownCorner, Vector2Int size,
                                  std::span<const Common::SearchTypes> searchType,
                                  std::span<const NumberEnumeration> neededBlocks, int rotation);

}  // namespace cruiser

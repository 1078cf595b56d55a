/*
 * Decides whether a footprint may be placed, reading the cell map and changing nothing.
 * CheckPlacement tests the footprint first, then takes the requirements one by one, each with its
 * pattern turned to the build rotation and laid over the footprint and its ring; one unmet
 * requirement is enough for Bad. FindPlacementFault starts from that same answer and only
 * afterwards looks for the reason, so the two cannot disagree.
 */
#include "cruiser/build/build_check.h"

#include <algorithm>
#include <cstdlib>

#include "cruiser/cell_map.h"

namespace cruiser {

using namespace Common;

int NormalizeBuildRotation(int value) {
    // The remainder keeps the sign of the value, so r lies in -3..3: 7 gives 3 and becomes -1, -7
    // gives -3 and becomes 1, while 6 gives 2 and stays.
    const int r = value % 4;
    if (r == -3) return 1;
    if (r == 3) return -1;
    return r;
}

std::optional<BoolMatrix> RequirementPattern(SearchTypes type, int blockSize, int rotation) {
    const BoolMatrix* shared = ToMatrix(type, blockSize);
    if (!shared) return std::nullopt;
    // The turns work on a copy, because the matrix behind the pointer is shared with other
    // callers.
    std::optional<BoolMatrix> pattern = *shared;
    // Rotation 0 picks left here, but the loop then runs no turn and the pattern stays as
    // authored.
    const Rotations direction = rotation > 0 ? Rotations::right : Rotations::left;
    for (int turn = 0; turn < std::abs(rotation); ++turn)
        pattern = RotateMatrix(pattern, direction);
    return pattern;
}

namespace {

bool footprintFree(const CellMap& map, Vector2Int corner, Vector2Int size) {
    for (int x = corner.x; x < corner.x + size.x; ++x) {
        for (int y = corner.y; y < corner.y + size.y; ++y) {
            // The bounds test comes first so that Get is asked only for cells on the map.
            if (!map.IsInside({x, y}) || map.Get({x, y}) != CellMap::Free) return false;
        }
    }
    return true;
}

bool requirementMet(const CellMap& map, Vector2Int corner, Vector2Int size,
                    const BoolMatrix& pattern, const NumberEnumeration& needed) {
    const Vector2Int mapSize = map.MapSize();
    // The ends are exclusive and clamped to the map. Corner 4 with size 2 visits 3 to 6, so xEnd
    // is 7; corner 0 starts at 0 and loses the part of the ring off the map.
    const int xEnd = std::min(corner.x + size.x + 1, mapSize.x);
    const int yEnd = std::min(corner.y + size.y + 1, mapSize.y);
    for (int x = std::max(corner.x - 1, 0); x < xEnd; ++x) {
        for (int y = std::max(corner.y - 1, 0); y < yEnd; ++y) {
            // Pattern index 0 is the ring cell just before the footprint: with corner 4, x = 3
            // gives 0 and x = 4 gives 1.
            const int i = x - corner.x + 1;
            const int j = y - corner.y + 1;
            if (!pattern.contains(i, j) || !pattern.at(i, j)) continue;
            if (needed.Contains(map.Get({x, y}))) return true;
        }
    }
    return false;
}

// The loop crosses the footprint as well, so the answer speaks for the ring alone only once the
// footprint is known to be free.
bool ringHoldsABlock(const CellMap& map, Vector2Int corner, Vector2Int size) {
    const Vector2Int mapSize = map.MapSize();
    for (int x = std::max(corner.x - 1, 0); x < std::min(corner.x + size.x + 1, mapSize.x); ++x) {
        for (int y = std::max(corner.y - 1, 0); y < std::min(corner.y + size.y + 1, mapSize.y);
             ++y) {
            if (map.Get({x, y}) != CellMap::Free) return true;
        }
    }
    return false;
}

}  // namespace

BuildCellTypes CheckPlacement(const CellMap& map, Vector2Int leftDownCorner, Vector2Int size,
                              std::span<const SearchTypes> searchType,
                              std::span<const NumberEnumeration> neededBlocks, int rotation) {
    if (!footprintFree(map, leftDownCorner, size)) return BuildCellTypes::Bad;
    // With no requirements a free footprint is enough, and search types beyond the last
    // requirement are not read.
    for (std::size_t k = 0; k < neededBlocks.size(); ++k) {
        if (k >= searchType.size()) return BuildCellTypes::Bad;
        const std::optional<BoolMatrix> pattern =
            RequirementPattern(searchType[k], size.x, rotation);
        if (!pattern || !requirementMet(map, leftDownCorner, size, *pattern, neededBlocks[k])) {
            return BuildCellTypes::Bad;
        }
    }
    return BuildCellTypes::Good;
}

PlacementFault FindPlacementFault(const CellMap& map, Vector2Int leftDownCorner, Vector2Int size,
                                  std::span<const SearchTypes> searchType,
                                  std::span<const NumberEnumeration> neededBlocks, int rotation) {
    if (CheckPlacement(map, leftDownCorner, size, searchType, neededBlocks, rotation) ==
        BuildCellTypes::Good) {
        return PlacementFault::None;
    }
    if (!footprintFree(map, leftDownCorner, size)) return PlacementFault::CellTaken;
    // The footprint is free, so the ring is the only place a neighbour could be.
    return ringHoldsABlock(map, leftDownCorner, size) ? PlacementFault::NeighbourMissing
                                                      : PlacementFault::NothingToTouch;
}

}  // namespace cruiser

#pragma once
// Boolean neighbour patterns: which cells around a block it connects to, or which neighbours a
// new block needs. A pattern for a block of size (w, h) is (w + 2) x (h + 2): the footprint and
// a one-cell ring. Element [i, j] is the cell (coordinate.x - 1 + i, coordinate.y - 1 + j).

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "core/common_collections.h"

namespace core {

class BoolMatrix : public Array2D<bool> {
  public:
    using Array2D<bool>::Array2D;

    struct Cell {
        int i;
        int j;
    };
    /// A matrix of the given size with exactly the listed cells true.
    static BoolMatrix WithCells(int width, int height, std::initializer_list<Cell> trueCells);
    static BoolMatrix AllTrue(int width, int height) { return BoolMatrix(width, height, true); }
};

}  // namespace core

namespace Common {

using core::BoolMatrix;

enum class SearchTypes : std::int32_t {
    Normal = 0,
    Cross3x3 = 1,
    Cross4x4thick = 2,
    Cross5x5thin = 3,
    Cross5x5thick = 4,
    OnTop = 5,
    OnDown = 6,
    OnLeft = 7,
    OnRight = 8,
    OnLeftRight = 9,
    Cross5x4 = 10,
};

enum class Rotations : std::int32_t {
    left = 0,   // counterclockwise quarter turn
    right = 1,  // clockwise quarter turn
};

// The shared default patterns. ToMatrix hands these out directly, so they are never changed.
inline const BoolMatrix crossMatrix3x3 =
    BoolMatrix::WithCells(3, 3, {{0, 1}, {1, 0}, {1, 2}, {2, 1}});
inline const BoolMatrix crossMatrix5x4 = BoolMatrix::WithCells(
    5, 4, {{0, 1}, {0, 2}, {1, 0}, {1, 3}, {2, 0}, {2, 3}, {3, 0}, {3, 3}, {4, 1}, {4, 2}});
inline const BoolMatrix OnLeftMatrix3x3 = BoolMatrix::WithCells(3, 3, {{0, 1}});
inline const BoolMatrix OnRightMatrix3x3 = BoolMatrix::WithCells(3, 3, {{2, 1}});
inline const BoolMatrix OnTopMatrix3x3 = BoolMatrix::WithCells(3, 3, {{1, 2}});
inline const BoolMatrix OnDownMatrix3x3 = BoolMatrix::WithCells(3, 3, {{1, 0}});
// Despite the name, the cells below and above.
inline const BoolMatrix OnLeftRightMatrix3x3 = BoolMatrix::WithCells(3, 3, {{1, 0}, {1, 2}});
inline const BoolMatrix crossMatrix4x4 =
    BoolMatrix::WithCells(4, 4, {{0, 1}, {0, 2}, {1, 0}, {1, 3}, {2, 0}, {2, 3}, {3, 1}, {3, 2}});
inline const BoolMatrix crossMatrix5x5thin =
    BoolMatrix::WithCells(5, 5, {{0, 2}, {2, 0}, {2, 4}, {4, 2}});
inline const BoolMatrix crossMatrix5x5thick = BoolMatrix::WithCells(5, 5,
                                                                    {{0, 1},
                                                                     {0, 2},
                                                                     {0, 3},
                                                                     {1, 0},
                                                                     {1, 4},
                                                                     {2, 0},
                                                                     {2, 4},
                                                                     {3, 0},
                                                                     {3, 4},
                                                                     {4, 1},
                                                                     {4, 2},
                                                                     {4, 3}});
inline const BoolMatrix trueMatrix3x3 = BoolMatrix::AllTrue(3, 3);
inline const BoolMatrix trueMatrix4x4 = BoolMatrix::AllTrue(4, 4);
inline const BoolMatrix trueMatrix5x5 = BoolMatrix::AllTrue(5, 5);

/// The shared pattern of a search type, or null. Only Normal depends on the block size (1..3).
const BoolMatrix* ToMatrix(SearchTypes type, int blockSize);

/// A new [h, w] matrix turned a quarter; null gives null, an unknown rotation an all-false one.
std::optional<BoolMatrix> RotateMatrix(const BoolMatrix* source, Rotations rotation);
inline std::optional<BoolMatrix> RotateMatrix(const std::optional<BoolMatrix>& source,
                                              Rotations rotation) {
    return RotateMatrix(source ? &*source : nullptr, rotation);
}

}  // namespace Common

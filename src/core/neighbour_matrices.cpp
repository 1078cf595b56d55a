/*
 * Picks the shared neighbour pattern of a search type and turns patterns by quarters. ToMatrix
 * returns pointers to the shared defaults, while RotateMatrix builds a fresh matrix, so a pattern
 * can be turned repeatedly without altering the originals.
 */
#include "core/neighbour_matrices.h"

namespace core {

BoolMatrix BoolMatrix::WithCells(int width, int height, std::initializer_list<Cell> trueCells) {
    BoolMatrix matrix(width, height);
    for (const Cell& cell : trueCells) matrix.at(cell.i, cell.j) = true;
    return matrix;
}

}  // namespace core

namespace Common {

const BoolMatrix* ToMatrix(SearchTypes type, int blockSize) {
    switch (type) {
        case SearchTypes::Normal:
            // Sizes 1, 2 and 3 need sides of 3, 4 and 5, the footprint plus a ring cell at each
            // end; the other types ignore the size.
            switch (blockSize) {
                case 1:
                    return &trueMatrix3x3;
                case 2:
                    return &trueMatrix4x4;
                case 3:
                    return &trueMatrix5x5;
                default:
                    return nullptr;
            }
        case SearchTypes::Cross3x3:
            return &crossMatrix3x3;
        case SearchTypes::Cross4x4thick:
            return &crossMatrix4x4;
        case SearchTypes::Cross5x5thin:
            return &crossMatrix5x5thin;
        case SearchTypes::Cross5x5thick:
            return &crossMatrix5x5thick;
        case SearchTypes::OnTop:
            return &OnTopMatrix3x3;
        case SearchTypes::OnDown:
            return &OnDownMatrix3x3;
        case SearchTypes::OnLeft:
            return &OnLeftMatrix3x3;
        case SearchTypes::OnRight:
            return &OnRightMatrix3x3;
        case SearchTypes::OnLeftRight:
            return &OnLeftRightMatrix3x3;
        case SearchTypes::Cross5x4:
            return &crossMatrix5x4;
    }
    return nullptr;  // a value outside the enumeration (e.g. read from a save)
}

std::optional<BoolMatrix> RotateMatrix(const BoolMatrix* source, Rotations rotation) {
    if (!source) return std::nullopt;
    const int w = source->width();
    const int h = source->height();
    // The sides swap, so a 5 x 4 source gives a 4 x 5 result.
    BoolMatrix result(h, w);
    if (rotation != Rotations::left && rotation != Rotations::right) return result;
    for (int a = 0; a < w; ++a) {
        for (int b = 0; b < h; ++b) {
            if (!source->at(a, b)) continue;
            if (rotation == Rotations::right) {
                // On 3 x 3 the top cell (1, 2) goes to (2, 1), the right; on 5 x 4 the cell (4, 1)
                // goes to (1, 0).
                result.at(b, w - 1 - a) = true;
            } else {
                // The same 3 x 3 top cell goes to (0, 1), the left.
                result.at(h - 1 - b, a) = true;
            }
        }
    }
    return result;
}

}  // namespace Common

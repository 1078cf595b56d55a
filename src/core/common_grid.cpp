#include "core/common_grid.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/node.h"

namespace Common {
namespace {

// A position exactly on a boundary k*s belongs to the cell on its left when k <= 0 and to the
// one on its right when k > 0; that asymmetry is what the shift of positive values gives.
int AxisToCell(float v, float cellSize, int half) {
    const float shifted = v > 0 ? v + cellSize : v;
    return static_cast<int>(std::trunc(shifted / cellSize)) + half;
}

}  // namespace

Vector2Int WorldToCell(const core::GridGeometry& grid, glm::vec3 position) {
    const Vector2Int h = grid.half();
    return {AxisToCell(position.x, grid.cellSize.x, h.x),
            AxisToCell(position.y, grid.cellSize.y, h.y)};
}

glm::vec3 CellToWorld(const core::GridGeometry& grid, glm::vec2 cell) {
    const Vector2Int h = grid.half();
    const glm::vec2 s = grid.cellSize;
    return {(cell.x - static_cast<float>(h.x)) * s.x - s.x / 2,
            (cell.y - static_cast<float>(h.y)) * s.y - s.y / 2, 0.0f};
}

glm::vec3 CellToWorld(const core::GridGeometry& grid, Vector2Int cell) {
    const Vector2Int h = grid.half();
    const glm::vec2 s = grid.cellSize;
    return {static_cast<float>(cell.x - h.x) * s.x - s.x / 2,
            static_cast<float>(cell.y - h.y) * s.y - s.y / 2, 0.0f};
}

Vector2Int RoundToCell(glm::vec3 v) {
    // nearbyint follows the default rounding mode, which sends halves to even.
    return {static_cast<int>(std::nearbyint(v.x)), static_cast<int>(std::nearbyint(v.y))};
}

Vector2Int TruncateToCell(glm::vec2 v) {
    return {static_cast<int>(std::trunc(v.x + 0.01f)), static_cast<int>(std::trunc(v.y + 0.01f))};
}

platform::Node* FindChildByPosition(const platform::Node* parent, glm::vec3 position, bool ignoreZ,
                                    float maxSqrPrecision) {
    if (!parent) return nullptr;
    // A child closer than every earlier one but outside the precision only tightens the bound,
    // so the answer is the first child within the precision.
    float best = 1e8f;
    for (const auto& child : parent->children()) {
        glm::vec3 d = child->position() - position;
        if (ignoreZ) d.z = 0;
        const float distance = glm::dot(d, d);
        if (distance < best) {
            if (distance < maxSqrPrecision) return child.get();
            best = distance;
        }
    }
    return nullptr;
}

}  // namespace Common

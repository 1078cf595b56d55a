#pragma once
// The cruiser's cell grid: cell coordinates and the mapping between world positions and cells.
// The cell with index `half` has its upper-right corner at the world origin.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {
class Node;
}

struct Vector2Int {
    int x = 0;
    int y = 0;

    friend bool operator==(const Vector2Int&, const Vector2Int&) = default;
};

namespace core {

struct GridGeometry {
    glm::vec2 cellSize{1, 1};
    Vector2Int MapSize{200, 200};

    /// Integer half of the map size: the cell just left-down of the world origin.
    Vector2Int half() const { return {MapSize.x / 2, MapSize.y / 2}; }
    bool IsInside(Vector2Int cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < MapSize.x && cell.y < MapSize.y;
    }
};

/// The geometry of the running scene; the build menu fills it in when it is created.
inline GridGeometry currentGridGeometry;
inline GridGeometry& gridGeometry() {
    return currentGridGeometry;
}

}  // namespace core

namespace Common {

Vector2Int WorldToCell(const core::GridGeometry& grid, glm::vec3 position);
glm::vec3 CellToWorld(const core::GridGeometry& grid, Vector2Int cell);
glm::vec3 CellToWorld(const core::GridGeometry& grid, glm::vec2 cell);

inline Vector2Int WorldToCell(glm::vec3 position) {
    return WorldToCell(core::gridGeometry(), position);
}
inline glm::vec3 CellToWorld(Vector2Int cell) {
    return CellToWorld(core::gridGeometry(), cell);
}
inline glm::vec3 CellToWorld(glm::vec2 cell) {
    return CellToWorld(core::gridGeometry(), cell);
}

/// Nearest integers, halves to even.
Vector2Int RoundToCell(glm::vec3 v);
/// Truncates toward zero after a small nudge, so 2.999 from float noise still gives 3.
Vector2Int TruncateToCell(glm::vec2 v);

/// The first child, in child order, whose world position lies within maxSqrPrecision (squared
/// distance, in x and y only when ignoreZ) of position; null when none does or parent is null.
platform::Node* FindChildByPosition(const platform::Node* parent, glm::vec3 position, bool ignoreZ,
                                    float maxSqrPrecision);

}  // namespace Common

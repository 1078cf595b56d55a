/*
 * Stores one ID per grid cell and bounds-checks every access: reads off the map give Outside,
 * writes there do nothing.
 */
#include "cruiser/cell_map.h"

#include <optional>

// A negative dimension becomes 0, which leaves a map that has no cell inside it.
CellMap::CellMap(Vector2Int mapSize)
    : cells_(mapSize.x > 0 ? mapSize.x : 0, mapSize.y > 0 ? mapSize.y : 0, Free) {}

std::int32_t CellMap::Get(Vector2Int cell) const {
    return IsInside(cell) ? cells_.at(cell.x, cell.y) : Outside;
}

void CellMap::Set(Vector2Int cell, std::int32_t id) {
    if (IsInside(cell)) cells_.at(cell.x, cell.y) = id;
}

void CellMap::Fill(Vector2Int coordinate, Vector2Int size, std::int32_t id) {
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) Set({coordinate.x + x, coordinate.y + y}, id);
    }
}

namespace Common {
namespace {

std::optional<CellMap>& storedMap() {
    static std::optional<CellMap> map;
    return map;
}

}  // namespace

}  // namespace Common

namespace cruiser {

using namespace Common;

CellMap& occupancyMap() {
    std::optional<CellMap>& map = storedMap();
    // The size is read only here, so a grid resized later needs RecreateOccupancyMap.
    if (!map) map.emplace(core::gridGeometry().MapSize);
    return *map;
}

void RecreateOccupancyMap() {
    storedMap().emplace(core::gridGeometry().MapSize);
}

}  // namespace cruiser

#pragma once
// One wave of a level: how many ships of each enemy kind, and when it is shown.

#include <vector>

#include "core/common_grid.h"

struct Wave {
    /// Entry k: an inclusive range (x..y) of ships of enemy kind k; may be shorter than the
    /// driver's kinds, never longer.
    std::vector<Vector2Int> ships;
    /// Seconds from the end of this wave's generation until it is shown.
    float time = 0;

    Wave() = default;
    Wave(float Time, std::vector<Vector2Int> Ships) : ships(std::move(Ships)), time(Time) {}
    /// shipCount zero ranges, shown at once.
    explicit Wave(int shipCount) : ships(static_cast<std::size_t>(shipCount), Vector2Int{0, 0}) {}
};

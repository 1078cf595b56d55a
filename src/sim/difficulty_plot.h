#pragma once
// The difficulty curve of a balance run drawn by the game's own renderer into a PNG: each
// level's budget along the bottom, the share of runs that passed it on the left axis and the
// blocks it cost on the right, with a legend.

#include <string>
#include <vector>

#include "sim/level_summary.h"

namespace sim {

struct PlotTitle {
    std::string strategy;
    int runs = 0;
    unsigned seed = 0;
};

/// Draws into a PNG of width x height pixels; false with the reason on failure. Needs no
/// engine running: it makes one of its own for the picture.
bool drawDifficultyPlot(const std::vector<LevelSummary>& levels, const PlotTitle& title,
                        const std::string& path, std::string& error, int width = 1280,
                        int height = 720);

/// A round upper end for an axis that must reach value: 1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times
/// a power of ten, so the curve fills most of the frame.
float niceCeiling(float value);

}  // namespace sim

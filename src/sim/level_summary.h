#pragma once
// The rows of a balance run folded per level, and the table written as CSV.

#include <ostream>
#include <string>
#include <vector>

#include "sim/simulation.h"

namespace sim {

struct LevelSummary {
    int level = 0;
    /// Runs that reached the level, and those of them that passed it.
    int played = 0;
    int cleared = 0;
    /// Means over the runs that reached the level.
    float budget = 0;
    float blocksLost = 0;
    float damageTaken = 0;
    double seconds = 0;
};

/// One entry per level from 1 to the highest level any run reached.
std::vector<LevelSummary> summarise(const std::vector<LevelRow>& rows);

/// "run,level,budget,...": one line per level and run.
void writeCsv(const std::vector<LevelRow>& rows, std::ostream& out);
/// The same into a file; false with the reason when it cannot be written.
bool writeCsvFile(const std::vector<LevelRow>& rows, const std::string& path, std::string& error);

}  // namespace sim

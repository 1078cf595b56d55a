#pragma once
// `gridcruiser --simulate endless ...`: plays the balance runs, prints a table per level and
// the speed against real time, and writes the CSV and the plot when asked.

#include <ostream>
#include <string>

#include "sim/simulation.h"

namespace sim {

struct Command {
    Settings settings;
    std::string strategy;
    /// Where to write the table and the picture; empty: not written.
    std::string csv;
    std::string plot;
};

/// Returns the process exit status: 0, 1 when a file cannot be written or the battle cannot
/// be set up, 2 for a strategy that cannot be read.
int runSimulateCommand(const Command& command, const std::string& contentDir, std::ostream& out,
                       std::ostream& err);

}  // namespace sim

/*
 * Turns one simulate command into console output and files. The strategy is read first, so a bad
 * one ends the command before a battle starts; the runs then print a line each as they finish.
 * Their rows, pooled over the runs, are summarised once, and that summary feeds both the table and
 * the plot, while the CSV gets the raw rows. Failures go to err and show in the exit status.
 */
#include "sim/simulate_command.h"

#include <cstdio>

#include "sim/difficulty_plot.h"
#include "sim/level_summary.h"
#include "sim/strategy.h"

namespace sim {
namespace {

// Just the last row can be other than cleared, because a run stops at its first lost or timed-out
// level. Three cleared rows and a lost fourth in run 0 print "run 1: 3 level(s) cleared, lost at
// level 4".
void printRun(std::ostream& out, int run, const std::vector<LevelRow>& rows) {
    int cleared = 0;
    for (const LevelRow& r : rows) cleared += r.result == LevelResult::Cleared ? 1 : 0;
    const LevelRow* last = rows.empty() ? nullptr : &rows.back();
    char text[160];
    // The temporary string behind c_str() lives until the end of this whole statement, so it must
    // be built inside the argument list; a pointer saved beforehand would dangle.
    std::snprintf(
        text, sizeof text, "run %d: %d level(s) cleared%s%s\n", run + 1, cleared,
        last && last->result != LevelResult::Cleared ? ", " : "",
        last && last->result != LevelResult::Cleared
            ? (std::string(resultName(last->result)) + " at level " + std::to_string(last->level))
                  .c_str()
            : "");
    out << text << std::flush;
}

void printTable(std::ostream& out, const std::vector<LevelSummary>& levels, int runs) {
    out << "level  budget  played  cleared  blocks_lost  damage_taken  seconds\n";
    char text[160];
    for (const LevelSummary& s : levels) {
        // The percentage is of all runs, not of those that reached the level: with 4 runs, 2
        // playing a level and 1 clearing it, it shows 25 %.
        std::snprintf(text, sizeof text, "%5d  %6.1f  %6d  %6.0f %%  %11.1f  %12.0f  %7.1f\n",
                      s.level, s.budget, s.played, runs > 0 ? 100.0 * s.cleared / runs : 0.0,
                      s.blocksLost, s.damageTaken, s.seconds);
        out << text;
    }
}

}  // namespace

int runSimulateCommand(const Command& command, const std::string& contentDir, std::ostream& out,
                       std::ostream& err) {
    std::vector<std::string> problems;
    const std::optional<Strategy> strategy = loadStrategy(contentDir, command.strategy, problems);
    if (!strategy) {
        for (const std::string& p : problems) err << "gridcruiser: " << p << "\n";
        return 2;
    }
    std::string error;
    const std::optional<Report> report =
        simulate(command.settings, *strategy, error,
                 [&out](int run, const std::vector<LevelRow>& rows) { printRun(out, run, rows); });
    if (!report) {
        err << "gridcruiser: " << error << "\n";
        return 1;
    }
    const std::vector<LevelSummary> levels = summarise(report->rows);
    printTable(out, levels, command.settings.runs);
    char text[240];
    const auto times = [&](double seconds) {
        return seconds > 0 ? report->simulatedSeconds / seconds : 0.0;
    };
    std::snprintf(text, sizeof text,
                  "simulated %.0f s of game time in %.1f s: %.0fx real time, drawing off "
                  "(%.1f s of processor time: %.0fx)\n",
                  report->simulatedSeconds, report->wallSeconds, times(report->wallSeconds),
                  report->processorSeconds, times(report->processorSeconds));
    out << text;
    if (report->upgradesBought > 0) {
        out << "upgrade levels bought: " << report->upgradesBought << " for "
            << report->upgradeSpent << " money\n";
    }
    if (report->loggedErrors > 0) {
        out << "the game logged " << report->loggedErrors
            << " error(s), the first: " << report->firstError << "\n";
    }
    int status = 0;
    // A CSV that cannot be written sets the status but does not skip the plot.
    if (!command.csv.empty()) {
        if (writeCsvFile(report->rows, command.csv, error)) {
            out << "table: " << command.csv << "\n";
        } else {
            err << "gridcruiser: " << error << "\n";
            status = 1;
        }
    }
    if (!command.plot.empty()) {
        const PlotTitle title{strategy->name, command.settings.runs, command.settings.seed};
        if (drawDifficultyPlot(levels, title, command.plot, error)) {
            out << "plot: " << command.plot << "\n";
        } else {
            err << "gridcruiser: " << error << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace sim

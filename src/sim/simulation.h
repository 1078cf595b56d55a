#pragma once
// Balance runs: the real battle scene in endless mode, headless and without drawing, played
// by a scripted builder and shuttle pilot. Each run starts a fresh game at endless level 1 and
// plays on until the core is lost or the last level asked for is passed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/strategy.h"

namespace sim {

enum class LevelResult { Cleared, Lost, TimedOut };

/// One level of one run.
struct LevelRow {
    int run = 0;
    /// 1 = the first endless level, as the level label counts.
    int level = 0;
    /// What the level's ships cost in the endless generator's budget, all waves together.
    float budget = 0;
    int enemies = 0;
    float damageTaken = 0;
    int blocksLost = 0;
    std::int64_t moneyEarned = 0;
    LevelResult result = LevelResult::Cleared;
    double seconds = 0;
};

struct Settings {
    int levels = 30;
    int runs = 1;
    /// Run r plays with seed + r.
    std::uint32_t seed = 0;
    float frameSeconds = 1.0f / 60.0f;
    /// Game seconds after which a level that will not end counts as lost.
    double levelTimeout = 900;
};

struct Report {
    std::vector<LevelRow> rows;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    /// Processor time of the runs: what the speed is on a machine that runs nothing else.
    double processorSeconds = 0;
    /// Upgrade levels the runs bought in the upgrade windows, and the money they cost.
    int upgradesBought = 0;
    std::int64_t upgradeSpent = 0;
    /// Errors the game logged during the runs, and the first of them.
    int loggedErrors = 0;
    std::string firstError;
};

/// Called after each run with its rows.
using RunDone = std::function<void(int run, const std::vector<LevelRow>& rows)>;

/// Plays the runs; none with the reason in error when the battle cannot be set up.
std::optional<Report> simulate(const Settings& settings, const Strategy& strategy,
                               std::string& error, const RunDone& runDone = {});

const char* resultName(LevelResult result);

}  // namespace sim

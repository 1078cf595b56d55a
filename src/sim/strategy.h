#pragma once
// A scripted player for the balance runs, read from content/strategies/NAME.json: the blocks
// it buys in order with the money it has, how it feeds its turrets, and how it flies the
// shuttle while the waves come.

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sim {

/// One purchase of the build order: `count` blocks of the build-menu item `block`.
struct BuildStep {
    std::string block;
    int count = 1;
};

/// The two upgrade windows bought with money.
enum class UpgradeWindow { Cruiser, Shuttle };

/// One row of an upgrade window, bought a level at a time.
struct UpgradeStep {
    UpgradeWindow window = UpgradeWindow::Shuttle;
    /// The row's index in its window, in the window's row order.
    int row = 0;
    std::string name;
};

/// How the shuttle is flown: round the cruiser at `orbitRadius` cells, turning off towards
/// money lying within `collectRadius` of the core, with its guns firing when `fire` is set.
/// Ships within `engageRadius` of the core are flown at, the nearer of them or the money
/// first. Once every wave of a level is out, ships that stay beyond `huntRadius` of the core
/// (out of the turrets' reach) are chased. A radius of 0 turns its part off.
struct PilotDef {
    float orbitRadius = 6;
    float collectRadius = 14;
    float engageRadius = 10;
    float huntRadius = 16;
    bool fire = true;
};

struct Strategy {
    std::string name;
    /// Bought once, in order.
    std::vector<BuildStep> opening;
    /// Bought after the opening, over and over.
    std::vector<BuildStep> cycle;
    /// The station a turret is wired to; the builder buys one when every station has its
    /// `turretsPerStation` wires already.
    std::string station = "power_station";
    /// Rows of the upgrade windows, bought in turn once the opening is built and the level
    /// `upgradeFromLevel` reached, whenever the
    /// upgrades' part of all the money spent so far is below `upgradeShare`.
    std::vector<UpgradeStep> upgrades;
    float upgradeShare = 0;
    /// The endless level (1 = the first) from which upgrades are bought.
    int upgradeFromLevel = 1;
    std::string wire = "wire_copper";
    int turretsPerStation = 2;
    /// Seconds of game time between two looks at the money.
    float thinkEvery = 0.5f;
    PilotDef pilot;
};

/// The build-menu items a strategy may name, by key.
struct KnownItems {
    std::set<std::string, std::less<>> blocks;
    std::set<std::string, std::less<>> wires;
};

/// Reads a strategy from JSON text; problems go to errors as "file:line: message" (an upgrade
/// row its window does not have among them). With known items, a block or wire the build menu
/// does not offer is a problem too.
std::optional<Strategy> parseStrategy(const std::string& text, const std::string& file,
                                      std::vector<std::string>& errors,
                                      const KnownItems* known = nullptr);
/// Reads content/strategies/NAME.json under the content folder; NAME is letters, digits and
/// underscores.
std::optional<Strategy> loadStrategy(const std::string& contentDir, const std::string& name,
                                     std::vector<std::string>& errors,
                                     const KnownItems* known = nullptr);
/// The names of the strategies in the content folder, sorted.
std::vector<std::string> strategyNames(const std::string& contentDir);
/// Reads every strategy of the content folder against the build menu of its block catalog;
/// the problems as "strategies/NAME.json:line: message".
std::vector<std::string> checkStrategies(const std::string& contentDir);

}  // namespace sim

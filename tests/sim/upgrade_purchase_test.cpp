// The scripted builder buys upgrade rows through the battle's own shuttle window: the level of
// the row it names grows by what it bought, no other row moves, and the money is paid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/panels/panel_grades.h"
#include "progression/panels/upgrade_shuttle.h"
#include "sim/simulation.h"
#include "sim/strategy.h"

namespace {

TEST(UpgradePurchase, TheNamedShuttleRowIsBoughtThroughTheWindow) {
    const std::string content = std::string(GC_SOURCE_DIR) + "/content";
    std::vector<std::string> errors;
    std::optional<sim::Strategy> strategy = sim::loadStrategy(content, "turtle", errors);
    ASSERT_TRUE(strategy) << errors.front();
    const int magnet = static_cast<int>(ShuttleGrades::Magnet);
    strategy->upgrades = {{sim::UpgradeWindow::Shuttle, magnet, "shuttle/Magnet"}};
    strategy->upgradeShare = 0.5f;
    strategy->upgradeFromLevel = 1;

    sim::Settings settings;
    settings.levels = 2;
    settings.seed = 3;
    std::string error;
    const std::optional<sim::Report> report = sim::simulate(settings, *strategy, error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->loggedErrors, 0) << report->firstError;
    ASSERT_GT(report->upgradesBought, 0);
    EXPECT_GT(report->upgradeSpent, 0);

    // The window's levels of the run's battle.
    ASSERT_TRUE(UpgradeShuttle::currentGrades);
    const std::vector<std::int32_t>& levels = UpgradeShuttle::currentGrades->grades;
    for (std::size_t row = 0; row < levels.size(); ++row) {
        EXPECT_EQ(levels[row], static_cast<int>(row) == magnet ? report->upgradesBought : 0)
            << panels::kShuttleRowNames[row];
    }
}

}  // namespace

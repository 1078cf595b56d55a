#pragma once
// The shuttle's upgrade window, bought with money: seven rows of price, level and buy button.
// Its levels are kept in the mode's shuttle upgrades file and scale the shuttle's flight,
// weapon and health values when the level starts and whenever the window closes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/stored/grade_levels.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "progression/grade_function.h"
#include "progression/panels/panel_grades.h"

class MyShip;

namespace panels {
/// The shuttle values the window scales.
struct ShuttleValues {
    float acceleration = 0;
    float maxSpeed = 0;
    float AngularSpeed = 0;
    float MaxCogMagnetDist = 0;
    float attackBoost = 1;
    float MaxHealth = 0;
};
}  // namespace panels

class UpgradeShuttle : public platform::Cloneable<UpgradeShuttle> {
  public:
    std::string_view typeName() const override { return "UpgradeShuttle"; }

    /// Authored values by level, one per row in ShuttleGrades order.
    std::vector<GradeFunction> gradeFunctions;
    /// Authored prices by level, one per row.
    std::vector<GradeFunction> gradePriceFunctions;
    /// The authored shuttle whose values the rows' values are measured against: a row's value
    /// equal to its startShip value leaves the shuttle as it is.
    panels::ShuttleValues startShip;
    /// One per row, in ShuttleGrades order: each carries a button and has the text children
    /// "Price" and "Value".
    std::vector<platform::Ref<platform::Node>> ValuePriceParents;
    /// The window that ShowWindow brings up.
    platform::Ref<platform::Node> window;

    /// The levels of the running level; none until a window has loaded them.
    static inline std::optional<ShuttleUpgrades> currentGrades;

    /// Loads the mode's file and scales the fitted shuttle (Common::myShip) by it.
    void awake() override;

    /// Slows the game to 1 %, hides the build, pause and mode buttons and shows the window.
    void ShowWindow();
    /// Brings the buttons back (the build button outside shuttle mode), the mode's speed
    /// again, scales the shuttle by the levels and hides the window.
    void CloseWindow();
    /// Buys the next level of a row and keeps it in the mode's file.
    void BuyUpgrade(int index);
    void BuyUpgrade(ShuttleGrades grade) { BuyUpgrade(static_cast<int>(grade)); }
    /// Deletes the file (the mode's own when name is empty), reloads and refreshes.
    void DestroySaveFile(const std::string& name);
    void UpdateLevelsPricesButtons();
    /// Scales the shuttle: each value becomes the one it had when this window first scaled
    /// it, times the row's value over startShip's. However often it runs, the ratios apply
    /// once; the armor row changes nothing.
    void ApplyGrades(const ShuttleUpgrades& grades);

    /// The mode's file when name is empty.
    static ShuttleUpgrades LoadGrades(std::string_view name);
    /// Deletes the file, the mode's own when name is empty.
    static void JustDestroySaveFile(std::string_view name);

  private:
    struct State {
        /// The shuttle's values before this window first scaled it, and that shuttle.
        std::optional<panels::ShuttleValues> base;
        platform::Ref<MyShip> scaled;
    };
    platform::Fresh<State> state_;
};

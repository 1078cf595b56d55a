#pragma once
// The cruiser's upgrade window, bought with money: four rows of price, level and buy button.
// Its levels are kept in the mode's cruiser upgrades file; nothing in battle reads them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/stored/grade_levels.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "progression/grade_function.h"
#include "progression/panels/panel_grades.h"

class UpgradeBigShip : public platform::Cloneable<UpgradeBigShip> {
  public:
    std::string_view typeName() const override { return "UpgradeBigShip"; }

    /// Authored values by level, one per row in BigShipGrades order; nothing reads them.
    std::vector<GradeFunction> gradeFunctions;
    /// Authored prices by level, one per row.
    std::vector<GradeFunction> gradePriceFunctions;
    /// One per row, in BigShipGrades order: each carries a button and has the text children
    /// "Price" and "Value".
    std::vector<platform::Ref<platform::Node>> ValuePriceParents;
    /// The window that ShowWindow brings up.
    platform::Ref<platform::Node> window;

    /// The levels of the running level; none until a window has loaded them.
    static inline std::optional<BigShipUpgrades> currentGrades;

    /// Loads the mode's file.
    void awake() override;

    /// Slows the game to 1 %, hides the dangerous controls and shows the window.
    void ShowWindow();
    /// The mode's speed again, the dangerous controls back, the window hidden.
    void CloseWindow();
    /// Buys the next level of a row and keeps it in the mode's file.
    void BuyUpgrade(int index);
    void BuyUpgrade(BigShipGrades grade) { BuyUpgrade(static_cast<int>(grade)); }
    /// Deletes the named file, then reloads the mode's file (defaults when it was that one).
    void DestroySaveFile(const std::string& name);
    void UpdateLevelsPricesButtons();

    /// The mode's file when name is empty.
    static BigShipUpgrades LoadGrades(std::string_view name);
    /// Deletes exactly the named file.
    static void JustDestroySaveFile(std::string_view name);
};

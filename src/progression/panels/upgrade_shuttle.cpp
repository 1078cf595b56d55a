/*
 * Loads the shuttle's bought levels, sells further ones and turns them into the shuttle's flight,
 * weapon and health values. The levels live in one static optional, which awake fills, BuyUpgrade
 * raises and ApplyGrades turns into ratios. A purchase changes money and level at once, but the
 * shuttle feels it only when CloseWindow applies the levels. Price functions, value functions,
 * levels and row nodes belong together by index, so their order must stay the same.
 */
#include "progression/panels/upgrade_shuttle.h"

#include "combat/shuttle_ref.h"
#include "core/common_log.h"
#include "core/common_state.h"
#include "cruiser/build/build_menu.h"
#include "platform/node.h"
#include "progression/panels/panel_file.h"
#include "progression/panels/upgrade_rows.h"
#include "shuttle/my_ship.h"

namespace {

panels::ShuttleValues valuesOf(const MyShip& ship) {
    return {ship.def.acceleration,     ship.def.maxSpeed,  ship.def.AngularSpeed,
            ship.def.MaxCogMagnetDist, ship.AttackBoost(), ship.MaxHealth};
}

void setShown(platform::Node* control, bool shown) {
    if (control) control->setActive(shown);
}

platform::Node* openBuildMenuButton() {
    const BuildMenu* menu = Common::buildMenu.get();
    return menu ? menu->openBuildMenuButton.get() : nullptr;
}

}  // namespace

void UpgradeShuttle::awake() {
    currentGrades = LoadGrades("");
    // Common::myShip has to be set by now; without it nothing is scaled until a later CloseWindow.
    ApplyGrades(*currentGrades);
}

ShuttleUpgrades UpgradeShuttle::LoadGrades(std::string_view name) {
    return panels::LoadShuttleUpgrades(name);
}

void UpgradeShuttle::JustDestroySaveFile(std::string_view name) {
    panels::DeleteUpgradesFile(panels::ShuttleFileName(name));
}

void UpgradeShuttle::DestroySaveFile(const std::string& name) {
    JustDestroySaveFile(name);
    // Only the levels and the rows change here; the shuttle keeps its present scaling until the
    // next ApplyGrades.
    currentGrades = LoadGrades("");
    UpdateLevelsPricesButtons();
}

void UpgradeShuttle::UpdateLevelsPricesButtons() {
    if (!currentGrades) return;
    panels::ShowRows(ValuePriceParents, gradePriceFunctions, currentGrades->grades,
                     Common::Money());
}

void UpgradeShuttle::BuyUpgrade(int index) {
    // BuyRow gets the vector itself, so the level grows in place; after a refusal the rows have
    // nothing new to show.
    if (!panels::BuyRow(currentGrades ? &currentGrades->grades : nullptr, index,
                        gradePriceFunctions)) {
        return;
    }
    // Kept with the level's money when that is stored (panels::SaveBoughtLevels).
    UpdateLevelsPricesButtons();
}

void UpgradeShuttle::ApplyGrades(const ShuttleUpgrades& grades) {
    auto* ship = dynamic_cast<MyShip*>(Common::myShip.get());
    if (!ship) return;
    // Every application starts from the values the shuttle had before the first, so closing
    // the window again and again never compounds the ratios.
    if (!state_->base || state_->scaled.get() != ship) {
        // The values and the ship they came from are stored together, so a replaced ship is
        // measured afresh instead of receiving the old one's values.
        state_->base = valuesOf(*ship);
        state_->scaled = ship;
    }
    const panels::ShuttleValues& base = *state_->base;
    // With a startShip value of 10 and a row value of 12 the ratio is 1.2, so a base of 20 becomes
    // 24. A row without a function or a level counts as 1 and leaves its value at the base.
    auto ratio = [&](ShuttleGrades row, float startValue) {
        const auto i = static_cast<std::size_t>(row);
        if (i >= gradeFunctions.size() || i >= grades.grades.size()) return 1.0f;
        if (startValue == 0) {
            Common::DebugLogError("The shuttle upgrade " +
                                  std::string(panels::kShuttleRowNames[i]) +
                                  " has no start value to measure against: it stays without "
                                  "effect");
            return 1.0f;
        }
        return gradeFunctions[i].GetValue(grades.grades[i]) / startValue;
    };
    ship->def.acceleration =
        base.acceleration * ratio(ShuttleGrades::Acceleration, startShip.acceleration);
    ship->def.maxSpeed = base.maxSpeed * ratio(ShuttleGrades::Speed, startShip.maxSpeed);
    ship->def.AngularSpeed =
        base.AngularSpeed * ratio(ShuttleGrades::Handling, startShip.AngularSpeed);
    ship->def.MaxCogMagnetDist =
        base.MaxCogMagnetDist * ratio(ShuttleGrades::Magnet, startShip.MaxCogMagnetDist);
    ship->SetAttackBoost(base.attackBoost * ratio(ShuttleGrades::Attack, startShip.attackBoost));
    // Read before the maximum is overwritten, so the gain is measured from the last application
    // and not from the base: 100 to 120 gives 20, and applying the same levels again gives 0.
    const float before = ship->MaxHealth;
    ship->MaxHealth = base.MaxHealth * ratio(ShuttleGrades::Health, startShip.MaxHealth);
    // The health grows by what the maximum grew.
    const float gain = ship->MaxHealth - before;
    if (gain == 0) return;
    // Until the ship is generated its health field is raised directly, afterwards through
    // SetHealth. A dead ship is not revived, and a negative gain that would leave nothing is
    // dropped: 30 health with a gain of -40 stays 30.
    if (!ship->actuallyGenerated) {
        ship->_curHealth += gain;
    } else if (ship->IsAlive() && ship->Health() + gain > 0) {
        ship->SetHealth(ship->Health() + gain);
    }
}

void UpgradeShuttle::ShowWindow() {
    panels::SlowForWindow();
    setShown(openBuildMenuButton(), false);
    setShown(Common::PauseButton.get(), false);
    setShown(Common::ChangeModeButton.get(), false);
    UpdateLevelsPricesButtons();
    if (platform::Node* w = window.get()) w->setActive(true);
}

void UpgradeShuttle::CloseWindow() {
    // In little mode the build button stays hidden, while the other two return in either mode.
    if (!Common::IsLittleMode) setShown(openBuildMenuButton(), true);
    setShown(Common::ChangeModeButton.get(), true);
    setShown(Common::PauseButton.get(), true);
    panels::RestoreAfterWindow();
    if (currentGrades) ApplyGrades(*currentGrades);
    UpdateLevelsPricesButtons();
    if (platform::Node* w = window.get()) w->setActive(false);
}

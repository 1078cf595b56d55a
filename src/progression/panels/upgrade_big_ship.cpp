/*
 * Runs the cruiser's upgrade window over a static set of levels shared by its instances. awake
 * loads the levels, BuyUpgrade changes them in memory, and UpdateLevelsPricesButtons redraws the
 * rows from them and the current money. ShowWindow and CloseWindow must be called in pairs, since
 * each flips the dangerous controls.
 */
#include "progression/panels/upgrade_big_ship.h"

#include "core/common_state.h"
#include "core/services/service.h"
#include "platform/node.h"
#include "progression/panels/dangerous_controls.h"
#include "progression/panels/panel_file.h"
#include "progression/panels/upgrade_rows.h"

void UpgradeBigShip::awake() {
    currentGrades = LoadGrades("");
}

BigShipUpgrades UpgradeBigShip::LoadGrades(std::string_view name) {
    return panels::LoadBigShipUpgrades(name);
}

void UpgradeBigShip::JustDestroySaveFile(std::string_view name) {
    panels::DeleteUpgradesFile(name);
}

void UpgradeBigShip::DestroySaveFile(const std::string& name) {
    JustDestroySaveFile(name);
    // Reloads the mode's own file, not the one just deleted, so unsaved purchases are dropped
    // whichever name was given.
    currentGrades = LoadGrades("");
    UpdateLevelsPricesButtons();
}

void UpgradeBigShip::UpdateLevelsPricesButtons() {
    if (!currentGrades) return;
    panels::ShowRows(ValuePriceParents, gradePriceFunctions, currentGrades->grades,
                     Common::Money());
}

void UpgradeBigShip::BuyUpgrade(int index) {
    // A null pointer stands for levels not yet loaded; BuyRow logs that and refuses.
    if (!panels::BuyRow(currentGrades ? &currentGrades->grades : nullptr, index,
                        gradePriceFunctions)) {
        return;
    }
    // Kept with the level's money when that is stored (panels::SaveBoughtLevels).
    UpdateLevelsPricesButtons();
}

void UpgradeBigShip::ShowWindow() {
    panels::SlowForWindow();
    services::service<DangerousControls>().ToggleDangerousControls();
    // Refreshed before the window appears, as the money may have changed since the last drawing.
    UpdateLevelsPricesButtons();
    if (platform::Node* w = window.get()) w->setActive(true);
}

void UpgradeBigShip::CloseWindow() {
    panels::RestoreAfterWindow();
    services::service<DangerousControls>().ToggleDangerousControls();
    UpdateLevelsPricesButtons();
    if (platform::Node* w = window.get()) w->setActive(false);
}
